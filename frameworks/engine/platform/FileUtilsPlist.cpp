// Property-list reading and writing of the file utilities.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/SAXParser.h"

namespace engine {
namespace {

// Builds values from the elements of a property list.
class DictMaker : public SAXDelegator {
public:
    // Receives a value that ends while no container is open, so in a normal list it is set by the
    // outermost closing tag. With several top-level values the last one stays.
    Value root;

    // Set when the data nests deeper than kValueMaxNesting: everything after is ignored and the
    // whole read fails.
    bool tooDeep = false;

    // Opening a container pushes a frame; scalars wait for their end tag, when their text is
    // complete.
    void startElement(void*, const char* name, const char**) override {
        if (tooDeep) return;
        std::string n = name;
        _text.clear();
        if (n == "dict" || n == "array") {
            // The size is tested before the push, so exactly kValueMaxNesting containers may be
            // open at once. PlistWriter::enter uses the same bound, so nesting that can be written
            // can also be read back.
            if (_stack.size() >= static_cast<size_t>(kValueMaxNesting)) {
                tooDeep = true;
                _stack.clear();
                return;
            }
            Value container = n == "dict" ? Value(ValueMap()) : Value(ValueVector());
            // The key of this container is put aside, because keys inside it will overwrite
            // _pendingKey. For key "a" holding a dict with key "b", the frame keeps "a" while "b"
            // is used, and endElement brings "a" back before adding the dict.
            _stack.push_back({std::move(container), _pendingKey});
            _pendingKey.clear();
        }
        // Text counts only inside these elements, so the line breaks and indentation between tags
        // are dropped.
        _inText = n == "key" || n == "string" || n == "integer" || n == "real" || n == "date" || n == "data";
    }

    void endElement(void*, const char* name) override {
        if (tooDeep) return;
        std::string n = name;
        _inText = false;
        if (n == "dict" || n == "array") {
            if (_stack.empty()) return;
            // The frame is moved out before the pop destroys it. After the pop the parent is on
            // top of the stack, which is where add puts the finished container.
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
            // 2147483647 stays an int, while 3000000000 becomes the double 3000000000.0. Doubles
            // are exact for whole numbers up to 2^53. Text without digits gives 0.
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

    // A parser may deliver the text of one element in several pieces, for example around an
    // entity, so pieces are appended and startElement does the clearing.
    void textHandler(void*, const char* s, size_t len) override {
        if (_inText && !tooDeep) _text.append(s, len);
    }

private:
    // A container still being filled, with the key it will get in its parent. The key is empty for
    // the root and for array items.
    struct Frame {
        Value value;
        std::string keyInParent;
    };

    // Puts a finished value where it belongs: the root when nothing is open, else the innermost
    // open container. A key repeated in a dict replaces the earlier value.
    void add(Value v) {
        if (_stack.empty()) {
            root = std::move(v);
            return;
        }
        // Only dict and array frames are pushed, so what is not a map here is a vector.
        Value& top = _stack.back().value;
        if (top.getType() == Value::Type::MAP)
            top.asValueMap()[_pendingKey] = std::move(v);
        else
            top.asValueVector().push_back(std::move(v));
        // A key serves one value; left in place, it would be saved with the next container as its
        // key.
        _pendingKey.clear();
    }

    std::vector<Frame> _stack;
    std::string _pendingKey;
    std::string _text;
    bool _inText = false;
};

// Malformed input and excessive nesting both give a NONE value. The callers test the type of the
// root, so they turn this into an empty map or vector.
Value parsePlist(const char* data, size_t size) {
    DictMaker maker;
    SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&maker);
    if (!parser.parse(data, size)) return Value();
    if (maker.tooDeep) {
        log("FileUtils: property list nested deeper than %d levels, not read", kValueMaxNesting);
        return Value();
    }
    // A member of a local is not moved by a plain return, so without std::move the whole tree
    // would be copied.
    return std::move(maker.root);
}

// Appends s as XML character data. False when s holds what XML 1.0 cannot carry: invalid UTF-8,
// control characters other than tab, line feed and carriage return, U+FFFE and U+FFFF. A carriage
// return is written as a reference: a reader turns a literal one into a line feed.
bool appendText(std::string& out, const std::string& s) {
    // Plain ASCII is handled byte by byte, longer sequences are decoded for checking and then
    // copied unchanged. On false, out may already hold the start of s, so the caller has to
    // discard it.
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                // '>' is escaped as well because XML forbids the sequence "]]>" in character data.
                out += "&gt;";
                break;
            case '\r':
                out += "&#13;";
                break;
            case '\t':
            case '\n':
                out += static_cast<char>(c);
                break;
            default:
                if (c < 0x20) return false;
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        size_t len;
        // min is the smallest code point that needs this many bytes. It exposes overlong forms: C0
        // 80 decodes to 0, which is below 0x80, and is refused.
        uint32_t cp, min;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // Checked before the loop below so that a sequence cut off at the end of s is not read
        // past its last byte.
        if (n - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits. E2 82 AC starts as 2, becomes 0x82 and ends as
            // 0x20AC, which is at least 0x800 and so accepted as a three-byte form.
            cp = cp << 6 | (cc & 0x3F);
        }
        // Surrogates (D800 to DFFF) are halves of UTF-16 pairs and not characters, so UTF-8 may
        // not encode them.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) return false;
        out.append(s, i, len);
        i += len;
    }
    return true;
}

// Values a property list can hold: an entry of another kind is left out (with its key, so that
// every key keeps its own value).
bool writable(const Value& v) { return v.getType() != Value::Type::NONE && v.getType() != Value::Type::INT_KEY_MAP; }

// Enough digits to read the same number back.
std::string realText(const Value& v) {
    // 9 significant digits identify a float and 17 a double. 0.1f is written as 0.100000001, which
    // turns into the same float again; printed as a double it would need a longer text for no
    // gain.
    char buf[64];
    if (v.getType() == Value::Type::FLOAT)
        snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v.asFloat()));
    else
        snprintf(buf, sizeof buf, "%.17g", v.asDouble());
    return buf;
}

