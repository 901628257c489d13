/*
 * Turns the JSON text of armature files into ref-counted data objects and keeps them by name in
 * three maps. A Reader fills an ArmatureFileContent section by section and stops at the first
 * error; load() moves on to the maps after the whole text is accepted, so a refused file leaves
 * them as they were. _files notes which names belong to which path, and removeArmatureFileInfo
 * works from those notes. Async requests end in the same load(): loadNextPending takes one queue
 * entry per call, reports progress and arranges the next call itself.
 */
#include "studio/ArmatureDataManager.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <set>

#include "2d/SpriteFrameCache.h"
#include "base/FrameHost.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"

namespace studio {

namespace {

using Json = rapidjson::Value;

// Limits a single duration as well as the summed length of one bone's frames, to 1048576. A float
// still holds whole numbers of this size exactly, which matters because the sum is stored as a
// float.
constexpr int kMaxFrameDuration = 1 << 20;

// A failed check records a message and returns false, and callers hand that false straight up, so
// checks can be chained with || and &&. An absent optional key leaves its target untouched, so the
// defaults are whatever the data object had when it was created.
class Reader {
public:
    explicit Reader(ArmatureFileContent* out) : _out(out) {}

    // The four sections are optional, so "{}" reads as a valid file with no parts. Strings and
    // numbers are copied out, because the document they sit in ends with this call.
    bool read(const std::string& text) {
        rapidjson::Document doc;
        // Iterative: a deeply nested file cannot exhaust the stack.
        doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
        if (doc.HasParseError())
            return fail(std::string("not JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) + ")");
        if (!doc.IsObject()) return fail("not a JSON object");
        const Json* list = nullptr;
        // array() resets list to null at the start of each call, so reusing the pointer cannot
        // carry one section over into the next when a key is absent.
        if (!array(doc, "armatures", &list, "file")) return false;
        if (list)
            for (auto& a : list->GetArray())
                if (!readArmature(a)) return false;
        if (!array(doc, "animations", &list, "file")) return false;
        if (list)
            for (auto& a : list->GetArray())
                if (!readAnimation(a)) return false;
        if (!array(doc, "textures", &list, "file")) return false;
        if (list)
            for (auto& t : list->GetArray())
                if (!readTexture(t)) return false;
        if (!array(doc, "spriteSheets", &list, "file")) return false;
        if (list)
            for (auto& s : list->GetArray()) {
                if (!s.IsString()) return fail("file: \"spriteSheets\" holds a value that is not a string");
                _out->spriteSheets.emplace_back(s.GetString(), s.GetStringLength());
            }
        return true;
    }

    std::string error;

private:
    // Keeps the first message: the innermost check fails first and knows the exact place.
    bool fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }
    // JSON numbers arrive as doubles. 1e39 is a finite double but is beyond the float range, so it
    // is refused here, before the cast to float.
    static bool finite(double v) { return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max(); }

    // An absent key is success with *out null; a value of the wrong type is failure. Callers that
    // need the array must test the pointer themselves, as readArmature does for "bones".
    bool array(const Json& obj, const char* key, const Json** out, const std::string& where) {
        *out = nullptr;
        auto it = obj.FindMember(key);
        if (it == obj.MemberEnd()) return true;
        if (!it->value.IsArray()) return fail(where + ": \"" + key + "\" is not an array");
        *out = &it->value;
        return true;
    }
    // present tells a value given in the file from a default left in place. It is set before the
    // type check, and *out is written after the checks have passed.
    bool number(const Json& obj, const char* key, float* out, const std::string& where, bool* present = nullptr) {
        auto it = obj.FindMember(key);
        if (present) *present = it != obj.MemberEnd();
        if (it == obj.MemberEnd()) return true;
        if (!it->value.IsNumber() || !finite(it->value.GetDouble()))
            return fail(where + ": \"" + key + "\" is not a number");
        *out = static_cast<float>(it->value.GetDouble());
        return true;
    }
    bool integer(const Json& obj, const char* key, int* out, const std::string& where, int min, int max,
                 bool* present = nullptr) {
        auto it = obj.FindMember(key);
        if (present) *present = it != obj.MemberEnd();
        if (it == obj.MemberEnd()) return true;
        // IsInt refuses 5.0, which is parsed as a double, and 3000000000, which does not fit an
        // int, so the range test below works on an exact value.
        if (!it->value.IsInt()) return fail(where + ": \"" + key + "\" is not an integer");
        int v = it->value.GetInt();
        if (v < min || v > max)
            return fail(where + ": \"" + key + "\" " + std::to_string(v) + " is outside " + std::to_string(min) + ".." +
                        std::to_string(max));
        *out = v;
        return true;
    }
    bool boolean(const Json& obj, const char* key, bool* out, const std::string& where) {
        auto it = obj.FindMember(key);
        if (it == obj.MemberEnd()) return true;
        if (!it->value.IsBool()) return fail(where + ": \"" + key + "\" is not a boolean");
        *out = it->value.GetBool();
        return true;
    }
    bool string(const Json& obj, const char* key, std::string* out, const std::string& where, bool required) {
        auto it = obj.FindMember(key);
        if (it == obj.MemberEnd()) return required ? fail(where + ": \"" + key + "\" is missing") : true;
        if (!it->value.IsString()) return fail(where + ": \"" + key + "\" is not a string");
        // The length is passed on so that a string with an embedded zero character is kept whole.
        out->assign(it->value.GetString(), it->value.GetStringLength());
        return true;
    }
    bool object(const Json& v, const std::string& where) {
        return v.IsObject() ? true : fail(where + " is not an object");
    }

