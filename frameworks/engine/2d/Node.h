#pragma once
#include <string>

#include "base/Ref.h"
#include "base/Vector.h"

namespace engine {
class Scheduler;

// A scene-graph node: children, enter/exit life cycle forwarded to the script engine, schedules.
class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    const Vector<Node*>& getChildren() const { return _children; }
    ssize_t getChildrenCount() const { return static_cast<ssize_t>(_children.size()); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return _parent; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getLocalZOrder() const { return _localZOrder; }
    void setLocalZOrder(int z) { _localZOrder = z; }

    // Life cycle; each first offers the event to the script engine.
    virtual void onEnter();
    virtual void onExit();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void cleanup();
    bool isRunning() const { return _running; }

    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);
    void pause();
    void resume();

protected:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, ssize_t index, bool doCleanup);

    Vector<Node*> _children;
    Node* _parent = nullptr;
    Scheduler* _scheduler = nullptr;
    int _tag = INVALID_TAG;
    std::string _name;
    int _localZOrder = 0;
    bool _running = false;
};

}  // namespace engine
