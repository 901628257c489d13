#include "2d/Action.h"

#include "base/Log.h"
#include "base/ScriptEventData.h"
#include "base/ScriptSupport.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

bool Action::offerUpdateToScript(float time) {
    int code = kScriptActionUpdate;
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
