#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/Ref.h"

namespace engine {
class Image;
class Texture2D;

// Textures by key: the full path of their file (or the key an image was added under).
//
// addImageAsync reads and decodes the file on the engine's I/O worker, then, on the engine thread
// at a later frame, makes the texture (uploading it when GL is current) and calls back, requests
// completing in the order they were made. A file that cannot be decoded calls back once with
// null; an empty callback is never called; unbinding a key drops its callbacks. A cache that goes
// away with loads in flight is never touched by them, and their callbacks are dropped uncalled.
class TextureCache : public Ref {
public:
    static std::string getETC1AlphaFileSuffix() { return s_etc1AlphaFileSuffix; }
    static void setETC1AlphaFileSuffix(const std::string& suffix) { s_etc1AlphaFileSuffix = suffix; }

    TextureCache();
    ~TextureCache() override;

    std::string getDescription() const;
    // Null when the file cannot be read as an image.
    Texture2D* addImage(const std::string& filepath);
    Texture2D* addImage(Image* image, const std::string& key);
    void addImageAsync(const std::string& filepath, const std::function<void(Texture2D*)>& callback);
    // The callback key names the request for unbindImageAsync (default: the path).
    void addImageAsync(const std::string& filepath, const std::function<void(Texture2D*)>& callback,
                       const std::string& callbackKey);
    void unbindImageAsync(const std::string& callbackKey);
    void unbindAllImageAsync();
    // Requests not yet called back.
    size_t getPendingAsyncCount() const;

    Texture2D* getTextureForKey(const std::string& key) const;
    bool reloadTexture(const std::string& fileName);
    void removeAllTextures();
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    std::string getCachedTextureInfo() const;
    // Blocks until the decodes running on the worker have finished (their callbacks still come at
    // a later frame).
    void waitForQuit();
    std::string getTextureFilePath(Texture2D* texture) const;
    void renameTextureWithKey(const std::string& srcName, const std::string& dstName);
    size_t getTextureCount() const { return _textures.size(); }

    struct AsyncLoads;

private:
    std::string fullKey(const std::string& path) const;
    // Makes the textures of the finished requests at the front, in order, and calls back.
    static void deliver(const std::shared_ptr<AsyncLoads>& loads);

    std::map<std::string, Texture2D*> _textures;  // retained
    std::shared_ptr<AsyncLoads> _async;
    static std::string s_etc1AlphaFileSuffix;
};

}  // namespace engine
