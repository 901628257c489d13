#pragma once
// Helpers shared by the fuzz targets.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "base/Value.h"

namespace fuzz {

// A private scratch folder for the whole run, removed at exit; the engine's log lines dropped
// (printing them would cost more than the work under test).
inline const std::string& scratch() {
    static const std::string dir = [] {
        engine::setLogSink([](const std::string&) {});
        char tmpl[] = "/tmp/tvm_fuzz.XXXXXX";
        std::string d = mkdtemp(tmpl) ? std::string(tmpl) + "/" : std::string("/tmp/");
        static std::string removeAtExit = d;
        atexit([] {
            std::string cmd = "rm -rf '" + removeAtExit + "'";
            (void)!system(cmd.c_str());
        });
        return d;
    }();
    return dir;
}

inline void check(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "fuzz check failed: %s\n", what);
        abort();
    }
}

// Whether text is what a property list can carry: UTF-8 of XML 1.0 characters (tab, line feed,
// carriage return and from U+0020 up; no surrogates, no U+FFFE or U+FFFF). Written on its own,
// not taken from the writer, so that the two check each other.
inline bool xmlText(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t n;
        if (c < 0x80)
            cp = c, n = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            cp = c & 0x1F, n = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            cp = c & 0x0F, n = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            cp = c & 0x07, n = 4;
        else
            return false;
        if (i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if (cc < 0x80 || cc > 0xBF) return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        if (cp == 0xFFFE || cp == 0xFFFF) return false;
        if (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') return false;
        i += n;
    }
    return true;
}

inline bool storable(const engine::Value& v) {
    return v.getType() != engine::Value::Type::NONE && v.getType() != engine::Value::Type::INT_KEY_MAP;
}

// Whether read is what a property list gives back for written: entries of no stored kind left
// out, every number equal as the kind it is read back as (a float keeps its float value), NaN
// equal to NaN.
inline bool sameAfterReading(const engine::Value& written, const engine::Value& read) {
    using T = engine::Value::Type;
    switch (written.getType()) {
    case T::MAP: {
        if (read.getType() != T::MAP) return false;
        const auto& w = written.asValueMap();
        const auto& r = read.asValueMap();
        size_t kept = 0;
        for (const auto& kv : w) {
            if (!storable(kv.second)) continue;
            ++kept;
            auto it = r.find(kv.first);
            if (it == r.end() || !sameAfterReading(kv.second, it->second)) return false;
        }
        return kept == r.size();
    }
    case T::VECTOR: {
        if (read.getType() != T::VECTOR) return false;
        const auto& r = read.asValueVector();
        size_t j = 0;
        for (const auto& item : written.asValueVector()) {
            if (!storable(item)) continue;
            if (j >= r.size() || !sameAfterReading(item, r[j++])) return false;
        }
        return j == r.size();
    }
    case T::STRING:
        return read.getType() == T::STRING && read.asString() == written.asString();
    case T::BOOLEAN:
        return read.getType() == T::BOOLEAN && read.asBool() == written.asBool();
    case T::BYTE:
    case T::INTEGER:
    case T::UNSIGNED:
        return (read.getType() == T::INTEGER || read.getType() == T::DOUBLE) && read.asDouble() == written.asDouble();
    case T::FLOAT: {
        if (read.getType() != T::DOUBLE) return false;
        float w = written.asFloat(), r = static_cast<float>(read.asDouble());
        return (std::isnan(w) && std::isnan(r)) || w == r;
    }
    case T::DOUBLE: {
        if (read.getType() != T::DOUBLE) return false;
        double w = written.asDouble(), r = read.asDouble();
        return (std::isnan(w) && std::isnan(r)) || w == r;
    }
    default:
        return false;
    }
}

}  // namespace fuzz
