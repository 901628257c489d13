// Test-only natives for the hand-written core natives of files, storage, components, drawn nodes,
// the gl object and the audio engine.
#include <js/Conversions.h>
#include <sys/stat.h>

#include <string>

#include "test_natives_parts.h"

namespace {

std::string utf8Arg(JSContext* cx, JS::HandleValue v) {
    JS::RootedString s(cx, JS::ToString(cx, v));
    if (!s) return "";
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
    return chars ? chars.get() : "";
}

// __test.fileExists(path): whether a file (of any kind) is there.
bool testFileExists(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    struct stat st;
    args.rval().setBoolean(stat(utf8Arg(cx, args.get(0)).c_str(), &st) == 0);
    return true;
}

}  // namespace

void defineSpecificsTestNatives(JSContext* cx, JS::HandleObject test) {
    static const JSFunctionSpec fns[] = {JS_FN("fileExists", testFileExists, 1, 0), JS_FS_END};
    JS_DefineFunctions(cx, test, fns);
}
