/*
 * Turns each life-cycle step of a component into an action code and sends it to the script engine
 * as a component event.
 */
#include "2d/Component.h"

#include <new>

#include "base/ScriptEventData.h"
#include "base/ScriptSupport.h"

namespace engine {

Component* Component::create() {
    auto* c = new (std::nothrow) Component();
    if (!c) return nullptr;
    if (!c->init()) {
        delete c;
        return nullptr;
    }
    c->autorelease();
    return c;
}

// The event holds the address of the local action, so a handler has to read it during the call and
// not keep it. A nonzero answer counts as handled.
bool Component::sendEventToScript(int action) {
    BasicScriptData data(this, &action);
    ScriptEvent event(kComponentEvent, &data);
    return ScriptEngineManager::sendEvent(&event) != 0;
}

void Component::onEnter() { sendEventToScript(kComponentOnEnter); }
void Component::onExit() { sendEventToScript(kComponentOnExit); }
void Component::onAdd() { sendEventToScript(kComponentOnAdd); }
void Component::onRemove() { sendEventToScript(kComponentOnRemove); }
void Component::update(float) { sendEventToScript(kComponentOnUpdate); }

}  // namespace engine
