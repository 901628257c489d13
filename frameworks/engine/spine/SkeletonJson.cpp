/*
 * Turns the JSON text of a skeleton into an spSkeletonData, checking each value as it is read.
 * Sections are read in the order bones, slots, skins, events, animations, because later ones refer
 * to earlier ones by name and those names are resolved at once to pointers or indexes. Each step
 * returns false on failure, and the first message recorded ends the whole read, so a caller gets
 * either complete data or null with a reason. The scale is applied here to lengths and positions,
 * while angles, scale factors and weights stay as written. With an atlas, every attachment must
 * find its region in it; without one, regions stay null.
 */
#include "spine/SkeletonJson.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "spine/SpineAtlas.h"

namespace spine {

namespace {

using Json = rapidjson::Value;

// Mesh data carries bone indexes as floats, which hold whole numbers exactly up to 2^24, so every
// index below this limit survives the trip.
constexpr int kMaxBones = 1 << 16;

// Reads one skeleton file into data; the first error stops it (data is then dropped).
class Reader {
public:
    // Meant for a single read: the message of a failure is kept, and the data is moved out on
    // success.
    Reader(const spAtlas* atlas, float scale) : _atlas(atlas), _scale(scale) {}

    std::shared_ptr<spSkeletonData> read(const std::string& text, std::string* error);

private:
    // Always returns false, so a caller can write "return fail(...)". Only the first message is
    // kept, which is the one nearest the cause.
    bool fail(const std::string& why) {
        if (_error.empty()) _error = why;
        return false;
    }

    // Optional members: absent gives the default; present with another type is an error.
    bool number(const Json& obj, const char* key, float def, float* out, const std::string& where);
    bool integer(const Json& obj, const char* key, int def, int* out, const std::string& where);
    bool string(const Json& obj, const char* key, std::string* out, const std::string& where, bool required = false);
    bool color(const Json& obj, const char* key, spColor* out, bool* present, const std::string& where);

    bool readBones(const Json& root);
    bool readSlots(const Json& root);
    bool readSkins(const Json& root);
    bool readAttachment(const Json& value, const std::string& name, int slotIndex, spSkin* skin,
                        const std::string& where);
    bool readEvents(const Json& root);
    bool readAnimation(const std::string& name, const Json& value);
    bool readCurve(const Json& frame, spCurveTimeline* timeline, const std::string& where);
    bool readFrameTime(const Json& frame, std::vector<float>* times, const std::string& where);
    template <typename T>
    bool readCurveTimeline(const Json& frames, int index, const char* const* keys, const float* defaults, float scale,
                           std::vector<std::unique_ptr<spTimeline>>* out, float* duration, const std::string& where);
    bool readDrawOrder(const Json& frames, spAnimation* animation, float* duration);

