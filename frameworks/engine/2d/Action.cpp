#include "2d/Action.h"

#include "base/ScriptEventData.h"
#include "base/ScriptSupport.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

bool Action::sendUpdateToScript(float time) {
    int code = kScriptActionUpdate;
    ActionObjectScriptData data(this, &code, &time);
    ScriptEvent event(kScriptActionEvent, &data);
    return ScriptEngineManager::sendEvent(&event) != 0;
}

void Action::step(float dt) {
    if (sendUpdateToScript(dt)) return;
    update(dt);
}

void Action::update(float) {}

}  // namespace engine
