#pragma once
#include <cstddef>
#include <vector>

namespace engine {
class Ref;

class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    void addObject(Ref* object);
    // Releases every object once, in the order they were added.
    void clear();
    bool contains(Ref* object) const;
    size_t size() const { return _managedObjects.size(); }

private:
    std::vector<Ref*> _managedObjects;
    bool _clearing = false;
};

// Stack of pools; the engine drains the current one after every frame.
class PoolManager {
public:
    static PoolManager* getInstance();
    static void destroyInstance();
    AutoreleasePool* getCurrentPool() const { return _pools.back(); }
    void push(AutoreleasePool* pool) { _pools.push_back(pool); }
    void pop();

private:
    PoolManager();
    ~PoolManager();
    std::vector<AutoreleasePool*> _pools;
};

}  // namespace engine
