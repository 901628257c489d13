#pragma once
// The hand-written part of the 3D module: conversions of terrain descriptions, the natives the
// generated tables name, and the registration that adds the module's hand-written functions.
#include <jsapi.h>

#include <vector>

#include "3d/Terrain.h"
#include "jsb_generated_support.h"
#include "math/Vec3.h"

bool jsval_to_TerrainData(JSContext* cx, JS::HandleValue v, engine::Terrain::TerrainData* out);
bool jsval_to_DetailMap(JSContext* cx, JS::HandleValue v, engine::Terrain::DetailMap* out);
JS::Value Vec3_vector_to_jsval(JSContext* cx, const std::vector<engine::Vec3>& v);

// Terrain descriptions as arguments of generated natives (initWithTerrainData).
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::Terrain::TerrainData* out, JSBArgState&) {
    return jsval_to_TerrainData(cx, v, out);
}

bool js_engine_3d_Bundle3D_destroyBundle(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_3d_Sprite3DCache_destroyInstance(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_3d_Terrain_getHeight(JSContext* cx, unsigned argc, JS::Value* vp);

// Asynchronous loads whose callbacks have not run yet (for tests).
size_t jsb_3d_pending_async_loads();
