#pragma once
// Editor actions of UI files (docs/formats/studio.md, "Actions"): named action objects, each a set
// of per-node key frames over a unit time, played on the frame loop and stopped by name.
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "2d/ActionInstant.h"
#include "2d/Node.h"
#include "base/Vector.h"

namespace studio {

// Key frames of one node: each frame sets the properties it names at its frame id.
class ActionNode : public engine::Ref {
public:
    struct Frame {
        int frameId = 0;
        int tweenType = 0;
        bool hasPosition = false, hasScale = false, hasRotation = false, hasOpacity = false, hasColor = false,
             hasVisible = false;
        engine::Vec2 position;
        float scaleX = 1, scaleY = 1, rotation = 0;
        int opacity = 255;
        engine::Color3B color = engine::Color3B::WHITE;
        bool visible = true;
    };
    static ActionNode* create();
    ~ActionNode() override;
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    void setObject(engine::Node* node);
    engine::Node* getObject() const { return _object; }
    void addFrame(const Frame& frame);
    int getLastFrameIndex() const { return _frames.empty() ? 0 : _frames.back().frameId; }
    // Sets the node's properties at that many frames in, each tweened between its frames.
    void updateToFrame(float frame);

private:
    int _actionTag = 0;
    engine::Node* _object = nullptr;  // retained
    std::vector<Frame> _frames;       // by frame id
};

class ActionObject : public engine::Ref {
public:
    static ActionObject* create();
    ~ActionObject() override;

    void setName(const char* name) { _name = name ? name : ""; }
    const char* getName() const { return _name.c_str(); }
    void setLoop(bool loop) { _loop = loop; }
    bool getLoop() const { return _loop; }
    // Seconds a frame lasts; values not above 0 are refused with a log line.
    void setUnitTime(float time);
    float getUnitTime() const { return _unitTime; }
    void setCurrentTime(float time);
    float getCurrentTime() const { return _currentTime; }
    float getTotalTime() const;
    bool isPlaying() const { return _playing; }

    void addActionNode(ActionNode* node);
    void removeActionNode(ActionNode* node);
    const engine::Vector<ActionNode*>& getActionNodes() const { return _nodes; }
    // Binds each action node to the node of its tag under root.
    void initWithDictionary(const rapidjson::Value& dic, engine::Node* root);
    // No binary UI files are read: logs and loads nothing.
    void initWithBinary(engine::Ref* reader, engine::Ref* node, engine::Ref* root);

    // Plays from the start on the frame loop; the callback action (retained) runs when a pass that
    // does not loop ends.
    void play();
    void play(engine::CallFunc* func);
    void pause();
    void stop();
    void updateToFrameByTime(float time);
    // One frame of dt seconds (what the frame loop calls).
    void simulationActionUpdate(float dt);

private:
    std::string _name;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    bool _scheduled = false;
    engine::CallFunc* _func = nullptr;
    float _unitTime = 0.1f;
    float _currentTime = 0;
    engine::Vector<ActionNode*> _nodes;
};

class ActionManagerEx : public engine::Ref {
public:
    static ActionManagerEx* getInstance();
    static void destroyInstance();
    ~ActionManagerEx() override;

    // Reads the "actionlist" of a UI file's document (refused whole, with a log line, when it is not
    // one) and binds its nodes under root.
    bool initWithDictionary(const char* jsonName, const rapidjson::Value& dic, engine::Ref* root, int version = 0);
    // No binary UI files are read: logs and loads nothing.
    void initWithBinary(const char* file, engine::Ref* root, engine::Ref* reader, engine::Ref* node);
    ActionObject* getActionByName(const char* jsonName, const char* actionName) const;
    // The action played, or null (with a log line) when there is none of that name.
    ActionObject* playActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName, engine::CallFunc* func);
    ActionObject* stopActionByName(const char* jsonName, const char* actionName);
    void releaseActions();
    int getStudioVersionNumber() const { return _studioVersionNumber; }

private:
    std::map<std::string, engine::Vector<ActionObject*>> _actionDic;
    int _studioVersionNumber = 0;
};

}  // namespace studio