    // Shared by bones, display skins and frames, so a new key or a tighter range here changes what
    // is accepted in those three places.
    bool baseData(const Json& obj, BaseData* d, const std::string& where) {
        bool ok = number(obj, "x", &d->x, where) && number(obj, "y", &d->y, where) &&
                  integer(obj, "zOrder", &d->zOrder, where, -(1 << 20), 1 << 20) &&
                  number(obj, "skewX", &d->skewX, where) && number(obj, "skewY", &d->skewY, where) &&
                  number(obj, "scaleX", &d->scaleX, where) && number(obj, "scaleY", &d->scaleY, where) &&
                  number(obj, "tweenRotate", &d->tweenRotate, where);
        if (!ok) return false;
        bool pa = false, pr = false, pg = false, pb = false;
        if (!integer(obj, "a", &d->a, where, 0, 255, &pa) || !integer(obj, "r", &d->r, where, 0, 255, &pr) ||
            !integer(obj, "g", &d->g, where, 0, 255, &pg) || !integer(obj, "b", &d->b, where, 0, 255, &pb))
            return false;
        // One colour key is enough. With just "a": 128 the flag is true, while r, g and b keep the
        // values the object was created with.
        d->isUseColorInfo = pa || pr || pg || pb;
        return true;
    }

    bool readArmature(const Json& a) {
        if (!object(a, "an armature")) return false;
        auto* data = ArmatureData::create();
        data->retain();
        // Stored before its fields are read: from here the content's destructor gives back the
        // retain, whichever return is taken.
        _out->armatures.push_back(data);
        if (!string(a, "name", &data->name, "an armature", true)) return false;
        const std::string where = "armature '" + data->name + "'";
        const Json* bones = nullptr;
        if (!array(a, "bones", &bones, where)) return false;
        if (!bones) return fail(where + ": \"bones\" is missing");
        for (auto& b : bones->GetArray()) {
            if (!object(b, where + ": a bone")) return false;
            auto* bone = BoneData::create();
            bone->retain();
            // Gives back the retain above on every way out of the loop body, early returns as well
            // as the normal end. Once the body ends, the armature's own hold has to keep the bone
            // alive.
            struct Release {
                BoneData* b;
                ~Release() { b->release(); }
            } release{bone};
            if (!string(b, "name", &bone->name, where + ": a bone", true)) return false;
            const std::string bw = where + ", bone '" + bone->name + "'";
            if (data->getBoneData(bone->name)) return fail(bw + " is named twice");
            if (!string(b, "parent", &bone->parentName, bw, false) || !baseData(b, bone, bw)) return false;
            // Parents must be listed before their children. The bone joins the armature at the end
            // of the loop body, so one that names itself as parent is refused too, and no cycle of
            // parents can be built. An empty or absent parent is accepted.
            if (!bone->parentName.empty() && !data->getBoneData(bone->parentName))
                return fail(bw + ": parent '" + bone->parentName + "' is not a bone before it");
            const Json* displays = nullptr;
            if (!array(b, "displays", &displays, bw)) return false;
            if (displays)
                for (auto& d : displays->GetArray()) {
                    if (!object(d, bw + ": a display")) return false;
                    auto* display = DisplayData::create();
                    bone->addDisplayData(display);
                    // The order of this chain matters: displayName has to be filled first, because
                    // the later messages are built from it.
                    if (!string(d, "name", &display->displayName, bw + ": a display", true) ||
                        !integer(d, "displayType", &display->displayType,
                                 bw + ": display '" + display->displayName + "'", CS_DISPLAY_SPRITE,
                                 CS_DISPLAY_PARTICLE) ||
                        !baseData(d, &display->skinData, bw + ": display '" + display->displayName + "'"))
                        return false;
                }
            data->addBoneData(bone);
        }
        return true;
    }

