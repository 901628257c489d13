/*
 * Serves fixed-size memory slots, taking freed ones first and fresh block space second, under one
 * mutex per pool. The functions on top pick one of four pools from the byte size, so an object
 * must be given back with the size it was asked for, or its slot would join another pool's list.
 * Sizes above 256 bytes bypass the pools.
 */
#include "base/SlotPool.h"

#include <new>

namespace engine {

// Rounds up to whole lines: 65 becomes 128, 64 stays 64. A count of 0 becomes 1, so that a block
// has room for a slot.
SlotPool::SlotPool(size_t slotSize, size_t slotsPerBlock)
    : _slotSize((slotSize + kLine - 1) / kLine * kLine), _slotsPerBlock(slotsPerBlock ? slotsPerBlock : 1) {}

SlotPool::~SlotPool() {
    for (void* block : _blocks) ::operator delete(block, std::align_val_t(kLine));
}

void* SlotPool::allocate() {
    std::lock_guard<std::mutex> lock(_mutex);
    void* p;
    if (_free) {
        p = _free;
        // A free slot's first bytes hold the link to the next one, so it is read before the caller
        // can overwrite it. The slot freed last goes out first.
        _free = *static_cast<void**>(p);
    } else {
        // Only the last block can have uncarved space. The test for no blocks is needed because
        // _carved starts at 0, which does not look full.
        if (_blocks.empty() || _carved == _slotsPerBlock) {
            const size_t bytes = _slotSize * _slotsPerBlock;
            _blocks.push_back(::operator new(bytes, std::align_val_t(kLine)));
            _carved = 0;
        }
        p = static_cast<char*>(_blocks.back()) + _slotSize * _carved++;
    }
    ++_inUse;
    return p;
}

void SlotPool::deallocate(void* p) {
    if (!p) return;
    std::lock_guard<std::mutex> lock(_mutex);
    *static_cast<void**>(p) = _free;
    _free = p;
    --_inUse;
}

size_t SlotPool::inUse() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _inUse;
}

namespace small_objects {
namespace {
constexpr size_t kClasses = kMaxSize / SlotPool::kLine;

// Made once and never destroyed: objects may still be freed while static destructors run.
[[maybe_unused]] SlotPool& pool(size_t size) {
    static SlotPool* const pools[kClasses] = {new SlotPool(SlotPool::kLine), new SlotPool(2 * SlotPool::kLine),
                                              new SlotPool(3 * SlotPool::kLine), new SlotPool(4 * SlotPool::kLine)};
    static_assert(kClasses == 4, "one pool per size class");
    // 64 gives index 0, 65 gives 1 and 256 gives 3. Size 0 is handled apart because size - 1 would
    // wrap around.
    return *pools[size == 0 ? 0 : (size - 1) / SlotPool::kLine];
}
}  // namespace

// The address sanitizer build takes every object from the heap, where it can catch a use after
// free that a reused slot would hide.
void* allocate(size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(size);
#else
    if (size > kMaxSize) return ::operator new(size);
    return pool(size).allocate();
#endif
}

void deallocate(void* p, size_t size) noexcept {
    if (!p) return;
#if defined(__SANITIZE_ADDRESS__)
    (void)size;
    ::operator delete(p);
#else
    if (size > kMaxSize) {
        ::operator delete(p);
        return;
    }
    pool(size).deallocate(p);
#endif
}

size_t inUse(size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    (void)size;
    return 0;
#else
    return size > kMaxSize ? 0 : pool(size).inUse();
#endif
}
}  // namespace small_objects

}  // namespace engine
