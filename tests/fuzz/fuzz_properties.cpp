// Property files on any text: parsed or refused whole, never deeper than the documented nesting;
// every getter answers on every namespace, with and without a place for its output.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "renderer/Properties.h"

namespace {

void walk(engine::Properties* p, int depth) {
    fuzz::check(depth <= engine::Properties::kMaxDepth + 1, "namespaces deeper than the maximum");
    p->rewind();
    while (const char* name = p->getNextProperty()) {
        p->getType(name);
        p->getString();
        p->getInt(name);
        p->getLong(name);
        p->getFloat(name);
        p->getBool(name);
        engine::Vec2 v2;
        engine::Vec3 v3;
        engine::Vec4 v4;
        engine::Mat4 m;
        engine::Quaternion q;
        p->getVec2(name, &v2);
        p->getVec3(name, &v3);
        p->getVec4(name, &v4);
        p->getMat4(name, &m);
        p->getQuaternionFromAxisAngle(name, &q);
        p->getColor(name, &v3);
        p->getColor(name, &v4);
        p->getVec3(name, nullptr);
        p->getMat4(name, nullptr);
        p->getVariable(name);
    }
    while (engine::Properties* ns = p->getNextNamespace()) walk(ns, depth + 1);
    p->getNamespace("a", true, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    if (size > 1 << 20) return 0;
    engine::Properties p;
    if (p.loadFromString(std::string(reinterpret_cast<const char*>(data), size))) walk(&p, 0);
    return 0;
}
