/*
 * Holds references for later release in batches, and keeps a stack of such pools whose top is the
 * current one. An object is stored without a retain, so each time it is added stands for one
 * release when the pool is cleared or destroyed. The manager is built on first use with one base
 * pool, and it deletes the pools still on its stack when it goes away.
 */
#include "base/AutoreleasePool.h"

#include <algorithm>

#include "base/Ref.h"

namespace engine {

AutoreleasePool::AutoreleasePool() { _managedObjects.reserve(150); }

AutoreleasePool::~AutoreleasePool() { clear(); }

void AutoreleasePool::addObject(Ref* object) { _managedObjects.push_back(object); }

void AutoreleasePool::clear() {
    // A nested call returns at once, because the outer loop will also drain what was added
    // meanwhile.
    if (_clearing) return;
    _clearing = true;
    // Releasing may autorelease more objects into this pool: keep draining.
    while (!_managedObjects.empty()) {
        std::vector<Ref*> objects;
        // The member is emptied before the first release, so an object added during a release
        // lands in the next batch and cannot invalidate the loop below.
        objects.swap(_managedObjects);
        for (Ref* obj : objects) obj->release();
    }
    _clearing = false;
}

bool AutoreleasePool::contains(Ref* object) const {
    return std::find(_managedObjects.begin(), _managedObjects.end(), object) != _managedObjects.end();
}

namespace {
PoolManager* g_poolManager = nullptr;
}

PoolManager* PoolManager::getInstance() {
    if (!g_poolManager) g_poolManager = new PoolManager();
    return g_poolManager;
}

void PoolManager::destroyInstance() {
    delete g_poolManager;
    g_poolManager = nullptr;
}

PoolManager::PoolManager() { _pools.push_back(new AutoreleasePool()); }

PoolManager::~PoolManager() {
    while (!_pools.empty()) {
        AutoreleasePool* pool = _pools.back();
        _pools.pop_back();
        delete pool;
    }
}

// Deletes the popped pool, so a pool handed to push() must come from new and belongs to the
// manager from then on.
void PoolManager::pop() {
    if (_pools.size() <= 1) return;  // the engine's own pool always stays
    AutoreleasePool* pool = _pools.back();
    _pools.pop_back();
    delete pool;
}

}  // namespace engine
