#include "HostNatives.h"

#include "AppDelegate.h"
#include "BootOptions.h"
#include "HostCommands.h"
#include "js_manual_conversions.h"

namespace {

bool qzPcRestart(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    // Not inline: the script call returns first, the restart runs at the scheduler's next pass.
    host::postCommand([] { host::restartProcess(); });
    return true;
}

bool qzPcSetDefaultServer(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    std::string text;
    if (argc >= 1) {
        if (jsval_to_string(cx, args[0], &text))
            host::scriptDefaultServer = host::normalizeServerAddress(text);
        else if (JS_IsExceptionPending(cx))
            JS_ClearPendingException(cx);  // no error for the script: the address just stays
    }
    return true;
}

}  // namespace

void host_natives_register_module(JSContext* cx, JS::HandleObject global) {
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    JS_DefineFunction(cx, global, "__qzPcRestart", qzPcRestart, 0, attrs);
    JS_DefineFunction(cx, global, "__qzPcSetDefaultServer", qzPcSetDefaultServer, 1, attrs);
}

namespace host {

std::string bootObjectSource(const std::string& serverAddress) {
    return std::string("var QZ_PC_BOOT = {server: \"") + serverAddress + "\", version: \"" + kClientVersion + "\"};";
}

}  // namespace host
