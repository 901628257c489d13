/*
 * Creates the manager on first use and passes each event to whichever script engine is set then.
 */
#include "base/ScriptSupport.h"

namespace engine {

ScriptEngineManager* ScriptEngineManager::getInstance() {
    static ScriptEngineManager manager;
    return &manager;
}

int ScriptEngineManager::sendEvent(ScriptEvent* event) {
    ScriptEngineProtocol* se = getInstance()->getScriptEngine();
    return se ? se->deliverEvent(event) : 0;
}

}  // namespace engine
