/*
 * Declares a shared, reference-counted store that maps frame names to retained SpriteFrame
 * pointers and is filled from property lists given as a file name, as text or as a parsed
 * dictionary. Beside the frames it keeps alias names, a set of loaded file names and sets of
 * strings grouped under a key. Removal can be requested by frame name, file, content or texture.
 */
#pragma once
#include <map>
#include <set>
#include <string>

#include "base/Ref.h"
#include "base/Value.h"

namespace engine {
// Only pointers to these two types appear here, so forward declarations are enough and no further
// header is pulled in.
class SpriteFrame;
class Texture2D;

// Sprite frames by name, loaded from sprite-sheet property lists (formats 0 to 3).
class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    SpriteFrameCache();
    ~SpriteFrameCache() override;
    bool init();

    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    // The frames of a parsed sheet; the texture comes from the sheet's metadata when null.
    void addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture, const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromFileContent(const std::string& plistContent);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool reloadTexture(const std::string& plist);
    // Counts the entries of _frames alone; names held in _aliases add nothing to it.
    size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    void removeSpriteFramesFromDictionary(const ValueMap& dictionary);

    std::map<std::string, SpriteFrame*> _frames;  // retained
    std::map<std::string, std::string> _aliases;
    std::set<std::string> _loadedFileNames;
    std::map<std::string, std::set<std::string>> _framesOfFile;
};

}  // namespace engine
