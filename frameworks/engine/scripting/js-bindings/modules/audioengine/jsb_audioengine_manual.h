#pragma once
// jsb.AudioEngine's hand-written statics (named in the declarations with `external`).
#include <jsapi.h>

bool js_engine_audioengine_AudioEngine_play2d(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_audioengine_AudioEngine_preload(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_audioengine_AudioEngine_setFinishCallback(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_audioengine_AudioEngine_getProfile(JSContext* cx, unsigned argc, JS::Value* vp);
