/*
 * Declares the process-wide settings object, which holds its data in two forms. Typed fields back
 * the getters, and a key/value map backs getValue, getInfo and getInfoAsMap. The two are linked
 * only by explicit steps: gatherGPUInfo copies fields into the map, and loadConfigFile copies the
 * animation quality from the map into its field. Setting a "gl." key therefore does not change
 * what the matching getter returns.
 */
#pragma once
#include <string>

#include "base/Ref.h"
#include "base/Value.h"

namespace engine {

// The engine's capabilities and settings: GPU limits and extensions (as gathered from the GL
// context; headless values until one exists) and key/value settings from a configuration file.
class Configuration : public Ref {
public:
    static Configuration* getInstance();
    // Drops the shared object; the next getInstance starts again from the defaults and init's
    // values, without earlier setValue or file settings.
    static void destroyInstance();

    bool init();
    std::string getInfo() const;
    void gatherGPUInfo();
    // Merges the "data" dictionary of a property-list file (format 1) into the values.
    void loadConfigFile(const std::string& filename);
    const Value& getValue(const std::string& key, const Value& defaultValue = Value::Null) const;
    void setValue(const std::string& key, const Value& value);
    // A reference to the live map, so later setValue and loadConfigFile calls show through it.
    const ValueMap& getInfoAsMap() const { return _valueDict; }

    int getMaxTextureSize() const { return _maxTextureSize; }
    // Not copied into the map by gatherGPUInfo, so this getter is the way to read it; the same
    // holds for the three light limits below.
    int getMaxModelviewStackDepth() const { return _maxModelviewStackDepth; }
    int getMaxTextureUnits() const { return _maxTextureUnits; }
    bool supportsNPOT() const { return true; }
    bool supportsPVRTC() const { return _supportsPVRTC; }
    bool supportsETC() const { return _supportsETC; }
    bool supportsS3TC() const { return _supportsS3TC; }
    bool supportsATITC() const { return _supportsATITC; }
    bool supportsBGRA8888() const { return _supportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return _supportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return _supportsShareableVAO; }
    bool supportsOESDepth24() const { return _supportsOESDepth24; }
    bool supportsOESPackedDepthStencil() const { return _supportsOESPackedDepthStencil; }
    bool supportsMapBuffer() const { return _supportsMapBuffer; }
    int getMaxSupportDirLightInShader() const { return _maxDirLightInShader; }
    int getMaxSupportPointLightInShader() const { return _maxPointLightInShader; }
    int getMaxSupportSpotLightInShader() const { return _maxSpotLightInShader; }
    int getAnimate3DQuality() const { return _animate3DQuality; }
    // The extension list gathered from the GL context (empty without one).
    bool checkForGLExtension(const std::string& searchName) const;
    // Replaces the whole list. Names must be separated by single space characters or more, since
    // checkForGLExtension accepts no other separator.
    void setGLExtensions(const std::string& extensions) { _glExtensions = extensions; }

    Configuration();
    ~Configuration() override;

private:
    int _maxTextureSize = 4096;
    int _maxModelviewStackDepth = 32;
    int _maxTextureUnits = 8;
    bool _supportsPVRTC = false;
    bool _supportsETC = false;
    bool _supportsS3TC = false;
    bool _supportsATITC = false;
    bool _supportsBGRA8888 = false;
    bool _supportsDiscardFramebuffer = false;
    bool _supportsShareableVAO = false;
    bool _supportsOESDepth24 = false;
    bool _supportsOESPackedDepthStencil = false;
    bool _supportsMapBuffer = false;
    int _maxDirLightInShader = 1;
    int _maxPointLightInShader = 1;
    int _maxSpotLightInShader = 1;
    // Follows the "engine.animate3DQuality" key, but only when loadConfigFile gets past its
    // checks.
    int _animate3DQuality = 1;
    std::string _glExtensions;
    ValueMap _valueDict;
};

}  // namespace engine
