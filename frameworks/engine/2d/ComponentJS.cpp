/*
 * Forwards a component's load, enter, exit, update and unload to hooks shared by all script
 * components. Loading happens in the constructor, so hooks have to be installed before a component
 * is created.
 */
#include "2d/ComponentJS.h"

#include <new>

namespace engine {
namespace {
// A function static is built on first use, so hooks can be installed even during static
// initialization.
ComponentJS::ScriptHooks& hooks() {
    static ComponentJS::ScriptHooks h;
    return h;
}
}  // namespace

void ComponentJS::setScriptHooks(const ScriptHooks& h) { hooks() = h; }

ComponentJS* ComponentJS::create(const std::string& scriptFileName) {
    ComponentJS* component = new (std::nothrow) ComponentJS(scriptFileName);
    if (component) component->autorelease();
    return component;
}

ComponentJS::ComponentJS(const std::string& scriptFileName) : _scriptFile(scriptFileName) {
    // The file name is already set here, since the hook reads it through the half-built component.
    // Without a hook the component stays unloaded.
    if (hooks().load) _scriptLoaded = hooks().load(this);
}

ComponentJS::~ComponentJS() {
    // Called whether or not the script loaded, so the hook has to accept a component without a
    // script object.
    if (hooks().unload) hooks().unload(this);
}

void* ComponentJS::getScriptObject() const { return hooks().scriptObject ? hooks().scriptObject(this) : nullptr; }

void ComponentJS::onEnter() {
    if (_scriptLoaded && hooks().call) hooks().call(this, "onEnter", 1);
}

void ComponentJS::onExit() {
    if (_scriptLoaded && hooks().call) hooks().call(this, "onExit", 1);
}

void ComponentJS::update(float delta) {
    if (_scriptLoaded && hooks().call) hooks().call(this, "update", delta);
}

}  // namespace engine