// Builds the whole text first: a value that cannot be written leaves the file as it was.
class PlistWriter {
public:
    std::string out;
    std::string error;  // why the value cannot be written, when write returned false

    // Appends v to out, calling itself for nested values. depth sets the indentation and is also
    // the number of containers around v, so the root starts at 0. After false, out is incomplete
    // and error gives the reason.
    bool write(const Value& v, int depth) {
        std::string pad(static_cast<size_t>(depth), '\t');
        switch (v.getType()) {
        case Value::Type::MAP: {
            if (!enter(depth)) return false;
            out += pad + "<dict>\n";
            for (const auto& kv : v.asValueMap()) {
                // The test comes before the key is written, since a key without a value would make
                // the reader attach the next value to the wrong key.
                if (!writable(kv.second)) continue;
                out += pad + "\t<key>";
                if (!text(kv.first, "a key")) return false;
                out += "</key>\n";
                if (!write(kv.second, depth + 1)) return false;
            }
            out += pad + "</dict>\n";
            break;
        }
        case Value::Type::VECTOR: {
            if (!enter(depth)) return false;
            out += pad + "<array>\n";
            for (const Value& item : v.asValueVector())
                if (!write(item, depth + 1)) return false;
            out += pad + "</array>\n";
            break;
        }
        case Value::Type::BOOLEAN:
            out += pad + (v.asBool() ? "<true/>\n" : "<false/>\n");
            break;
        case Value::Type::INTEGER:
        case Value::Type::UNSIGNED:
        case Value::Type::BYTE:
            // Reading does not restore the exact kind: a BYTE comes back as an int, and an
            // UNSIGNED of 3000000000 as a double, because DictMaker knows only the digits.
            out += pad + "<integer>" + v.asString() + "</integer>\n";
            break;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            out += pad + "<real>" + realText(v) + "</real>\n";
            break;
        case Value::Type::STRING:
            out += pad + "<string>";
            if (!text(v.asString(), "a string")) return false;
            out += "</string>\n";
            break;
        // An array item of a kind that can't be written ends here and adds nothing, so the items
        // after it move up one place.
        default:
            break;
        }
        return true;
    }

private:
    // depth counts the containers around this one.
    bool enter(int depth) {
        // The root container has depth 0, so the deepest one allowed has depth kValueMaxNesting -
        // 1.
        if (depth < kValueMaxNesting) return true;
        error = "containers nested deeper than " + std::to_string(kValueMaxNesting) + " levels";
        return false;
    }
    bool text(const std::string& s, const char* what) {
        if (appendText(out, s)) return true;
        error = std::string(what) + " holds invalid UTF-8 or a control character";
        return false;
    }
};

