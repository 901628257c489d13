#pragma once
#include <cstdint>

namespace engine {

struct ScriptObjectRecord;

// Reference-counted base of every engine object that scripts can hold.
class Ref {
public:
    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

    // The script engine's record of this object's script object, while it has one.
    ScriptObjectRecord* _scriptObject = nullptr;

private:
    unsigned int _referenceCount = 1;

public:
    // Set by the script engine while it roots this object's script object.
    bool _rooted = false;

private:
    // See holdScriptObjectWeakly. The two flags come last: derived classes start in the bytes
    // after them (an action's stepping fields then fit one cache line).
    bool _scriptObjectWeak = false;

public:
    // For an owner whose hold must not keep this object alive on its own (the action manager
    // holding a node that nothing else holds): leaves the script object to the collector, so
    // that it lives only while a script reaches it, until the next retain roots it again. True
    // while the script object lives; false when there is none, so that no script can reach this
    // object. Called again, it tells whether the script object is still alive.
    bool holdScriptObjectWeakly();

    virtual ~Ref();

    // Number of Ref objects alive in the process (leak checks in tests).
    static long liveCount();

protected:
    Ref();

private:
    void holdScriptObjectAgain();
};

}  // namespace engine
