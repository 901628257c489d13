/*
 * Parses brace-structured text into a tree of namespaces, each with name and value pairs, and
 * converts the values to typed results on request. loadFromString cuts the text into clean lines
 * and parse turns them into nodes recursively; each node owns its children and deletes them. Typed
 * getters go through getString, which finds the property and replaces a "${name}" value by a
 * variable from this node or an ancestor. Iteration keeps its position inside the node, so two
 * loops over the same node disturb each other, and rewind starts a walk afresh.
 */
#include "renderer/Properties.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "base/Log.h"
#include "base/ScriptSupport.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Returns how many numbers were read, or -1 at text that is not a number. Reading stops once count
// is reached and the rest is not looked at: "1, 2 x" gives 2 for a count of 2 but -1 for a count
// of 3. On failure, out may be partly written.
int parseFloats(const char* str, float* out, int count) {
    if (!str) return 0;
    int n = 0;
    const char* p = str;
    while (n < count) {
        while (*p == ' ' || *p == '\t' || *p == ',') ++p;
        if (!*p) break;
        char* end = nullptr;
        float v = std::strtof(p, &end);
        if (end == p) return -1;
        out[n++] = v;
        p = end;
    }
    return n;
}

bool parseHexColor(const char* str, float* out, int count) {
    if (!str || str[0] != '#') return false;
    size_t len = std::strlen(str + 1);
    // The exact length keeps the pair reads below inside the string. With a count of 3, "#ff8000"
    // gives 1.0, 128 / 255 = 0.502 and 0.
    if (len != static_cast<size_t>(count) * 2) return false;
    for (int i = 0; i < count; ++i) {
        char buf[3] = {str[1 + 2 * i], str[2 + 2 * i], 0};
        char* end = nullptr;
        long v = std::strtol(buf, &end, 16);
        if (*end) return false;
        out[i] = static_cast<float>(v) / 255.0f;
    }
    return true;
}

}  // namespace

// The caller owns the result and must delete it. Null means an empty path, a missing file, a parse
// error or a selection that was not found.
Properties* Properties::createNonRefCounted(const std::string& url) {
    if (url.empty()) {
        log("Properties: empty path");
        return nullptr;
    }
    // "file.material#ns/child" selects a namespace inside the file.
    std::string file = url, select;
    size_t hash = url.find('#');
    if (hash != std::string::npos) {
        file = url.substr(0, hash);
        select = url.substr(hash + 1);
    }
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(file);
    if (full.empty() || !fu->isFileExist(full)) {
        log("Properties: %s not found", file.c_str());
        return nullptr;
    }
    Properties* props = new Properties();
    props->_path = full;
    if (!props->loadFromString(fu->getStringFromFile(full))) {
        delete props;
        return nullptr;
    }
    if (select.empty()) return props;
    // The text after '#' is compared as a whole with the ids of the namespaces at any depth below
    // props; props itself is not a candidate.
    Properties* found = props->getNamespace(select.c_str(), false, true);
    if (!found) {
        log("Properties: namespace %s not found in %s", select.c_str(), file.c_str());
        delete props;
        return nullptr;
    }
    // The match belongs to the tree of props, so it is copied before that tree is deleted.
    Properties* copy = new Properties(*found);
    delete props;
    return copy;
}

Properties::Properties() = default;

// Copies the whole subtree and links each child copy to its new parent. The source's own parent is
// not taken over, so the copy is a root until someone links it.
Properties::Properties(const Properties& other)
    : _namespace(other._namespace),
      _id(other._id),
      _parentId(other._parentId),
      _properties(other._properties),
      _variables(other._variables),
      _path(other._path) {
    for (Properties* ns : other._namespaces) {
        Properties* copy = new Properties(*ns);
        copy->_parent = this;
        _namespaces.push_back(copy);
    }
}

Properties::~Properties() {
    for (Properties* ns : _namespaces) delete ns;
    // A script object of this native (a root or one of its namespaces) must not outlive it.
    if (ScriptEngineProtocol* se = ScriptEngineManager::getInstance()->getScriptEngine()) se->detachProxy(this);
}

