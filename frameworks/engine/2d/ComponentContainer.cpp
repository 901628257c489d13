/*
 * Keeps a node's components in a map by name and passes enter, exit and frame updates on to them.
 * An added component is retained and given its owner before onAdd; removal runs onRemove while the
 * owner is still set, then clears it and releases. Callbacks may change the map, so the loops that
 * call them work on a copy or on a map swapped out beforehand.
 */
#include "2d/ComponentContainer.h"

#include <vector>

#include "2d/Component.h"
#include "2d/Node.h"
#include "base/Log.h"

namespace engine {

ComponentContainer::ComponentContainer(Node* node) : _owner(node) {}

ComponentContainer::~ComponentContainer() { removeAll(); }

Component* ComponentContainer::get(const std::string& name) const {
    auto it = _componentMap.find(name);
    return it == _componentMap.end() ? nullptr : it->second;
}

bool ComponentContainer::add(Component* com) {
    if (!com) {
        log("ComponentContainer::add: the component is null");
        return false;
    }
    if (com->getOwner()) {
        log("ComponentContainer::add: the component already belongs to a node");
        return false;
    }
    if (_componentMap.count(com->getName())) {
        log("ComponentContainer::add: a component named %s is already there", com->getName().c_str());
        return false;
    }
    com->retain();
    // The key is the name at this moment; a later setName on the component does not move it.
    _componentMap[com->getName()] = com;
    com->setOwner(_owner);
    com->onAdd();
    return true;
}

bool ComponentContainer::remove(const std::string& name) {
    auto it = _componentMap.find(name);
    if (it == _componentMap.end()) return false;
    Component* com = it->second;
    // Taken out of the map before onRemove, so a callback that looks the name up no longer finds
    // it and may add another under it.
    _componentMap.erase(it);
    com->onRemove();
    com->setOwner(nullptr);
    com->release();
    return true;
}

bool ComponentContainer::remove(Component* com) {
    if (!com) return false;
    // Searches by pointer rather than by name, because the component may have been renamed since
    // it was added.
    for (auto it = _componentMap.begin(); it != _componentMap.end(); ++it) {
        if (it->second == com) {
            _componentMap.erase(it);
            com->onRemove();
            com->setOwner(nullptr);
            com->release();
            return true;
        }
    }
    return false;
}

void ComponentContainer::removeAll() {
    std::map<std::string, Component*> old;
    // The swap leaves the container empty before the first callback runs.
    old.swap(_componentMap);
    for (auto& kv : old) {
        kv.second->onRemove();
        kv.second->setOwner(nullptr);
        kv.second->release();
    }
}

void ComponentContainer::visit(float delta) {
    std::vector<Component*> components;
    for (auto& kv : _componentMap) {
        // The extra reference keeps a component alive through the loop even if another one's
        // update removes it.
        kv.second->retain();
        components.push_back(kv.second);
    }
    for (Component* c : components) {
        // A component removed earlier in this pass has no owner any more, so it is skipped.
        if (c->isEnabled() && c->getOwner() == _owner) c->update(delta);
        c->release();
    }
}

void ComponentContainer::onEnter() {
    for (auto& kv : std::map<std::string, Component*>(_componentMap)) kv.second->onEnter();
}

void ComponentContainer::onExit() {
    for (auto& kv : std::map<std::string, Component*>(_componentMap)) kv.second->onExit();
}

}  // namespace engine