    // May be null. Attachments receive pointers to its regions, so the atlas has to stay alive as
    // long as those are used.
    const spAtlas* _atlas;
    float _scale;
    std::string _error;
    std::shared_ptr<spSkeletonData> _data;
};

// The range check is against float, not double: 1e39 is a finite double but would not fit the
// float it is cast to.
bool finite(double v) { return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max(); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "rrggbbaa" or "rrggbb" (alpha 1).
bool parseColor(const std::string& text, spColor* out) {
    // Both accepted lengths are even, so reading the digits in pairs never runs past the end. The
    // output is written only once every digit has proved valid. "ff8000" gives red 1, green
    // 128/255 (about 0.502), blue 0 and the preset alpha 1.
    if (text.size() != 8 && text.size() != 6) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    *out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool parseTransformMode(const std::string& s, TransformMode* out) {
    static const std::pair<const char*, TransformMode> kModes[] = {
        {"normal", TransformMode::Normal},
        {"onlyTranslation", TransformMode::OnlyTranslation},
        {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
        {"noScale", TransformMode::NoScale},
        {"noScaleOrReflection", TransformMode::NoScaleOrReflection}};
    // Names must match exactly, case included. The comma expression stores the mode and then
    // returns true; for an unknown name the output is left alone.
    for (const auto& m : kModes)
        if (s == m.first) return *out = m.second, true;
    return false;
}

bool parseBlend(const std::string& s, BlendMode* out) {
    static const std::pair<const char*, BlendMode> kModes[] = {{"normal", BlendMode::Normal},
                                                               {"additive", BlendMode::Additive},
                                                               {"multiply", BlendMode::Multiply},
                                                               {"screen", BlendMode::Screen}};
    for (const auto& m : kModes)
        if (s == m.first) return *out = m.second, true;
    return false;
}

bool Reader::number(const Json& obj, const char* key, float def, float* out, const std::string& where) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) {
        *out = def;
        return true;
    }
    // A member that is present must be a number, so an explicit null is an error and does not
    // select the default.
    if (!it->value.IsNumber() || !finite(it->value.GetDouble()))
        return fail(where + ": \"" + key + "\" is not a number");
    *out = static_cast<float>(it->value.GetDouble());
    return true;
}

bool Reader::integer(const Json& obj, const char* key, int def, int* out, const std::string& where) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) {
        *out = def;
        return true;
    }
    // RapidJSON stores 1.0 as a double, so it is refused here just as 1.5 is, and so is a value
    // outside the 32-bit range.
    if (!it->value.IsInt()) return fail(where + ": \"" + key + "\" is not a whole number");
    *out = it->value.GetInt();
    return true;
}

// Unlike number() and integer(), this takes no default: an absent optional member leaves the
// output untouched, so callers put their default in it first.
bool Reader::string(const Json& obj, const char* key, std::string* out, const std::string& where, bool required) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return required ? fail(where + ": \"" + key + "\" is missing") : true;
    if (!it->value.IsString()) return fail(where + ": \"" + key + "\" is not a string");
    // The length is passed along, so a string with an embedded zero character is copied whole.
    out->assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

// An absent colour leaves the output as the caller initialised it. The present flag, which may be
// null, lets a caller tell that case from a colour that was given.
bool Reader::color(const Json& obj, const char* key, spColor* out, bool* present, const std::string& where) {
    auto it = obj.FindMember(key);
    if (present) *present = it != obj.MemberEnd();
    if (it == obj.MemberEnd()) return true;
    if (!it->value.IsString() || !parseColor(it->value.GetString(), out))
        return fail(where + ": \"" + key + "\" is not a colour (rrggbbaa)");
    return true;
}

std::shared_ptr<spSkeletonData> Reader::read(const std::string& text, std::string* error) {
    rapidjson::Document doc;
    // Iterative parsing keeps its stack on the heap, so a deeply nested file cannot exhaust the
    // call stack. Passing the size means the text is not read up to a terminator.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    _data = std::make_shared<spSkeletonData>();
    bool ok = false;
    if (doc.HasParseError()) {
        fail("not JSON (error at byte " + std::to_string(doc.GetErrorOffset()) + ")");
    } else if (!doc.IsObject()) {
        fail("the file is not a JSON object");
    } else if (!doc.HasMember("bones")) {
        // Only "bones" must exist. This check also lets readBones index the member directly, which
        // RapidJSON does not allow for a missing key.
        fail("no \"bones\": not a skeleton file");
    } else {
        ok = true;
        auto skeleton = doc.FindMember("skeleton");
        if (skeleton != doc.MemberEnd()) {
            if (!skeleton->value.IsObject()) {
                ok = fail("\"skeleton\" is not an object");
            } else {
                ok = string(skeleton->value, "name", &_data->name, "skeleton") &&
                     number(skeleton->value, "width", 0, &_data->width, "skeleton") &&
                     number(skeleton->value, "height", 0, &_data->height, "skeleton");
            }
        }
        // The order matters: slots look up bones, skins look up slots and count bones, and
        // animations look up bones, slots and events. The chain stops at the first section that
        // fails.
        ok = ok && readBones(doc) && readSlots(doc) && readSkins(doc) && readEvents(doc);
        auto animations = doc.FindMember("animations");
        if (ok && animations != doc.MemberEnd()) {
            if (!animations->value.IsObject()) ok = fail("\"animations\" is not an object");
            for (auto it = animations->value.MemberBegin(); ok && it != animations->value.MemberEnd(); ++it)
                ok = readAnimation(it->name.GetString(), it->value);
        }
    }
    if (!ok) {
        if (error) *error = _error;
        return nullptr;
    }
    // Moves the data out of the member, so the reader gives up its share and the caller holds the
    // only one.
    return std::move(_data);
}

bool Reader::readBones(const Json& root) {
    const Json& bones = root["bones"];
    if (!bones.IsArray()) return fail("\"bones\" is not an array");
    if (bones.Size() > static_cast<unsigned>(kMaxBones)) return fail("too many bones");
    for (const Json& b : bones.GetArray()) {
        // Messages name the bone by position, such as "bone 3", until its name has been read, and
        // by name from then on.
        std::string where = "bone " + std::to_string(_data->bones.size());
        if (!b.IsObject()) return fail(where + " is not an object");
        auto bone = std::make_unique<spBoneData>();
        // The index equals the bone's position in the list. Timelines and weighted meshes store
        // this number, so the list must not be reordered afterwards.
        bone->index = static_cast<int>(_data->bones.size());
        if (!string(b, "name", &bone->name, where, true)) return false;
        if (bone->name.empty()) return fail(where + ": empty name");
        where = "bone '" + bone->name + "'";
        if (_data->findBone(bone->name)) return fail(where + " is named twice");
        std::string parent, mode = "normal";
        if (!string(b, "parent", &parent, where) || !string(b, "transform", &mode, where)) return false;
        // A bone without a parent, or with an empty one, is a root, and several roots are
        // accepted. The lookup sees only bones already stored, so parents always come before their
        // children and neither a cycle nor a bone that is its own parent can arise.
        if (!parent.empty()) {
            bone->parent = _data->findBone(parent);
            if (!bone->parent) return fail(where + ": parent '" + parent + "' is not a bone before it");
        }
        if (!parseTransformMode(mode, &bone->transformMode)) return fail(where + ": unknown transform '" + mode + "'");
        if (!number(b, "length", 0, &bone->length, where) || !number(b, "x", 0, &bone->x, where) ||
            !number(b, "y", 0, &bone->y, where) || !number(b, "rotation", 0, &bone->rotation, where) ||
            !number(b, "scaleX", 1, &bone->scaleX, where) || !number(b, "scaleY", 1, &bone->scaleY, where) ||
            !number(b, "shearX", 0, &bone->shearX, where) || !number(b, "shearY", 0, &bone->shearY, where))
            return false;
        // Only distances are scaled. With a scale of 0.5, x = 40 becomes 20, while a rotation of
        // 90 and a scaleX of 1 stay as they are.
        bone->length *= _scale;
        bone->x *= _scale;
        bone->y *= _scale;
        _data->bones.push_back(std::move(bone));
    }
    return true;
}

bool Reader::readSlots(const Json& root) {
    auto it = root.FindMember("slots");
    if (it == root.MemberEnd()) return true;
    if (!it->value.IsArray()) return fail("\"slots\" is not an array");
    for (const Json& s : it->value.GetArray()) {
        std::string where = "slot " + std::to_string(_data->slots.size());
        if (!s.IsObject()) return fail(where + " is not an object");
        auto slot = std::make_unique<spSlotData>();
        // Position in the file, which is also the slot's place in the setup draw order that
        // readDrawOrder starts from.
        slot->index = static_cast<int>(_data->slots.size());
        std::string bone, blend = "normal";
        if (!string(s, "name", &slot->name, where, true)) return false;
        if (slot->name.empty()) return fail(where + ": empty name");
        where = "slot '" + slot->name + "'";
        if (_data->findSlot(slot->name)) return fail(where + " is named twice");
        // The bone is required. The attachment name is stored without being looked up, since the
        // skins that hold attachments are read later.
        if (!string(s, "bone", &bone, where, true) || !string(s, "attachment", &slot->attachmentName, where) ||
            !string(s, "blend", &blend, where))
            return false;
        slot->boneData = _data->findBone(bone);
        if (!slot->boneData) return fail(where + ": no bone '" + bone + "'");
        if (!parseBlend(blend, &slot->blendMode)) return fail(where + ": unknown blend '" + blend + "'");
        bool dark = false;
        spColor darkColor;
        if (!color(s, "color", &slot->color, nullptr, where) || !color(s, "dark", &darkColor, &dark, where))
            return false;
        // Allocated only when the file gives a dark colour, so a null pointer means that the slot
        // has none.
        if (dark) slot->darkColor = std::make_unique<spColor>(darkColor);
        _data->slots.push_back(std::move(slot));
    }
    return true;
}

// Reads three nested objects: skin name, then slot name, then attachment name. A skin is added to
// the data only after all its attachments have been read.
bool Reader::readSkins(const Json& root) {
    auto it = root.FindMember("skins");
    if (it == root.MemberEnd()) return true;
    if (!it->value.IsObject()) return fail("\"skins\" is not an object");
    for (auto s = it->value.MemberBegin(); s != it->value.MemberEnd(); ++s) {
        auto skin = std::make_unique<spSkin>();
        skin->name = s->name.GetString();
        std::string where = "skin '" + skin->name + "'";
        if (!s->value.IsObject()) return fail(where + " is not an object");
        // A JSON object may repeat a key and RapidJSON keeps both members, so duplicates have to
        // be looked for here.
        if (_data->findSkin(skin->name)) return fail(where + " is named twice");
        for (auto slotIt = s->value.MemberBegin(); slotIt != s->value.MemberEnd(); ++slotIt) {
            std::string slotName = slotIt->name.GetString();
            spSlotData* slot = _data->findSlot(slotName);
            if (!slot) return fail(where + ": no slot '" + slotName + "'");
            if (!slotIt->value.IsObject()) return fail(where + ", slot '" + slotName + "' is not an object");
            for (auto a = slotIt->value.MemberBegin(); a != slotIt->value.MemberEnd(); ++a) {
                if (!readAttachment(a->value, a->name.GetString(), slot->index, skin.get(),
                                    where + ", attachment '" + a->name.GetString() + "'"))
                    return false;
            }
        }
        // The pointer stays valid after the move below, because that hands over ownership and does
        // not move the skin itself.
        if (skin->name == "default") _data->defaultSkin = skin.get();
        _data->skins.push_back(std::move(skin));
    }
    return true;
}

// Builds one region or mesh attachment and stores it in the skin under its slot index and name.
// Any failure returns before the store, so the skin never holds a half-read attachment.
bool Reader::readAttachment(const Json& value, const std::string& name, int slotIndex, spSkin* skin,
                            const std::string& where) {
    if (!value.IsObject()) return fail(where + " is not an object");
    if (name.empty()) return fail(where + ": empty name");
    // Both are defaults that string() leaves alone when the member is absent: the type is a
    // region, and the atlas path is the attachment's own name.
    std::string type = "region", path = name;
    if (!string(value, "type", &type, where) || !string(value, "path", &path, where)) return false;
    const spAtlasRegion* region = nullptr;
    if (_atlas) {
        // The region is looked up before the type is examined, so regions and meshes alike fail
        // when the atlas lacks their path.
        region = _atlas->findRegion(path);
        if (!region) return fail(where + ": region '" + path + "' is not in the atlas");
    }
    std::unique_ptr<spAttachment> attachment;
    if (type == "region") {
        auto r = std::make_unique<spRegionAttachment>();
        r->path = path;
        r->region = region;
        // A missing width or height falls back to the region's original size, or to 32 without an
        // atlas. The fallback is scaled like a given value: an original width of 100 at scale 0.5
        // ends up as 50.
        if (!number(value, "x", 0, &r->x, where) || !number(value, "y", 0, &r->y, where) ||
            !number(value, "rotation", 0, &r->rotation, where) || !number(value, "scaleX", 1, &r->scaleX, where) ||
            !number(value, "scaleY", 1, &r->scaleY, where) ||
            !number(value, "width", region ? static_cast<float>(region->originalWidth) : 32, &r->width, where) ||
            !number(value, "height", region ? static_cast<float>(region->originalHeight) : 32, &r->height, where) ||
            !color(value, "color", &r->color, nullptr, where))
            return false;
        r->x *= _scale;
        r->y *= _scale;
        r->width *= _scale;
        r->height *= _scale;
        // Called last, when every field already has its final, scaled value.
        r->update();
        attachment = std::move(r);
    } else if (type == "mesh") {
        auto m = std::make_unique<spMeshAttachment>();
        m->path = path;
        m->region = region;
        if (!number(value, "width", 0, &m->width, where) || !number(value, "height", 0, &m->height, where) ||
            !integer(value, "hull", 0, &m->hullLength, where) || !color(value, "color", &m->color, nullptr, where))
            return false;
        // Fetches a required array member. The pointer refers into the parsed document, so it is
        // good only while that exists.
        auto array = [&](const char* key, const Json** out) {
            auto it = value.FindMember(key);
            if (it == value.MemberEnd() || !it->value.IsArray())
                return fail(where + ": \"" + key + "\" is not an array");
            *out = &it->value;
            return true;
        };
        const Json *uvs, *triangles, *vertices;
        if (!array("uvs", &uvs) || !array("triangles", &triangles) || !array("vertices", &vertices)) return false;
        // Texture coordinates come in u, v pairs and set the vertex count: 8 numbers make 4
        // vertices. Fewer than 6 numbers could not form a triangle.
        if (uvs->Size() % 2 != 0 || uvs->Size() < 6) return fail(where + ": \"uvs\" is not three or more points");
        m->vertexCount = static_cast<int>(uvs->Size() / 2);
        if (m->hullLength < 0 || m->hullLength > m->vertexCount) return fail(where + ": \"hull\" is out of range");
        for (const Json& v : uvs->GetArray()) {
            if (!v.IsNumber() || !finite(v.GetDouble())) return fail(where + ": \"uvs\" holds a non-number");
            m->regionUVs.push_back(static_cast<float>(v.GetDouble()));
        }
        if (triangles->Size() == 0 || triangles->Size() % 3 != 0)
            return fail(where + ": \"triangles\" is not whole triangles");
        // Each entry is an index into the vertices, so with 4 vertices only 0 to 3 are accepted.
        for (const Json& v : triangles->GetArray()) {
            if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() >= m->vertexCount)
                return fail(where + ": a triangle names no vertex");
            m->triangles.push_back(static_cast<unsigned short>(v.GetInt()));
        }
        std::vector<float> raw;
        for (const Json& v : vertices->GetArray()) {
            if (!v.IsNumber() || !finite(v.GetDouble())) return fail(where + ": \"vertices\" holds a non-number");
            raw.push_back(static_cast<float>(v.GetDouble()));
        }
        // As many numbers as there are texture coordinates means one plain x, y per vertex, and
        // the bones list stays empty. A weighted mesh cannot be mistaken for this, since it needs
        // at least 5 numbers per vertex (a count and one group of four) against 2 here.
        if (raw.size() == m->regionUVs.size()) {
            for (float& v : raw) v *= _scale;
            m->vertices = std::move(raw);
        } else {
            // Weighted: per vertex a bone count, then (bone index, x, y, weight) per bone.
            size_t i = 0;
            for (int v = 0; v < m->vertexCount; ++v) {
                if (i >= raw.size()) return fail(where + ": \"vertices\" ends early");
                float count = raw[i++];
                // Checked while still a float, so that a fraction, a zero or a count beyond the
                // skeleton's bones is refused before the casts below.
                if (count < 1 || count > static_cast<float>(_data->bones.size()) || count != std::floor(count))
                    return fail(where + ": a vertex has a bad bone count");
                m->bones.push_back(static_cast<int>(count));
                // Splits each group over two lists: counts and indexes go to bones, and x, y and
                // weight go to vertices. At scale 0.5, a vertex given as 2, 0, 10, 0, 0.75, 3, 4,
                // 0, 0.25 adds 2, 0, 3 to bones and 5, 0, 0.75, 2, 0, 0.25 to vertices.
                for (int k = 0; k < static_cast<int>(count); ++k) {
                    // A whole group of four must remain, or the reads below would run past the
                    // end.
                    if (i + 4 > raw.size()) return fail(where + ": \"vertices\" ends early");
                    float bone = raw[i];
                    if (bone < 0 || bone >= static_cast<float>(_data->bones.size()) || bone != std::floor(bone))
                        return fail(where + ": a vertex names no bone");
                    m->bones.push_back(static_cast<int>(bone));
                    m->vertices.push_back(raw[i + 1] * _scale);
                    m->vertices.push_back(raw[i + 2] * _scale);
                    // The weight is a share, not a distance, so it is not scaled. Nothing here
                    // requires a vertex's weights to add up to 1.
                    m->vertices.push_back(raw[i + 3]);
                    i += 4;
                }
            }
            // Numbers left over mean that the counts and the groups do not fit together, so the
            // mesh is refused even though every vertex could be read.
            if (i != raw.size()) return fail(where + ": \"vertices\" has values left over");
        }
        m->width *= _scale;
        m->height *= _scale;
        m->update();
        attachment = std::move(m);
    } else {
        return fail(where + ": unknown attachment type '" + type + "'");
    }
    attachment->name = name;
    // If the file repeats an attachment name within one slot of a skin, the later one replaces the
    // earlier.
    skin->attachments[{slotIndex, name}] = std::move(attachment);
    return true;
}

