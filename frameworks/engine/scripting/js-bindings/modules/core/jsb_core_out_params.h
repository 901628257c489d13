#pragma once
// Script forms of the engine's output parameters and of the values that have none, for the core
// tables of particles, tile maps and property files. Each is a local of the native: the engine
// writes into it, never into a script object's native.
#include <jsapi.h>

#include <cstdint>
#include <vector>

#include "2d/TMXObjectGroup.h"
#include "2d/TMXXMLParser.h"
#include "base/Value.h"
#include "math/Vec2.h"

struct JSBArgState;

// A parameter that no script value converts to: its native always fails with "Error processing
// arguments" after the other arguments were converted.
struct JSBNoScriptForm {};

// An array of points whose first element the engine writes (getVec2, parseVec2): the points live
// in the native; an empty array hands the engine no place at all.
struct JSBVec2Out {
    std::vector<engine::Vec2> points;
    operator engine::Vec2*() { return points.empty() ? nullptr : points.data(); }
};
bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, JSBVec2Out* out, JSBArgState&);

// The tile flags of getTileGIDAt: a number the native keeps and hands the engine to write.
struct JSBTileFlagsOut {
    engine::TMXTileFlags flags = static_cast<engine::TMXTileFlags>(0);
    operator engine::TMXTileFlags*() { return &flags; }
};
bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, JSBTileFlagsOut* out, JSBArgState&);

// The holder of getPropertiesForGID: null, or an object bound to a native of any class. The engine
// writes the address of the stored properties into the native's own local.
struct JSBPropertiesOut {
    engine::Value* stored = nullptr;
    operator engine::Value**() { return &stored; }
};
bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, JSBPropertiesOut* out, JSBArgState& state);

// Tile properties of a map description: integer keys in decimal text.
bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::ValueMapIntKey* out, JSBArgState&);
JS::Value jsb_to_jsval(JSContext* cx, const engine::ValueMapIntKey& v);

// cc.Properties.createNonRefCounted: the root belongs to its script object and is deleted when the
// object is collected (its namespaces with it: their script objects lose their native).
bool js_engine_Properties_createNonRefCounted(JSContext* cx, unsigned argc, JS::Value* vp);
