#pragma once
// A behaviour attached to a node; its life-cycle steps and frame updates go to the script engine.
#include <string>

#include "base/Ref.h"

namespace engine {
class Node;

class Component : public Ref {
public:
    static Component* create();
    Component() = default;
    ~Component() override = default;
    virtual bool init() { return true; }

    // Each offers the step to the script engine (a script component handles it there).
    virtual void onEnter();
    virtual void onExit();
    virtual void onAdd();
    virtual void onRemove();
    virtual void update(float delta);

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    // The node the component is attached to (not retained: the node owns its components).
    Node* getOwner() const { return _owner; }
    void setOwner(Node* owner) { _owner = owner; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }

protected:
    // True when a script handler took the step.
    bool sendEventToScript(int action);

    Node* _owner = nullptr;
    std::string _name;
    bool _enabled = true;
};

}  // namespace engine
