// Compiles a script file to the ".jsc" bytecode file that the runtime prefers to the source.
#include <js/Conversions.h>
#include <js/Initialization.h>
#include <jsfriendapi.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "jsb_bytecode.h"

namespace {
const JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps};

// Swaps the extension for ".jsc", or appends it when the file name has none: "src/app.js" gives
// "src/app.jsc", "a.b/file" gives "a.b/file.jsc".
std::string defaultOutput(const std::string& input) {
    size_t slash = input.rfind('/');
    size_t dot = input.rfind('.');
    // A leading dot is no extension. Without a slash, npos + 1 wraps to 0, so ".hidden" is caught
    // as well and gives ".hidden.jsc".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return input + ".jsc";
    return input.substr(0, dot) + ".jsc";
}

void printPendingError(JSContext* cx) {
    if (!JS_IsExceptionPending(cx)) return;
    JS::RootedValue exn(cx);
    if (!JS_GetPendingException(cx, &exn)) return;
    // Cleared before the conversion, since ToString can itself run script and should not start
    // with an exception pending.
    JS_ClearPendingException(cx);
    JS::RootedString s(cx, JS::ToString(cx, exn));
    JS::UniqueChars text = s ? JS_EncodeStringToUTF8(cx, s) : nullptr;
    fprintf(stderr, "jsbc: %s\n", text ? text.get() : "compile error");
}

// Returns the process exit status. It is a separate function so that its roots and realm are gone
// before main destroys the context.
int compile(JSContext* cx, const std::string& input, const std::string& output, const std::string& name) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        fprintf(stderr, "jsbc: cannot read %s\n", input.c_str());
        return 1;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    JS::RealmOptions options;
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kGlobalClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (!global) return 1;
    JSAutoRealm ar(cx, global);
    std::vector<uint8_t> bytes;
    if (!jsb_encode_script(cx, source, name, &bytes)) {
        printPendingError(cx);
        fprintf(stderr, "jsbc: %s does not compile\n", input.c_str());
        return 1;
    }
    // Written beside, then renamed: a failed write never leaves a damaged file in place.
    std::string tmp = output + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            fprintf(stderr, "jsbc: cannot write %s\n", tmp.c_str());
            std::remove(tmp.c_str());
            return 1;
        }
    }
    // The block above has closed the stream by now. The temporary name only adds a suffix to the
    // output path, so both lie in the same directory.
    if (std::rename(tmp.c_str(), output.c_str()) != 0) {
        fprintf(stderr, "jsbc: cannot write %s\n", output.c_str());
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::string input, output, name;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option without its value falls through to the usage message, as does a second input.
        // Usage errors exit with 2, other failures with 1.
        if ((a == "-o" || a == "--output") && i + 1 < argc)
            output = argv[++i];
        else if (a == "--name" && i + 1 < argc)
            name = argv[++i];
        else if (input.empty() && a.rfind("-", 0) != 0)
            input = a;
        else {
            fprintf(stderr, "usage: jsbc INPUT.js [-o OUTPUT.jsc] [--name SCRIPT_NAME]\n");
            return 2;
        }
    }
    if (input.empty()) {
        fprintf(stderr, "usage: jsbc INPUT.js [-o OUTPUT.jsc] [--name SCRIPT_NAME]\n");
        return 2;
    }
    // Defaults wait until the loop ends because options may come before the input.
    if (output.empty()) output = defaultOutput(input);
    if (name.empty()) name = input;

    if (!JS_Init()) return 1;
    jsb_install_bytecode_build_id();
    JSContext* cx = JS_NewContext(32u * 1024 * 1024);
    int rc = 1;
    // The job queues must be set up before the self-hosted code. If a step fails, the rest are
    // skipped and rc stays 1.
    if (cx && js::UseInternalJobQueues(cx) && JS::InitSelfHostedCode(cx)) rc = compile(cx, input, output, name);
    // The context has to be destroyed before JS_ShutDown.
    if (cx) JS_DestroyContext(cx);
    JS_ShutDown();
    return rc;
}