bool Properties::loadFromString(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The cut applies anywhere in the line, so a value cannot contain "//".
        size_t comment = line.find("//");
        if (comment != std::string::npos) line = line.substr(0, comment);
        // Braces stand on lines of their own for the parser.
        std::string cur;
        // For example, "pass p { a = 1 }" becomes the four entries "pass p", "{", "a = 1" and "}".
        for (char c : line) {
            if (c == '{' || c == '}') {
                if (!trim(cur).empty()) lines.push_back(trim(cur));
                lines.push_back(std::string(1, c));
                cur.clear();
            } else {
                cur += c;
            }
        }
        if (!trim(cur).empty()) lines.push_back(trim(cur));
    }
    size_t i = 0;
    if (!parse(lines, i)) return false;
    return true;
}

// All levels share the index i: a nested call starts after its '{' and returns with i just past
// its '}'. The caller must set _parent beforehand, since both the depth count and the handling of
// '}' rely on it.
bool Properties::parse(const std::vector<std::string>& lines, size_t& i) {
    int depth = 0;
    for (const Properties* p = _parent; p; p = p->_parent) ++depth;
    if (depth > kMaxDepth) {
        log("Properties: namespaces nested deeper than %d", kMaxDepth);
        return false;
    }
    while (i < lines.size()) {
        const std::string& l = lines[i];
        if (l == "}") {
            ++i;
            // A closing brace ends a nested namespace, but in the root it has no partner and fails
            // the parse.
            return _parent != nullptr;
        }
        if (l == "{") {
            log("Properties: '{' without a namespace name");
            return false;
        }
        size_t eq = l.find('=');
        if (eq != std::string::npos) {
            // Only the first '=' splits, so "a = b=c" stores "b=c" under "a". Duplicate names are
            // all kept, in file order.
            _properties.push_back({trim(l.substr(0, eq)), trim(l.substr(eq + 1))});
            ++i;
            continue;
        }
        if (i + 1 < lines.size() && lines[i + 1] == "{") {
            Properties* ns = new Properties();
            ns->_parent = this;
            std::string header = l;
            size_t colon = header.find(':');
            if (colon != std::string::npos) {
                // A header "technique t : base" gives the namespace "technique", the id "t" and
                // the parent id "base".
                ns->_parentId = trim(header.substr(colon + 1));
                header = trim(header.substr(0, colon));
            }
            std::istringstream words(header);
            words >> ns->_namespace >> ns->_id;
            i += 2;
            if (!ns->parse(lines, i)) {
                // The node is not yet in _namespaces, so this is its only delete; its destructor
                // frees the children it already had.
                delete ns;
                log("Properties: unterminated namespace %s", l.c_str());
                return false;
            }
            _namespaces.push_back(ns);
            continue;
        }
        // "name value" without '='.
        std::istringstream words(l);
        std::string name, rest;
        words >> name;
        std::getline(words, rest);
        _properties.push_back({name, trim(rest)});
        ++i;
    }
    // Reaching the end is right only for the root.
    if (_parent) return false;
    // A file whose single top namespace wraps everything reads as that namespace.
    if (_properties.empty() && _namespaces.size() == 1 && _namespace.empty()) {
        Properties* only = _namespaces[0];
        // The list holds plain pointers, so clearing it does not delete the node, which is still
        // needed below. A file "material m { ... }" thus ends up with "material" and "m" on the
        // root itself.
        _namespaces.clear();
        _namespace = only->_namespace;
        _id = only->_id;
        _parentId = only->_parentId;
        _properties = std::move(only->_properties);
        _namespaces = std::move(only->_namespaces);
        for (Properties* ns : _namespaces) ns->_parent = this;
        // The children now belong to this node; an entry left here would be deleted along with the
        // emptied one.
        only->_namespaces.clear();
        delete only;
    }
    return true;
}

// The started flag tells "before the first" from "at the first". With two properties the calls
// give index 0, index 1 and then null, which repeats until rewind.
const char* Properties::getNextProperty() {
    if (!_propertiesStarted) {
        _propertiesStarted = true;
        _propertiesIt = 0;
    } else if (_propertiesIt < _properties.size()) {
        ++_propertiesIt;
    }
    return _propertiesIt < _properties.size() ? _properties[_propertiesIt].name.c_str() : nullptr;
}

Properties* Properties::getNextNamespace() {
    if (_namespaceIt >= _namespaces.size()) return nullptr;
    return _namespaces[_namespaceIt++];
}

