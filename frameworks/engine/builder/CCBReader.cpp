/*
 * Builds a tree of engine nodes from a JSON node-graph file. A public read call goes to readGraph,
 * which parses one document, swaps in that document's animation manager and string table, reads
 * the sequences and hands the root object to readNode. readNode makes a node through the loader
 * library, applies its properties, keyframes, outlet and callback, then recurses into the
 * children; an entry of class "File" goes back into readGraph. The reader's current manager, text
 * and strings are therefore shared state that readGraph saves and restores around nested
 * documents. A failure at any depth returns null up through the whole recursion, so callers get a
 * complete graph or none.
 */
#include "builder/CCBReader.h"

#include <rapidjson/document.h>

#include <cmath>

#include "2d/Label.h"
#include "2d/Layer.h"
#include "2d/Menu.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace builder {

using engine::Node;
using engine::Value;
using Json = rapidjson::Value;

namespace {

// _depth starts at 0 and readGraph refuses at 8, so a chain may hold eight open documents and the
// ninth fails. This is also what ends a file that includes itself.
constexpr int kMaxNesting = 8;
// Shared by all readers; readNode takes its value afresh for each node it reads.
float g_resolutionScale = 1.0f;
// Owns the one reference that newDefaultNodeLoaderLibrary returns; destroyInstance gives it back.
NodeLoaderLibrary* g_sharedLibrary = nullptr;

// Loaders of the built-in classes.
template <typename T>
class BuiltinLoader : public NodeLoader {
public:
    static BuiltinLoader* create() {
        auto* l = new BuiltinLoader();
        l->autorelease();
        return l;
    }

protected:
    // T needs a static create() that takes no arguments and returns a pointer convertible to
    // Node*. The parent and the reader play no part for these classes.
    Node* createNode(Node*, CCBReader*) override { return T::create(); }
};

// Returns false and leaves *out untouched when the key is missing or is not a finite number, so
// callers can preset a default and ignore the result.
bool readFloat(const Json& obj, const char* key, float* out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsNumber() || !std::isfinite(it->value.GetDouble())) return false;
    *out = static_cast<float>(it->value.GetDouble());
    return true;
}

// Accepts an array of exactly two numbers; [1, 2, 3] or [1, "2"] is refused with a and b
// untouched.
bool readPair(const Json& obj, const char* key, float* a, float* b) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsArray() || it->value.Size() != 2 || !it->value[0].IsNumber() ||
        !it->value[1].IsNumber())
        return false;
    *a = static_cast<float>(it->value[0].GetDouble());
    *b = static_cast<float>(it->value[1].GetDouble());
    // Checked after the narrowing, because a double such as 1e300 is finite but becomes infinite
    // as a float. By then a and b have been written, so they may be used only when the result is
    // true.
    return std::isfinite(*a) && std::isfinite(*b);
}

// A value of another type counts as missing: "name": 5 gives def, not "5".
std::string readString(const Json& obj, const char* key, const std::string& def = "") {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : def;
}

// A keyed value: a number, a boolean, or an [x, y] pair.
bool keyValue(const Json& v, Value* out) {
    if (v.IsBool()) {
        *out = Value(v.GetBool());
    } else if (v.IsNumber() && std::isfinite(v.GetDouble())) {
        *out = Value(v.GetDouble());
    } else if (v.IsArray() && v.Size() == 2 && v[0].IsNumber() && v[1].IsNumber()) {
        *out = Value(engine::ValueVector{Value(v[0].GetDouble()), Value(v[1].GetDouble())});
    } else {
        // Strings, objects, null and arrays of another length are refused, and the caller drops
        // that keyframe.
        return false;
    }
    return true;
}

