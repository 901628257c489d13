#pragma once
// Tells observers whether an object still lives: the object holds a token, observers keep
// watch() and ask expired(). The token goes with its owner's members, so by the time the base
// parts of the owner let go of what they hold (a node's user object), watchers see it gone.
#include <memory>

#include "base/Ref.h"

namespace engine {
namespace extension {

class LifeToken {
public:
    LifeToken() : _alive(std::make_shared<char>(0)) {}
    // A copy belongs to another object.
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }

    std::weak_ptr<char> watch() const { return _alive; }

private:
    std::shared_ptr<char> _alive;
};

// Keeps an object alive for a scope (while code that may let it go, a script callback, runs).
class RefHold {
public:
    explicit RefHold(Ref* ref) : _ref(ref) {
        if (_ref) _ref->retain();
    }
    ~RefHold() {
        if (_ref) _ref->release();
    }
    RefHold(const RefHold&) = delete;
    RefHold& operator=(const RefHold&) = delete;

private:
    Ref* _ref;
};

}  // namespace extension
}  // namespace engine
