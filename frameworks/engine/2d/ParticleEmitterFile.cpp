/*
 * Turns an emitter dictionary into an EmitterSettings, checking numbers against their limits on
 * the way. readEmitterSettings fetches the values through a Reader, which notes a failure and
 * carries on with defaults, so the result is tested at the end instead of after each key. An
 * embedded image passes through decodeBase64 and then inflateAny, which caps the output size. The
 * caller's settings are written only when everything has succeeded.
 */
#include "2d/ParticleEmitterFile.h"

#include <zlib.h>

#include <climits>
#include <cmath>

namespace engine {
namespace {

// Values beyond these are refused as numbers no emitter can use (they would overflow its sums).
constexpr double kMaxMagnitude = 1e7;

// Looks up values by key and remembers whether one of them failed. It refers to the caller's
// dictionary and error string, so it must not outlive them.
class Reader {
public:
    Reader(const ValueMap& dict, std::string* error) : _dict(dict), _error(error) {}

    // A number, or the default when absent; a value that is no finite number within the limits
    // fails the whole file.
    float num(const char* key, float def = 0.0f) {
        auto it = _dict.find(key);
        if (it == _dict.end() || it->second.isNull()) return def;
        double v = it->second.asDouble();
        // isfinite is needed beside the limit: comparing NaN with a number is false, so the limit
        // alone would let it through.
        if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) {
            fail(std::string(key) + " is not a usable number");
            return def;
        }
        return static_cast<float>(v);
    }

    // A whole number from lo to hi.
    int whole(const char* key, int lo, int hi, int def) {
        auto it = _dict.find(key);
        if (it == _dict.end() || it->second.isNull()) return def;
        double v = it->second.asDouble();
        // Stated as a negated range so that NaN, which fails both comparisons, is refused too. A
        // fraction within the range is cut off: 3.7 becomes 3.
        if (!(v >= lo && v <= hi)) {
            fail(std::string(key) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
            return def;
        }
        return static_cast<int>(v);
    }

    std::string str(const char* key) {
        auto it = _dict.find(key);
        return it == _dict.end() ? std::string() : it->second.asString();
    }

    bool has(const char* key) const { return _dict.find(key) != _dict.end(); }
    bool ok() const { return _ok; }
    void fail(const std::string& why) {
        // Written only at the first failure, so the caller learns the original cause; a null error
        // pointer is allowed.
        if (_ok && _error) *_error = why;
        _ok = false;
    }

private:
    const ValueMap& _dict;
    std::string* _error;
    bool _ok = true;
};

// Builds four keys from the prefix: "startColor" reads startColorRed, startColorGreen,
// startColorBlue and startColorAlpha. An absent channel is 0, alpha included.
Color4F color(Reader& r, const char* prefix) {
    std::string p(prefix);
    return Color4F(r.num((p + "Red").c_str()), r.num((p + "Green").c_str()), r.num((p + "Blue").c_str()),
                   r.num((p + "Alpha").c_str()));
}

}  // namespace

// Gathers six bits per digit and puts out a byte once eight are waiting. "TQ==" gives the digits
// 19 and 16, or 010011 010000: the first eight bits make 0x4D and the last four are dropped.
// Padding may be left out, so "TQ" gives the same byte. After a false return, out may hold the
// bytes decoded so far.
bool decodeBase64(const std::string& text, std::vector<unsigned char>* out) {
    out->clear();
    out->reserve(text.size() / 4 * 3);
    unsigned int buffer = 0;
    int bits = 0;
    size_t digits = 0, padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding) return false;  // data after the padding
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else
            return false;
        ++digits;
        // At most twelve bits are ever waiting, so keeping 24 loses none that are still needed.
        buffer = ((buffer << 6) | static_cast<unsigned int>(v)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out->push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    // A lone digit at the end holds no whole byte; padding never exceeds two.
    return digits % 4 != 1 && padding <= 2;
}

// Inflates in steps of 16 KiB and checks the limit before each append, so a small input that
// expands enormously is stopped early and out never exceeds maxBytes. On failure out is left
// empty.
bool inflateAny(const std::vector<unsigned char>& in, size_t maxBytes, std::vector<unsigned char>* out) {
    out->clear();
    if (in.empty() || in.size() > UINT_MAX) return false;
    z_stream s{};
    s.next_in = const_cast<unsigned char*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    // 15 is zlib's largest window; adding 32 makes it detect from the header which of the two
    // formats it has.
    if (inflateInit2(&s, 15 + 32) != Z_OK) return false;  // zlib or gzip
    unsigned char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        s.next_out = chunk;
        s.avail_out = sizeof(chunk);
        rc = inflate(&s, Z_NO_FLUSH);
        // Other codes, such as Z_BUF_ERROR when inflate can make no progress, end the loop and
        // count as failure below.
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t got = sizeof(chunk) - s.avail_out;
        if (out->size() + got > maxBytes) {
            // Serves only as a value other than Z_STREAM_END; the code itself is not passed on.
            rc = Z_MEM_ERROR;
            break;
        }
        out->insert(out->end(), chunk, chunk + got);
        if (rc == Z_OK && got == 0 && s.avail_in == 0) rc = Z_DATA_ERROR;  // truncated stream
    }
    // Both breaks and the normal end of the loop lead here, so zlib's state is freed on failure
    // too.
    inflateEnd(&s);
    if (rc != Z_STREAM_END) {
        out->clear();
        return false;
    }
    return true;
}

