// jsb.AudioEngine's statics that take optional profiles, callbacks, or a name or an ID; and the
// module's registration, whose tear-down ends the audio engine (its callbacks hold script
// functions) before the script engine goes.
#include "jsb_audioengine_manual.h"

#include <memory>
#include <string>

#include "ScriptingCore.h"
#include "audio/AudioEngine.h"
#include "js_manual_conversions.h"
#include "jsb_engine_audioengine_auto.hpp"
#include "jsb_generated_support.h"
#include "jsb_module_registers.h"
#include "jsb_native_objects.h"
#include "jsb_report.h"

using engine::experimental::AudioEngine;
using engine::experimental::AudioProfile;

namespace {

// Both macros use the cx of the function they stand in, and the comma makes the whole expression
// false, so a native can report and return in one statement.
#define AUDIO_COUNT_ERROR(name) (jsb_raise(cx, "%s : wrong number of arguments", name), false)
#define AUDIO_FAIL(name, ...) (jsb_report_precondition(cx, __FILE__, __LINE__, name, __VA_ARGS__), false)

// A script function with `this` of the call, kept rooted while the engine keeps the callback.
std::shared_ptr<JSFunctionWrapper> wrap(JSContext* cx, const JS::CallArgs& args, JS::HandleValue fn) {
    // Null stands for no callback: the callers then pass the engine none or an empty one, and do
    // not raise an error.
    if (JS_TypeOfValue(cx, fn) != JSTYPE_FUNCTION) return nullptr;
    JS::RootedObject self(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    return std::make_shared<JSFunctionWrapper>(cx, self, fn);
}

void callWith(JSContext* cx, JSFunctionWrapper& fn, const JS::HandleValueArray& argv) {
    JS::RootedValue ignored(cx);
    // The engine calls in from outside the script that gave the function, so an exception is
    // reported here instead of being left pending.
    if (!fn.callWithValueArray(argv, &ignored) && JS_IsExceptionPending(cx))
        ScriptingCore::instance()->reportPendingException(cx);
}

JS::Value profileValue(JSContext* cx, AudioProfile* profile) {
    JSObject* obj = profile ? jsb_jsobject_for_native<AudioProfile>(cx, profile) : nullptr;
    return obj ? JS::ObjectValue(*obj) : JS::NullValue();
}

void audioTeardown() { AudioEngine::end(); }

}  // namespace

// Only the file is required; loop defaults to false, volume to 1 and the profile to none. Failed
// conversions gather in ok and are reported together, so nothing is played with some arguments
// half-read.
bool js_engine_audioengine_AudioEngine_play2d(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* kName = "js_engine_audioengine_AudioEngine_play2d";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 1 || argc > 4) return AUDIO_COUNT_ERROR(kName);
    std::string file;
    bool ok = jsval_to_string(cx, args[0], &file);
    const bool loop = argc >= 2 && JS::ToBoolean(args[1]);
    double volume = 1.0;
    if (argc >= 3) ok = jsb_number_arg(cx, args[2], &volume) && ok;
    const AudioProfile* profile = nullptr;
    // Null means the same as leaving the profile out, but undefined is not null and is refused as
    // a bad argument.
    if (argc == 4 && !args[3].isNull()) {
        if (!args[3].isObject()) {
            ok = false;
        } else {
            JS::RootedObject obj(cx, &args[3].toObject());
            if (!jsb_has_native(obj)) return AUDIO_FAIL(kName, "Invalid Native Object");
            // Only a profile: an object of another class is refused.
            profile = jsb_native_as<AudioProfile>(cx, obj);
            if (!profile) ok = false;
        }
    }
    if (!ok) return AUDIO_FAIL(kName, "%s : Error processing arguments", kName);
    args.rval().setInt32(AudioEngine::play2d(file, loop, static_cast<float>(volume), profile));
    return true;
}

bool js_engine_audioengine_AudioEngine_preload(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* kName = "js_engine_audioengine_AudioEngine_preload";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string file;
    // The count is tested first, so args[0] is read only when present; a file that will not
    // convert is reported as a wrong count as well.
    if ((argc != 1 && argc != 2) || !jsval_to_string(cx, args[0], &file)) return AUDIO_COUNT_ERROR(kName);
    std::shared_ptr<JSFunctionWrapper> fn = argc == 2 ? wrap(cx, args, args[1]) : nullptr;
    if (fn) {
        // The lambda's copy of fn keeps the script function rooted until the engine drops the
        // callback. It is shared because std::function needs captures it can copy.
        AudioEngine::preload(file, [cx, fn](bool ok) {
            JS::RootedValue flag(cx, JS::BooleanValue(ok));
            callWith(cx, *fn, JS::HandleValueArray(flag));
        });
    } else {
        AudioEngine::preload(file);
    }
    args.rval().setUndefined();
    return true;
}

bool js_engine_audioengine_AudioEngine_setFinishCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* kName = "js_engine_audioengine_AudioEngine_setFinishCallback";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return AUDIO_COUNT_ERROR(kName);
    int32_t id = 0;
    if (!jsval_to_int32_t(cx, args[0], &id)) return AUDIO_FAIL(kName, "%s : Error processing arguments", kName);
    std::shared_ptr<JSFunctionWrapper> fn = wrap(cx, args, args[1]);
    // Stays empty when the second argument is not a function, and is handed to the engine all the
    // same.
    std::function<void(int, const std::string&)> callback;
    if (fn) {
        callback = [cx, fn](int audioId, const std::string& path) {
            JS::RootedValueArray<2> argv(cx);
            argv[0].setInt32(audioId);
            argv[1].set(string_to_jsval(cx, path));
            callWith(cx, *fn, argv);
        };
    }
    AudioEngine::setFinishCallback(id, callback);
    args.rval().setUndefined();
    return true;
}

// Takes a name or an audio ID. The string conversion is tried first, and only a value it refuses
// goes on to the integer one. A lookup that finds no profile gives null.
bool js_engine_audioengine_AudioEngine_getProfile(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* kName = "js_engine_audioengine_AudioEngine_getProfile";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return AUDIO_COUNT_ERROR(kName);
    std::string name;
    if (jsval_to_string(cx, args[0], &name)) {
        args.rval().set(profileValue(cx, AudioEngine::getProfile(name)));
        return true;
    }
    // The failed try may have left an exception; the second try must start without one, and a
    // successful call must not return with it pending.
    if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    int32_t id = 0;
    if (jsval_to_int32_t(cx, args[0], &id)) {
        args.rval().set(profileValue(cx, AudioEngine::getProfile(static_cast<int>(id))));
        return true;
    }
    // Cleared so that the count error below is the one the script sees.
    if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    return AUDIO_COUNT_ERROR(kName);
}

void jsb_engine_audioengine_auto_register_module(JSContext* cx, JS::HandleObject global) {
    jsb_add_teardown(audioTeardown);
    jsb_engine_audioengine_auto_register(cx, global);
}
