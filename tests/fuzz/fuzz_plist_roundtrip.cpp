// Property-list writer as a round trip: a value built from the input is either written and read
// back equal, or the write fails; it fails exactly when the value holds text XML cannot carry or
// nests deeper than the limit, and a failed write leaves the previous file as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "fuzz_common.h"
#include "platform/FileUtils.h"

namespace {

struct Builder {
    FuzzedDataProvider& in;
    bool writable = true;  // what the value built so far should give

    std::string text() {
        std::string s = in.ConsumeRandomLengthString(64);
        if (!fuzz::xmlText(s)) writable = false;
        return s;
    }

    // depth: containers around the value being built; the root container is at depth 0.
    engine::Value value(int depth) {
        if (in.remaining_bytes() == 0) return engine::Value(0);
        switch (in.ConsumeIntegralInRange<int>(0, 13)) {
        case 0:
            return engine::Value(in.ConsumeIntegral<int>());
        case 1:
            return engine::Value(in.ConsumeIntegral<unsigned int>());
        case 2:
            return engine::Value(in.ConsumeIntegral<unsigned char>());
        case 3:
            return engine::Value(in.ConsumeFloatingPoint<float>());
        case 4:
            return engine::Value(in.ConsumeFloatingPoint<double>());
        case 5: {
            // Bit patterns: NaNs, infinities, denormals.
            uint64_t bits = in.ConsumeIntegral<uint64_t>();
            double d;
            memcpy(&d, &bits, sizeof d);
            return engine::Value(d);
        }
        case 6:
            return engine::Value(in.ConsumeBool());
        case 7:
        case 8:
            return engine::Value(text());
        case 9:
            return engine::Value();
        case 10: {
            engine::ValueMapIntKey m;
            m[in.ConsumeIntegral<int>()] = engine::Value(1);
            return engine::Value(m);
        }
        case 11:
            return container(depth, false);
        case 12:
            return container(depth, true);
        default: {
            // A chain of containers, past the limit now and then.
            int length = in.ConsumeIntegralInRange<int>(1, 140);
            engine::Value v(1);
            for (int i = 0; i < length; ++i) {
                engine::ValueVector a;
                a.push_back(std::move(v));
                v = engine::Value(std::move(a));
            }
            if (depth + length > engine::kValueMaxNesting) writable = false;
            return v;
        }
        }
    }

    engine::Value container(int depth, bool isMap) {
        if (depth + 1 > engine::kValueMaxNesting) writable = false;
        int count = in.ConsumeIntegralInRange<int>(0, depth > 8 ? 1 : 6);
        if (isMap) {
            engine::ValueMap m;
            for (int i = 0; i < count; ++i) {
                std::string key = in.ConsumeRandomLengthString(16);
                if (m.count(key)) continue;  // a second value would replace the first
                engine::Value v = value(depth + 1);
                // A key is written only with a value of a stored kind.
                if (fuzz::storable(v) && !fuzz::xmlText(key)) writable = false;
                m[key] = std::move(v);
            }
            return engine::Value(std::move(m));
        }
        engine::ValueVector a;
        for (int i = 0; i < count; ++i) a.push_back(value(depth + 1));
        return engine::Value(std::move(a));
    }
};

std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::scratch() + "roundtrip.plist";
    auto* fu = engine::FileUtils::getInstance();
    FuzzedDataProvider in(data, size);
    bool asMap = in.ConsumeBool();
    Builder b{in};
    engine::Value root = b.container(0, asMap);
    // Values nested in storable containers whose own text is bad make the whole write fail, but
    // text inside entries that are left out (int-key maps) never counts.
    std::string before = "previous";
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << before; }
    bool ok = asMap ? fu->writeValueMapToFile(root.asValueMap(), path)
                    : fu->writeValueVectorToFile(root.asValueVector(), path);
    fuzz::check(ok == b.writable, ok ? "a write that should fail succeeded" : "a write that should succeed failed");
    if (!ok) {
        fuzz::check(readAll(path) == before, "a failed write changed the file");
        return 0;
    }
    engine::Value back =
        asMap ? engine::Value(fu->getValueMapFromFile(path)) : engine::Value(fu->getValueVectorFromFile(path));
    fuzz::check(fuzz::sameAfterReading(root, back), "what was written reads back different");
    return 0;
}
