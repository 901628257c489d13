// Snapshots of the skeletal records and the TrackEntry class.
#include "jsb_spine_conversions.h"

#include <js/GCAPI.h>
#include <js/Object.h>
#include <js/PropertySpec.h>

#include <unordered_map>

#include "ScriptingCore.h"

using namespace spine;

namespace {

// Not read-only: a script may overwrite a field of a snapshot, but that changes its copy and not
// the skeleton.
constexpr unsigned kSnapshotFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// Defines the properties of a plain snapshot in order; the first failure makes the whole null.
class Snapshot {
public:
    // If the object cannot be allocated, _obj starts null, each setter then does nothing and
    // result() gives null. The member is a stack root, so a Snapshot must itself live on the
    // stack, as the temporaries below do.
    explicit Snapshot(JSContext* cx) : _cx(cx), _obj(cx, JS_NewPlainObject(cx)) {}

    Snapshot& set(const char* name, JS::HandleValue v) {
        if (_obj && !JS_DefineProperty(_cx, _obj, name, v, kSnapshotFlags)) _obj = nullptr;
        return *this;
    }
    Snapshot& value(const char* name, const JS::Value& v) {
        JS::RootedValue rv(_cx, v);
        return set(name, rv);
    }
    // Floats are widened, not rounded, so 0.1f reads in script as 0.10000000149011612. Scripts
    // should compare with a tolerance.
    Snapshot& number(const char* name, float f) { return value(name, JS::NumberValue(static_cast<double>(f))); }
    Snapshot& int32(const char* name, int i) { return value(name, JS::Int32Value(i)); }
    Snapshot& text(const char* name, const char* s) {
        JS::RootedValue v(_cx, charptr_to_jsval(_cx, s));
        return set(name, v);
    }
    JS::Value result() const { return _obj ? JS::ObjectValue(*_obj) : JS::NullValue(); }

private:
    JSContext* _cx;
    JS::RootedObject _obj;
};

// The pointer refers into the string passed in, so it is good only while that string lives
// unchanged.
const char* textOrNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

}  // namespace

// A null pointer gives null, which is how a slot without a dark color shows up in its snapshot.
JS::Value spColor_to_jsval(JSContext* cx, const spColor* color) {
    if (!color) return JS::NullValue();
    return Snapshot(cx).number("r", color->r).number("g", color->g).number("b", color->b).result();
}

// Copies the whole chain of parents by recursion: for root, arm, hand, the snapshot of hand holds
// arm, which holds root. The chain ends at a bone named "root" or at one without a parent, and
// `parent` is then undefined, since a rooted value starts so.
JS::Value spBoneData_to_jsval(JSContext* cx, const spBoneData& data) {
    // Nested snapshots first.
    JS::RootedValue parent(cx);
    if (data.name != "root" && data.parent) {
        parent = spBoneData_to_jsval(cx, *data.parent);
        // Null from the recursive call means a failure further up the chain; the whole result
        // becomes null rather than a chain that looks complete but is cut short.
        if (parent.isNull()) return JS::NullValue();
    }
    return Snapshot(cx)
        .int32("index", data.index)
        .text("name", data.name.c_str())
        .set("parent", parent)
        .number("length", data.length)
        .number("x", data.x)
        .number("y", data.y)
        .number("rotation", data.rotation)
        .number("scaleX", data.scaleX)
        .number("scaleY", data.scaleY)
        .number("shearX", data.shearX)
        .number("shearY", data.shearY)
        .int32("transformMode", static_cast<int>(data.transformMode))
        .result();
}

