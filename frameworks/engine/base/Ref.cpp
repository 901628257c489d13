#include "base/Ref.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/ScriptSupport.h"

namespace engine {
namespace {
long g_live = 0;
}

Ref::Ref() { ++g_live; }

Ref::~Ref() {
    --g_live;
    // No script object may outlive its native.
    if (ScriptEngineProtocol* se = ScriptEngineManager::getInstance()->getScriptEngine()) se->detachScriptObject(this);
    // Records left (no script engine, or others of this native) must not reach it any more.
    for (ScriptObjectRecord* r = _scriptObject; r; r = r->olderRecord) r->nativeAlive = false;
    _scriptObject = nullptr;
}

long Ref::liveCount() { return g_live; }

void Ref::retain() {
    ++_referenceCount;
    if (_scriptObjectWeak) holdScriptObjectAgain();
}

bool Ref::holdScriptObjectWeakly() {
    ScriptEngineProtocol* se = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!se) return false;
    // Pinned by someone else: that pin holds it.
    if (_rooted && !_scriptObjectWeak) return true;
    // Pinning is the script engine's only answer to whether the object still lives; the pin is
    // taken away at once.
    if (!se->pinScriptObject(this)) {
        _scriptObjectWeak = false;
        return false;
    }
    se->unpinScriptObject(this);
    _scriptObjectWeak = true;
    return true;
}

void Ref::holdScriptObjectAgain() {
    _scriptObjectWeak = false;
    ScriptEngineProtocol* se = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!se) return;
    // Rooted again as any script object of a live native is, which is no pin of anyone's.
    se->pinScriptObject(this);
    _rooted = false;
}

void Ref::release() {
    if (_referenceCount == 0) {
        log("engine: release of an object whose reference count is already 0");
        return;
    }
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

}  // namespace engine
