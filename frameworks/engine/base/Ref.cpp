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

void Ref::retain() { ++_referenceCount; }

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