// 1: the document (its root node), 2: the owner.
int targetOf(const Json& obj) { return readString(obj, "target", "document") == "owner" ? 2 : 1; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Loaders.

NodeLoader* NodeLoader::create() {
    auto* l = new NodeLoader();
    l->autorelease();
    return l;
}

// The public entry is not virtual; subclasses change what is made by overriding createNode.
Node* NodeLoader::loadNode(Node* parent, CCBReader* reader) { return createNode(parent, reader); }

Node* NodeLoader::createNode(Node*, CCBReader*) { return Node::create(); }

LayerLoader* LayerLoader::create() {
    auto* l = new LayerLoader();
    l->autorelease();
    return l;
}

Node* LayerLoader::createNode(Node*, CCBReader*) { return engine::Layer::create(); }

// Built with the default loaders on first use, and again on the first use after destroyInstance.
// The caller gets a borrowed pointer and must retain it to keep it.
NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    if (!g_sharedLibrary) g_sharedLibrary = newDefaultNodeLoaderLibrary();
    return g_sharedLibrary;
}

// Readers that retained the library keep theirs alive; clearing the pointer makes the next
// getInstance build a fresh one, without loaders registered on the old one.
void NodeLoaderLibrary::destroyInstance() {
    if (g_sharedLibrary) g_sharedLibrary->release();
    g_sharedLibrary = nullptr;
}

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    auto* l = new NodeLoaderLibrary();
    l->autorelease();
    return l;
}

// Unlike create(), the result is not autoreleased: the caller owns the reference from new and must
// release it.
NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary() {
    auto* l = new NodeLoaderLibrary();
    l->registerDefaultNodeLoaders();
    return l;
}

// Balances the retain that registerNodeLoader took for each entry still in the map.
NodeLoaderLibrary::~NodeLoaderLibrary() {
    for (auto& entry : _loaders) entry.second->release();
}

// These names are the "class" values a file may use. Calling it again replaces whatever is
// registered under them, custom loaders included.
void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader("Node", NodeLoader::create());
    registerNodeLoader("Layer", LayerLoader::create());
    registerNodeLoader("Sprite", BuiltinLoader<engine::Sprite>::create());
    registerNodeLoader("Label", BuiltinLoader<engine::Label>::create());
    registerNodeLoader("Menu", BuiltinLoader<engine::Menu>::create());
    registerNodeLoader("MenuItem", BuiltinLoader<engine::MenuItem>::create());
    registerNodeLoader("Scene", BuiltinLoader<engine::Scene>::create());
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    if (!loader) {
        engine::log("builder: no loader given for class '%s', ignored", className.c_str());
        return;
    }
    // Retained before the old entry is released, so registering the same loader again under its
    // name cannot destroy it in between.
    loader->retain();
    auto it = _loaders.find(className);
    if (it != _loaders.end()) {
        it->second->release();
        it->second = loader;
    } else {
        _loaders[className] = loader;
    }
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    auto it = _loaders.find(className);
    if (it == _loaders.end()) return;
    it->second->release();
    _loaders.erase(it);
}

// The pointer is borrowed from the library; unregistering or replacing the name may free the
// loader.
NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto it = _loaders.find(className);
    return it == _loaders.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// Reader.

struct CCBReader::Document {
    // State of one document, passed by reference through the readNode recursion. The pointers are
    // not retained here: readGraph and the reader keep the manager and owner alive while the
    // document is read.
    CCBAnimationManager* manager = nullptr;
    // Null until readNode makes the document's first node. It is the target of outlets and
    // callbacks aimed at the document.
    Node* root = nullptr;
    engine::Ref* owner = nullptr;
    engine::Size parentSize;
};

CCBReader::CCBReader() : CCBReader(NodeLoaderLibrary::getInstance()) {}

// A null library is accepted, but then every class lookup in readNode fails. The assigner,
// resolver and listener are plain pointers that are not retained, so they must outlive their use
// by the reader.
CCBReader::CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* memberVariableAssigner,
                     CCBSelectorResolver* selectorResolver, NodeLoaderListener* nodeLoaderListener)
    : _library(library), _assigner(memberVariableAssigner), _resolver(selectorResolver), _listener(nodeLoaderListener) {
    if (_library) _library->retain();
    _animationManager = new CCBAnimationManager();
}

// Copies the configuration only. The new reader starts with its own animation manager, no owner,
// and empty outlet and callback lists. A null argument gives the same result as the default
// constructor.
CCBReader::CCBReader(CCBReader* other) : CCBReader(other ? other->_library : NodeLoaderLibrary::getInstance()) {
    if (!other) return;
    _assigner = other->_assigner;
    _resolver = other->_resolver;
    _listener = other->_listener;
    _rootPath = other->_rootPath;
}

