#pragma once
// The create pattern of the engine's objects: construct, initialise, autorelease; null (and the
// object deleted) when initialisation fails.
#define ENGINE_CREATE_WITH(Type, initCall) \
    Type* object = new Type();             \
    if (object->initCall) {                \
        object->autorelease();             \
        return object;                     \
    }                                      \
    delete object;                         \
    return nullptr;

// For objects that need no initialisation.
#define ENGINE_CREATE_PLAIN(Type) \
    Type* object = new Type();    \
    object->autorelease();        \
    return object;