void Properties::rewind() {
    _propertiesStarted = false;
    _propertiesIt = 0;
    _namespaceIt = 0;
}

// The search goes depth first, so a match deep inside an earlier sibling beats a direct child that
// comes later.
Properties* Properties::getNamespace(const char* id, bool searchNames, bool recurse) const {
    if (!id) return nullptr;
    for (Properties* ns : _namespaces) {
        if ((searchNames ? ns->_namespace : ns->_id) == id) return ns;
        if (recurse)
            if (Properties* found = ns->getNamespace(id, searchNames, true)) return found;
    }
    return nullptr;
}

// A null name means the property the iteration stands on, or none before the first getNextProperty
// and after the end. Among duplicates the first wins.
const Properties::Property* Properties::find(const char* name) const {
    if (!name) {
        if (_propertiesStarted && _propertiesIt < _properties.size()) return &_properties[_propertiesIt];
        return nullptr;
    }
    for (const Property& p : _properties)
        if (p.name == name) return &p;
    return nullptr;
}

const Properties* Properties::root() const {
    const Properties* p = this;
    while (p->_parent) p = p->_parent;
    return p;
}

// A null name is refused first, because find would take it as the current property.
bool Properties::exists(const char* name) const { return name && find(name) != nullptr; }

// Judges the raw text without replacing variables, so "${x}" is a STRING, as is a list of five
// numbers. A missing or empty value is NONE.
Properties::Type Properties::getType(const char* name) const {
    const Property* p = find(name);
    if (!p || p->value.empty()) return Type::NONE;
    float f[16];
    int n = parseFloats(p->value.c_str(), f, 16);
    switch (n) {
    case 1:
        return Type::NUMBER;
    case 2:
        return Type::VECTOR2;
    case 3:
        return Type::VECTOR3;
    case 4:
        return Type::VECTOR4;
    case 16:
        return Type::MATRIX;
    default:
        return Type::STRING;
    }
}

const char* Properties::getString(const char* name, const char* defaultValue) const {
    const Property* p = find(name);
    if (!p) return defaultValue;
    // "${var}" values are looked up among the variables of this namespace and its ancestors.
    if (p->value.size() > 3 && p->value.compare(0, 2, "${") == 0 && p->value.back() == '}') {
        // Drops "${" and "}": for "${speed}", 8 characters long, this takes 5 from position 2,
        // "speed".
        std::string var = p->value.substr(2, p->value.size() - 3);
        // An unknown variable yields the raw "${...}" text, not defaultValue, which covers only a
        // missing property.
        return getVariable(var.c_str(), p->value.c_str());
    }
    return p->value.c_str();
}

// Appending can move the stored strings, so pointers from earlier getString calls must not be used
// after this.
bool Properties::setString(const char* name, const char* value) {
    if (!name) {
        if (_propertiesStarted && _propertiesIt < _properties.size()) {
            _properties[_propertiesIt].value = value ? value : "";
            return true;
        }
        return false;
    }
    for (Property& p : _properties) {
        if (p.name == name) {
            p.value = value ? value : "";
            return true;
        }
    }
    _properties.push_back({name, value ? value : ""});
    return true;
}

bool Properties::getBool(const char* name, bool defaultValue) const {
    const char* v = getString(name);
    if (!v) return defaultValue;
    // Only the exact text "true" counts, so "1" and "TRUE" read as false. The default applies only
    // when the property is missing.
    return std::strcmp(v, "true") == 0;
}

int Properties::getInt(const char* name) const {
    const char* v = getString(name);
    if (!v) return 0;
    long n = std::strtol(v, nullptr, 10);  // saturates instead of overflowing
    // Where long is wider than int the value still has to be clamped: "3000000000" becomes
    // 2147483647.
    return static_cast<int>(std::max<long>(INT_MIN, std::min<long>(INT_MAX, n)));
}

float Properties::getFloat(const char* name) const {
    const char* v = getString(name);
    return v ? std::strtof(v, nullptr) : 0.0f;
}

long Properties::getLong(const char* name) const {
    const char* v = getString(name);
    return v ? std::strtol(v, nullptr, 10) : 0L;
}