CCBReader::~CCBReader() {
    if (_library) _library->release();
    if (_animationManager) _animationManager->release();
    if (_owner) _owner->release();
}

void CCBReader::setResolutionScale(float scale) {
    // Written as !(scale > 0) so that NaN, which fails every comparison, is refused along with
    // zero and negative values. The previous scale stays in force.
    if (!(scale > 0) || !std::isfinite(scale)) {
        engine::log("builder: resolution scale %f refused", static_cast<double>(scale));
        return;
    }
    g_resolutionScale = scale;
}

float CCBReader::getResolutionScale() { return g_resolutionScale; }

void CCBReader::setAnimationManager(CCBAnimationManager* manager) {
    // Retain comes before release because the new manager may be the current one. Null is allowed
    // and leaves the reader without a manager, which is why other methods test for it.
    if (manager) manager->retain();
    if (_animationManager) _animationManager->release();
    _animationManager = manager;
}

// The path is put directly in front of file names with no separator added: "ui/" and "a.json" give
// "ui/a.json", while "ui" would give "uia.json".
void CCBReader::setCCBRootPath(const char* path) { _rootPath = path ? path : ""; }

void CCBReader::addOwnerOutletName(std::string name) { _ownerOutletNames.push_back(Value(name)); }
void CCBReader::addOwnerOutletNode(Node* node) {
    if (node) _ownerOutletNodes.pushBack(node);
}
void CCBReader::addOwnerCallbackName(const std::string& name) { _ownerCallbackNames.push_back(Value(name)); }
void CCBReader::addOwnerCallbackNode(Node* node) {
    if (node) _ownerCallbackNodes.pushBack(node);
}
void CCBReader::addOwnerCallbackControlEvents(ControlEventType events) {
    // Stored as an int because the list holds Values. The name, node and event lists are matched
    // by index, so one entry must go into each per callback.
    _ownerCallbackControlEvents.push_back(Value(static_cast<int>(events)));
}
void CCBReader::addDocumentCallbackControlEvents(ControlEventType events) {
    if (_animationManager) _animationManager->addDocumentCallbackControlEvents(events);
}

// Each call moves the cursor on by one; readGraph sets it back to the start for a new document.
std::string CCBReader::readUTF8() { return _stringIndex < _strings.size() ? _strings[_stringIndex++] : std::string(); }

