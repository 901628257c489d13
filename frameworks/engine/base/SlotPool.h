#pragma once
#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

// Fixed-size slots carved from cache-aligned blocks, handed out in arrival order and reused
// through a free list. Objects made one after another then sit one after another, each in
// whole cache lines: a loop over them in that order reads memory in order. Blocks are kept
// until the pool goes. Thread-safe.
class SlotPool {
public:
    static constexpr size_t kLine = 64;

    explicit SlotPool(size_t slotSize, size_t slotsPerBlock = 1024);
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;
    ~SlotPool();

    size_t slotSize() const { return _slotSize; }
    void* allocate();
    void deallocate(void* p);
    // Slots handed out and not given back.
    size_t inUse() const;

private:
    const size_t _slotSize;
    const size_t _slotsPerBlock;
    mutable std::mutex _mutex;
    std::vector<void*> _blocks;
    void* _free = nullptr;  // a list through the freed slots
    size_t _carved = 0;     // slots taken from the last block
    size_t _inUse = 0;
};

// Storage for small objects of a class hierarchy: sizes up to kMaxSize bytes come from slot
// pools of whole cache lines, larger ones from the global heap. The size given back must be the
// one asked for (a class's sized operator delete gives it).
namespace small_objects {
constexpr size_t kMaxSize = 4 * SlotPool::kLine;
void* allocate(size_t size);
void deallocate(void* p, size_t size) noexcept;
// Objects of this size taken from the pools and not given back (0 where the heap serves them).
size_t inUse(size_t size);
}  // namespace small_objects

}  // namespace engine
