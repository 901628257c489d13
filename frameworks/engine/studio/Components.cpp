/*
 * Components that add data, sound, a child node or updates to the node that owns them.
 * ComAttribute keeps key-value pairs filled from JSON, and ComAudio passes calls to the one shared
 * audio engine. ComRender retains a node and puts it under its owner, either in setNode or in
 * onAdd, whichever comes once both are known. The hooks onAdd, onEnter, onExit and onRemove call
 * the base class first and then do their own work.
 */
#include "studio/Components.h"

#include <rapidjson/document.h>

#include "2d/ActionCreate.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace studio {

using simpleaudio::SimpleAudioEngine;

// ---- ComAttribute ----

ComAttribute* ComAttribute::create() { ENGINE_CREATE_WITH(ComAttribute, init()) }

// The name has a prefix that the class name lacks, so code that matches components by name must
// use this exact string.
bool ComAttribute::init() {
    setName("CCComAttribute");
    return true;
}

// def stands in for an absent key, not for a value of another type: a stored value goes through
// the conversion of engine::Value. The other getters work alike.
int ComAttribute::getInt(const std::string& key, int def) const {
    auto it = _dict.find(key);
    return it == _dict.end() ? def : it->second.asInt();
}
float ComAttribute::getFloat(const std::string& key, float def) const {
    auto it = _dict.find(key);
    return it == _dict.end() ? def : it->second.asFloat();
}
bool ComAttribute::getBool(const std::string& key, bool def) const {
    auto it = _dict.find(key);
    return it == _dict.end() ? def : it->second.asBool();
}
std::string ComAttribute::getString(const std::string& key, const std::string& def) const {
    auto it = _dict.find(key);
    return it == _dict.end() ? def : it->second.asString();
}

// Adds the top-level members of a JSON file to the dictionary. A missing file or one that is not
// an object returns false and leaves the dictionary unchanged.
bool ComAttribute::parse(const std::string& jsonFile) {
    auto* files = engine::FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(jsonFile);
    if (full.empty() || !files->isFileExist(full)) {
        engine::log("studio: ComAttribute::parse: no such file '%s'", jsonFile.c_str());
        return false;
    }
    rapidjson::Document doc;
    const std::string text = files->getStringFromFile(full);
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        engine::log("studio: ComAttribute::parse: '%s' is not a JSON object", jsonFile.c_str());
        return false;
    }
    engine::ValueMap parsed;
    for (auto& m : doc.GetObject()) {
        const std::string key(m.name.GetString(), m.name.GetStringLength());
        // IsInt must come before IsNumber, which is true for integers too: 7 stays an int, while
        // 7.5 and integers too large for an int become floats. Nulls, arrays and nested objects
        // match no branch and are left out. If a key is repeated, the last value of a supported
        // type wins.
        if (m.value.IsBool())
            parsed[key] = engine::Value(m.value.GetBool());
        else if (m.value.IsInt())
            parsed[key] = engine::Value(m.value.GetInt());
        else if (m.value.IsNumber())
            parsed[key] = engine::Value(static_cast<float>(m.value.GetDouble()));
        else if (m.value.IsString())
            parsed[key] = engine::Value(std::string(m.value.GetString(), m.value.GetStringLength()));
    }
    // Merges rather than replaces: keys in the file overwrite older values, and the rest of the
    // dictionary stays.
    for (auto& e : parsed) _dict[e.first] = e.second;
    return true;
}

// ---- ComAudio ----

ComAudio* ComAudio::create() { ENGINE_CREATE_WITH(ComAudio, init()) }

bool ComAudio::init() {
    setName("CCComAudio");
    return true;
}

// The engine is shared, so this also stops music and effects that were started outside this
// component. Passing true asks for the music data to be released as well.
void ComAudio::onExit() {
    Component::onExit();
    stopBackgroundMusic(true);
    stopAllEffects();
}

void ComAudio::onRemove() {
    Component::onRemove();
    stopBackgroundMusic(true);
    stopAllEffects();
}