// Each level copies its bone and also the full data chain of that bone, so the work grows with the
// square of the depth. For a bone three levels deep that is 3 bone snapshots and 3 + 2 + 1 = 6
// bone-data snapshots.
JS::Value spBone_to_jsval(JSContext* cx, const spBone& bone) {
    if (!bone.data) return JS::NullValue();
    JS::RootedValue data(cx, spBoneData_to_jsval(cx, *bone.data));
    if (data.isNull()) return JS::NullValue();
    JS::RootedValue parent(cx);
    if (bone.data->name != "root" && bone.parent) {
        parent = spBone_to_jsval(cx, *bone.parent);
        if (parent.isNull()) return JS::NullValue();
    }
    return Snapshot(cx)
        .set("data", data)
        .set("parent", parent)
        .number("x", bone.x)
        .number("y", bone.y)
        .number("rotation", bone.rotation)
        .number("scaleX", bone.scaleX)
        .number("scaleY", bone.scaleY)
        .number("shearX", bone.shearX)
        .number("shearY", bone.shearY)
        .number("m00", bone.m00)
        .number("m01", bone.m01)
        .number("worldX", bone.worldX)
        .number("m10", bone.m10)
        .number("m11", bone.m11)
        .number("worldY", bone.worldY)
        .result();
}

// Unlike in the bone conversions, a nested part that fails does not void the result: it appears as
// null, the same as a part that is absent.
JS::Value spSlotData_to_jsval(JSContext* cx, const spSlotData& data) {
    JS::RootedValue color(cx, spColor_to_jsval(cx, &data.color));
    JS::RootedValue dark(cx, spColor_to_jsval(cx, data.darkColor.get()));
    JS::RootedValue bone(cx, data.boneData ? spBoneData_to_jsval(cx, *data.boneData) : JS::NullValue());
    return Snapshot(cx)
        .text("name", data.name.c_str())
        .text("attachmentName", textOrNull(data.attachmentName))
        .set("color", color)
        .set("darkColor", dark)
        .int32("blendMode", static_cast<int>(data.blendMode))
        .set("boneData", bone)
        .int32("index", data.index)
        .result();
}

JS::Value spAttachment_to_jsval(JSContext* cx, const spAttachment& attachment) {
    return Snapshot(cx).text("name", attachment.name.c_str()).int32("type", static_cast<int>(attachment.type)).result();
}

JS::Value spSlot_to_jsval(JSContext* cx, const spSlot& slot) {
    JS::RootedValue color(cx, spColor_to_jsval(cx, &slot.color));
    JS::RootedValue dark(cx, spColor_to_jsval(cx, slot.darkColor.get()));
    JS::RootedValue bone(cx, slot.bone ? spBone_to_jsval(cx, *slot.bone) : JS::NullValue());
    JS::RootedValue attachment(cx, slot.attachment ? spAttachment_to_jsval(cx, *slot.attachment) : JS::NullValue());
    JS::RootedValue data(cx, slot.data ? spSlotData_to_jsval(cx, *slot.data) : JS::NullValue());
    // One number, not an array; null when the slot has no such vertices.
    JS::Value first = slot.attachmentVertices.empty()
                          ? JS::NullValue()
                          : JS::NumberValue(static_cast<double>(slot.attachmentVertices.front()));
    // `first` is held without a root across the allocations below. That works because it is a
    // number or null, which the collector neither frees nor moves.
    return Snapshot(cx)
        .set("color", color)
        .set("darkColor", dark)
        .set("bone", bone)
        .set("attachment", attachment)
        .set("data", data)
        .int32("attachmentVerticesCapacity", slot.attachmentVerticesCapacity())
        .int32("attachmentVerticesCount", slot.attachmentVerticesCount())
        .value("attachmentVertices", first)
        .result();
}

// The flips go out as the numbers 1 and 0, not as booleans, so a script test with === true does
// not match.
JS::Value spSkeleton_to_jsval(JSContext* cx, const spSkeleton& skeleton) {
    return Snapshot(cx)
        .number("x", skeleton.x)
        .number("y", skeleton.y)
        .int32("flipX", skeleton.flipX)
        .int32("flipY", skeleton.flipY)
        .number("time", skeleton.time)
        .int32("boneCount", skeleton.boneCount())
        .int32("slotCount", skeleton.slotCount())
        .result();
}

JS::Value spTimeline_to_jsval(JSContext* cx, const spTimeline& timeline) {
    return Snapshot(cx).int32("type", static_cast<int>(timeline.type)).result();
}

