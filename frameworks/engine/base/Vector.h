/*
 * Keeps the reference counts of engine objects in step with a std::vector that stores them as raw
 * pointers. Adding retains, removing releases, copying retains for the copy, and moving hands the
 * references over with no change of count. pushBack and insert refuse null, so a nullptr from at,
 * front or back means there is no such element. A removed pointer leaves the storage before it is
 * released, because the release may run a destructor that comes back to this container.
 */
#pragma once
// Ordered vector of reference-counted objects: it holds one reference to each element.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    // Reserves memory only: Vector(8) has size 0, unlike std::vector(8).
    explicit Vector(size_t capacity) { _data.reserve(capacity); }
    Vector(const Vector& other) : _data(other._data) { addRefForAll(); }
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) {}
    ~Vector() { clear(); }
    Vector& operator=(const Vector& other) {
        // Without this check, clear() would drop the very elements about to be copied.
        if (this != &other) {
            clear();
            _data = other._data;
            addRefForAll();
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
        }
        return *this;
    }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    void reserve(size_t n) { _data.reserve(n); }
    T at(size_t i) const { return i < _data.size() ? _data[i] : nullptr; }
    T front() const { return _data.empty() ? nullptr : _data.front(); }
    T back() const { return _data.empty() ? nullptr : _data.back(); }
    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    ssize_t getIndex(T object) const {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : it - _data.begin();
    }

    void pushBack(T object) {
        if (!object) return;
        _data.push_back(object);
        object->retain();
    }
    void insert(size_t index, T object) {
        if (!object) return;
        // An index past the end appends: 10 with 3 elements becomes 3.
        if (index > _data.size()) index = _data.size();
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(index), object);
        object->retain();
    }
    // Removes every occurrence (or only the first), releasing each.
    void eraseObject(T object, bool removeAll = false) {
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it == object) {
                // erase() returns the position after the gap, so this branch must not advance, or
                // an adjacent duplicate would be skipped.
                it = _data.erase(it);
                object->release();
                if (!removeAll) return;
            } else {
                ++it;
            }
        }
    }
    void erase(size_t index) {
        if (index >= _data.size()) return;
        T object = _data[index];
        _data.erase(_data.begin() + static_cast<std::ptrdiff_t>(index));
        object->release();
    }
    void popBack() {
        if (!_data.empty()) erase(_data.size() - 1);
    }
    void clear() {
        std::vector<T> old;
        // Swapping first leaves this vector empty while the releases run, so a destructor that
        // changes it cannot disturb the loop.
        old.swap(_data);
        for (T object : old) object->release();
    }

    // Writing a pointer through a mutable iterator bypasses retain and release.
    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

private:
    void addRefForAll() {
        for (T object : _data) object->retain();
    }
    std::vector<T> _data;
};

}  // namespace engine