// Reads the event definitions. Their values serve as defaults for each firing of the event in an
// animation, see readAnimation.
bool Reader::readEvents(const Json& root) {
    auto it = root.FindMember("events");
    if (it == root.MemberEnd()) return true;
    if (!it->value.IsObject()) return fail("\"events\" is not an object");
    for (auto e = it->value.MemberBegin(); e != it->value.MemberEnd(); ++e) {
        auto data = std::make_unique<spEventData>();
        data->name = e->name.GetString();
        std::string where = "event '" + data->name + "'";
        if (!e->value.IsObject()) return fail(where + " is not an object");
        if (_data->findEvent(data->name)) return fail(where + " is named twice");
        std::string text;
        bool hasText = e->value.HasMember("string");
        if (!integer(e->value, "int", 0, &data->intValue, where) ||
            !number(e->value, "float", 0, &data->floatValue, where) || !string(e->value, "string", &text, where))
            return false;
        // Copied only when the member was given, so otherwise the field keeps its initial state.
        if (hasText) data->stringValue = text;
        _data->events.push_back(std::move(data));
    }
    return true;
}

// Appends the frame's time to the list after checking that it is not below the one before. Equal
// times are allowed, so two frames may share a moment. A missing time counts as 0, which is
// refused once an earlier frame has a later time.
bool Reader::readFrameTime(const Json& frame, std::vector<float>* times, const std::string& where) {
    if (!frame.IsObject()) return fail(where + ": a frame is not an object");
    float time;
    if (!number(frame, "time", 0, &time, where)) return false;
    if (time < 0) return fail(where + ": a frame time is negative");
    if (!times->empty() && time < times->back()) return fail(where + ": frame times go back");
    times->push_back(time);
    return true;
}

