#pragma once
// The builder glue: a layer that routes a file's menu and control selectors to a script owner, the
// loader that makes it, and the wrapper of an animation manager's completion callback.
#include <jsapi.h>

#include <string>

#include "2d/Layer.h"
#include "builder/CCBReader.h"
#include "engine_specifics.h"
#include "jsb_generated_support.h"

class CCBScriptCallbackProxy : public engine::Layer,
                               public builder::CCBSelectorResolver,
                               public builder::CCBMemberVariableAssigner {
public:
    static CCBScriptCallbackProxy* create();
    ~CCBScriptCallbackProxy() override;

    engine::ccMenuCallback onResolveCCBCCMenuItemSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    std::function<void(engine::Ref*, builder::ControlEventType)> onResolveCCBCCControlSelector(
        engine::Ref* target, const std::string& selectorName) override;
    // Outlets aimed at the document change nothing here (the manager records them).
    bool onAssignCCBMemberVariable(engine::Ref*, const std::string&, engine::Node*) override { return true; }

    // Calls the owner's function of the callback name (nothing when the owner is not an object).
    void onMenuItem(engine::Ref* sender);
    void onControlEvent(engine::Ref* sender, builder::ControlEventType event);

    JS::Value getJSOwner() const;
    void setJSOwner(JS::HandleValue owner);
    const std::string& getCallbackName() const { return _callbackName; }
    void setCallbackName(const std::string& name) { _callbackName = name; }

private:
    void invokeOwner(const std::string& name);

    std::string _callbackName;
    JSCallbackWrapper* _owner = nullptr;  // holds the owner value rooted
};

// Makes CCBScriptCallbackProxy layers for the class name it is registered under.
class JSLayerLoader : public builder::LayerLoader {
public:
    static JSLayerLoader* create();

protected:
    engine::Node* createNode(engine::Node* parent, builder::CCBReader* reader) override;
};

// Calls the completion callback with the target as `this`.
class JSCCBAnimationWrapper : public JSCallbackWrapper {
public:
    void onAnimationCompleted();
};

// Removes every ':' of the text, in place.
void stripSelectorColons(std::string& text);
