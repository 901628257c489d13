#include "renderer/TextureCache.h"

#include <memory>

#include "base/FrameHost.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"

namespace engine {

std::string TextureCache::s_etc1AlphaFileSuffix = "@alpha";

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    for (auto& kv : _textures) kv.second->release();
}

std::string TextureCache::fullKey(const std::string& path) const {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

std::string TextureCache::getDescription() const {
    return "<TextureCache | Number of textures = " + std::to_string(_textures.size()) + ">";
}

Texture2D* TextureCache::addImage(const std::string& filepath) {
    std::string key = fullKey(filepath);
    if (key.empty()) {
        log("TextureCache::addImage: %s not found", filepath.c_str());
        return nullptr;
    }
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    Image image;
    if (!image.initWithImageFile(key)) return nullptr;
    Texture2D* texture = new Texture2D();
    if (!texture->initWithImage(&image)) {
        texture->release();
        return nullptr;
    }
    texture->setPath(key);
    _textures[key] = texture;  // the cache keeps the creation reference
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) {
        log("TextureCache::addImage: an image and a key are needed");
        return nullptr;
    }
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    Texture2D* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    _textures[key] = texture;
    return texture;
}

namespace {
// Keeps an object alive while a posted function may still run; releases it when dropped.
struct RetainGuard {
    Ref* object;
    explicit RetainGuard(Ref* o) : object(o) { object->retain(); }
    ~RetainGuard() { object->release(); }
};
}  // namespace

void TextureCache::addImageAsync(const std::string& filepath, const std::function<void(Texture2D*)>& callback) {
    addImageAsync(filepath, callback, filepath);
}

void TextureCache::addImageAsync(const std::string& filepath, const std::function<void(Texture2D*)>& callback,
                                 const std::string& callbackKey) {
    unsigned long id = _nextPending++;
    _pending[id] = Pending{callbackKey, filepath, callback};
    auto guard = std::make_shared<RetainGuard>(this);
    FrameHost::performInEngineThread([this, id, guard]() {
        auto it = _pending.find(id);
        if (it == _pending.end()) return;  // unbound meanwhile
        Pending p = std::move(it->second);
        _pending.erase(it);
        Texture2D* texture = addImage(p.path);
        if (p.callback) p.callback(texture);
    });
}

void TextureCache::unbindImageAsync(const std::string& callbackKey) {
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->second.key == callbackKey)
            it = _pending.erase(it);
        else
            ++it;
    }
}

void TextureCache::unbindAllImageAsync() { _pending.clear(); }

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    if (it == _textures.end()) it = _textures.find(fullKey(key));
    return it == _textures.end() ? nullptr : it->second;
}

bool TextureCache::reloadTexture(const std::string& fileName) {
    std::string key = fullKey(fileName);
    if (key.empty()) return false;
    auto it = _textures.find(key);
    if (it == _textures.end()) return addImage(fileName) != nullptr;
    Image image;
    return image.initWithImageFile(key) && it->second->initWithImage(&image);
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> old;
    old.swap(_textures);
    for (auto& kv : old) kv.second->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end()) it = _textures.find(fullKey(key));
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    unsigned long total = 0;
    for (const auto& kv : _textures) {
        const Texture2D* t = kv.second;
        unsigned long bytes =
            static_cast<unsigned long>(t->getPixelsWide()) * t->getPixelsHigh() * t->getBitsPerPixelForFormat() / 8;
        total += bytes;
        info += "\"" + kv.first + "\" rc=" + std::to_string(t->getReferenceCount()) +
                " id=" + std::to_string(t->getName()) + " " + std::to_string(t->getPixelsWide()) + " x " +
                std::to_string(t->getPixelsHigh()) + " @ " + std::to_string(t->getBitsPerPixelForFormat()) +
                " bpp => " + std::to_string(bytes / 1024) + " KB\n";
    }
    info += "TextureCache dumpDebugInfo: " + std::to_string(_textures.size()) + " textures, for " +
            std::to_string(total / 1024) + " KB (" + std::to_string(total / (1024.0 * 1024.0)) + " MB)\n";
    return info;
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
    for (const auto& kv : _textures)
        if (kv.second == texture) return kv.first;
    return "";
}

void TextureCache::renameTextureWithKey(const std::string& srcName, const std::string& dstName) {
    std::string src = fullKey(srcName);
    auto it = _textures.find(src);
    if (it == _textures.end()) return;
    std::string dst = fullKey(dstName);
    if (dst.empty()) return;
    Image image;
    if (!image.initWithImageFile(dst)) return;
    it->second->initWithImage(&image);
    Texture2D* texture = it->second;
    _textures.erase(it);
    auto old = _textures.find(dst);
    if (old != _textures.end()) old->second->release();
    _textures[dst] = texture;
}

}  // namespace engine