// Adds exactly one curve type and four control values per frame, whatever the type, so the data of
// frame n is found at curves[n] and beziers[4 * n].
bool Reader::readCurve(const Json& frame, spCurveTimeline* timeline, const std::string& where) {
    auto it = frame.FindMember("curve");
    CurveType type = CurveType::Linear;
    // Linear and stepped frames store these four values merely to keep the spacing even.
    float c[4] = {0, 0, 1, 1};
    if (it != frame.MemberEnd()) {
        const Json& v = it->value;
        if (v.IsString() && std::string(v.GetString()) == "linear") {
            type = CurveType::Linear;
        } else if (v.IsString() && std::string(v.GetString()) == "stepped") {
            type = CurveType::Stepped;
        } else if (v.IsArray() && v.Size() == 4) {
            type = CurveType::Bezier;
            for (unsigned i = 0; i < 4; ++i) {
                if (!v[i].IsNumber() || !finite(v[i].GetDouble()))
                    return fail(where + ": a curve value is not a number");
                c[i] = static_cast<float>(v[i].GetDouble());
            }
            // Values 0 and 2 are the x coordinates of the two control points. Keeping them within
            // 0..1 means that the curve never runs backwards in time. The y values are left free,
            // so a curve may overshoot its end values.
            if (c[0] < 0 || c[0] > 1 || c[2] < 0 || c[2] > 1)
                return fail(where + ": a curve's x values are outside 0..1");
        } else {
            return fail(where + ": \"curve\" is not linear, stepped or four numbers");
        }
    }
    timeline->curves.push_back(type);
    timeline->beziers.insert(timeline->beziers.end(), c, c + 4);
    return true;
}

