// Property-list reader on any bytes: never crashes, never nests deeper than the limit, and what
// it reads the writer writes and the reader reads back the same.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_common.h"
#include "platform/FileUtils.h"

namespace {

int depthOf(const engine::Value& v) {
    int deepest = 0;
    if (v.getType() == engine::Value::Type::MAP)
        for (const auto& kv : v.asValueMap()) deepest = std::max(deepest, depthOf(kv.second));
    else if (v.getType() == engine::Value::Type::VECTOR)
        for (const auto& item : v.asValueVector()) deepest = std::max(deepest, depthOf(item));
    else
        return 0;
    return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzz::scratch();
    auto* fu = engine::FileUtils::getInstance();
    if (size > 1 << 20) return 0;
    engine::ValueMap map = fu->getValueMapFromData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    engine::Value root(map);
    fuzz::check(depthOf(root) <= engine::kValueMaxNesting, "a map deeper than the nesting limit was read");

    // The vector form goes through a file.
    {
        std::ofstream out(dir + "in.plist", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::ValueVector vec = fu->getValueVectorFromFile(dir + "in.plist");
    fuzz::check(depthOf(engine::Value(vec)) <= engine::kValueMaxNesting,
                "a vector deeper than the nesting limit was read");

    // What was read can be written (the reader only ever makes text XML carried) and reads back.
    if (!map.empty()) {
        fuzz::check(fu->writeValueMapToFile(map, dir + "out.plist"), "a map that was read cannot be written");
        engine::ValueMap back = fu->getValueMapFromFile(dir + "out.plist");
        fuzz::check(fuzz::sameAfterReading(root, engine::Value(back)), "a map read, written and read again differs");
    }
    if (!vec.empty()) {
        fuzz::check(fu->writeValueVectorToFile(vec, dir + "out.plist"), "a vector that was read cannot be written");
        engine::ValueVector back = fu->getValueVectorFromFile(dir + "out.plist");
        fuzz::check(fuzz::sameAfterReading(engine::Value(vec), engine::Value(back)),
                    "a vector read, written and read again differs");
    }
    return 0;
}
