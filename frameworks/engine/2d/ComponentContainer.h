#pragma once
#include <map>
#include <string>

namespace engine {
class Component;
class Node;

// The components of one node, by name (a component without a name is kept under the empty name:
// one per node). Not reference counted: the node owns it. Components are retained while they are
// in the container.
class ComponentContainer {
public:
    explicit ComponentContainer(Node* node);
    ComponentContainer() = default;
    virtual ~ComponentContainer();

    Component* get(const std::string& name) const;
    // False for a null component, a name already used, or one owned elsewhere.
    bool add(Component* com);
    bool remove(const std::string& name);
    bool remove(Component* com);
    void removeAll();
    void visit(float delta);
    void onEnter();
    void onExit();
    bool isEmpty() const { return _componentMap.empty(); }
    Node* getOwner() const { return _owner; }

private:
    std::map<std::string, Component*> _componentMap;
    Node* _owner = nullptr;
};

}  // namespace engine
