/*
 * Connects a native Downloader to script: it reads the hints object, copies tasks into plain
 * script objects, and implements the callback setters and the creation of file tasks. A setter
 * wraps its script function in a holder and gives the downloader a lambda that shares it. When the
 * downloader fires, the lambda goes through callHolder, which checks the script engine, enters the
 * global's realm, has the arguments built there and calls the function. The holders are listed in
 * one registry, which the teardown hook walks to empty them.
 */
#include "jsb_network_manual.h"

#include <js/Conversions.h>

#include <cmath>
#include <memory>
#include <unordered_set>

#include "ScriptingCore.h"
#include "jsb_binding_tables.h"

using engine::network::Downloader;
using engine::network::DownloadTask;

namespace {

// A script callback held by a downloader's callable. The registry lets the tear-down of the script
// engine empty them all: a callable that runs later calls nothing.
struct CallbackHolder {
    // Null after a teardown; callHolder tests it before every call.
    std::shared_ptr<JSFunctionWrapper> fn;
    CallbackHolder();
    ~CallbackHolder();
};
// Non-owning pointers, added and erased by the holder's constructor and destructor, so an entry
// never outlives its holder.
std::unordered_set<CallbackHolder*> g_holders;
CallbackHolder::CallbackHolder() { g_holders.insert(this); }
CallbackHolder::~CallbackHolder() { g_holders.erase(this); }

// The holders stay registered, because the downloader's lambdas may still share them; what goes is
// the script function inside.
void dropAllCallbacks() {
    for (CallbackHolder* h : g_holders) h->fn.reset();
}

// Runs from holderOf before a holder is made, so no function is held without the hook in place.
// The static flag keeps later calls from adding it twice.
void registerTearDown() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    jsb_add_teardown(dropAllCallbacks);
}

// Calls the held function with the arguments the builder makes (in the global's realm); an error
// it throws goes to the script log.
template <typename Build>
void callHolder(const std::shared_ptr<CallbackHolder>& holder, Build build) {
    ScriptingCore* core = ScriptingCore::instance();
    // After a teardown, or while the engine has no global, the event is dropped without an error.
    if (!holder->fn || !core->isVMReady() || !core->globalObject()) return;
    // A second owner for the length of the call: the script may trigger a teardown, which resets
    // holder->fn while the function is still running.
    std::shared_ptr<JSFunctionWrapper> fn = holder->fn;
    JSContext* cx = core->scriptContext();
    JS::RootedObject global(cx, core->globalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValueVector argv(cx);
    // A builder returns false when an append fails; the function is then not called with a short
    // argument list.
    if (!build(cx, &argv)) return;
    JS::RootedValue rval(cx);
    if (!fn->callWithValueArray(argv, &rval) && JS_IsExceptionPending(cx)) core->reportPendingException(cx);
}

// A script function becomes a holder; anything else none (the callback is removed).
std::shared_ptr<CallbackHolder> holderOf(JSContext* cx, const JS::CallArgs& args) {
    // The callers have checked the argument count, so args[0] exists. Null, undefined or a plain
    // object gives no holder, and the setters then pass nullptr to the downloader.
    if (JS_TypeOfValue(cx, args[0]) != JSTYPE_FUNCTION) return nullptr;
    registerTearDown();
    JS::RootedObject self(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    auto holder = std::make_shared<CallbackHolder>();
    holder->fn = std::make_shared<JSFunctionWrapper>(cx, self, args[0], args.thisv());
    return holder;
}

// Returns false when the getter or the conversion fails. An undefined property returns true and
// leaves *out as the caller set it, while null converts to 0 and does overwrite it.
bool readNumber(JSContext* cx, JS::HandleObject obj, const char* name, uint32_t* out) {
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, obj, name, &v)) return false;
    if (v.isUndefined()) return true;
    // The double is reduced to 32 bits by ToUint32: 2.9 becomes 2, -1 becomes 4294967295, and
    // infinity becomes 0.
    double d;
    if (!JS::ToNumber(cx, v, &d)) return false;
    if (std::isnan(d)) return true;  // keeps the default
    *out = JS::ToUint32(d);
    return true;
}

// Gives each native its own static record: #name is the function's name as text, and __FILE__ and
// __LINE__ expand where the macro is used. The jsb_fail calls take this record.
#define JSB_NETWORK_INFO(name) \
    static const JSBNativeInfo name##_info = {#name, "engine::network::Downloader", __FILE__, __LINE__}

}  // namespace

bool jsval_to_DownloaderHints(JSContext* cx, JS::HandleValue v, engine::network::DownloaderHints* out) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    // Filled in a local and copied to *out at the end, so a failure halfway leaves the caller's
    // hints unchanged. Its initial values are the defaults that readNumber keeps.
    engine::network::DownloaderHints hints;
    if (!readNumber(cx, obj, "countOfMaxProcessingTasks", &hints.countOfMaxProcessingTasks)) return false;
    if (!readNumber(cx, obj, "timeoutInSeconds", &hints.timeoutInSeconds)) return false;
    // Unlike the numbers, the suffix has no test for undefined: a missing one goes to
    // jsval_to_string as it is.
    JS::RootedValue suffix(cx);
    if (!JS_GetProperty(cx, obj, "tempFileNameSuffix", &suffix) ||
        !jsval_to_string(cx, suffix, &hints.tempFileNameSuffix))
        return false;
    *out = hints;
    return true;
}