// Parses the kept text of the current document again and looks up the sequence by id, so it also
// works after a read has finished. If several entries share the id, the first one supplies the
// channel. key is "callbacks" or "sounds" and names both the JSON array and the channel.
bool CCBReader::readChannel(CCBSequence* seq, const char* key) {
    if (!seq || !_lastText) return false;
    rapidjson::Document doc;
    doc.Parse(_lastText->data(), _lastText->size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    auto seqs = doc.FindMember("sequences");
    if (seqs == doc.MemberEnd() || !seqs->value.IsArray()) return false;
    for (const Json& s : seqs->value.GetArray()) {
        if (!s.IsObject()) continue;
        auto id = s.FindMember("id");
        if (id == s.MemberEnd() || !id->value.IsInt() || id->value.GetInt() != seq->getSequenceId()) continue;
        // Made before the keys are looked up, so a sequence without this array still gets an empty
        // channel and the call returns true.
        CCBSequenceProperty* channel = CCBSequenceProperty::create();
        channel->setName(key);
        auto keys = s.FindMember(key);
        if (keys != s.MemberEnd() && keys->value.IsArray()) {
            for (const Json& k : keys->value.GetArray()) {
                if (!k.IsObject()) continue;
                // A keyframe without a time lands at 0 here, whereas readNode skips animated
                // keyframes that have none.
                float time = 0;
                readFloat(k, "time", &time);
                if (std::string(key) == "callbacks") {
                    int target = targetOf(k);
                    std::string selector = readString(k, "selector");
                    // The value is the pair [selector, target]. For a selector "onHit" aimed at
                    // the owner it is ["onHit", 2], and the manager is told of "2:onHit".
                    channel->addKeyframe(time, Value(engine::ValueVector{Value(selector), Value(target)}));
                    if (_animationManager)
                        _animationManager->addKeyframeCallback(std::to_string(target) + ":" + selector);
                } else {
                    // Defaults for a sound that names just its file: normal pitch, centred, full
                    // gain. The keyframe value is always [file, pitch, pan, gain] in that order.
                    float pitch = 1, pan = 0, gain = 1;
                    readFloat(k, "pitch", &pitch);
                    readFloat(k, "pan", &pan);
                    readFloat(k, "gain", &gain);
                    channel->addKeyframe(time, Value(engine::ValueVector{Value(readString(k, "file")), Value(pitch),
                                                                         Value(pan), Value(gain)}));
                }
            }
        }
        if (std::string(key) == "callbacks")
            seq->setCallbackChannel(channel);
        else
            seq->setSoundChannel(channel);
        return true;
    }
    return false;
}

bool CCBReader::readCallbackKeyframesForSeq(CCBSequence* seq) { return readChannel(seq, "callbacks"); }
bool CCBReader::readSoundKeyframesForSeq(CCBSequence* seq) { return readChannel(seq, "sounds"); }

Node* CCBReader::readNodeGraphFromFile(const char* fileName) { return readNodeGraphFromFile(fileName, nullptr); }

Node* CCBReader::readNodeGraphFromFile(const char* fileName, engine::Ref* owner) {
    return readNodeGraphFromFile(fileName, owner, engine::Size());
}

Node* CCBReader::readNodeGraphFromFile(const char* fileName, engine::Ref* owner, const engine::Size& parentSize) {
    if (!fileName || !*fileName) {
        engine::log("builder: no node-graph file named");
        return nullptr;
    }
    // Retained before the old owner is released, since both may be the same object. The reader
    // holds this owner until the next read or its own destruction.
    if (owner) owner->retain();
    if (_owner) _owner->release();
    _owner = owner;
    // Cleared here and not in readGraph, because nested documents go through readGraph and must
    // add to the same lists.
    _managersForNodes.clear();
    _nodesWithManagers.clear();
    Node* root = readGraph(fileName, owner, parentSize);
    // readGraph leaves the outermost document's manager in place, so its auto-play sequence is the
    // one started, with no tween. A negative id means none. This waits until the whole graph is
    // built and the manager has its root node.
    if (root && _animationManager && _animationManager->getAutoPlaySequenceId() >= 0)
        _animationManager->runAnimationsForSequenceIdTweenDuration(_animationManager->getAutoPlaySequenceId(), 0);
    return root;
}

engine::Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName) {
    return createSceneWithNodeGraphFromFile(fileName, nullptr);
}

engine::Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName, engine::Ref* owner) {
    return createSceneWithNodeGraphFromFile(fileName, owner, engine::Size());
}

engine::Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName, engine::Ref* owner,
                                                           const engine::Size& parentSize) {
    Node* node = readNodeGraphFromFile(fileName, owner, parentSize);
    // Nothing is created when the read fails, so the caller never gets an empty scene.
    if (!node) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(node);
    return scene;
}

