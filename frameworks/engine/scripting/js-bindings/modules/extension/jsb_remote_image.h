#pragma once
// jsb.loadRemoteImg and performance.now.
#include <jsapi.h>

// loadRemoteImg(url, callback): the texture of an image at an http or https URL, from the texture
// cache when it holds the URL (the callback runs before the call returns), else downloaded and
// added to the cache under the URL. The callback gets (true, texture), or (false) when the download
// fails or the bytes are no image; anything but a function is not called.
bool js_load_remote_image(JSContext* cx, unsigned argc, JS::Value* vp);
// Milliseconds since the script engine started, with microsecond steps.
bool js_performance_now(JSContext* cx, unsigned argc, JS::Value* vp);