JS::Value spAnimation_to_jsval(JSContext* cx, const spAnimation& animation) {
    // One object (the first timeline's), not an array; null for an animation without timelines.
    JS::RootedValue timelines(
        cx, animation.timelines.empty() ? JS::NullValue() : spTimeline_to_jsval(cx, *animation.timelines.front()));
    // timelineCount is the full count even though `timelines` is one object: with five timelines a
    // script reads 5 and sees the first.
    return Snapshot(cx)
        .number("duration", animation.duration)
        .int32("timelineCount", animation.timelineCount())
        .text("name", animation.name.c_str())
        .set("timelines", timelines)
        .result();
}

JS::Value spAnimationState_to_jsval(JSContext* cx, const spAnimationState& state) {
    return Snapshot(cx).number("timeScale", state.timeScale).int32("trackCount", state.trackCount()).result();
}

JS::Value spEventData_to_jsval(JSContext* cx, const spEventData& data) {
    return Snapshot(cx)
        .text("name", data.name.c_str())
        .int32("intValue", data.intValue)
        .number("floatValue", data.floatValue)
        .text("stringValue", data.stringValue ? data.stringValue->c_str() : nullptr)
        .result();
}

// The event's own values and those of its data are copied separately; a script finds the latter
// under `data`.
JS::Value spEvent_to_jsval(JSContext* cx, const spEvent& event) {
    JS::RootedValue data(cx, event.data ? spEventData_to_jsval(cx, *event.data) : JS::NullValue());
    return Snapshot(cx)
        .set("data", data)
        .int32("intValue", event.intValue)
        .number("floatValue", event.floatValue)
        .text("stringValue", event.stringValue ? event.stringValue->c_str() : nullptr)
        .result();
}

// ---------------------------------------------------------------------------------------------
// TrackEntry. The table maps an entry's serial (never reused, unlike its address) to its object,
// weakly: the collector nulls or moves the pointers and the table follows after every collection.
// The entry's serial also sits in the object's first reserved slot, so that `mixingFrom` and `next`
// find the entry while it lives and give null once the runtime has freed it.

namespace {

constexpr size_t kSerialSlot = 0;

// The table is allocated once and not destroyed, so no JS::Heap destructor runs at process exit,
// when the script engine may be gone. dropTrackEntryClass empties it instead.
std::unordered_map<uint64_t, JS::Heap<JSObject*>>& entryObjects() {
    static auto* table = new std::unordered_map<uint64_t, JS::Heap<JSObject*>>();
    return *table;
}

// Doubles as the sign that the class is registered: while it is null, spTrackEntry_to_jsval gives
// null for every entry.
JS::PersistentRooted<JSObject*>* g_prototype = nullptr;
// The context on which the sweep callback was added, or null when there is none, so that the
// callback is removed just where it was installed.
JSContext* g_weakContext = nullptr;

// A false result means the object died; otherwise the call has rewritten the pointer if the object
// moved. Erasing returns the next iterator, so the loop advances by itself only for objects that
// are kept.
void sweepEntryObjects(JSTracer* trc, void*) {
    auto& table = entryObjects();
    for (auto it = table.begin(); it != table.end();) {
        if (!JS_UpdateWeakPointerAfterGC(trc, &it->second))
            it = table.erase(it);
        else
            ++it;
    }
}

// NumberValue stores a number that fits in 32 bits as an int32 and a larger one as a double, so
// both forms must be read: serial 7 comes back as int32, 3000000000 as double. Serials are exact
// up to 2^53. A slot not yet filled gives 0.
uint64_t serialOf(JSObject* obj) {
    JS::Value v = JS::GetReservedSlot(obj, kSerialSlot);
    return v.isDouble() ? static_cast<uint64_t>(v.toDouble()) : v.isInt32() ? static_cast<uint64_t>(v.toInt32()) : 0;
}

void finalizeTrackEntry(JS::GCContext*, JSObject* obj) {
    auto& table = entryObjects();
    auto it = table.find(serialOf(obj));
    // The pointers are compared because the entry may have got a new object since this one died,
    // and that newer mapping must stay. The read avoids the barrier, which must not be applied to
    // an object being finalized.
    if (it != table.end() && it->second.unbarrieredGet() == obj) table.erase(it);
}

// The runtime frees an entry: its object (if any) stays for scripts that hold it, but no later
// entry can reach it.
void entryFreed(uint64_t serial) { entryObjects().erase(serial); }

const JSClassOps kTrackEntryOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalizeTrackEntry};
// Foreground finalization keeps finalizeTrackEntry on the main thread, where the table is also
// read and changed; the table has no lock.
const JSClass kTrackEntryClass = {"TrackEntry", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE,
                                  &kTrackEntryOps};

