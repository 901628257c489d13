// Property-list reading and writing of the file utilities.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/SAXParser.h"

namespace engine {
namespace {

// Builds values from the elements of a property list.
class DictMaker : public SAXDelegator {
public:
    Value root;

    void startElement(void*, const char* name, const char**) override {
        std::string n = name;
        _text.clear();
        if (n == "dict" || n == "array") {
            Value container = n == "dict" ? Value(ValueMap()) : Value(ValueVector());
            _stack.push_back({std::move(container), _pendingKey});
            _pendingKey.clear();
        }
        _inText = n == "key" || n == "string" || n == "integer" || n == "real" || n == "date" || n == "data";
    }

    void endElement(void*, const char* name) override {
        std::string n = name;
        _inText = false;
        if (n == "dict" || n == "array") {
            if (_stack.empty()) return;
            Frame frame = std::move(_stack.back());
            _stack.pop_back();
            _pendingKey = frame.keyInParent;
            add(std::move(frame.value));
        } else if (n == "key") {
            _pendingKey = _text;
        } else if (n == "string" || n == "date" || n == "data") {
            add(Value(_text));
        } else if (n == "integer") {
            // Integers beyond 32 bits keep their value as a double.
            long long n64 = std::strtoll(_text.c_str(), nullptr, 10);
            if (n64 >= INT32_MIN && n64 <= INT32_MAX)
                add(Value(static_cast<int>(n64)));
            else
                add(Value(static_cast<double>(n64)));
        } else if (n == "real") {
            add(Value(std::strtod(_text.c_str(), nullptr)));
        } else if (n == "true") {
            add(Value(true));
        } else if (n == "false") {
            add(Value(false));
        }
    }

    void textHandler(void*, const char* s, size_t len) override {
        if (_inText) _text.append(s, len);
    }

private:
    struct Frame {
        Value value;
        std::string keyInParent;
    };

    void add(Value v) {
        if (_stack.empty()) {
            root = std::move(v);
            return;
        }
        Value& top = _stack.back().value;
        if (top.getType() == Value::Type::MAP)
            top.asValueMap()[_pendingKey] = std::move(v);
        else
            top.asValueVector().push_back(std::move(v));
        _pendingKey.clear();
    }

    std::vector<Frame> _stack;
    std::string _pendingKey;
    std::string _text;
    bool _inText = false;
};

Value parsePlist(const char* data, size_t size) {
    DictMaker maker;
    SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&maker);
    if (!parser.parse(data, size)) return Value();
    return maker.root;
}

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void writeValue(std::ostringstream& out, const Value& v, int indent);

// Values a property list can hold: an entry of another kind is left out with its key, so that
// every key keeps its own value.
bool writable(const Value& v) { return v.getType() != Value::Type::NONE && v.getType() != Value::Type::INT_KEY_MAP; }

// Enough digits to read the same number back.
std::string realText(const Value& v) {
    char buf[64];
    if (v.getType() == Value::Type::FLOAT)
        snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v.asFloat()));
    else
        snprintf(buf, sizeof buf, "%.17g", v.asDouble());
    return buf;
}

void writeMap(std::ostringstream& out, const ValueMap& map, int indent) {
    std::string pad(indent, '\t');
    out << pad << "<dict>\n";
    for (const auto& kv : map) {
        if (!writable(kv.second)) continue;
        out << pad << "\t<key>" << escape(kv.first) << "</key>\n";
        writeValue(out, kv.second, indent + 1);
    }
    out << pad << "</dict>\n";
}

void writeVector(std::ostringstream& out, const ValueVector& vec, int indent) {
    std::string pad(indent, '\t');
    out << pad << "<array>\n";
    for (const Value& v : vec) writeValue(out, v, indent + 1);
    out << pad << "</array>\n";
}

void writeValue(std::ostringstream& out, const Value& v, int indent) {
    std::string pad(indent, '\t');
    switch (v.getType()) {
    case Value::Type::MAP:
        writeMap(out, v.asValueMap(), indent);
        break;
    case Value::Type::VECTOR:
        writeVector(out, v.asValueVector(), indent);
        break;
    case Value::Type::BOOLEAN:
        out << pad << (v.asBool() ? "<true/>" : "<false/>") << "\n";
        break;
    case Value::Type::INTEGER:
    case Value::Type::UNSIGNED:
    case Value::Type::BYTE:
        out << pad << "<integer>" << v.asString() << "</integer>\n";
        break;
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE:
        out << pad << "<real>" << realText(v) << "</real>\n";
        break;
    case Value::Type::STRING:
        out << pad << "<string>" << escape(v.asString()) << "</string>\n";
        break;
    default:
        break;
    }
}

bool writePlist(const Value& root, const std::string& fullPath) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out << "</plist>\n";
    std::ofstream file(fullPath, std::ios::binary);
    if (!file) {
        log("FileUtils: cannot write %s", fullPath.c_str());
        return false;
    }
    std::string text = out.str();
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(file);
}

}  // namespace

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return ValueMap();
    std::string text = const_cast<FileUtils*>(this)->getStringFromFile(full);
    return getValueMapFromData(text.data(), static_cast<int>(text.size()));
}

ValueMap FileUtils::getValueMapFromData(const char* filedata, int filesize) const {
    if (!filedata || filesize <= 0) return ValueMap();
    Value root = parsePlist(filedata, static_cast<size_t>(filesize));
    if (root.getType() != Value::Type::MAP) return ValueMap();
    return root.asValueMap();
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return ValueVector();
    std::string text = const_cast<FileUtils*>(this)->getStringFromFile(full);
    if (text.empty()) return ValueVector();
    Value root = parsePlist(text.data(), text.size());
    if (root.getType() != Value::Type::VECTOR) return ValueVector();
    return root.asValueVector();
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) const {
    return writeValueMapToFile(dict, fullPath);
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const {
    return writePlist(Value(dict), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) const {
    return writePlist(Value(vecData), fullPath);
}

}  // namespace engine
