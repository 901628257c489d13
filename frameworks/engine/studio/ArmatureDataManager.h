#pragma once
// Loads armature files (docs/formats/studio.md) and keeps what they hold, by name, for armatures
// to build themselves from. A file is read whole or not at all; XML and binary files load nothing.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "studio/ArmatureData.h"

namespace studio {

// Reads the text of one armature file into its parts. False, with *error, when the text is not a
// whole valid file (nothing is then kept).
struct ArmatureFileContent {
    std::vector<ArmatureData*> armatures;  // each retained until the content goes
    std::vector<AnimationData*> animations;
    std::vector<TextureData*> textures;
    std::vector<std::string> spriteSheets;
    ArmatureFileContent() = default;
    ArmatureFileContent(const ArmatureFileContent&) = delete;
    ArmatureFileContent& operator=(const ArmatureFileContent&) = delete;
    ~ArmatureFileContent();
};
bool readArmatureJson(const std::string& text, ArmatureFileContent* out, std::string* error);

class ArmatureDataManager : public engine::Ref {
public:
    static ArmatureDataManager* getInstance();
    // Drops the shared manager and what it holds; getInstance makes a new one.
    static void destroyInstance();
    virtual bool init() { return true; }

    // Loads the file (resolved by FileUtils) and the sprite sheets it names. False, with a log
    // line, for a file that is missing, not JSON, or not a valid armature file.
    bool addArmatureFileInfo(const std::string& configFilePath);
    // The same, with a sprite sheet given beside it.
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    // Loads on later frames of the engine thread, one file a frame; callback(progress) after each
    // file of those queued so far, the last with 1.
    void addArmatureFileInfoAsync(const std::string& configFilePath, std::function<void(float)> callback);
    void addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                  const std::string& configFilePath, std::function<void(float)> callback);
    // Forgets what the file loaded.
    void removeArmatureFileInfo(const std::string& configFilePath);
    void addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                const std::string& configFilePath = "");

    void addArmatureData(const std::string& id, ArmatureData* data, const std::string& configFilePath = "");
    ArmatureData* getArmatureData(const std::string& id) const { return _armatureDatas.at(id); }
    void removeArmatureData(const std::string& id) { _armatureDatas.erase(id); }
    void addAnimationData(const std::string& id, AnimationData* data, const std::string& configFilePath = "");
    AnimationData* getAnimationData(const std::string& id) const { return _animationDatas.at(id); }
    void removeAnimationData(const std::string& id) { _animationDatas.erase(id); }
    void addTextureData(const std::string& id, TextureData* data, const std::string& configFilePath = "");
    TextureData* getTextureData(const std::string& id) const { return _textureDatas.at(id); }
    void removeTextureData(const std::string& id) { _textureDatas.erase(id); }

    const RefMap<ArmatureData*>& getArmatureDatas() const { return _armatureDatas; }
    const RefMap<AnimationData*>& getAnimationDatas() const { return _animationDatas; }
    const RefMap<TextureData*>& getTextureDatas() const { return _textureDatas; }
    bool isAutoLoadSpriteFile() const { return _autoLoadSpriteFile; }

    ~ArmatureDataManager() override;

private:
    struct Pending {
        std::string image, plist, config;
        std::function<void(float)> callback;
    };
    struct FileRecord {
        std::set<std::string> armatures, animations, textures;
    };
    bool load(const std::string& configFilePath, const std::string& image, const std::string& plist);
    void loadNextPending();

    RefMap<ArmatureData*> _armatureDatas;
    RefMap<AnimationData*> _animationDatas;
    RefMap<TextureData*> _textureDatas;
    std::map<std::string, FileRecord> _files;
    std::vector<Pending> _pending;
    size_t _pendingDone = 0;
    bool _loadScheduled = false;
    bool _autoLoadSpriteFile = true;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace studio