// The class must be checked before the slot is read, since a script can apply the getters to any
// object. The lookup goes by serial, not by a stored pointer, so an object that outlives its entry
// leads to null and not to freed memory.
spTrackEntry* entryOf(JSContext* cx, const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    JSObject* obj = &args.thisv().toObject();
    if (JS::GetClass(obj) != &kTrackEntryClass) return nullptr;
    return spTrackEntry::find(serialOf(obj));
}

// The linked entry is converted when the property is read, one link at a time, so reading it also
// refreshes that entry's object. The plain fields, in contrast, keep the values of the last
// conversion.
bool getMixingFrom(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    spTrackEntry* entry = entryOf(cx, args);
    args.rval().set(entry && entry->mixingFrom ? spTrackEntry_to_jsval(cx, entry->mixingFrom) : JS::NullValue());
    return true;
}

bool getNext(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    spTrackEntry* entry = entryOf(cx, args);
    args.rval().set(entry && entry->next ? spTrackEntry_to_jsval(cx, entry->next) : JS::NullValue());
    return true;
}

bool trackEntryConstructor(JSContext* cx, unsigned, JS::Value*) {
    JS_ReportErrorUTF8(cx, "TrackEntry objects are made by the skeleton nodes only");
    return false;
}

// Serves both as teardown and as the first step of registration, so it must work when nothing was
// registered. The callback, the weak pointers and the prototype root all belong to the old context
// and have to go before it does.
void dropTrackEntryClass() {
    if (g_weakContext) JS_RemoveWeakPointerZonesCallback(g_weakContext, sweepEntryObjects);
    g_weakContext = nullptr;
    entryObjects().clear();
    delete g_prototype;
    g_prototype = nullptr;
}

// Setting, rather than defining, lets the same call create the field on a new object and refresh
// it on an existing one. Whatever a script wrote there is overwritten by the next conversion.
bool setNumber(JSContext* cx, JS::HandleObject obj, const char* name, double d) {
    JS::RootedValue v(cx, JS::NumberValue(d));
    return JS_SetProperty(cx, obj, name, v);
}

bool setInt(JSContext* cx, JS::HandleObject obj, const char* name, int i) {
    JS::RootedValue v(cx, JS::Int32Value(i));
    return JS_SetProperty(cx, obj, name, v);
}

}  // namespace

// An object that scripts have dropped is still counted until a collection sweeps it or the runtime
// frees its entry.
size_t jsb_spine_track_entry_object_count() { return entryObjects().size(); }

void jsb_engine_spine_TrackEntry_register(JSContext* cx, JS::HandleObject global) {
    // A second registration would otherwise leave the earlier callback and root in place beside
    // the new ones.
    dropTrackEntryClass();
    static const JSPropertySpec props[] = {JS_PSG("mixingFrom", getMixingFrom, JSPROP_ENUMERATE | JSPROP_PERMANENT),
                                           JS_PSG("next", getNext, JSPROP_ENUMERATE | JSPROP_PERMANENT), JS_PS_END};
    JS::RootedObject proto(cx, JS_InitClass(cx, global, nullptr, &kTrackEntryClass, trackEntryConstructor, 0, props,
                                            nullptr, nullptr, nullptr));
    if (!proto) return;
    g_prototype = new JS::PersistentRooted<JSObject*>(cx, proto);
    if (JS_AddWeakPointerZonesCallback(cx, sweepEntryObjects, nullptr)) g_weakContext = cx;
    spTrackEntry::setFreedHook(entryFreed);
    jsb_add_teardown(dropTrackEntryClass);
}