bool readEmitterSettings(const ValueMap& dict, EmitterSettings* out, std::string* error) {
    Reader r(dict, error);
    EmitterSettings s;
    // Read with a wide range first, so that an absent key, which gives 0, and a count such as
    // 65,537 both get the message below that names the real limits.
    s.maxParticles = r.whole("maxParticles", 0, INT_MAX, 0);
    if (r.ok() && (s.maxParticles <= 0 || s.maxParticles > kParticleMaxCount)) {
        r.fail("maxParticles must be from 1 to " + std::to_string(kParticleMaxCount));
    }
    s.angle = r.num("angle");
    s.angleVar = r.num("angleVariance");
    s.duration = r.num("duration", -1.0f);
    s.blendFunc.src = static_cast<GLenumValue>(r.whole("blendFuncSource", 0, 0xFFFF, 1));
    s.blendFunc.dst = static_cast<GLenumValue>(r.whole("blendFuncDestination", 0, 0xFFFF, 0x0303));
    s.startColor = color(r, "startColor");
    s.startColorVar = color(r, "startColorVariance");
    s.endColor = color(r, "finishColor");
    s.endColorVar = color(r, "finishColorVariance");
    s.startSize = r.num("startParticleSize");
    s.startSizeVar = r.num("startParticleSizeVariance");
    s.endSize = r.num("finishParticleSize", -1.0f);
    s.endSizeVar = r.num("finishParticleSizeVariance");
    s.sourcePosition = Vec2(r.num("sourcePositionx"), r.num("sourcePositiony"));
    s.posVar = Vec2(r.num("sourcePositionVariancex"), r.num("sourcePositionVariancey"));
    s.startSpin = r.num("rotationStart");
    s.startSpinVar = r.num("rotationStartVariance");
    s.endSpin = r.num("rotationEnd");
    s.endSpinVar = r.num("rotationEndVariance");
    s.emitterMode = r.whole("emitterType", 0, 1, 0);
    s.positionType = r.whole("positionType", 0, 2, 0);
    s.gravity = Vec2(r.num("gravityx"), r.num("gravityy"));
    s.speed = r.num("speed");
    s.speedVar = r.num("speedVariance");
    s.radialAccel = r.num("radialAcceleration");
    s.radialAccelVar = r.num("radialAccelVariance");
    s.tangentialAccel = r.num("tangentialAcceleration");
    s.tangentialAccelVar = r.num("tangentialAccelVariance");
    // The key's presence is tested first because at needs it to exist.
    s.rotationIsDir = r.has("rotationIsDir") && dict.at("rotationIsDir").asBool();
    // The file's largest radius is where a particle starts and its smallest is where it ends.
    s.startRadius = r.num("maxRadius");
    s.startRadiusVar = r.num("maxRadiusVariance");
    s.endRadius = r.num("minRadius", -1.0f);
    s.endRadiusVar = r.num("minRadiusVariance");
    s.rotatePerSecond = r.num("rotatePerSecond");
    s.rotatePerSecondVar = r.num("rotatePerSecondVariance");
    s.life = r.num("particleLifespan");
    s.lifeVar = r.num("particleLifespanVariance");
    if (r.ok() && s.life < 0) r.fail("particleLifespan is negative");
    s.textureFileName = r.str("textureFileName");
    std::string embedded = r.str("textureImageData");
    // A file that has already failed is not decoded, which spares the work on an image nobody will
    // get.
    if (r.ok() && !embedded.empty()) {
        std::vector<unsigned char> packed;
        if (!decodeBase64(embedded, &packed))
            r.fail("textureImageData is not base64");
        else if (!inflateAny(packed, kParticleMaxImageBytes, &s.textureImage))
            r.fail("textureImageData does not inflate (gzip or zlib, at most 16 MiB)");
    }
    if (!r.ok()) return false;
    *out = std::move(s);
    return true;
}

}  // namespace engine