    // Lengths are worked out from the bottom up: frame durations add up to the bone's duration,
    // and the longest bone can give the movement its duration.
    bool readAnimation(const Json& a) {
        if (!object(a, "an animation")) return false;
        auto* data = AnimationData::create();
        data->retain();
        _out->animations.push_back(data);
        if (!string(a, "name", &data->name, "an animation", true)) return false;
        const std::string where = "animation '" + data->name + "'";
        const Json* movements = nullptr;
        if (!array(a, "movements", &movements, where)) return false;
        if (!movements) return fail(where + ": \"movements\" is missing");
        for (auto& m : movements->GetArray()) {
            if (!object(m, where + ": a movement")) return false;
            std::string name;
            if (!string(m, "name", &name, where + ": a movement", true)) return false;
            // The name is read into a local and looked up before the new movement is added;
            // afterwards the lookup would find the movement itself.
            if (data->getMovement(name)) return fail(where + ": movement '" + name + "' is named twice");
            auto* movement = MovementData::create();
            movement->name = name;
            data->addMovement(movement);  // retained by the animation from here
            const std::string mw = where + ", movement '" + name + "'";
            bool hasDuration = false;
            if (!integer(m, "duration", &movement->duration, mw, 0, kMaxFrameDuration, &hasDuration) ||
                !integer(m, "durationTo", &movement->durationTo, mw, 0, kMaxFrameDuration) ||
                !integer(m, "durationTween", &movement->durationTween, mw, 0, kMaxFrameDuration) ||
                !boolean(m, "loop", &movement->loop, mw) ||
                !integer(m, "tweenEasing", &movement->tweenEasing, mw, CUSTOM_EASING_VALUE, TWEEN_MAX_VALUE) ||
                !number(m, "scale", &movement->scale, mw))
                return false;
            // A tiny scale such as 1e-60 passes number() but becomes 0 as a float, so the test is
            // made on the stored value.
            if (!(movement->scale > 0)) return fail(mw + ": \"scale\" is not above 0");
            const Json* bones = nullptr;
            if (!array(m, "bones", &bones, mw)) return false;
            int longest = 0;
            if (bones)
                for (auto& b : bones->GetArray()) {
                    if (!object(b, mw + ": a bone")) return false;
                    auto* boneData = MovementBoneData::create();
                    boneData->retain();
                    struct Release {
                        MovementBoneData* b;
                        ~Release() { b->release(); }
                    } release{boneData};
                    if (!string(b, "name", &boneData->name, mw + ": a bone", true)) return false;
                    const std::string bw = mw + ", bone '" + boneData->name + "'";
                    if (movement->getMovementBoneData(boneData->name)) return fail(bw + " is named twice");
                    if (!number(b, "delay", &boneData->delay, bw) || !number(b, "scale", &boneData->scale, bw))
                        return false;
                    if (!(boneData->scale > 0)) return fail(bw + ": \"scale\" is not above 0");
                    const Json* frames = nullptr;
                    if (!array(b, "frames", &frames, bw)) return false;
                    // A bone track that is accepted therefore has at least one frame.
                    if (!frames || frames->Empty()) return fail(bw + ": no \"frames\"");
                    int at = 0;
                    for (auto& f : frames->GetArray()) {
                        // The list size before the frame is added is its index, so messages count
                        // frames from 0.
                        const std::string fw = bw + ", frame " + std::to_string(boneData->frameList.size());
                        if (!object(f, fw)) return false;
                        auto* frame = FrameData::create();
                        boneData->addFrameData(frame);
                        if (!baseData(f, frame, fw) ||
                            !integer(f, "duration", &frame->duration, fw, 1, kMaxFrameDuration) ||
                            !integer(f, "tweenEasing", &frame->tweenEasing, fw, CUSTOM_EASING_VALUE, TWEEN_MAX_VALUE) ||
                            !boolean(f, "tween", &frame->isTween, fw) ||
                            !integer(f, "displayIndex", &frame->displayIndex, fw, -1, 1 << 16) ||
                            !string(f, "event", &frame->strEvent, fw, false) ||
                            !string(f, "movement", &frame->strMovement, fw, false) ||
                            !string(f, "sound", &frame->strSound, fw, false))
                            return false;
                        const Json* params = nullptr;
                        if (!array(f, "easingParams", &params, fw)) return false;
                        if (params)
                            for (auto& p : params->GetArray()) {
                                if (!p.IsNumber() || !finite(p.GetDouble()))
                                    return fail(fw + ": \"easingParams\" holds a value that is not a number");
                                frame->easingParams.push_back(static_cast<float>(p.GetDouble()));
                            }
                        // The frame's start is the sum of the durations before it. Durations 5, 10
                        // and 3 give frameID 0, 5 and 15, and a bone duration of 18. A duration
                        // given in the file is at least 1, so such a frame moves the next start
                        // forward.
                        frame->frameID = at;
                        // Subtracting from the limit keeps the test itself from overflowing. With
                        // at = 1048570, a duration of 6 just fits and 7 is refused.
                        if (at > kMaxFrameDuration - frame->duration) return fail(bw + ": frames are too long");
                        at += frame->duration;
                    }
                    boneData->duration = static_cast<float>(at);
                    longest = std::max(longest, at);
                    movement->addMovementBoneData(boneData);
                }
            // Tests for the key, not the value, so an explicit 0 stays 0. Without the key, bones
            // of 15 and 20 give 20, and a movement with no bones gives 0. A bone's delay and scale
            // do not enter into this.
            if (!hasDuration) movement->duration = longest;
        }
        return true;
    }

