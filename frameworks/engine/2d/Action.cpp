/*
 * Supplies the default behaviour of actions and the counting of references to their two targets.
 * Target changes here go through holdTarget, which keeps the slot, the reference and the node's
 * hold count in step. A step offers its value to a script first and calls update only if the
 * script did not take it.
 */
#include "2d/Action.h"

#include "2d/Node.h"
#include "base/Log.h"
#include "base/ScriptEventData.h"
#include "base/ScriptSupport.h"

namespace engine {

// The node counts the references that actions hold, which the action manager tells apart from
// other holders (see ActionManager::update).
void Action::holdTarget(Node*& slot, Node* node) {
    if (slot == node) return;
    if (node) {
        node->retain();
        ++node->_actionHolds;
    }
    Node* old = slot;
    slot = node;
    // Last: the old target may go with this reference.
    if (old) {
        --old->_actionHolds;
        old->release();
    }
}

Action::~Action() {
    holdTarget(_target, nullptr);
    holdTarget(_originalTarget, nullptr);
}

void Action::setTarget(Node* target) { holdTarget(_target, target); }

void Action::setOriginalTarget(Node* target) { holdTarget(_originalTarget, target); }

void Action::startWithTarget(Node* target) {
    holdTarget(_originalTarget, target);
    holdTarget(_target, target);
}

// The original target stays held, so it can still be read after the stop.
void Action::stop() { holdTarget(_target, nullptr); }

bool Action::offerUpdateToScript(float time) {
    int code = kScriptActionUpdate;
    // The event points at these locals, so a handler must read them before sendEvent returns.
    ActionObjectScriptData data(this, &code, &time);
    ScriptEvent event(kScriptActionEvent, &data);
    return ScriptEngineManager::sendEvent(&event) != 0;
}

void Action::step(float dt) {
    if (sendUpdateToScript(dt)) return;
    update(dt);
}

bool Action::stepFrame(float dt) {
    step(dt);
    return isDone();
}

void Action::update(float) {}

Action* Action::clone() const {
    log("Action::clone: this action cannot be copied");
    return nullptr;
}

Action* Action::reverse() const {
    log("Action::reverse: this action has no reverse");
    return nullptr;
}

}  // namespace engine