// The object holds three texts and no link to the native task, so a script may keep it after the
// task is gone. If one property can't be defined, the partly filled object is dropped for null.
JS::Value DownloadTask_to_jsval(JSContext* cx, const DownloadTask& task) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    constexpr unsigned kAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    JS::RootedValue v(cx);
    v = string_to_jsval(cx, task.identifier);
    if (!JS_DefineProperty(cx, obj, "identifier", v, kAttrs)) return JS::NullValue();
    v = string_to_jsval(cx, task.requestURL);
    if (!JS_DefineProperty(cx, obj, "requestURL", v, kAttrs)) return JS::NullValue();
    v = string_to_jsval(cx, task.storagePath);
    if (!JS_DefineProperty(cx, obj, "storagePath", v, kAttrs)) return JS::NullValue();
    return JS::ObjectValue(*obj);
}

// The script function receives the task, the two integer codes and the error text, in that order.
bool js_engine_network_Downloader_setOnTaskError(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_NETWORK_INFO(js_engine_network_Downloader_setOnTaskError);
    const JSBNativeInfo& info = js_engine_network_Downloader_setOnTaskError_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Downloader* self = jsb_this_native<Downloader>(cx, args);
    if (!self) return jsb_fail_invalid_native(cx, info);
    if (argc != 1) return jsb_fail_count_expecting(cx, info, argc, 1);
    std::shared_ptr<CallbackHolder> holder = holderOf(cx, args);
    if (!holder) {
        self->setOnTaskError(nullptr);
    } else {
        self->setOnTaskError([holder](const DownloadTask& task, int code, int internal, const std::string& text) {
            // The builder can capture by reference because callHolder runs it before returning,
            // while the downloader's arguments still exist.
            callHolder(holder, [&](JSContext* cx, JS::MutableHandleValueVector argv) {
                return argv.append(DownloadTask_to_jsval(cx, task)) && argv.append(JS::Int32Value(code)) &&
                       argv.append(JS::Int32Value(internal)) && argv.append(string_to_jsval(cx, text));
            });
        });
    }
    args.rval().setUndefined();
    return true;
}

bool js_engine_network_Downloader_setOnTaskProgress(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_NETWORK_INFO(js_engine_network_Downloader_setOnTaskProgress);
    const JSBNativeInfo& info = js_engine_network_Downloader_setOnTaskProgress_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Downloader* self = jsb_this_native<Downloader>(cx, args);
    if (!self) return jsb_fail_invalid_native(cx, info);
    if (argc != 1) return jsb_fail_count_expecting(cx, info, argc, 1);
    std::shared_ptr<CallbackHolder> holder = holderOf(cx, args);
    if (!holder) {
        self->setOnTaskProgress(nullptr);
    } else {
        // The three counts are 64-bit and would not fit the Int32Value used for the error codes,
        // so they go through long_long_to_decimal_jsval.
        self->setOnTaskProgress([holder](const DownloadTask& task, int64_t received, int64_t total, int64_t expected) {
            callHolder(holder, [&](JSContext* cx, JS::MutableHandleValueVector argv) {
                return argv.append(DownloadTask_to_jsval(cx, task)) &&
                       argv.append(long_long_to_decimal_jsval(cx, received)) &&
                       argv.append(long_long_to_decimal_jsval(cx, total)) &&
                       argv.append(long_long_to_decimal_jsval(cx, expected));
            });
        });
    }
    args.rval().setUndefined();
    return true;
}

// Same pattern as the other setters, with the task as the callback's single argument.
bool js_engine_network_Downloader_setOnFileTaskSuccess(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_NETWORK_INFO(js_engine_network_Downloader_setOnFileTaskSuccess);
    const JSBNativeInfo& info = js_engine_network_Downloader_setOnFileTaskSuccess_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Downloader* self = jsb_this_native<Downloader>(cx, args);
    if (!self) return jsb_fail_invalid_native(cx, info);
    if (argc != 1) return jsb_fail_count_expecting(cx, info, argc, 1);
    std::shared_ptr<CallbackHolder> holder = holderOf(cx, args);
    if (!holder) {
        self->setOnFileTaskSuccess(nullptr);
    } else {
        self->setOnFileTaskSuccess([holder](const DownloadTask& task) {
            callHolder(holder, [&](JSContext* cx, JS::MutableHandleValueVector argv) {
                return argv.append(DownloadTask_to_jsval(cx, task));
            });
        });
    }
    args.rval().setUndefined();
    return true;
}

// Takes a URL, a storage path and an optional identifier, which stays an empty string when two
// arguments are given.
bool js_engine_network_Downloader_createDownloadFileTask(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_NETWORK_INFO(js_engine_network_Downloader_createDownloadFileTask);
    const JSBNativeInfo& info = js_engine_network_Downloader_createDownloadFileTask_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Downloader* self = jsb_this_native<Downloader>(cx, args);
    if (!self) return jsb_fail_invalid_native(cx, info);
    if (argc != 2 && argc != 3) return jsb_fail_count_expecting(cx, info, argc, 2);
    std::string url, path, identifier;
    bool ok = jsval_to_string(cx, args[0], &url);
    // The conversion stands left of && so that it runs even after an earlier one failed; with the
    // operands swapped, a bad URL would skip the path.
    ok = jsval_to_string(cx, args[1], &path) && ok;
    if (argc == 3) ok = jsval_to_string(cx, args[2], &identifier) && ok;
    if (!ok) return jsb_fail_arguments(cx, info);
    std::shared_ptr<const DownloadTask> task = self->createDownloadFileTask(url, path, identifier);
    // The script gets null when the downloader returns no task, and also when the task's object
    // can't be made.
    args.rval().set(task ? DownloadTask_to_jsval(cx, *task) : JS::NullValue());
    return true;
}