// Writes bytes to a new file beside fullPath and renames it over fullPath, so that a failed write
// (a full disk) leaves the old file whole.
bool replaceFile(const std::string& fullPath, const std::string& bytes) {
    if (FileUtils::refusesPath(fullPath)) return false;
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // The process id separates processes and the counter separates calls within one, as in
        // "save.plist.tmp4242-0". The file sits in the same folder because rename can't cross file
        // systems.
        temp = fullPath + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        // O_EXCL makes open fail when the name is taken, so a file left by another run is not
        // overwritten; the loop then tries the next number.
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Other errors, such as a missing folder, would be the same for the next name, so the loop
        // stops and errno is kept for the log.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), strerror(errno));
        return false;
    }
    // The new file keeps the permissions of the one it replaces.
    struct stat old;
    // Without an old file the mode stays 0666 less the process umask.
    if (stat(fullPath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
    int err = 0;
    for (size_t done = 0; done < bytes.size() && !err;) {
        // write may take only part of the bytes, so done advances by what was accepted. An
        // interrupted call is repeated and doesn't count as an error.
        ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        // A result of 0 would repeat forever, so it is treated as an I/O error.
        if (w <= 0)
            err = w < 0 ? errno : EIO;
        else
            done += static_cast<size_t>(w);
    }
    // Some file systems report a failed write only at close, so this result counts too. An earlier
    // error is kept, as it is nearer the cause.
    if (close(fd) != 0 && !err) err = errno;
    // Reached with all bytes written. rename swaps the name in one step, so a reader opens either
    // the old file or the new one, not a half-written one.
    if (!err && rename(temp.c_str(), fullPath.c_str()) != 0) err = errno;
    if (err) {
        unlink(temp.c_str());
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), strerror(err));
        return false;
    }
    return true;
}

bool writePlist(const Value& root, const std::string& fullPath) {
    PlistWriter writer;
    writer.out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // The disk is untouched until the whole tree has been turned into text.
    if (!writer.write(root, 0)) {
        log("FileUtils: %s not written: %s", fullPath.c_str(), writer.error.c_str());
        return false;
    }
    writer.out += "</plist>\n";
    return replaceFile(fullPath, writer.out);
}

}  // namespace

// A missing file, bad XML and a root that is not a dict all give an empty map, so a caller can't
// tell them from an empty dict.
ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return ValueMap();
    std::string text = const_cast<FileUtils*>(this)->getStringFromFile(full);
    return getValueMapFromData(text.data(), static_cast<int>(text.size()));
}

ValueMap FileUtils::getValueMapFromData(const char* filedata, int filesize) const {
    // A negative size would become a huge size_t in the cast below.
    if (!filedata || filesize <= 0) return ValueMap();
    Value root = parsePlist(filedata, static_cast<size_t>(filesize));
    if (root.getType() != Value::Type::MAP) return ValueMap();
    return root.asValueMap();
}

// The counterpart for a list whose root is an array; a dict at the root gives an empty vector.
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