    bool readTexture(const Json& t) {
        if (!object(t, "a texture")) return false;
        auto* data = TextureData::create();
        data->retain();
        _out->textures.push_back(data);
        if (!string(t, "name", &data->name, "a texture", true)) return false;
        const std::string where = "texture '" + data->name + "'";
        if (!number(t, "width", &data->width, where) || !number(t, "height", &data->height, where) ||
            !number(t, "pivotX", &data->pivotX, where) || !number(t, "pivotY", &data->pivotY, where))
            return false;
        const Json* contours = nullptr;
        if (!array(t, "contours", &contours, where)) return false;
        if (contours)
            for (auto& c : contours->GetArray()) {
                const std::string cw = where + ", contour " + std::to_string(data->contourDataList.size());
                if (!object(c, cw)) return false;
                auto* contour = ContourData::create();
                data->addContourData(contour);
                const Json* vertices = nullptr;
                if (!array(c, "vertices", &vertices, cw)) return false;
                // Fewer than three points enclose no area.
                if (!vertices || vertices->Size() < 3) return fail(cw + ": fewer than three \"vertices\"");
                for (auto& v : vertices->GetArray()) {
                    if (!object(v, cw + ": a vertex")) return false;
                    engine::Vec2 p;
                    bool hx = false, hy = false;
                    if (!number(v, "x", &p.x, cw, &hx) || !number(v, "y", &p.y, cw, &hy)) return false;
                    // Coordinates are required, unlike most numbers here: a default would quietly
                    // move a corner of the contour.
                    if (!hx || !hy) return fail(cw + ": a vertex lacks \"x\" or \"y\"");
                    contour->addVertex(p);
                }
            }
        return true;
    }

    // Inclusive bounds for "tweenEasing", applied to movements and frames alike.
    static constexpr int CUSTOM_EASING_VALUE = -1;
    static constexpr int TWEEN_MAX_VALUE = 30;
    ArmatureFileContent* _out;
};

// Ignores the case of path, so "Hero.CSB" matches ".csb"; ext itself must be given in lower case.
// The size test comes first because the offset for compare would wrap around on a path shorter
// than ext. The lambda takes unsigned char since tolower is undefined for negative values.
bool hasExtension(const std::string& path, const char* ext) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string e(ext);
    return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
}

ArmatureDataManager* s_instance = nullptr;

}  // namespace

