#pragma once
// Hand-written natives of the widget module that its declarations name, and the result
// conversions its tables need beyond the runtime's.
#include <jsapi.h>

#include "base/ResourceData.h"
#include "js_manual_conversions_values.h"
#include "jsb_ui_includes.h"

bool js_engine_ui_ScrollViewBar_ctor(JSContext* cx, unsigned argc, JS::Value* vp);
// Points that may hold NaN.
bool js_engine_ui_LayoutComponent_setPosition(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ui_LayoutComponent_setAnchorPosition(JSContext* cx, unsigned argc, JS::Value* vp);
// Text and a byte length from the script: a length past the text's bytes is refused.
bool js_engine_ui_UICCTextField_insertText(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ui_UICCTextField_onTextFieldInsertText(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_ui_UICCTextField_onTextFieldDeleteBackward(JSContext* cx, unsigned argc, JS::Value* vp);

namespace engine {
// Found by argument-dependent lookup from the binding templates.
inline JS::Value jsb_to_jsval(JSContext* cx, const ResourceData& v) { return ResourceData_to_jsval(cx, v); }
namespace ui {
// What script constructors make is initialised at once, renderers included (a widget that was only
// allocated would have none).
inline void jsb_ready_native(Widget* w) { w->init(); }
inline void jsb_ready_native(Scale9Sprite* s) { s->init(); }
inline void jsb_ready_native(ScrollViewBar* b) { b->init(); }
}  // namespace ui
}  // namespace engine
