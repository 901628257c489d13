/*
 * Wraps plain values in reference-counted objects so that they can sit in containers of Ref
 * pointers. Each class takes its value in the constructor and offers no setter, so one box can be
 * shared without its value changing under another holder. The create methods all go through
 * createBox, which hands back an autoreleased object.
 */
#pragma once
// The legacy boxed scalars that the reference-counted containers (__Array, __Dictionary) hold.
#include <new>
#include <string>

#include "base/Ref.h"

namespace engine {

namespace detail {
template <typename Box, typename T>
Box* createBox(T value) {
    // The nothrow form yields null when the box itself cannot be allocated, and create passes that
    // null on to its caller.
    Box* box = new (std::nothrow) Box(value);
    if (box) box->autorelease();
    return box;
}
}  // namespace detail

class __String : public Ref {
public:
    explicit __String(const std::string& text) : _text(text) {}
    static __String* create(const std::string& text) { return detail::createBox<__String>(text); }
    const std::string& getString() const { return _text; }
    // The pointer belongs to this box, so retain the box for as long as the characters are used.
    const char* getCString() const { return _text.c_str(); }
    unsigned int length() const { return static_cast<unsigned int>(_text.size()); }

private:
    std::string _text;
};

class __Double : public Ref {
public:
    explicit __Double(double v) : _value(v) {}
    static __Double* create(double v) { return detail::createBox<__Double>(v); }
    double getValue() const { return _value; }

private:
    double _value;
};

class __Float : public Ref {
public:
    explicit __Float(float v) : _value(v) {}
    static __Float* create(float v) { return detail::createBox<__Float>(v); }
    float getValue() const { return _value; }

private:
    float _value;
};

class __Integer : public Ref {
public:
    explicit __Integer(int v) : _value(v) {}
    static __Integer* create(int v) { return detail::createBox<__Integer>(v); }
    int getValue() const { return _value; }

private:
    int _value;
};

class __Bool : public Ref {
public:
    explicit __Bool(bool v) : _value(v) {}
    static __Bool* create(bool v) { return detail::createBox<__Bool>(v); }
    bool getValue() const { return _value; }

private:
    bool _value;
};

}  // namespace engine