// Shared by the bone timelines, which differ only in type, member names, defaults and scale. The
// keys and defaults arrays must hold at least T's valuesPerFrame items. The finished timeline is
// added only when all its frames are good, and the duration is raised to its last frame time if
// that is later.
template <typename T>
bool Reader::readCurveTimeline(const Json& frames, int index, const char* const* keys, const float* defaults,
                               float scale, std::vector<std::unique_ptr<spTimeline>>* out, float* duration,
                               const std::string& where) {
    if (!frames.IsArray() || frames.Size() == 0) return fail(where + " is not an array of frames");
    auto timeline = std::make_unique<T>();
    timeline->index = index;
    for (const Json& frame : frames.GetArray()) {
        // readFrameTime has to come first: it checks that the frame is an object, which the member
        // lookup in readCurve depends on.
        if (!readFrameTime(frame, &timeline->times, where) || !readCurve(frame, timeline.get(), where)) return false;
        for (int i = 0; i < timeline->valuesPerFrame; ++i) {
            float v;
            // Values are stored flat, frame after frame. A translate frame that gives only x = 10
            // adds 5 and 0 at scale 0.5, the missing y taking its default.
            if (!number(frame, keys[i], defaults[i], &v, where)) return false;
            timeline->values.push_back(v * scale);
        }
    }
    *duration = std::max(*duration, timeline->times.back());
    out->push_back(std::move(timeline));
    return true;
}

