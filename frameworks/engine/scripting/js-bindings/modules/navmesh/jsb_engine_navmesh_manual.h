#pragma once
// The hand-written part of the navigation module: the agents' parameter and off-mesh link forms,
// and the move native with its callback holder.
#include <jsapi.h>

#include "jsb_generated_support.h"
#include "navmesh/NavMesh.h"

bool jsval_to_NavMeshAgentParam(JSContext* cx, JS::HandleValue v, engine::NavMeshAgentParam* out);
JS::Value OffMeshLinkData_to_jsval(JSContext* cx, const engine::OffMeshLinkData& data);

inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::NavMeshAgentParam* out, JSBArgState&) {
    return jsval_to_NavMeshAgentParam(cx, v, out);
}
inline JS::Value jsb_to_jsval(JSContext* cx, const engine::OffMeshLinkData& v) {
    return OffMeshLinkData_to_jsval(cx, v);
}

// Move callbacks the engine holds now (for tests).
size_t jsb_navmesh_live_move_callbacks();
