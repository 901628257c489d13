#pragma once
// The legacy reference-counted array of engine objects; it holds one reference to each element.
#include <cstddef>
#include <vector>

#include "base/Ref.h"

namespace engine {

class __Array : public Ref {
public:
    // Autoreleased; null when out of memory.
    static __Array* create();
    static __Array* createWithCapacity(size_t capacity);

    ~__Array() override;

    size_t count() const { return _data.size(); }
    // Null past the end.
    Ref* getObjectAtIndex(size_t index) const { return index < _data.size() ? _data[index] : nullptr; }
    // A null object is not added.
    void addObject(Ref* object);
    void insertObject(Ref* object, size_t index);
    void removeObjectAtIndex(size_t index);
    void removeObject(Ref* object);
    void removeAllObjects();
    bool containsObject(const Ref* object) const;

    std::vector<Ref*>::const_iterator begin() const { return _data.begin(); }
    std::vector<Ref*>::const_iterator end() const { return _data.end(); }

private:
    __Array() = default;
    std::vector<Ref*> _data;
};

}  // namespace engine
