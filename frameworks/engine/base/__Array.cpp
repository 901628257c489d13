/*
 * Balances retain and release around the array's storage: adding retains the object, removing
 * takes the pointer out and then releases it. Null objects are refused, and an index out of range
 * never reaches the vector.
 */
#include "base/__Array.h"

#include <algorithm>
#include <new>

#include "base/Log.h"

namespace engine {

__Array* __Array::create() { return createWithCapacity(0); }

// The caller gets an autoreleased array and must retain it to keep it beyond the pool's drain.
__Array* __Array::createWithCapacity(size_t capacity) {
    __Array* array = new (std::nothrow) __Array();
    if (!array) return nullptr;
    // The capacity is a hint: a huge one must not reserve memory up front.
    array->_data.reserve(std::min<size_t>(capacity, 4096));
    array->autorelease();
    return array;
}

__Array::~__Array() { removeAllObjects(); }

void __Array::addObject(Ref* object) {
    if (!object) {
        log("__Array::addObject: the object is null");
        return;
    }
    object->retain();
    _data.push_back(object);
}

void __Array::insertObject(Ref* object, size_t index) {
    if (!object) return;
    object->retain();
    // The index is clamped to the size, so inserting at 9 into 2 elements appends at 2.
    _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(std::min(index, _data.size())), object);
}

void __Array::removeObjectAtIndex(size_t index) {
    if (index >= _data.size()) return;
    Ref* object = _data[index];
    _data.erase(_data.begin() + static_cast<std::ptrdiff_t>(index));
    object->release();
}

void __Array::removeObject(Ref* object) {
    // Only the first match goes; duplicates keep their own references.
    auto it = std::find(_data.begin(), _data.end(), object);
    if (it != _data.end()) removeObjectAtIndex(static_cast<size_t>(it - _data.begin()));
}

void __Array::removeAllObjects() {
    std::vector<Ref*> old;
    // The array is already empty when destructors run, so they may use it.
    old.swap(_data);
    for (Ref* object : old) object->release();
}

bool __Array::containsObject(const Ref* object) const {
    return std::find(_data.begin(), _data.end(), object) != _data.end();
}

}  // namespace engine
