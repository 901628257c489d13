#pragma once
// The legacy reference-counted dictionary of engine objects, keyed by text or by integer, in
// insertion order; it holds one reference to each element.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {

class __Dictionary : public Ref {
public:
    struct Element {
        bool intKeyed;
        std::string strKey;
        intptr_t intKey;
        Ref* object;
    };

    // Autoreleased; null when out of memory.
    static __Dictionary* create();
    ~__Dictionary() override;

    // Replaces the object of an existing key in place; a null object is not stored.
    void setObject(Ref* object, const std::string& key);
    void setObject(Ref* object, intptr_t key);
    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(intptr_t key) const;
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    void removeAllObjects();
    size_t count() const { return _elements.size(); }
    std::vector<std::string> allStringKeys() const;

    const std::vector<Element>& elements() const { return _elements; }

private:
    __Dictionary() = default;
    Element* find(bool intKeyed, const std::string& strKey, intptr_t intKey);
    void set(Ref* object, bool intKeyed, const std::string& strKey, intptr_t intKey);
    void remove(bool intKeyed, const std::string& strKey, intptr_t intKey);
    std::vector<Element> _elements;
};

}  // namespace engine
