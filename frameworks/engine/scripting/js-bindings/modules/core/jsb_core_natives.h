#pragma once
// Hand-written natives of the core module's generated tables (declared `external` there), for
// functions whose count argument must be checked against the array or text it counts, and the
// script form of the viewports that the core tables pass.
#include <jsapi.h>

#include "renderer/FrameBuffer.h"

struct JSBArgState;

// cc.DrawNode: points arrays with their count; a count beyond the array is refused.
bool js_engine_DrawNode_drawPoints(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_DrawNode_drawPolygon(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_DrawNode_drawSolidPoly(JSContext* cx, unsigned argc, JS::Value* vp);
// cc.FileUtils: a text with its byte count; a count beyond the text is refused.
bool js_engine_FileUtils_getValueMapFromData(JSContext* cx, unsigned argc, JS::Value* vp);

// A viewport is an object {left, bottom, width, height} of numbers (NaN refused).
bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::experimental::Viewport* out, JSBArgState&);
JS::Value jsb_to_jsval(JSContext* cx, const engine::experimental::Viewport& v);
