/*
 * Loads sprite sheets into a shared table of frames by name, and drops frames again by name,
 * sheet, texture or lack of use. The file loaders resolve the path, parse the plist and pass the
 * dictionary to addSpriteFramesWithDictionary, which builds the frames and notes the sheet they
 * came from. The table holds one reference per frame, so an erase is paired with a release. Loaded
 * plists are remembered under the name the caller gave, while a sheet's frame names are listed
 * under its full path. A remembered plist is not parsed again until its entry is removed.
 */
#include "2d/SpriteFrameCache.h"

#include <cstdio>

#include "2d/Director.h"
#include "2d/SpriteFrame.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {
namespace {
SpriteFrameCache* g_frameCache = nullptr;

// "{{x,y},{w,h}}", "{x,y}" and "{w,h}" as sheets write them.
Rect rectFromString(const std::string& s) {
    // sscanf stops at the first mismatch, so numbers it did not reach stay 0. "{{2,4},{30,16}}"
    // gives x 2, y 4, width 30 and height 16; spaces in the pattern also match no space at all.
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(s.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h);
    return Rect(x, y, w, h);
}
Vec2 pointFromString(const std::string& s) {
    float x = 0, y = 0;
    std::sscanf(s.c_str(), " { %f , %f }", &x, &y);
    return Vec2(x, y);
}
Size sizeFromString(const std::string& s) {
    Vec2 p = pointFromString(s);
    return Size(p.x, p.y);
}
// A missing key yields the shared null value, so callers need no lookup check of their own.
// Otherwise the reference points into the map and is valid only while that entry exists.
const Value& field(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_frameCache) {
        g_frameCache = new SpriteFrameCache();
        g_frameCache->init();
    }
    return g_frameCache;
}

void SpriteFrameCache::destroyInstance() {
    SpriteFrameCache* cache = g_frameCache;
    // Cleared before the release, so nothing that runs during the teardown can get the old cache
    // through getInstance.
    g_frameCache = nullptr;
    if (cache) cache->release();
}

SpriteFrameCache::SpriteFrameCache() = default;

SpriteFrameCache::~SpriteFrameCache() {
    for (auto& kv : _frames) kv.second->release();
    // Covers a cache destroyed by a plain release. After destroyInstance the global is null or
    // already belongs to a newer cache, which must stay.
    if (g_frameCache == this) g_frameCache = nullptr;
}

bool SpriteFrameCache::init() { return true; }

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture,
                                                     const std::string& plist) {
    const Value& framesValue = field(dictionary, "frames");
    if (framesValue.getType() != Value::Type::MAP) {
        log("SpriteFrameCache: %s has no frames", plist.c_str());
        return;
    }
    // A sheet without a metadata map is read as format 0.
    int format = 0;
    const Value& metadata = field(dictionary, "metadata");
    if (metadata.getType() == Value::Type::MAP) format = field(metadata.asValueMap(), "format").asInt();
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: unsupported sheet format %d in %s", format, plist.c_str());
        return;
    }
    if (!texture) {
        std::string textureFile;
        if (metadata.getType() == Value::Type::MAP)
            textureFile = field(metadata.asValueMap(), "textureFileName").asString();
        // "res/hero.plist" gives "res/". Without a slash, find_last_of returns npos, and npos + 1
        // wraps to 0, which leaves dir empty.
        std::string dir = plist.substr(0, plist.find_last_of('/') + 1);
        if (textureFile.empty()) {
            // The sheet's own name with a .png extension.
            std::string base = plist.substr(0, plist.find_last_of('.'));
            // "res/hero.plist" becomes "res/hero.png"; base still contains the directory, so dir
            // is not added.
            textureFile = base + ".png";
        } else {
            textureFile = dir + textureFile;
        }
        texture = Director::getInstance()->getTextureCache()->addImage(textureFile);
        if (!texture) {
            log("SpriteFrameCache: cannot load the texture %s of %s", textureFile.c_str(), plist.c_str());
            return;
        }
    }
    for (const auto& kv : framesValue.asValueMap()) {
        const std::string& name = kv.first;
        // The first frame under a name stays. A skipped one is not listed for this sheet either,
        // so removing this sheet by its list leaves the other sheet's frame in place.
        if (_frames.count(name)) continue;
        const ValueMap& def = kv.second.asValueMap();
        SpriteFrame* frame = nullptr;
        if (format == 0) {
            float x = field(def, "x").asFloat(), y = field(def, "y").asFloat();
            float w = field(def, "width").asFloat(), h = field(def, "height").asFloat();
            float ox = field(def, "offsetX").asFloat(), oy = field(def, "offsetY").asFloat();
            // The sign of the original size is dropped: -64 is taken as 64.
            float ow = std::abs(field(def, "originalWidth").asFloat());
            float oh = std::abs(field(def, "originalHeight").asFloat());
            frame = SpriteFrame::createWithTexture(texture, Rect(x, y, w, h), false, Vec2(ox, oy), Size(ow, oh));
        } else if (format == 1 || format == 2) {
            Rect rect = rectFromString(field(def, "frame").asString());
            // Formats 1 and 2 share their string fields, but the rotated flag counts only in
            // format 2.
            bool rotated = format == 2 && field(def, "rotated").asBool();
            Vec2 offset = pointFromString(field(def, "offset").asString());
            Size source = sizeFromString(field(def, "sourceSize").asString());
            frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, source);
        } else {
            Size spriteSize = sizeFromString(field(def, "spriteSize").asString());
            Vec2 offset = pointFromString(field(def, "spriteOffset").asString());
            Size source = sizeFromString(field(def, "spriteSourceSize").asString());
            Rect textureRect = rectFromString(field(def, "textureRect").asString());
            bool rotated = field(def, "textureRotated").asBool();
            const Value& aliases = field(def, "aliases");
            // An alias maps to the frame's main name, not to the frame, so it owns no reference
            // and getSpriteFrameByName needs a second lookup.
            if (aliases.getType() == Value::Type::VECTOR)
                for (const Value& alias : aliases.asValueVector()) _aliases[alias.asString()] = name;
            // Position comes from textureRect and size from spriteSize: {{2,4},{40,30}} with a
            // spriteSize of {30,40} gives the rectangle (2, 4, 30, 40).
            frame = SpriteFrame::createWithTexture(
                texture, Rect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height), rotated,
                offset, source);
        }
        if (frame) {
            frame->retain();
            _frames[name] = frame;
            _framesOfFile[plist].insert(name);
        }
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) {
        log("SpriteFrameCache: %s not found", plist.c_str());
        return;
    }
    if (_loadedFileNames.count(plist)) return;
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(full);
    // The full path lets a texture named in the metadata be found beside the plist, and it becomes
    // the key in _framesOfFile.
    addSpriteFramesWithDictionary(dict, nullptr, full);
    _loadedFileNames.insert(plist);
}

