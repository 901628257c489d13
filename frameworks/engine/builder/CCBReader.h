#pragma once
// The reader of node-graph files (docs/formats/node-graph.md): it builds nodes through the node
// loaders registered by class name, hands outlets and callbacks to the owner or the document, and
// gives each document an animation manager.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "2d/MenuItem.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "builder/CCBAnimationManager.h"

namespace builder {

class CCBReader;

// Gives the callbacks of the selectors a file names, for a target (the owner or the document's
// root). An empty callback declines: the reader then records the callback for the script side.
class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() = default;
    virtual engine::ccMenuCallback onResolveCCBCCMenuItemSelector(engine::Ref* target,
                                                                  const std::string& selectorName) = 0;
    virtual std::function<void()> onResolveCCBCCCallFuncSelector(engine::Ref* target, const std::string& selectorName) {
        return nullptr;
    }
    virtual std::function<void(engine::Ref*, ControlEventType)> onResolveCCBCCControlSelector(
        engine::Ref* target, const std::string& selectorName) = 0;
};

// Takes the nodes a file names as outlets; false declines (the reader records the outlet).
class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() = default;
    virtual bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName, engine::Node* node) = 0;
    virtual bool onAssignCCBCustomProperty(engine::Ref* target, const std::string& memberName,
                                           const engine::Value& value) {
        return false;
    }
};

class NodeLoaderListener {
public:
    virtual ~NodeLoaderListener() = default;
    virtual void onNodeLoaded(engine::Node* node, class NodeLoader* loader) = 0;
};

// Makes the node of one class name.
class NodeLoader : public engine::Ref {
public:
    static NodeLoader* create();
    // The made node, autoreleased; null when it cannot be made.
    engine::Node* loadNode(engine::Node* parent, CCBReader* reader);
    virtual engine::ValueMap getCustomProperties() { return {}; }

protected:
    virtual engine::Node* createNode(engine::Node* parent, CCBReader* reader);
};

class LayerLoader : public NodeLoader {
public:
    static LayerLoader* create();

protected:
    engine::Node* createNode(engine::Node* parent, CCBReader* reader) override;
};

// Loaders by class name. The shared library starts with the built-in classes: Node, Layer,
// Sprite, Label, Menu, MenuItem, Scene.
class NodeLoaderLibrary : public engine::Ref {
public:
    static NodeLoaderLibrary* getInstance();
    static void destroyInstance();
    static NodeLoaderLibrary* create();  // empty
    static NodeLoaderLibrary* newDefaultNodeLoaderLibrary();

    ~NodeLoaderLibrary() override;
    void registerDefaultNodeLoaders();
    // Replaces the loader registered under the name (the library keeps one per name).
    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className);
    NodeLoader* getNodeLoader(const std::string& className) const;
    size_t size() const { return _loaders.size(); }

private:
    std::map<std::string, NodeLoader*> _loaders;
};

class CCBReader : public engine::Ref {
public:
    CCBReader();
    CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* memberVariableAssigner = nullptr,
              CCBSelectorResolver* selectorResolver = nullptr, NodeLoaderListener* nodeLoaderListener = nullptr);
    // A reader with the same loaders, resolvers, listener and root path as another.
    explicit CCBReader(CCBReader* other);
    ~CCBReader() override;

    // Positions and sizes of files read from now on are multiplied by it (1 by default).
    static void setResolutionScale(float scale);
    static float getResolutionScale();

    // The graph's root (autoreleased), or null (a log line) when the file cannot be read or is
    // not a node graph. The owner receives the outlets and callbacks aimed at it.
    engine::Node* readNodeGraphFromFile(const char* fileName);
    engine::Node* readNodeGraphFromFile(const char* fileName, engine::Ref* owner);
    engine::Node* readNodeGraphFromFile(const char* fileName, engine::Ref* owner, const engine::Size& parentSize);
    engine::Scene* createSceneWithNodeGraphFromFile(const char* fileName);
    engine::Scene* createSceneWithNodeGraphFromFile(const char* fileName, engine::Ref* owner);
    engine::Scene* createSceneWithNodeGraphFromFile(const char* fileName, engine::Ref* owner,
                                                    const engine::Size& parentSize);

    NodeLoaderLibrary* getNodeLoaderLibrary() const { return _library; }
    CCBMemberVariableAssigner* getMemberVariableAssigner() const { return _assigner; }
    CCBSelectorResolver* getSelectorResolver() const { return _resolver; }
    NodeLoaderListener* getNodeLoaderListener() const { return _listener; }
    engine::Ref* getOwner() const { return _owner; }

    // The manager of the document being (or last) read.
    CCBAnimationManager* getAnimationManager() const { return _animationManager; }
    void setAnimationManager(CCBAnimationManager* manager);
    // The document roots read (nested files included) and their managers, pair by pair.
    engine::Vector<CCBAnimationManager*> getAnimationManagersForNodes() const { return _managersForNodes; }
    engine::Vector<engine::Node*> getNodesWithAnimationManagers() const { return _nodesWithManagers; }

    const std::string& getCCBRootPath() const { return _rootPath; }
    void setCCBRootPath(const char* path);

    // Outlets and callbacks aimed at the owner that no assigner or resolver took.
    void addOwnerOutletName(std::string name);
    void addOwnerOutletNode(engine::Node* node);
    void addOwnerCallbackName(const std::string& name);
    void addOwnerCallbackNode(engine::Node* node);
    void addOwnerCallbackControlEvents(ControlEventType events);
    void addDocumentCallbackControlEvents(ControlEventType events);
    engine::ValueVector getOwnerOutletNames() const { return _ownerOutletNames; }
    engine::ValueVector getOwnerCallbackNames() const { return _ownerCallbackNames; }
    engine::ValueVector& getOwnerCallbackControlEvents() { return _ownerCallbackControlEvents; }
    engine::Vector<engine::Node*>& getOwnerOutletNodes() { return _ownerOutletNodes; }
    engine::Vector<engine::Node*>& getOwnerCallbackNodes() { return _ownerCallbackNodes; }

    // Fill a sequence's callback or sound channel from the document last read; false when there
    // is no such sequence there (or no sequence given).
    bool readCallbackKeyframesForSeq(CCBSequence* seq);
    bool readSoundKeyframesForSeq(CCBSequence* seq);
    // The next text of the document's string table; empty past its end.
    std::string readUTF8();

private:
    struct Document;
    engine::Node* readGraph(const std::string& path, engine::Ref* owner, const engine::Size& parentSize);
    engine::Node* readNode(const void* json, engine::Node* parent, Document& doc);
    bool readChannel(CCBSequence* seq, const char* key);

    NodeLoaderLibrary* _library = nullptr;
    CCBMemberVariableAssigner* _assigner = nullptr;
    CCBSelectorResolver* _resolver = nullptr;
    NodeLoaderListener* _listener = nullptr;
    engine::Ref* _owner = nullptr;  // retained while a file is read
    CCBAnimationManager* _animationManager = nullptr;
    engine::Vector<CCBAnimationManager*> _managersForNodes;
    engine::Vector<engine::Node*> _nodesWithManagers;
    std::string _rootPath;
    engine::ValueVector _ownerOutletNames, _ownerCallbackNames, _ownerCallbackControlEvents;
    engine::Vector<engine::Node*> _ownerOutletNodes, _ownerCallbackNodes;
    std::shared_ptr<const std::string> _lastText;  // the last document's text
    std::vector<std::string> _strings;
    size_t _stringIndex = 0;
    int _depth = 0;
};

}  // namespace builder
