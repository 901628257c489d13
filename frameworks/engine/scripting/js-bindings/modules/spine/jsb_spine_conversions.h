#pragma once
// Script snapshots of the skeletal runtime's records, and the TrackEntry class whose objects stand
// for track entries. A snapshot is a plain copy; a track entry keeps one script object while both
// live, refreshed at every conversion.
#include <jsapi.h>

#include "jsb_generated_support.h"
#include "spine/AnimationState.h"
#include "spine/SpineData.h"

namespace spine {
struct spVertexEffect;  // no such record in our runtime; only named by a native that always fails
}

JS::Value spColor_to_jsval(JSContext* cx, const spine::spColor* color);
JS::Value spBoneData_to_jsval(JSContext* cx, const spine::spBoneData& data);
JS::Value spBone_to_jsval(JSContext* cx, const spine::spBone& bone);
JS::Value spSlotData_to_jsval(JSContext* cx, const spine::spSlotData& data);
JS::Value spSlot_to_jsval(JSContext* cx, const spine::spSlot& slot);
JS::Value spAttachment_to_jsval(JSContext* cx, const spine::spAttachment& attachment);
JS::Value spSkeleton_to_jsval(JSContext* cx, const spine::spSkeleton& skeleton);
JS::Value spTimeline_to_jsval(JSContext* cx, const spine::spTimeline& timeline);
JS::Value spAnimation_to_jsval(JSContext* cx, const spine::spAnimation& animation);
JS::Value spAnimationState_to_jsval(JSContext* cx, const spine::spAnimationState& state);
JS::Value spEventData_to_jsval(JSContext* cx, const spine::spEventData& data);
JS::Value spEvent_to_jsval(JSContext* cx, const spine::spEvent& event);

// The entry's TrackEntry object (the one it already has, else a new one), its properties written
// afresh; null when it cannot be made or written.
JS::Value spTrackEntry_to_jsval(JSContext* cx, spine::spTrackEntry* entry);
// Registers TrackEntry on the global object; called at every start of the runtime.
void jsb_engine_spine_TrackEntry_register(JSContext* cx, JS::HandleObject global);
// Objects in the entry table (tests).
size_t jsb_spine_track_entry_object_count();

// What the generated natives and listener adaptors hand to scripts.
inline JS::Value jsb_to_jsval(JSContext* cx, spine::spTrackEntry* entry) {
    return entry ? spTrackEntry_to_jsval(cx, entry) : JS::NullValue();
}
inline JS::Value jsb_to_jsval(JSContext* cx, spine::spEvent* event) {
    return event ? spEvent_to_jsval(cx, *event) : JS::NullValue();
}
inline JS::Value jsb_to_jsval(JSContext* cx, spine::spAnimation* animation) {
    return animation ? spAnimation_to_jsval(cx, *animation) : JS::NullValue();
}
inline JS::Value jsb_to_jsval(JSContext* cx, spine::spAnimationState* state) {
    return state ? spAnimationState_to_jsval(cx, *state) : JS::NullValue();
}
inline JS::Value jsb_to_jsval(JSContext* cx, spine::spSkeleton* skeleton) {
    return skeleton ? spSkeleton_to_jsval(cx, *skeleton) : JS::NullValue();
}

// No script value stands for these records: an argument of theirs never converts.
inline bool jsb_from_jsval(JSContext*, JS::HandleValue, spine::spTrackEntry**, JSBArgState&) { return false; }
inline bool jsb_from_jsval(JSContext*, JS::HandleValue, spine::spEvent**, JSBArgState&) { return false; }
inline bool jsb_from_jsval(JSContext*, JS::HandleValue, spine::spSkeletonData**, JSBArgState&) { return false; }
inline bool jsb_from_jsval(JSContext*, JS::HandleValue, spine::spVertexEffect**, JSBArgState&) { return false; }
