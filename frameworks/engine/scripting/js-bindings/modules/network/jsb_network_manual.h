#pragma once
// The hand-written natives of jsb.Downloader and the conversions of its values.
#include <jsapi.h>

#include "jsb_generated_support.h"
#include "network/Downloader.h"

// A hints object: countOfMaxProcessingTasks and timeoutInSeconds (numbers, truncated to unsigned 32
// bits; a missing or NaN one keeps the engine's default) and tempFileNameSuffix (a string). False
// when the value is no object or a property cannot be read or converted.
bool jsval_to_DownloaderHints(JSContext* cx, JS::HandleValue v, engine::network::DownloaderHints* out);
// {identifier, requestURL, storagePath}; null when it cannot be made.
JS::Value DownloadTask_to_jsval(JSContext* cx, const engine::network::DownloadTask& task);

// The argument conversion the generated constructor uses.
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::network::DownloaderHints* out, JSBArgState&) {
    return jsval_to_DownloaderHints(cx, v, out);
}

bool js_engine_network_Downloader_setOnTaskError(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_network_Downloader_setOnTaskProgress(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_network_Downloader_createDownloadFileTask(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_network_Downloader_setOnFileTaskSuccess(JSContext* cx, unsigned argc, JS::Value* vp);
