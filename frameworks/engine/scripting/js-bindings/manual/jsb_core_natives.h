#pragma once
// Hand-written natives of the core module's generated tables (declared `external` there), for
// functions whose count argument must be checked against the array or text it counts, and the
// script forms of the engine values that the core tables pass (values, value containers and
// viewports). Included by jsb_generated_support.h.
#include <jsapi.h>

#include "base/Value.h"
#include "renderer/FrameBuffer.h"

struct JSBArgState;

// cc.DrawNode: points arrays with their count; a count beyond the array is refused.
bool js_engine_DrawNode_drawPoints(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_DrawNode_drawPolygon(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_DrawNode_drawSolidPoly(JSContext* cx, unsigned argc, JS::Value* vp);
// cc.FileUtils: a text with its byte count; a count beyond the text is refused.
bool js_engine_FileUtils_getValueMapFromData(JSContext* cx, unsigned argc, JS::Value* vp);

// Value, value map and value vector arguments and results.
bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::Value* out, JSBArgState&);
bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::ValueMap* out, JSBArgState&);
bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::ValueVector* out, JSBArgState&);
JS::Value jsb_to_jsval(JSContext* cx, const engine::Value& v);
JS::Value jsb_to_jsval(JSContext* cx, const engine::ValueMap& v);
JS::Value jsb_to_jsval(JSContext* cx, const engine::ValueVector& v);

// A viewport is an object {left, bottom, width, height} of numbers (NaN refused).
bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::experimental::Viewport* out, JSBArgState&);
JS::Value jsb_to_jsval(JSContext* cx, const engine::experimental::Viewport& v);
