/*
 * Stores the entries in a plain vector and finds them by a linear scan, which keeps insertion
 * order and makes a lookup cost grow with the count. The public overloads for text and integer
 * keys funnel into shared find, set and remove helpers, with a flag telling which half of the key
 * counts. An object is retained when stored and released when replaced or removed.
 */
#include "base/__Dictionary.h"

#include <new>

#include "base/Log.h"

namespace engine {

__Dictionary* __Dictionary::create() {
    __Dictionary* dict = new (std::nothrow) __Dictionary();
    if (dict) dict->autorelease();
    return dict;
}

__Dictionary::~__Dictionary() { removeAllObjects(); }

__Dictionary::Element* __Dictionary::find(bool intKeyed, const std::string& strKey, intptr_t intKey) {
    for (Element& e : _elements) {
        // The two kinds of key never match each other: the text "1" and the integer 1 are separate
        // entries.
        if (e.intKeyed != intKeyed) continue;
        if (intKeyed ? e.intKey == intKey : e.strKey == strKey) return &e;
    }
    return nullptr;
}

void __Dictionary::set(Ref* object, bool intKeyed, const std::string& strKey, intptr_t intKey) {
    if (!object) {
        log("__Dictionary::setObject: the object is null");
        return;
    }
    // Retaining before the old object is released keeps it alive when the same object is set again
    // under its key.
    object->retain();
    if (Element* e = find(intKeyed, strKey, intKey)) {
        Ref* old = e->object;
        e->object = object;
        old->release();
        return;
    }
    _elements.push_back(Element{intKeyed, strKey, intKey, object});
}

void __Dictionary::remove(bool intKeyed, const std::string& strKey, intptr_t intKey) {
    for (auto it = _elements.begin(); it != _elements.end(); ++it) {
        if (it->intKeyed == intKeyed && (intKeyed ? it->intKey == intKey : it->strKey == strKey)) {
            Ref* old = it->object;
            // The erase invalidates the iterator, so the object is saved before it and the loop is
            // left after it.
            _elements.erase(it);
            old->release();
            return;
        }
    }
}

void __Dictionary::setObject(Ref* object, const std::string& key) { set(object, false, key, 0); }
void __Dictionary::setObject(Ref* object, intptr_t key) { set(object, true, std::string(), key); }

Ref* __Dictionary::objectForKey(const std::string& key) const {
    // The cast only lets a const method share find(), which changes nothing.
    Element* e = const_cast<__Dictionary*>(this)->find(false, key, 0);
    return e ? e->object : nullptr;
}

Ref* __Dictionary::objectForKey(intptr_t key) const {
    Element* e = const_cast<__Dictionary*>(this)->find(true, std::string(), key);
    return e ? e->object : nullptr;
}

void __Dictionary::removeObjectForKey(const std::string& key) { remove(false, key, 0); }
void __Dictionary::removeObjectForKey(intptr_t key) { remove(true, std::string(), key); }

void __Dictionary::removeAllObjects() {
    std::vector<Element> old;
    old.swap(_elements);
    for (Element& e : old) e.object->release();
}

std::vector<std::string> __Dictionary::allStringKeys() const {
    std::vector<std::string> keys;
    for (const Element& e : _elements)
        if (!e.intKeyed) keys.push_back(e.strKey);
    return keys;
}

}  // namespace engine
