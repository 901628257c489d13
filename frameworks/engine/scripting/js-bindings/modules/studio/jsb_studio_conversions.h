#pragma once
// Conversions of the studio records that have no script class of their own, for the generated
// studio natives and the hand-written ones.
#include <jsapi.h>

#include <map>
#include <string>

#include "jsb_generated_support.h"
#include "studio/ActionManagerEx.h"
#include "studio/ActionTimeline.h"
#include "studio/Armature.h"
#include "studio/ArmatureData.h"

// {name, startIndex, endIndex}, each enumerable and permanent; null when it cannot be made.
JS::Value AnimationInfo_to_jsval(JSContext* cx, const studio::timeline::AnimationInfo& info);
// All three properties of an object, or false with nothing stored.
bool jsval_to_AnimationInfo(JSContext* cx, JS::HandleValue v, studio::timeline::AnimationInfo* out);

inline JS::Value jsb_to_jsval(JSContext* cx, const studio::timeline::AnimationInfo& info) {
    return AnimationInfo_to_jsval(cx, info);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, studio::timeline::AnimationInfo* out, JSBArgState&) {
    return jsval_to_AnimationInfo(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, std::map<std::string, std::string>* out, JSBArgState&) {
    return v.isObject() && jsval_to_string_map(cx, v, out);
}

// Records without a script class: a result is null (no type record would describe it), and an
// argument takes only null (an object bound to another class is never taken for one).
#define JSB_STUDIO_UNSCRIPTED(Type)                                                                        \
    inline JS::Value jsb_to_jsval(JSContext*, studio::Type*) { return JS::NullValue(); }                   \
    inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, studio::Type** out, JSBArgState& state) { \
        if (v.isNull()) {                                                                                  \
            *out = nullptr;                                                                                \
            return true;                                                                                   \
        }                                                                                                  \
        if (v.isObject()) {                                                                                \
            JS::RootedObject obj(cx, &v.toObject());                                                       \
            if (!jsb_has_native(obj)) state.invalidObject = true;                                          \
        }                                                                                                  \
        return false;                                                                                      \
    }
JSB_STUDIO_UNSCRIPTED(ArmatureData)
JSB_STUDIO_UNSCRIPTED(BoneData)
JSB_STUDIO_UNSCRIPTED(DisplayData)
JSB_STUDIO_UNSCRIPTED(MovementBoneData)
JSB_STUDIO_UNSCRIPTED(ActionNode)
#undef JSB_STUDIO_UNSCRIPTED

// A name-to-object map: a plain object of the names (null for a value without a script class).
template <typename T>
JS::Value jsb_to_jsval(JSContext* cx, const studio::RefMap<T*>& map) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    for (auto& entry : map) {
        JS::RootedValue value(cx, jsb_to_jsval(cx, entry.second));
        if (!JS_SetProperty(cx, obj, entry.first.c_str(), value)) return JS::NullValue();
    }
    return JS::ObjectValue(*obj);
}