void ComAudio::end() { SimpleAudioEngine::end(); }
// Remembers the path as the component's file. preloadEffect writes the same field, so the latest
// preload of either kind is the one kept; playing a path does not change it.
void ComAudio::preloadBackgroundMusic(const char* path) {
    SimpleAudioEngine::getInstance()->preloadBackgroundMusic(path);
    setFile(path);
}
void ComAudio::playBackgroundMusic(const char* path, bool loop) {
    SimpleAudioEngine::getInstance()->playBackgroundMusic(path, loop);
}
void ComAudio::stopBackgroundMusic(bool releaseData) {
    SimpleAudioEngine::getInstance()->stopBackgroundMusic(releaseData);
}
void ComAudio::pauseBackgroundMusic() { SimpleAudioEngine::getInstance()->pauseBackgroundMusic(); }
void ComAudio::resumeBackgroundMusic() { SimpleAudioEngine::getInstance()->resumeBackgroundMusic(); }
void ComAudio::rewindBackgroundMusic() { SimpleAudioEngine::getInstance()->rewindBackgroundMusic(); }
bool ComAudio::willPlayBackgroundMusic() { return SimpleAudioEngine::getInstance()->willPlayBackgroundMusic(); }
bool ComAudio::isBackgroundMusicPlaying() { return SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying(); }
float ComAudio::getBackgroundMusicVolume() { return SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(); }
void ComAudio::setBackgroundMusicVolume(float v) { SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(v); }
float ComAudio::getEffectsVolume() { return SimpleAudioEngine::getInstance()->getEffectsVolume(); }
void ComAudio::setEffectsVolume(float v) { SimpleAudioEngine::getInstance()->setEffectsVolume(v); }
unsigned int ComAudio::playEffect(const char* path, bool loop) {
    return SimpleAudioEngine::getInstance()->playEffect(path, loop);
}
void ComAudio::pauseEffect(unsigned int id) { SimpleAudioEngine::getInstance()->pauseEffect(id); }
void ComAudio::pauseAllEffects() { SimpleAudioEngine::getInstance()->pauseAllEffects(); }
void ComAudio::resumeEffect(unsigned int id) { SimpleAudioEngine::getInstance()->resumeEffect(id); }
void ComAudio::resumeAllEffects() { SimpleAudioEngine::getInstance()->resumeAllEffects(); }
void ComAudio::stopEffect(unsigned int id) { SimpleAudioEngine::getInstance()->stopEffect(id); }
void ComAudio::stopAllEffects() { SimpleAudioEngine::getInstance()->stopAllEffects(); }
void ComAudio::preloadEffect(const char* path) {
    SimpleAudioEngine::getInstance()->preloadEffect(path);
    setFile(path);
}
void ComAudio::unloadEffect(const char* path) { SimpleAudioEngine::getInstance()->unloadEffect(path); }

// ---- ComRender ----

ComRender* ComRender::create() {
    auto* com = new ComRender();
    com->autorelease();
    return com;
}

ComRender* ComRender::create(engine::Node* node, const char* comName) {
    auto* com = new ComRender(node, comName);
    com->autorelease();
    return com;
}

ComRender::ComRender() { setName("CCComRender"); }

// A null name falls back to the default one. The node goes through setNode so that it is retained
// like one set later.
ComRender::ComRender(engine::Node* node, const char* comName) {
    setName(comName ? comName : "CCComRender");
    setNode(node);
}

// Gives back the retain from setNode and nothing more; taking the node off its owner is done in
// onRemove.
ComRender::~ComRender() {
    if (_render) _render->release();
}

// The new node is retained before the old one is released, so setting the same node again cannot
// destroy it in between. In that case it is taken off the owner and added back. Null just drops
// the current node.
void ComRender::setNode(engine::Node* node) {
    if (node) node->retain();
    if (_render) {
        // A node that sits under some other parent is left there; just the link made to this owner
        // is undone.
        if (_owner && _render->getParent() == _owner) _render->removeFromParentAndCleanup(true);
        _render->release();
    }
    _render = node;
    if (_render && _owner && !_render->getParent()) _owner->addChild(_render);
}

void ComRender::onEnter() { Component::onEnter(); }
void ComRender::onExit() { Component::onExit(); }

// Attaches a node that was set before the component had an owner. One that already has a parent
// stays where it is, because a node can have one parent at a time.
void ComRender::onAdd() {
    Component::onAdd();
    if (_render && _owner && !_render->getParent()) _owner->addChild(_render);
}

// The node is detached but still retained, so adding the component to another owner attaches it
// again through onAdd.
void ComRender::onRemove() {
    Component::onRemove();
    if (_render && _owner && _render->getParent() == _owner) _render->removeFromParentAndCleanup(true);
}

// ---- ComController ----

ComController* ComController::create() { ENGINE_CREATE_WITH(ComController, init()) }
ComController::ComController() { setName("ComController"); }
bool ComController::init() { return true; }
// Updates are requested from the owner, not from the component, and again each time it enters.
void ComController::onEnter() {
    Component::onEnter();
    if (_owner) _owner->scheduleUpdate();
}

// ---- ComExtensionData ----

ComExtensionData* ComExtensionData::create() { ENGINE_CREATE_WITH(ComExtensionData, init()) }
bool ComExtensionData::init() {
    setName("ComExtensionData");
    return true;
}

// ---- InputDelegate ----

void InputDelegate::setTouchMode(int mode) {
    // A value other than 0 or 1 is logged and the previous mode stays in force.
    if (mode != 0 && mode != 1) {
        engine::log("studio: InputDelegate::setTouchMode: mode %d refused", mode);
        return;
    }
    _touchMode = mode;
}

}  // namespace studio
