#include "2d/ActionManager.h"

#include <algorithm>

#include "2d/Action.h"
#include "2d/Node.h"
#include "base/Log.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) {
    for (Element* e : _targets)
        if (e->target == target) return e;
    return nullptr;
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    for (const Element* e : _targets)
        if (e->target == target) return e;
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: the action and the target must not be null");
        return;
    }
    Element* e = find(target);
    if (!e) {
        e = new Element{target, {}, paused};
        target->retain();
        _targets.push_back(e);
    }
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
        log("ActionManager::addAction: the action is already running on this target");
        return;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeActionAt(Element& element, size_t index) {
    Action* action = element.actions[index];
    if (!action) return;
    if (_updating) {
        element.actions[index] = nullptr;
    } else {
        element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    action->release();
    if (!_updating) purgeEmpty();
}

void ActionManager::purgeEmpty() {
    std::vector<Element*> dead;
    for (auto it = _targets.begin(); it != _targets.end();) {
        Element* e = *it;
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        if (e->actions.empty()) {
            dead.push_back(e);
            it = _targets.erase(it);
        } else {
            ++it;
        }
    }
    // Targets go last: releasing one may delete it, and its destructor calls back into us.
    for (Element* e : dead) {
        Node* target = e->target;
        delete e;
        target->release();
    }
}

void ActionManager::removeAllActions() {
    for (Element* e : std::vector<Element*>(_targets)) removeAllActionsFromTarget(e->target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    std::vector<Action*> actions;
    for (Action*& a : e->actions) {
        if (a) actions.push_back(a);
        a = nullptr;
    }
    for (Action* a : actions) a->release();
    if (!_updating) purgeEmpty();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] == action) {
            removeActionAt(*e, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        Action* a = e->actions[i];
        if (a && a->getTag() == tag && a->getOriginalTarget() == target) {
            removeActionAt(*e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    target->retain();
    for (size_t i = 0; i < e->actions.size();) {
        Action* a = e->actions[i];
        if (a && a->getTag() == tag && a->getOriginalTarget() == target) {
            removeActionAt(*e, i);
            e = find(target);
            if (!e) break;
            if (_updating) ++i;
        } else {
            ++i;
        }
    }
    target->release();
}

void ActionManager::removeActionsByFlags(unsigned int flags, Node* target) {
    if (flags == 0) return;
    Element* e = find(target);
    if (!e) return;
    target->retain();
    for (size_t i = 0; i < e->actions.size();) {
        Action* a = e->actions[i];
        if (a && (a->getFlags() & flags) != 0 && a->getOriginalTarget() == target) {
            removeActionAt(*e, i);
            e = find(target);
            if (!e) break;
            if (_updating) ++i;
        } else {
            ++i;
        }
    }
    target->release();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActions() const {
    ssize_t n = 0;
    for (const Element* e : _targets)
        n += static_cast<ssize_t>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
    return n;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = find(target);
    if (!e) return 0;
    return static_cast<ssize_t>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) {
    const Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [tag](Action* a) { return a && a->getTag() == tag; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* e = find(target);
    return e && e->paused;
}

Vector<Node*> ActionManager::pauseAllRunningActions() {
    Vector<Node*> paused;
    for (Element* e : _targets) {
        if (!e->paused) {
            e->paused = true;
            paused.pushBack(e->target);
        }
    }
    return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& targets) {
    for (Node* t : targets) resumeTarget(t);
}

void ActionManager::update(float dt) {
    if (_updating) return;
    _updating = true;
    std::vector<Element*> snapshot(_targets);
    for (Element* e : snapshot) {
        if (e->paused) continue;
        for (size_t i = 0; i < e->actions.size(); ++i) {
            Action* a = e->actions[i];
            if (!a) continue;
            a->retain();
            a->step(dt);
            if (i < e->actions.size() && e->actions[i] == a && a->isDone()) {
                a->stop();
                if (i < e->actions.size() && e->actions[i] == a) {
                    e->actions[i] = nullptr;
                    a->release();
                }
            }
            a->release();
        }
    }
    _updating = false;
    purgeEmpty();
}

}  // namespace engine