// Reads one document, outermost or nested. All checks on the file come before any reader state is
// changed, so these early returns need no restoring.
Node* CCBReader::readGraph(const std::string& file, engine::Ref* owner, const engine::Size& parentSize) {
    if (_depth >= kMaxNesting) {
        engine::log("builder: '%s' nests node graphs deeper than %d", file.c_str(), kMaxNesting);
        return nullptr;
    }
    auto* files = engine::FileUtils::getInstance();
    // Nested file names are also resolved from the root path, not from the folder of the file that
    // includes them.
    std::string path = files->fullPathForFilename(_rootPath + file);
    auto text = std::make_shared<std::string>(path.empty() ? std::string() : files->getStringFromFile(path));
    // Covers a name that does not resolve, a failed read and an empty file alike.
    if (text->empty()) {
        engine::log("builder: cannot read node graph '%s'", file.c_str());
        return nullptr;
    }
    rapidjson::Document json;
    json.Parse<rapidjson::kParseIterativeFlag>(text->data(), text->size());
    if (json.HasParseError() || !json.IsObject() || !json.HasMember("nodeGraph") || !json.HasMember("root") ||
        !json["root"].IsObject()) {
        engine::log("builder: '%s' is not a node graph", file.c_str());
        return nullptr;
    }

    // A nested document reads with a manager of its own; the outer one comes back after it.
    CCBAnimationManager* outer = _animationManager;
    // setAnimationManager below drops the reader's reference to the outer manager, so this one
    // keeps it alive until it is put back.
    if (outer) outer->retain();
    auto* manager = new CCBAnimationManager();
    setAnimationManager(manager);
    manager->release();
    // The outer document's text, strings and cursor wait here while a nested one is read. The new
    // text must be in place before the sequences are read, since readChannel parses _lastText and
    // reports callbacks to the current manager.
    auto previousText = _lastText;
    auto previousStrings = std::move(_strings);
    size_t previousIndex = _stringIndex;
    _lastText = text;
    _strings.clear();
    _stringIndex = 0;
    auto strings = json.FindMember("strings");
    if (strings != json.MemberEnd() && strings->value.IsArray())
        for (const Json& s : strings->value.GetArray())
            if (s.IsString()) _strings.emplace_back(s.GetString());

    manager->setRootContainerSize(parentSize);
    manager->setDocumentControllerName(readString(json, "controller"));
    auto seqs = json.FindMember("sequences");
    engine::Vector<CCBSequence*> sequences;
    if (seqs != json.MemberEnd() && seqs->value.IsArray()) {
        for (const Json& s : seqs->value.GetArray()) {
            // Entries without an integer id are skipped, as nothing could refer to them.
            if (!s.IsObject() || !s.HasMember("id") || !s["id"].IsInt()) continue;
            CCBSequence* seq = CCBSequence::create();
            seq->setSequenceId(s["id"].GetInt());
            seq->setName(readString(s, "name"));
            float duration = 0;
            // A missing or negative duration leaves the value CCBSequence starts with.
            if (readFloat(s, "duration", &duration) && duration >= 0) seq->setDuration(duration);
            auto chained = s.FindMember("chained");
            if (chained != s.MemberEnd() && chained->value.IsInt()) seq->setChainedSequenceId(chained->value.GetInt());
            readCallbackKeyframesForSeq(seq);
            readSoundKeyframesForSeq(seq);
            sequences.pushBack(seq);
        }
    }
    manager->setSequences(sequences);
    auto autoPlay = json.FindMember("autoPlay");
    if (autoPlay != json.MemberEnd() && autoPlay->value.IsInt())
        manager->setAutoPlaySequenceId(autoPlay->value.GetInt());

    Document doc;
    doc.manager = manager;
    doc.owner = owner;
    doc.parentSize = parentSize;
    ++_depth;
    // json owns the values readNode walks through, so it must stay alive until this returns.
    Node* root = readNode(&json["root"], nullptr, doc);
    --_depth;
    if (root) {
        // The root node keeps its document's manager.
        root->setUserObject(manager);
        manager->setRootNode(root);
        // Nested documents reach this point first, so their pairs precede the outer one and the
        // outermost pair is last. Both lists must grow together to keep the pairs aligned.
        _nodesWithManagers.pushBack(root);
        _managersForNodes.pushBack(manager);
    }
    // _depth is already lowered, so it is above 0 only for a nested document. The outermost one
    // skips the restore, leaving its manager, text and strings available to callers after the
    // read.
    if (_depth > 0) {
        // Back to the outer document.
        setAnimationManager(outer);
        _lastText = previousText;
        _strings = std::move(previousStrings);
        _stringIndex = previousIndex;
    }
    if (outer) outer->release();
    return root;
}

