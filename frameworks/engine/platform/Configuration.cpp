/*
 * Keeps one shared key/value map of engine facts and settings, and answers queries from it.
 * getInstance creates the object on first use and runs init, which puts in the build values.
 * gatherGPUInfo then copies the GPU fields in under "gl." keys, and loadConfigFile merges a file's
 * "data" dictionary on top. Extension queries do not use the map; they search a separate
 * space-separated string.
 */
#include "platform/Configuration.h"

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {
Configuration* g_configuration = nullptr;
}

Configuration* Configuration::getInstance() {
    if (!g_configuration) {
        g_configuration = new Configuration();
        g_configuration->init();
    }
    return g_configuration;
}

void Configuration::destroyInstance() {
    // The pointer is cleared before release, so a getInstance call made from then on builds a new
    // object instead of returning the one being given up.
    Configuration* c = g_configuration;
    g_configuration = nullptr;
    if (c) c->release();
}

Configuration::Configuration() = default;

Configuration::~Configuration() {
    // Only the shared object clears the pointer; destroying a separately constructed one leaves
    // the shared one in place.
    if (g_configuration == this) g_configuration = nullptr;
}

bool Configuration::init() {
    _valueDict["engine.version"] = Value("TVM engine 1.0");
    _valueDict["engine.compiled_with_profiler"] = Value(false);
    _valueDict["engine.compiled_with_gl_state_cache"] = Value(true);
    _valueDict["build_type"] = Value("RELEASE");
    return true;
}

// Copies the fields as they are now. A field that changes later shows in the map only after
// another call.
void Configuration::gatherGPUInfo() {
    _valueDict["gl.max_texture_size"] = Value(_maxTextureSize);
    _valueDict["gl.max_texture_units"] = Value(_maxTextureUnits);
    _valueDict["gl.supports_NPOT"] = Value(true);
    _valueDict["gl.supports_ETC1"] = Value(_supportsETC);
    _valueDict["gl.supports_S3TC"] = Value(_supportsS3TC);
    _valueDict["gl.supports_ATITC"] = Value(_supportsATITC);
    _valueDict["gl.supports_PVRTC"] = Value(_supportsPVRTC);
    _valueDict["gl.supports_BGRA8888"] = Value(_supportsBGRA8888);
    _valueDict["gl.supports_discard_framebuffer"] = Value(_supportsDiscardFramebuffer);
    _valueDict["gl.supports_vertex_array_object"] = Value(_supportsShareableVAO);
    _valueDict["gl.supports_OES_map_buffer"] = Value(_supportsMapBuffer);
    _valueDict["gl.supports_OES_depth24"] = Value(_supportsOESDepth24);
    _valueDict["gl.supports_OES_packed_depth_stencil"] = Value(_supportsOESPackedDepthStencil);
}

std::string Configuration::getInfo() const {
    std::string out;
    for (const auto& kv : _valueDict) out += "\t" + kv.first + ": " + kv.second.asString() + "\n";
    return out;
}

bool Configuration::checkForGLExtension(const std::string& searchName) const {
    if (searchName.empty()) return false;
    // Whole names only: "GL_EXT_foo" must not match "GL_EXT_foobar".
    size_t pos = 0;
    // Searching "GL_EXT_foobar GL_EXT_foo" for "GL_EXT_foo" first hits at 0, where index 10 holds
    // 'b', so it is rejected. The search resumes at 10, hits at 14 and ends at 24, the end of the
    // string, so the result is true.
    while ((pos = _glExtensions.find(searchName, pos)) != std::string::npos) {
        size_t end = pos + searchName.size();
        bool startOk = pos == 0 || _glExtensions[pos - 1] == ' ';
        bool endOk = end == _glExtensions.size() || _glExtensions[end] == ' ';
        if (startOk && endOk) return true;
        pos = end;
    }
    return false;
}

// The result refers into the map or to the caller's own defaultValue, so a temporary passed as
// default must not be kept by reference after the statement.
const Value& Configuration::getValue(const std::string& key, const Value& defaultValue) const {
    auto it = _valueDict.find(key);
    return it == _valueDict.end() ? defaultValue : it->second;
}

void Configuration::setValue(const std::string& key, const Value& value) { _valueDict[key] = value; }

void Configuration::loadConfigFile(const std::string& filename) {
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(filename);
    // Each check returns before the merge loop, so a rejected file changes no value.
    if (dict.empty()) {
        log("Configuration: cannot read %s", filename.c_str());
        return;
    }
    auto meta = dict.find("metadata");
    if (meta == dict.end() || meta->second.getType() != Value::Type::MAP) {
        log("Configuration: %s has no metadata", filename.c_str());
        return;
    }
    const ValueMap& m = meta->second.asValueMap();
    auto format = m.find("format");
    if (format == m.end() || format->second.asInt() != 1) {
        log("Configuration: unsupported format in %s", filename.c_str());
        return;
    }
    auto data = dict.find("data");
    if (data == dict.end() || data->second.getType() != Value::Type::MAP) {
        log("Configuration: %s has no data", filename.c_str());
        return;
    }
    for (const auto& kv : data->second.asValueMap()) {
        // Values the engine gathered itself are not overridden.
        if (_valueDict.count(kv.first) && kv.first.compare(0, 3, "gl.") == 0) continue;
        _valueDict[kv.first] = kv.second;
    }
    // Read from the merged map, not from the file, so a value stored earlier through setValue also
    // takes effect here.
    auto it = _valueDict.find("engine.animate3DQuality");
    if (it != _valueDict.end()) _animate3DQuality = it->second.asInt();
}

}  // namespace engine
