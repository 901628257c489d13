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

    // Set by the script engine while it roots this object's script object.
    bool _rooted = false;
    // The script engine's record of this object's script object, while it has one.
    ScriptObjectRecord* _scriptObject = nullptr;

    virtual ~Ref();

    // Number of Ref objects alive in the process (leak checks in tests).
    static long liveCount();

protected:
    Ref();

private:
    unsigned int _referenceCount = 1;
};

}  // namespace engine