// Makes one node with its subtree, or returns null if the node or any descendant cannot be made.
// The value is passed as const void* so that the header needs no rapidjson types; it must point to
// a rapidjson object.
Node* CCBReader::readNode(const void* value, Node* parent, Document& doc) {
    const Json& json = *static_cast<const Json*>(value);
    std::string className = readString(json, "class", "Node");
    Node* node = nullptr;
    NodeLoader* loader = nullptr;
    if (className == "File") {
        // Another node-graph file, read with its own manager, owned by the same owner.
        std::string file = readString(json, "file");
        node = readGraph(file, doc.owner, doc.parentSize);
        if (!node) return nullptr;
    } else {
        // loader stays null for "File" entries, which the listener check at the end relies on.
        loader = _library ? _library->getNodeLoader(className) : nullptr;
        if (!loader) {
            engine::log("builder: no loader for class '%s'", className.c_str());
            return nullptr;
        }
        node = loader->loadNode(parent, this);
        if (!node) {
            engine::log("builder: the loader of class '%s' made no node", className.c_str());
            return nullptr;
        }
    }
    // Set before outlets and callbacks are handled, so that the root's own entries can already
    // target it.
    if (!doc.root) doc.root = node;
    const float scale = g_resolutionScale;

    // For a "File" entry, these settings are applied on top of the nested root's own. The current
    // name is the default, so an entry without a name keeps the nested one.
    node->setName(readString(json, "name", node->getName()));
    auto tag = json.FindMember("tag");
    if (tag != json.MemberEnd() && tag->value.IsInt()) node->setTag(tag->value.GetInt());
    float a, b;
    // Positions and sizes are in design units and get the resolution scale: [100, 50] at scale 2
    // becomes (200, 100). Anchor, node scale and rotation are independent of it.
    if (readPair(json, "position", &a, &b)) node->setPosition(engine::Vec2(a * scale, b * scale));
    if (readPair(json, "contentSize", &a, &b)) node->setContentSize(engine::Size(a * scale, b * scale));
    if (readPair(json, "anchor", &a, &b)) node->setAnchorPoint(engine::Vec2(a, b));
    if (readPair(json, "scale", &a, &b)) {
        node->setScaleX(a);
        node->setScaleY(b);
    }
    if (readFloat(json, "rotation", &a)) node->setRotation(a);
    // Clamped before the cast so the value fits a byte: 300 gives 255, -5 gives 0, and 127.9 is
    // cut to 127.
    if (readFloat(json, "opacity", &a)) node->setOpacity(static_cast<uint8_t>(std::fmax(0.0f, std::fmin(255.0f, a))));
    auto visible = json.FindMember("visible");
    if (visible != json.MemberEnd() && visible->value.IsBool()) node->setVisible(visible->value.GetBool());
    auto text = json.FindMember("text");
    if (text != json.MemberEnd() && text->value.IsString()) {
        if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text->value.GetString());
    }

    // Keyed properties per sequence; the node's value now is the property's base value.
    auto animated = json.FindMember("animated");
    // Must follow the property settings above, because the base values are read back from the
    // node.
    if (animated != json.MemberEnd() && animated->value.IsObject()) {
        for (auto s = animated->value.MemberBegin(); s != animated->value.MemberEnd(); ++s) {
            // JSON object keys are strings, so the sequence id comes as text: "2" becomes 2.
            int sequenceId = std::atoi(s->name.GetString());
            if (!s->value.IsObject()) continue;
            for (auto p = s->value.MemberBegin(); p != s->value.MemberEnd(); ++p) {
                std::string prop = p->name.GetString();
                if (!p->value.IsArray()) continue;
                CCBSequenceProperty* property = CCBSequenceProperty::create();
                property->setName(prop);
                for (const Json& k : p->value.GetArray()) {
                    Value v;
                    float time = 0;
                    if (!k.IsObject() || !readFloat(k, "time", &time) || !k.HasMember("value") ||
                        !keyValue(k["value"], &v))
                        continue;
                    // Keyed positions get the same factor as the static one, so keyframes and base
                    // value share one unit.
                    if (prop == "position" && v.getType() == Value::Type::VECTOR) {
                        auto& xy = v.asValueVector();
                        v = Value(engine::ValueVector{Value(xy[0].asFloat() * scale), Value(xy[1].asFloat() * scale)});
                    }
                    property->addKeyframe(time, v);
                }
                // Goes to this document's manager, even for the root of a nested file: an outer
                // file animates that node through its own sequences. The property is added even if
                // all its keyframes were skipped.
                doc.manager->addNodeProperty(node, sequenceId, property);
                if (prop == "position")
                    doc.manager->setBaseValue(
                        Value(engine::ValueVector{Value(node->getPosition().x), Value(node->getPosition().y)}), node,
                        prop);
                else if (prop == "rotation")
                    doc.manager->setBaseValue(Value(node->getRotation()), node, prop);
                else if (prop == "scale")
                    doc.manager->setBaseValue(
                        Value(engine::ValueVector{Value(node->getScaleX()), Value(node->getScaleY())}), node, prop);
                else if (prop == "opacity")
                    doc.manager->setBaseValue(Value(static_cast<int>(node->getOpacity())), node, prop);
                else if (prop == "visible")
                    doc.manager->setBaseValue(Value(node->isVisible()), node, prop);
            }
        }
    }

    // Outlets: the target's assigner, else the reader's; document outlets are always recorded
    // with the manager, owner outlets when nobody took them.
    auto outlet = json.FindMember("outlet");
    if (outlet != json.MemberEnd() && outlet->value.IsObject()) {
        std::string name = readString(outlet->value, "name");
        int target = targetOf(outlet->value);
        engine::Ref* targetRef = target == 2 ? doc.owner : doc.root;
        bool assigned = false;
        // The assigner interface is not derived from Ref, so this asks at run time whether the
        // target implements it. With no owner the cast gives null, both attempts are skipped, and
        // the outlet is recorded as unassigned.
        if (auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(targetRef))
            assigned = assigner->onAssignCCBMemberVariable(targetRef, name, node);
        if (!assigned && _assigner && targetRef) assigned = _assigner->onAssignCCBMemberVariable(targetRef, name, node);
        if (target == 1) {
            doc.manager->addDocumentOutletName(name);
            doc.manager->addDocumentOutletNode(node);
        } else if (!assigned) {
            addOwnerOutletName(name);
            addOwnerOutletNode(node);
        }
    }

    // Callbacks: a menu item's selector through the target's resolver, else the reader's.
    auto callback = json.FindMember("callback");
    if (callback != json.MemberEnd() && callback->value.IsObject()) {
        std::string selector = readString(callback->value, "selector");
        int target = targetOf(callback->value);
        auto events = static_cast<ControlEventType>(0);
        auto ev = callback->value.FindMember("events");
        if (ev != callback->value.MemberEnd() && ev->value.IsInt())
            events = static_cast<ControlEventType>(ev->value.GetInt());
        engine::Ref* targetRef = target == 2 ? doc.owner : doc.root;
        bool resolved = false;
        // Only menu items are offered to a resolver. A callback on another kind of node stays
        // unresolved and is recorded, with its event mask, for whoever reads the lists.
        if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
            engine::ccMenuCallback cb;
            if (auto* resolver = dynamic_cast<CCBSelectorResolver*>(targetRef))
                cb = resolver->onResolveCCBCCMenuItemSelector(targetRef, selector);
            if (!cb && _resolver && targetRef) cb = _resolver->onResolveCCBCCMenuItemSelector(targetRef, selector);
            if (cb) {
                item->setCallback(cb);
                resolved = true;
            }
        }
        if (target == 1) {
            doc.manager->addDocumentCallbackName(selector);
            doc.manager->addDocumentCallbackNode(node);
            doc.manager->addDocumentCallbackControlEvents(events);
        } else if (!resolved) {
            addOwnerCallbackName(selector);
            addOwnerCallbackNode(node);
            addOwnerCallbackControlEvents(events);
        }
    }

    auto children = json.FindMember("children");
    if (children != json.MemberEnd() && children->value.IsArray()) {
        for (const Json& c : children->value.GetArray()) {
            if (!c.IsObject()) continue;
            Node* child = readNode(&c, node, doc);
            // One failed child abandons the whole graph. The child is attached only once its own
            // subtree is complete.
            if (!child) return nullptr;
            node->addChild(child);
        }
    }
    // Runs after the children are attached but before this node is added to its parent. "File"
    // entries are left out, as the nested read has already reported that node with its real
    // loader.
    if (_listener && loader) _listener->onNodeLoaded(node, loader);
    return node;
}

}  // namespace builder