// Balances the retain made in readArmature, readAnimation and readTexture. Anything that keeps one
// of these objects longer needs a hold of its own, as the manager's maps do.
ArmatureFileContent::~ArmatureFileContent() {
    for (auto* a : armatures) a->release();
    for (auto* a : animations) a->release();
    for (auto* t : textures) t->release();
}

// After a false return, out may still contain the parts read before the error, so the caller has
// to discard it. error may be null.
bool readArmatureJson(const std::string& text, ArmatureFileContent* out, std::string* error) {
    Reader reader(out);
    if (reader.read(text)) return true;
    if (error) *error = reader.error;
    return false;
}

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!s_instance) {
        s_instance = new ArmatureDataManager();
        s_instance->init();
    }
    return s_instance;
}

// The pointer is cleared before the release, so a getInstance call made during teardown gets a new
// manager and not the one going away. If someone else retains the old one, it lives on but is no
// longer shared.
void ArmatureDataManager::destroyInstance() {
    if (!s_instance) return;
    ArmatureDataManager* old = s_instance;
    s_instance = nullptr;
    old->release();
}

// Scheduled loads check _alive before they touch the manager. The comparison covers a manager
// whose last release did not come from destroyInstance, and leaves a newer shared one in place.
ArmatureDataManager::~ArmatureDataManager() {
    *_alive = false;
    if (s_instance == this) s_instance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    return load(configFilePath, "", "");
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    return load(configFilePath, imagePath, plistPath);
}

// Does its work on the calling thread, from reading the file to loading the sheets. The extension
// is tested first, so an XML path is reported as an unread format even if no such file exists.
bool ArmatureDataManager::load(const std::string& configFilePath, const std::string& image, const std::string& plist) {
    if (hasExtension(configFilePath, ".xml") || hasExtension(configFilePath, ".csb") ||
        hasExtension(configFilePath, ".exportxml")) {
        engine::log("studio: %s: only JSON armature files are read; nothing loaded", configFilePath.c_str());
        return false;
    }
    auto* files = engine::FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(configFilePath);
    if (full.empty() || !files->isFileExist(full)) {
        engine::log("studio: %s: no such armature file; nothing loaded", configFilePath.c_str());
        return false;
    }
    ArmatureFileContent content;
    std::string error;
    if (!readArmatureJson(files->getStringFromFile(full), &content, &error)) {
        engine::log("studio: %s: %s; nothing loaded", configFilePath.c_str(), error.c_str());
        return false;
    }
    // The key is the path as the caller wrote it, not the resolved one, so removal must use the
    // same spelling. A failed read returns earlier and makes no record; loading a path again adds
    // to the record it already has.
    FileRecord& record = _files[configFilePath];
    for (auto* a : content.armatures) {
        _armatureDatas.insert(a->name, a);
        record.armatures.insert(a->name);
    }
    for (auto* a : content.animations) {
        _animationDatas.insert(a->name, a);
        record.animations.insert(a->name);
    }
    for (auto* t : content.textures) {
        _textureDatas.insert(t->name, t);
        record.textures.insert(t->name);
    }
    auto* cache = engine::SpriteFrameCache::getInstance();
    // A sheet passed in by the caller loads whatever _autoLoadSpriteFile says; an image without a
    // plist is ignored.
    if (!plist.empty()) cache->addSpriteFramesWithFile(plist, image);
    if (_autoLoadSpriteFile) {
        // Sheets are named relative to the armature file.
        const size_t slash = configFilePath.find_last_of('/');
        // The slash is kept: "ui/hero/hero.json" gives "ui/hero/", and sheet "hero0.plist" is then
        // loaded as "ui/hero/hero0.plist". A path without a slash gives an empty prefix.
        const std::string dir = slash == std::string::npos ? "" : configFilePath.substr(0, slash + 1);
        for (auto& sheet : content.spriteSheets) {
            // Just the sheet is skipped, for example "../a.plist" or "/a.plist". The armature data
            // is already stored and load still returns true.
            if (sheet.find("..") != std::string::npos || (!sheet.empty() && sheet[0] == '/')) {
                engine::log("studio: %s: sprite sheet '%s' leaves the file's folder; skipped", configFilePath.c_str(),
                            sheet.c_str());
                continue;
            }
            cache->addSpriteFramesWithFile(dir + sheet);
        }
    }
    return true;
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& configFilePath,
                                                   std::function<void(float)> callback) {
    addArmatureFileInfoAsync("", "", configFilePath, std::move(callback));
}

