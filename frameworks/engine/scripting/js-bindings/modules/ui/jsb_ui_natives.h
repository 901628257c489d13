#pragma once
// Hand-written natives of the widget module that its declarations name, and the result
// conversions its tables need beyond the runtime's.
#include <jsapi.h>

#include "base/ResourceData.h"
#include "js_manual_conversions_values.h"

bool js_engine_ui_ScrollViewBar_ctor(JSContext* cx, unsigned argc, JS::Value* vp);

namespace engine {
// Found by argument-dependent lookup from the binding templates.
inline JS::Value jsb_to_jsval(JSContext* cx, const ResourceData& v) { return ResourceData_to_jsval(cx, v); }
}  // namespace engine