// Gives up before the plist is read if the texture cannot be loaded; the given texture replaces
// the one the sheet names.
void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(textureFileName);
    if (!texture) {
        log("SpriteFrameCache: cannot load the texture %s", textureFileName.c_str());
        return;
    }
    addSpriteFramesWithFile(plist, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (_loadedFileNames.count(plist)) return;
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) {
        log("SpriteFrameCache: %s not found", plist.c_str());
        return;
    }
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(full);
    addSpriteFramesWithDictionary(dict, texture, full);
    _loadedFileNames.insert(plist);
}

// Makes no entry in _loadedFileNames, so the same content is parsed again on each call; names
// already in the table keep their frames.
void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture) {
    ValueMap dict =
        FileUtils::getInstance()->getValueMapFromData(plistContent.c_str(), static_cast<int>(plistContent.size()));
    addSpriteFramesWithDictionary(dict, texture, "");
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    if (!frame) {
        log("SpriteFrameCache::addSpriteFrame: the frame is null");
        return;
    }
    // Retained before the old frame is released, so adding the very frame already stored under
    // this name cannot destroy it. Unlike the sheet loaders, this method replaces an existing
    // frame.
    frame->retain();
    auto it = _frames.find(frameName);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames[frameName] = frame;
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedFileNames.count(plist) > 0;
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& kv : _frames) kv.second->release();
    _frames.clear();
    _aliases.clear();
    _loadedFileNames.clear();
    _framesOfFile.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    bool removed = false;
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 means that only the table holds the frame; a reference held elsewhere keeps
        // it here.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _frames.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // Which plists the dropped frames came from is not traced, so all are forgotten. Loading one
    // again then fills only the gaps, since names still present are skipped.
    if (removed) _loadedFileNames.clear();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    std::string key = name;
    auto alias = _aliases.find(name);
    if (alias != _aliases.end()) {
        // Copied out before the alias is erased. Removing by alias removes the real frame: if
        // "walk" stands for "walk_01", the frame "walk_01" goes.
        key = alias->second;
        _aliases.erase(alias);
    }
    auto it = _frames.find(key);
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
    _loadedFileNames.clear();
}

void SpriteFrameCache::removeSpriteFramesFromDictionary(const ValueMap& dictionary) {
    const Value& framesValue = field(dictionary, "frames");
    if (framesValue.getType() != Value::Type::MAP) return;
    for (const auto& kv : framesValue.asValueMap()) {
        auto it = _frames.find(kv.first);
        if (it == _frames.end()) continue;
        it->second->release();
        _frames.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    // The full path is the key the file loaders recorded. Only when no list exists is the plist
    // parsed again to learn its frame names.
    auto names = _framesOfFile.find(full);
    if (names != _framesOfFile.end()) {
        for (const std::string& n : names->second) {
            auto it = _frames.find(n);
            // Other removal methods do not update the list, so it can name frames that are already
            // gone.
            if (it == _frames.end()) continue;
            it->second->release();
            _frames.erase(it);
        }
        _framesOfFile.erase(names);
    } else if (!full.empty()) {
        removeSpriteFramesFromDictionary(FileUtils::getInstance()->getValueMapFromFile(full));
    }
    // This set uses the name as the caller gave it, so pass the same spelling as when loading.
    _loadedFileNames.erase(plist);
}

void SpriteFrameCache::removeSpriteFramesFromFileContent(const std::string& plistContent) {
    removeSpriteFramesFromDictionary(
        FileUtils::getInstance()->getValueMapFromData(plistContent.c_str(), static_cast<int>(plistContent.size())));
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _frames.begin(); it != _frames.end();) {
        // getTexture may load the texture of a frame that so far has only a filename.
        if (it->second->getTexture() == texture) {
            it->second->release();
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
}

// Frame names take precedence over aliases, and an alias whose frame was removed ends as not
// found. The pointer is not retained for the caller, who must do so to keep it beyond its removal
// from the table.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        auto alias = _aliases.find(name);
        if (alias != _aliases.end()) it = _frames.find(alias->second);
    }
    if (it == _frames.end()) {
        log("SpriteFrameCache: frame '%s' not found", name.c_str());
        return nullptr;
    }
    return it->second;
}

bool SpriteFrameCache::reloadTexture(const std::string& plist) {
    if (!_loadedFileNames.count(plist)) return false;
    // Must come first: it clears the loaded mark that would make addSpriteFramesWithFile return at
    // once, and removes the frames whose names would be skipped.
    removeSpriteFramesFromFile(plist);
    addSpriteFramesWithFile(plist);
    return true;
}

}  // namespace engine