// Converts each frame's slot offsets into a full order, where entry n is the index of the slot
// drawn at place n.
bool Reader::readDrawOrder(const Json& frames, spAnimation* animation, float* duration) {
    const std::string where = "animation '" + animation->name + "', drawOrder";
    if (!frames.IsArray() || frames.Size() == 0) return fail(where + " is not an array of frames");
    auto timeline = std::make_unique<spDrawOrderTimeline>();
    const int slotCount = static_cast<int>(_data->slots.size());
    for (const Json& frame : frames.GetArray()) {
        if (!readFrameTime(frame, &timeline->times, where)) return false;
        // Without "offsets" the order stays empty. An empty "offsets" array differs: it writes the
        // setup order out in full, as 0, 1, 2 and so on.
        std::vector<int> order;
        auto offsets = frame.FindMember("offsets");
        if (offsets != frame.MemberEnd()) {
            if (!offsets->value.IsArray()) return fail(where + ": \"offsets\" is not an array");
            // -1 marks a place not yet taken; slot indexes are never negative.
            order.assign(static_cast<size_t>(slotCount), -1);
            std::vector<bool> moved(static_cast<size_t>(slotCount), false);
            for (const Json& o : offsets->value.GetArray()) {
                std::string slotName;
                int offset = 0;
                if (!o.IsObject()) return fail(where + ": an offset is not an object");
                if (!string(o, "slot", &slotName, where, true) || !integer(o, "offset", 0, &offset, where))
                    return false;
                spSlotData* slot = _data->findSlot(slotName);
                if (!slot) return fail(where + ": no slot '" + slotName + "'");
                // An offset counts from the slot's setup place, not from its place in the previous
                // frame. A slot listed twice, a place outside the list and a place already taken
                // are all errors.
                long target = static_cast<long>(slot->index) + offset;
                if (moved[static_cast<size_t>(slot->index)] || target < 0 || target >= slotCount ||
                    order[static_cast<size_t>(target)] != -1)
                    return fail(where + ": the offsets of slot '" + slotName + "' do not make an order");
                order[static_cast<size_t>(target)] = slot->index;
                moved[static_cast<size_t>(slot->index)] = true;
            }
            // The slots not moved fill the places left, in their setup order.
            size_t next = 0;
            // The places left are exactly as many as the slots not moved, so the search for a free
            // place cannot run off the end. With four slots and slot 3 offset by -2, the order
            // starts as -1, 3, -1, -1 and is filled to 0, 3, 1, 2.
            for (int i = 0; i < slotCount; ++i) {
                if (moved[static_cast<size_t>(i)]) continue;
                while (order[next] != -1) ++next;
                order[next] = i;
            }
        }
        timeline->orders.push_back(std::move(order));
    }
    *duration = std::max(*duration, timeline->times.back());
    animation->timelines.push_back(std::move(timeline));
    return true;
}

