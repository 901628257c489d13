#pragma once
#include <functional>
#include <map>
#include <string>

#include "base/Ref.h"

namespace engine {
class Image;
class Texture2D;

// Textures by key (the full path of their file). addImage reads the file's header through Image.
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
    // Loads on the spot and calls back on the engine thread at the next scheduler pass.
    void addImageAsync(const std::string& filepath, const std::function<void(Texture2D*)>& callback);
    void addImageAsync(const std::string& filepath, const std::function<void(Texture2D*)>& callback,
                       const std::string& callbackKey);
    void unbindImageAsync(const std::string& callbackKey);
    void unbindAllImageAsync();

    Texture2D* getTextureForKey(const std::string& key) const;
    bool reloadTexture(const std::string& fileName);
    void removeAllTextures();
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    std::string getCachedTextureInfo() const;
    void waitForQuit() {}
    std::string getTextureFilePath(Texture2D* texture) const;
    void renameTextureWithKey(const std::string& srcName, const std::string& dstName);

private:
    struct Pending {
        std::string key;
        std::string path;
        std::function<void(Texture2D*)> callback;
    };
    std::string fullKey(const std::string& path) const;

    std::map<std::string, Texture2D*> _textures;  // retained
    std::map<unsigned long, Pending> _pending;
    unsigned long _nextPending = 1;
    static std::string s_etc1AlphaFileSuffix;
};

}  // namespace engine