// While a load is scheduled, a new request just joins the queue and the running chain picks it up,
// so one chain serves the whole queue.
void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                                   const std::string& configFilePath,
                                                   std::function<void(float)> callback) {
    _pending.push_back(Pending{imagePath, plistPath, configFilePath, std::move(callback)});
    if (_loadScheduled) return;
    auto* host = engine::FrameHost::get();
    // With no scheduler to wait for, the queue is emptied before this call returns, callbacks
    // included.
    if (!host || !host->getScheduler()) {
        engine::log("studio: no frame loop runs: %s loads now", configFilePath.c_str());
        while (!_pending.empty()) loadNextPending();
        return;
    }
    _loadScheduled = true;
    // A weak pointer keeps the scheduled function from extending the manager's life; if the
    // manager has gone by then, the function does nothing.
    std::weak_ptr<bool> alive = _alive;
    host->getScheduler()->performFunctionInEngineThread([this, alive] {
        if (alive.lock() && *alive.lock()) loadNextPending();
    });
}

// Finished entries stay in _pending until the batch ends, so its size is the total to divide by:
// four queued files report 0.25, 0.5, 0.75 and 1. Requests added midway raise the total, and
// progress can then drop.
void ArmatureDataManager::loadNextPending() {
    if (_pending.empty()) {
        _loadScheduled = false;
        return;
    }
    // Moved out because the entry does not outlast this call: the clear below destroys it, and a
    // callback that queues another file may make the vector reallocate.
    Pending next = std::move(_pending[_pendingDone]);
    ++_pendingDone;
    // The result is not passed on. A file that fails still counts towards progress and still gets
    // its callback; the log line tells the difference.
    load(next.config, next.image, next.plist);
    const float progress = static_cast<float>(_pendingDone) / static_cast<float>(_pending.size());
    const bool last = _pendingDone == _pending.size();
    // The queue is reset before the callback runs, so a request made from the last callback starts
    // a new batch with its own count.
    if (last) {
        _pending.clear();
        _pendingDone = 0;
    }
    // Held across the callback: a script may drop the manager from it.
    retain();
    if (next.callback) next.callback(last ? 1.0f : progress);
    // Read after the callback, which may have queued more. In a scheduled chain _loadScheduled is
    // still true at that point, so the new request relies on this code to go on.
    const bool more = !_pending.empty();
    if (more) {
        auto* host = engine::FrameHost::get();
        std::weak_ptr<bool> alive = _alive;
        if (host && host->getScheduler())
            host->getScheduler()->performFunctionInEngineThread([this, alive] {
                if (alive.lock() && *alive.lock()) loadNextPending();
            });
        else
            while (!_pending.empty()) loadNextPending();
    } else {
        _loadScheduled = false;
    }
    // May destroy the manager, so no member can be used after it.
    release();
}

// Erases by name, including ids that were added by hand with this path. Sprite frames loaded along
// with the file stay in the cache. An unknown path is ignored.
void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    auto it = _files.find(configFilePath);
    if (it == _files.end()) return;
    for (auto& n : it->second.armatures) _armatureDatas.erase(n);
    for (auto& n : it->second.animations) _animationDatas.erase(n);
    for (auto& n : it->second.textures) _textureDatas.erase(n);
    _files.erase(it);
}

// Nothing is noted in _files, so removeArmatureFileInfo does not undo this.
void ArmatureDataManager::addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                                 const std::string&) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
}

// The map key is id, which may differ from data->name, whereas load() uses the name. With an empty
// file the entry belongs to no path and has to be removed by id. The two methods below follow the
// same rules.
void ArmatureDataManager::addArmatureData(const std::string& id, ArmatureData* data, const std::string& file) {
    if (!data) return;
    _armatureDatas.insert(id, data);
    if (!file.empty()) _files[file].armatures.insert(id);
}

void ArmatureDataManager::addAnimationData(const std::string& id, AnimationData* data, const std::string& file) {
    if (!data) return;
    _animationDatas.insert(id, data);
    if (!file.empty()) _files[file].animations.insert(id);
}

void ArmatureDataManager::addTextureData(const std::string& id, TextureData* data, const std::string& file) {
    if (!data) return;
    _textureDatas.insert(id, data);
    if (!file.empty()) _files[file].textures.insert(id);
}

}  // namespace studio