bool Properties::getMat4(const char* name, Mat4* out) const {
    float f[16];
    // A missing property passes null on, which counts as 0 numbers and so gives the identity. A
    // null out just tests the value.
    if (parseFloats(getString(name), f, 16) != 16) {
        if (out) out->setIdentity();
        return false;
    }
    if (!out) return true;
    // The file lists the matrix row by row.
    *out = Mat4(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15]);
    return true;
}

bool Properties::parseVec2(const char* str, Vec2* out) {
    float f[2];
    if (parseFloats(str, f, 2) != 2) {
        if (out) *out = Vec2();
        return false;
    }
    if (out) out->set(f[0], f[1]);
    return true;
}

bool Properties::parseVec3(const char* str, Vec3* out) {
    float f[3];
    if (parseFloats(str, f, 3) != 3) {
        if (out) *out = Vec3();
        return false;
    }
    if (out) out->set(f[0], f[1], f[2]);
    return true;
}

bool Properties::parseVec4(const char* str, Vec4* out) {
    float f[4];
    if (parseFloats(str, f, 4) != 4) {
        if (out) *out = Vec4();
        return false;
    }
    if (out) out->set(f[0], f[1], f[2], f[3]);
    return true;
}

bool Properties::parseAxisAngle(const char* str, Quaternion* out) {
    float f[4];
    if (parseFloats(str, f, 4) != 4) {
        if (out) *out = Quaternion::identity();
        return false;
    }
    // The fourth number is an angle in degrees: "0 1 0 90" turns about the y axis by 90 *
    // 0.01745329252 = 1.5708 radians.
    if (out) *out = Quaternion::createFromAxisAngle(Vec3(f[0], f[1], f[2]), f[3] * 0.01745329252f);
    return true;
}

bool Properties::parseColor(const char* str, Vec3* out) {
    float f[3];
    if (!parseHexColor(str, f, 3)) {
        if (out) *out = Vec3();
        return false;
    }
    if (out) out->set(f[0], f[1], f[2]);
    return true;
}

// Needs eight hex digits; a six-digit color is refused here and only fits the Vec3 overload.
bool Properties::parseColor(const char* str, Vec4* out) {
    float f[4];
    if (!parseHexColor(str, f, 4)) {
        if (out) *out = Vec4();
        return false;
    }
    if (out) out->set(f[0], f[1], f[2], f[3]);
    return true;
}

bool Properties::getVec2(const char* name, Vec2* out) const { return parseVec2(getString(name), out); }
bool Properties::getVec3(const char* name, Vec3* out) const { return parseVec3(getString(name), out); }
bool Properties::getVec4(const char* name, Vec4* out) const { return parseVec4(getString(name), out); }

bool Properties::getQuaternionFromAxisAngle(const char* name, Quaternion* out) const {
    return parseAxisAngle(getString(name), out);
}

bool Properties::getColor(const char* name, Vec3* out) const { return parseColor(getString(name), out); }
bool Properties::getColor(const char* name, Vec4* out) const { return parseColor(getString(name), out); }

bool Properties::getPath(const char* name, std::string* path) const {
    const char* v = getString(name);
    if (!v || !path) return false;
    FileUtils* fu = FileUtils::getInstance();
    if (fu->isFileExist(v)) {
        *path = v;
        return true;
    }
    // Relative to the file these properties came from.
    const std::string& file = root()->_path;
    // For "res/m/a.material" the directory is "res/m/". Without a slash, npos + 1 wraps to 0 and
    // the directory is empty, so the second lookup is skipped.
    std::string dir = file.substr(0, file.find_last_of('/') + 1);
    if (!dir.empty() && fu->isFileExist(dir + v)) {
        *path = dir + v;
        return true;
    }
    return false;
}

const char* Properties::getVariable(const char* name, const char* defaultValue) const {
    if (!name) return defaultValue;
    // The nearest namespace wins, so a variable set on a child hides one of the same name further
    // up.
    for (const Properties* p = this; p; p = p->_parent)
        for (const Property& v : p->_variables)
            if (v.name == name) return v.value.c_str();
    return defaultValue;
}

// Writes to this namespace only, even if an ancestor has the name; the namespaces below see the
// new value unless they set their own.
void Properties::setVariable(const char* name, const char* value) {
    if (!name) return;
    for (Property& v : _variables) {
        if (v.name == name) {
            v.value = value ? value : "";
            return;
        }
    }
    _variables.push_back({name, value ? value : ""});
}

}  // namespace engine