// Gives an entry the same object as long as that object lives, so scripts can compare entries with
// === and find properties of their own on them again. Each call also refreshes all plain fields
// from the entry.
JS::Value spTrackEntry_to_jsval(JSContext* cx, spTrackEntry* entry) {
    if (!entry || !g_prototype) return JS::NullValue();
    auto& table = entryObjects();
    JS::RootedObject obj(cx);
    auto found = table.find(entry->serial());
    bool fresh = found == table.end() || !found->second;
    if (!fresh) {
        // Reading through JS::Heap applies the read barrier, which tells a collection in progress
        // that this weakly held object is in use again. The root then keeps it alive through the
        // allocations below.
        obj = found->second;
    } else {
        JS::RootedObject proto(cx, *g_prototype);
        obj = JS_NewObjectWithGivenProto(cx, &kTrackEntryClass, proto);
        if (!obj) return JS::NullValue();
        // The serial is stored before anything else is set, because the getters and the finalizer
        // know the entry by this slot alone.
        JS::SetReservedSlot(obj, kSerialSlot, JS::NumberValue(static_cast<double>(entry->serial())));
    }
    // The call stands to the left of `&& ok` in the lines below, so a field that fails does not
    // stop the later ones from being set; one failure still makes the result null.
    bool ok = true;
    JS::RootedValue animation(cx, entry->animation ? spAnimation_to_jsval(cx, *entry->animation) : JS::NullValue());
    ok = JS_SetProperty(cx, obj, "animation", animation) && ok;
    ok = setInt(cx, obj, "trackIndex", entry->trackIndex) && ok;
    ok = setInt(cx, obj, "loop", entry->loop ? 1 : 0) && ok;
    const std::pair<const char*, float> numbers[] = {
        {"eventThreshold", entry->eventThreshold},
        {"attachmentThreshold", entry->attachmentThreshold},
        {"drawOrderThreshold", entry->drawOrderThreshold},
        {"animationStart", entry->animationStart},
        {"animationEnd", entry->animationEnd},
        {"animationLast", entry->animationLast},
        {"nextAnimationLast", entry->nextAnimationLast},
        {"delay", entry->delay},
        {"trackTime", entry->trackTime},
        {"trackLast", entry->trackLast},
        {"nextTrackLast", entry->nextTrackLast},
        {"trackEnd", entry->trackEnd},
        {"timeScale", entry->timeScale},
        {"alpha", entry->alpha},
        {"mixTime", entry->mixTime},
        {"mixDuration", entry->mixDuration},
        {"interruptAlpha", entry->interruptAlpha},
        {"totalAlpha", entry->totalAlpha},
    };
    for (const auto& n : numbers) ok = setNumber(cx, obj, n.first, static_cast<double>(n.second)) && ok;
    // Just the first rotation is passed, or null when there are none; timelinesRotationCount tells
    // how many the entry has.
    JS::RootedValue rotation(cx, entry->timelinesRotation.empty()
                                     ? JS::NullValue()
                                     : JS::NumberValue(static_cast<double>(entry->timelinesRotation.front())));
    ok = JS_SetProperty(cx, obj, "timelinesRotation", rotation) && ok;
    ok = setInt(cx, obj, "timelinesRotationCount", entry->timelinesRotationCount()) && ok;
    if (!ok) return JS::NullValue();
    // A new object enters the table only when all its fields were set, so a half-filled one is not
    // handed out later. The lookup is made afresh because a collection during the calls above may
    // have erased elements and invalidated `found`.
    if (fresh) table[entry->serial()] = obj.get();
    return JS::ObjectValue(*obj);
}