// Gathers the timelines of bones, slots, events and draw order into one animation. All four
// sections are optional, and the animation joins the data only at the end, so a failure leaves no
// partial one behind.
bool Reader::readAnimation(const std::string& name, const Json& value) {
    auto animation = std::make_unique<spAnimation>();
    animation->name = name;
    const std::string where = "animation '" + name + "'";
    if (!value.IsObject()) return fail(where + " is not an object");
    float duration = 0;
    auto& timelines = animation->timelines;

    auto bones = value.FindMember("bones");
    if (bones != value.MemberEnd()) {
        if (!bones->value.IsObject()) return fail(where + ": \"bones\" is not an object");
        for (auto b = bones->value.MemberBegin(); b != bones->value.MemberEnd(); ++b) {
            std::string boneName = b->name.GetString();
            spBoneData* bone = _data->findBone(boneName);
            if (!bone) return fail(where + ": no bone '" + boneName + "'");
            if (!b->value.IsObject()) return fail(where + ", bone '" + boneName + "' is not an object");
            for (auto t = b->value.MemberBegin(); t != b->value.MemberEnd(); ++t) {
                std::string kind = t->name.GetString();
                std::string at = where + ", bone '" + boneName + "', " + kind;
                static const char* const kAngle[] = {"angle"};
                static const char* const kXY[] = {"x", "y"};
                // A missing scale value means 1, no change, whereas angles, offsets and shears
                // default to 0.
                static const float kZero[] = {0, 0}, kOne[] = {1, 1};
                bool ok;
                // Of the four kinds only translate is passed the skeleton scale, because only its
                // values are distances.
                if (kind == "rotate")
                    ok = readCurveTimeline<spRotateTimeline>(t->value, bone->index, kAngle, kZero, 1, &timelines,
                                                             &duration, at);
                else if (kind == "translate")
                    ok = readCurveTimeline<spTranslateTimeline>(t->value, bone->index, kXY, kZero, _scale, &timelines,
                                                                &duration, at);
                else if (kind == "scale")
                    ok = readCurveTimeline<spScaleTimeline>(t->value, bone->index, kXY, kOne, 1, &timelines, &duration,
                                                            at);
                else if (kind == "shear")
                    ok = readCurveTimeline<spShearTimeline>(t->value, bone->index, kXY, kZero, 1, &timelines, &duration,
                                                            at);
                else
                    ok = fail(where + ", bone '" + boneName + "': unknown timeline '" + kind + "'");
                if (!ok) return false;
            }
        }
    }

    auto slots = value.FindMember("slots");
    if (slots != value.MemberEnd()) {
        if (!slots->value.IsObject()) return fail(where + ": \"slots\" is not an object");
        for (auto s = slots->value.MemberBegin(); s != slots->value.MemberEnd(); ++s) {
            std::string slotName = s->name.GetString();
            spSlotData* slot = _data->findSlot(slotName);
            if (!slot) return fail(where + ": no slot '" + slotName + "'");
            if (!s->value.IsObject()) return fail(where + ", slot '" + slotName + "' is not an object");
            for (auto t = s->value.MemberBegin(); t != s->value.MemberEnd(); ++t) {
                std::string kind = t->name.GetString();
                std::string at = where + ", slot '" + slotName + "', " + kind;
                const Json& frames = t->value;
                // An empty list is refused here for both kinds of slot timeline, so times.back()
                // below always has an element.
                if (!frames.IsArray() || frames.Size() == 0) return fail(at + " is not an array of frames");
                if (kind == "attachment") {
                    auto timeline = std::make_unique<spAttachmentTimeline>();
                    timeline->slotIndex = slot->index;
                    for (const Json& frame : frames.GetArray()) {
                        if (!readFrameTime(frame, &timeline->times, at)) return false;
                        std::string attachment;
                        auto n = frame.FindMember("name");
                        // A missing name and an explicit null are treated alike: both store an
                        // empty name, which keeps names in step with times.
                        if (n != frame.MemberEnd() && !n->value.IsNull()) {
                            if (!n->value.IsString()) return fail(at + ": \"name\" is not a string or null");
                            attachment = n->value.GetString();
                        }
                        timeline->names.push_back(attachment);
                    }
                    duration = std::max(duration, timeline->times.back());
                    timelines.push_back(std::move(timeline));
                } else if (kind == "color") {
                    // Read here and not by readCurveTimeline, since the four values of a frame
                    // come from one colour string and not from separate numbers.
                    auto timeline = std::make_unique<spColorTimeline>();
                    timeline->index = slot->index;
                    for (const Json& frame : frames.GetArray()) {
                        // Declared inside the loop, so a frame without a colour gets the default
                        // of spColor and not the colour of the frame before.
                        spColor c;
                        if (!readFrameTime(frame, &timeline->times, at) || !readCurve(frame, timeline.get(), at) ||
                            !color(frame, "color", &c, nullptr, at))
                            return false;
                        timeline->values.insert(timeline->values.end(), {c.r, c.g, c.b, c.a});
                    }
                    duration = std::max(duration, timeline->times.back());
                    timelines.push_back(std::move(timeline));
                } else {
                    return fail(where + ", slot '" + slotName + "': unknown timeline '" + kind + "'");
                }
            }
        }
    }

    auto events = value.FindMember("events");
    if (events != value.MemberEnd()) {
        const std::string at = where + ", events";
        if (!events->value.IsArray() || events->value.Size() == 0) return fail(at + " is not an array of frames");
        auto timeline = std::make_unique<spEventTimeline>();
        // Used only to check the order and find the last time; the timeline itself keeps each time
        // inside its event.
        std::vector<float> times;
        for (const Json& frame : events->value.GetArray()) {
            if (!readFrameTime(frame, &times, at)) return false;
            std::string eventName;
            if (!string(frame, "name", &eventName, at, true)) return false;
            const spEventData* data = _data->findEvent(eventName);
            if (!data) return fail(at + ": no event '" + eventName + "'");
            spEvent event;
            event.data = data;
            event.time = times.back();
            std::string text;
            // The event's definition supplies the values that a frame leaves out. If the
            // definition has int 5, a frame with only "float": 2 fires with int 5 and float 2.
            if (!integer(frame, "int", data->intValue, &event.intValue, at) ||
                !number(frame, "float", data->floatValue, &event.floatValue, at) || !string(frame, "string", &text, at))
                return false;
            // Presence decides, not content, so a frame can replace a default text with an empty
            // one.
            if (frame.HasMember("string"))
                event.stringValue = text;
            else
                event.stringValue = data->stringValue;
            timeline->events.push_back(std::move(event));
        }
        duration = std::max(duration, times.back());
        // A second, non-owning pointer to the timeline. It is taken before the move below, which
        // would leave the local pointer null.
        animation->eventTimeline = timeline.get();
        timelines.push_back(std::move(timeline));
    }

    auto drawOrder = value.FindMember("drawOrder");
    if (drawOrder != value.MemberEnd() && !readDrawOrder(drawOrder->value, animation.get(), &duration)) return false;

    // The latest frame time of any timeline: if a rotation ends at 1.2 and the last event is at
    // 1.5, the duration is 1.5. An animation without timelines lasts 0.
    animation->duration = duration;
    if (_data->findAnimation(name)) return fail(where + " is named twice");
    _data->animations.push_back(std::move(animation));
    return true;
}

}  // namespace

// Returns null on failure and then writes the reason to error, if that is given; on success error
// is not touched.
std::shared_ptr<spSkeletonData> readSkeletonJson(const std::string& text, const spAtlas* atlas, float scale,
                                                 std::string* error) {
    // An infinite or NaN scale would spread to every scaled position. Zero and negative scales
    // pass this check.
    if (!std::isfinite(scale)) {
        if (error) *error = "the scale is not a number";
        return nullptr;
    }
    return Reader(atlas, scale).read(text, error);
}

}  // namespace spine
