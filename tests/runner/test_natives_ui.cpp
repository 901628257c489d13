// The widget module: what the engine keeps of a rich element (__test.ui).
#include <jsapi.h>

#include "engine.h"
#include "jsb_generated_support.h"
#include "test_natives_parts.h"
#include "ui/RichText.h"

namespace {

// __test.ui.richTextFlags(element): the flags a text element holds (as the engine got them).
bool richTextFlags(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (!args.get(0).isObject()) return true;
    JS::RootedObject obj(cx, &args[0].toObject());
    if (auto* e = jsb_native_as<engine::ui::RichElementText>(cx, obj)) args.rval().setNumber(e->getFlags());
    return true;
}

}  // namespace

void defineUiTestNatives(JSContext* cx, JS::HandleObject test) {
    JS::RootedObject ui(cx, JS_NewPlainObject(cx));
    if (!ui) return;
    static const JSFunctionSpec fns[] = {JS_FN("richTextFlags", richTextFlags, 1, 0), JS_FS_END};
    if (!JS_DefineFunctions(cx, ui, fns)) return;
    JS::RootedValue v(cx, JS::ObjectValue(*ui));
    JS_SetProperty(cx, test, "ui", v);
}
