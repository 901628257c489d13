/*
 * Lets scripts call 3D engine functions that need hand-written argument handling, such as terrain
 * descriptions, optional arguments and asynchronous loads. A native checks its argument count,
 * converts script values to engine values, calls the engine and puts the converted result in rval;
 * returning false marks the call as failed. Asynchronous loads outlive their native: createAsync
 * stores a record in g_loads and gives the engine only its number, and loadFinished later takes
 * the record out and calls the script. The register function hangs natives on constructors and
 * prototypes that must already exist, as missing ones are skipped.
 */
#include "jsb_engine_3d_manual.h"

#include <js/Array.h>

#include <cmath>
#include <map>
#include <memory>

#include "ScriptingCore.h"
#include "engine.h"
#include "jsb_binding_tables.h"
#include "jsb_helpers.h"
#include "jsb_module_registers.h"

using engine::Terrain;

namespace {

constexpr unsigned kAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
constexpr unsigned kReadOnly = JSPROP_READONLY | JSPROP_PERMANENT;  // not enumerable

// ---- asynchronous loads ----

// One createAsync: the callback and its target, and the parameter it is handed back, linked to
// jsb._root until the load calls back. Loads are found by number: a restart of the script engine
// drops every record, and a load that finishes later finds none and calls nothing.
struct Sprite3DAsyncLoadData {
    std::shared_ptr<JSFunctionWrapper> fn;
    std::unique_ptr<JS::PersistentRooted<JS::Value>> param;
};
std::map<uintptr_t, std::unique_ptr<Sprite3DAsyncLoadData>> g_loads;
// Not reset by dropAllLoads, so a number is not used twice across a restart: if loads 1 to 4 are
// dropped, the next one is 5, and a late finish of load 3 finds no record instead of a newer one.
uintptr_t g_nextLoad = 1;

void dropAllLoads() {
    // The machine is going: its roots go with the records, without calling into it.
    g_loads.clear();
}

// Completes one load on the engine's call: finds the record by number, enters the global's realm,
// since no script is running to supply one, and calls the callback with the sprite and the
// parameter createAsync was given.
void loadFinished(engine::Sprite3D* sprite, uintptr_t id) {
    auto it = g_loads.find(id);
    if (it == g_loads.end()) return;
    // The record leaves the map before the script runs, so a callback may start new loads without
    // disturbing this one, and jsb_3d_pending_async_loads no longer counts it: with four loads
    // pending, the first callback sees three.
    std::unique_ptr<Sprite3DAsyncLoadData> record = std::move(it->second);
    g_loads.erase(it);
    ScriptingCore* core = ScriptingCore::instance();
    if (!core->isVMReady() || !core->globalObject()) return;
    JSContext* cx = core->scriptContext();
    JS::RootedObject global(cx, core->globalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValue param(cx, record->param ? record->param->get() : JS::UndefinedValue());
    // Both elements start as undefined, so a sprite whose script object cannot be had arrives as
    // undefined, while a missing sprite arrives as null.
    JS::RootedValueArray<2> argv(cx);
    if (sprite) {
        if (JSObject* obj = jsb_jsobject_for_native<engine::Sprite3D>(cx, sprite)) argv[0].setObject(*obj);
    } else {
        argv[0].setNull();
    }
    argv[1].set(param);
    JS::RootedValue rval(cx);
    // An exception has no calling script to go to, so it is reported here rather than left
    // pending.
    if (record->fn && !record->fn->call(2, argv.begin(), &rval) && JS_IsExceptionPending(cx))
        core->reportPendingException(cx);
    // Undoes the holdScriptValueAtRoot of createAsync, whether or not the callback succeeded.
    dropScriptValueAtRoot(param);
}

// The hand-written natives that report their counts without a name.
bool reportBareCount(JSContext* cx) {
    JS_ReportErrorUTF8(cx, "wrong number of arguments");
    return false;
}

bool reportCount(JSContext* cx, const char* name) {
    JS_ReportErrorUTF8(cx, "%s : wrong number of arguments", name);
    return false;
}

JS::Value vec3Object(JSContext* cx, const engine::Vec3& v) { return Vec3_to_jsval(cx, v); }

}  // namespace

size_t jsb_3d_pending_async_loads() { return g_loads.size(); }

// ---- conversions ----

JS::Value Vec3_vector_to_jsval(JSContext* cx, const std::vector<engine::Vec3>& v) {
    // An empty vector gives an empty array; null is returned only when the array cannot be made.
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, v.size()));
    if (!arr) return JS::NullValue();
    for (size_t i = 0; i < v.size(); ++i) {
        JS::RootedValue element(cx, vec3Object(cx, v[i]));
        JS_SetElement(cx, arr, static_cast<uint32_t>(i), element);
    }
    return JS::ObjectValue(*arr);
}

// Reads {file, size}. The checks are chained so that the first failure stops the rest, and out is
// written only after all have passed, so a failed conversion leaves it as it was. The size goes
// through ToNumber, so the string "35" is taken as 35.
bool jsval_to_DetailMap(JSContext* cx, JS::HandleValue v, Terrain::DetailMap* out) {
    bool ok = v.isObject();
    JS::RootedValue file(cx), size(cx);
    std::string path;
    double d = 0.0;
    if (ok) {
        JS::RootedObject obj(cx, &v.toObject());
        ok = JS_GetProperty(cx, obj, "file", &file) && JS_GetProperty(cx, obj, "size", &size) &&
             jsval_to_string(cx, file, &path) && JS::ToNumber(cx, size, &d);
    }
    if (!ok) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "jsval_to_DetailMap", "Error processing arguments");
        return false;
    }
    out->_detailMapSrc = path;
    out->_detailMapSize = static_cast<float>(d);
    return true;
}

// The six properties are read and the required ones converted into locals first, so a failure
// there leaves out untouched. The detail maps are handled apart, because a bad or absent list does
// not fail the terrain.
bool jsval_to_TerrainData(JSContext* cx, JS::HandleValue v, Terrain::TerrainData* out) {
    bool ok = v.isObject();
    JS::RootedValue heightMap(cx), alphaMap(cx), chunkSize(cx), mapHeight(cx), mapScale(cx), detailMap(cx);
    std::string heightPath, alphaPath;
    engine::Size chunk;
    double scale = 0.0, height = 0.0;
    if (ok) {
        JS::RootedObject obj(cx, &v.toObject());
        ok = JS_GetProperty(cx, obj, "heightMap", &heightMap) && JS_GetProperty(cx, obj, "alphaMap", &alphaMap) &&
             JS_GetProperty(cx, obj, "chunkSize", &chunkSize) && JS_GetProperty(cx, obj, "mapHeight", &mapHeight) &&
             JS_GetProperty(cx, obj, "mapScale", &mapScale) && JS_GetProperty(cx, obj, "detailMap", &detailMap) &&
             jsval_to_string(cx, heightMap, &heightPath) && jsval_to_string(cx, alphaMap, &alphaPath) &&
             jsval_to_Size(cx, chunkSize, &chunk) && JS::ToNumber(cx, mapScale, &scale) &&
             JS::ToNumber(cx, mapHeight, &height);
    }
    if (!ok) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "jsval_to_TerrainData", "Error processing arguments");
        return false;
    }
    out->_heightMapSrc = heightPath;
    out->_alphaMapSrc = alphaPath;
    out->_chunkSize = chunk;
    out->_mapHeight = static_cast<float>(height);
    out->_mapScale = static_cast<float>(scale);
    out->_skirtHeightRatio = 1.0f;
    // At most the four detail maps the data holds; a value that is not an array gives none.
    uint32_t length = 0;
    bool isArray = false;
    JS::RootedObject arr(cx, detailMap.isObject() ? &detailMap.toObject() : nullptr);
    if (arr && JS::IsArrayObject(cx, arr, &isArray) && isArray && JS::GetArrayLength(cx, arr, &length)) {
        if (length > 4) engine::log("jsval_to_TerrainData: %u detail maps; the first four are kept", length);
        // Six maps give a count of 4 and a log line, two give 2. The amount stored below includes
        // entries that failed to convert: with a bad second entry out of three it is 3, and slot 1
        // keeps its default.
        const uint32_t count = std::min<uint32_t>(length, 4);
        for (uint32_t i = 0; i < count; ++i) {
            JS::RootedValue element(cx);
            Terrain::DetailMap map;
            if (JS_GetElement(cx, arr, i, &element) && jsval_to_DetailMap(cx, element, &map))
                out->_detailMaps[i] = map;
            else  // logged; the map keeps its default and the conversion succeeds without an exception left over
                JS_ClearPendingException(cx);
        }
        out->_detailMapAmount = static_cast<int>(count);
    } else {
        // The array test or the length read may have failed with an exception; it is cleared
        // because the function reports success.
        JS_ClearPendingException(cx);
        out->_detailMapAmount = 0;
    }
    return true;
}

// ---- natives ----

bool js_engine_Sprite3D_createAsync(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Takes (model, callback, target, param) or, with five arguments, a texture path after the
    // model. The callback runs later through loadFinished, so the call itself returns undefined.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 4 && argc != 5) return reportBareCount(cx);
    std::string model, texture;
    jsval_to_string(cx, args[0], &model);
    unsigned next = 1;
    if (argc == 5) jsval_to_string(cx, args[next++], &texture);
    // With four arguments next is still 1, so these are args[1], args[2] and args[3]; with five
    // the texture moved it to 2, so they are args[2], args[3] and args[4].
    JS::RootedValue callback(cx, args[next]), target(cx, args[next + 1]), param(cx, args[next + 2]);
    JS::RootedObject self(cx, target.isObject() ? &target.toObject() : nullptr);
    static bool teardownAdded = false;
    if (!teardownAdded) {
        jsb_add_teardown(dropAllLoads);
        teardownAdded = true;
    }
    auto record = std::make_unique<Sprite3DAsyncLoadData>();
    record->fn = std::make_shared<JSFunctionWrapper>(cx, self, callback);
    record->param = std::make_unique<JS::PersistentRooted<JS::Value>>(cx, param);
    holdScriptValueAtRoot(param);
    const uintptr_t id = g_nextLoad++;
    // Stored before the engine is called, so that a load which finishes inside createAsync finds
    // its record.
    g_loads[id] = std::move(record);
    // Captures nothing, so the record's number travels as the engine's void pointer; it is
    // converted back and never dereferenced.
    auto done = [](engine::Sprite3D* sprite, void* p) { loadFinished(sprite, reinterpret_cast<uintptr_t>(p)); };
    engine::Sprite3D::createAsync(model, texture, done, reinterpret_cast<void*>(id));
    args.rval().setUndefined();
    return true;
}

// The animation name is optional and stays empty when left out. The script gets null, not an
// error, when the engine makes no animation or no script object can be had for it.
bool js_engine_3d_Animation3D_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "js_engine_3d_Animation3D_create";
    if (argc != 1 && argc != 2) return reportCount(cx, name);
    std::string file, animation;
    bool ok = jsval_to_string(cx, args[0], &file);
    if (argc == 2) ok = jsval_to_string(cx, args[1], &animation) && ok;
    if (!ok) {
        jsb_report_precondition(cx, __FILE__, __LINE__, name, "%s : Error processing arguments", name);
        return false;
    }
    engine::Animation3D* anim = engine::Animation3D::create(file, animation);
    JSObject* obj = anim ? getOrNewJSObjectForRef(cx, anim, jsb_lookup_native_type<engine::Animation3D>(anim),
                                                  "engine::Animation3D")
                         : nullptr;
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

bool js_engine_Bundle3D_getTrianglesList(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return reportBareCount(cx);
    std::string path;
    if (!jsval_to_string(cx, args[0], &path)) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "js_engine_Bundle3D_getTrianglesList",
                                "Error processing arguments");
        return false;
    }
    args.rval().set(Vec3_vector_to_jsval(cx, engine::Bundle3D::getTrianglesList(path)));
    return true;
}

bool js_engine_Sprite3D_getAABB(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "js_engine_Sprite3D_getAABB";
    auto* sprite = jsb_this_native<engine::Sprite3D>(cx, args);
    if (!sprite) {
        jsb_report_precondition(cx, __FILE__, __LINE__, name, "%s : Invalid Native Object", name);
        return false;
    }
    if (argc != 0) return reportBareCount(cx);
    // A copy, so what the script later does to min and max does not move the sprite's own box.
    const engine::AABB box = sprite->getAABB();
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    JS::RootedValue min(cx, vec3Object(cx, box._min)), max(cx, vec3Object(cx, box._max));
    // The test of obj comes first and guards the two definitions. kAttrs keeps both properties
    // enumerable and undeletable, yet scripts may assign to them.
    if (!obj || !JS_DefineProperty(cx, obj, "min", min, kAttrs) || !JS_DefineProperty(cx, obj, "max", max, kAttrs)) {
        jsb_report_precondition(cx, __FILE__, __LINE__, name, "%s : Error processing arguments", name);
        return false;
    }
    args.rval().setObject(*obj);
    return true;
}

bool js_engine_Mesh_getMeshVertexAttribute(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* mesh = jsb_this_native<engine::Mesh>(cx, args);
    if (!mesh) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "js_engine_Mesh_getMeshVertexAttribute",
                                "js_engine_3d_Mesh_getMeshVertexAttribute : Invalid Native Object");
        return false;
    }
    if (argc != 1) {
        JS_ReportErrorUTF8(cx,
                           "js_engine_3d_Mesh_getMeshVertexAttribute : wrong number of arguments: %d, was expecting %d",
                           static_cast<int>(argc), 1);
        return false;
    }
    int32_t index = 0;
    if (!jsval_to_int32_t(cx, args[0], &index)) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "js_engine_Mesh_getMeshVertexAttribute",
                                "js_engine_3d_Mesh_getMeshVertexAttribute : Error processing arguments");
        return false;
    }
    // Taken by value, so the conversion works on a copy and not on the mesh's own data.
    const engine::MeshVertexAttrib attrib = mesh->getMeshVertexAttribute(index);
    args.rval().set(MeshVertexAttrib_to_jsval(cx, attrib));
    return true;
}

// The four numbers are positional: minFilter, magFilter, wrapS, wrapT. They are converted into v
// first and handed over together, so a bad value in any place leaves the texture's parameters as
// they were.
bool js_engine_CCTextureCube_setTexParameters(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* cube = jsb_this_native<engine::TextureCube>(cx, args);
    if (!cube) {
        jsb_raise(cx, "Invalid Native Object");
        return false;
    }
    if (argc != 4) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(argc), 4);
        return false;
    }
    uint32_t v[4];
    bool ok = true;
    for (unsigned i = 0; i < 4; ++i) ok = jsval_to_uint32_t(cx, args[i], &v[i]) && ok;
    if (!ok) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "js_engine_CCTextureCube_setTexParameters",
                                "Error processing arguments");
        return false;
    }
    engine::Texture2D::TexParams params;
    params.minFilter = v[0];
    params.magFilter = v[1];
    params.wrapS = v[2];
    params.wrapT = v[3];
    cube->setTexParameters(params);
    args.rval().setUndefined();
    return true;
}

// Without a second argument type stays 1; either way it is cast to the engine's enumeration as it
// stands. A terrain the engine cannot create comes back as null, while an unusable description is
// an error.
bool js_engine_Terrain_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1 && argc != 2) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    Terrain::TerrainData data;
    bool ok = jsval_to_TerrainData(cx, args[0], &data);
    int32_t type = 1;
    if (argc == 2) ok = jsval_to_int32_t(cx, args[1], &type) && ok;
    if (!ok) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "js_engine_Terrain_create", "Error processing arguments");
        return false;
    }
    Terrain* terrain = Terrain::create(data, static_cast<Terrain::CrackFixedType>(type));
    JSObject* obj = terrain ? jsb_jsobject_for_native<Terrain>(cx, terrain) : nullptr;
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

bool js_engine_Terrain_getHeightData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return reportBareCount(cx);
    auto* terrain = jsb_this_native<Terrain>(cx, args);
    if (!terrain) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "js_engine_Terrain_getHeightData",
                                "js_engine_Terrain_getHeightData : Invalid Native Object");
        return false;
    }
    args.rval().set(float_vector_to_jsval(cx, terrain->getHeightData()));
    return true;
}

// getHeight: a point (Vec2, or two numbers) and an optional normal. The normal is an engine
// vector that no script object stands for: null is taken, an object is refused (writing a vector
// into another class's native would corrupt it).
bool js_engine_3d_Terrain_getHeight(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Accepted forms are (Vec2), (Vec2, null), (x, z) and (x, z, null). Arguments that fit no form
    // are reported as a wrong count even when their number is right; an object in the normal's
    // place is the argument error with its own message.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "js_engine_3d_Terrain_getHeight";
    auto* terrain = jsb_this_native<Terrain>(cx, args);
    if (!terrain) {
        jsb_report_precondition(cx, __FILE__, __LINE__, name, "%s : Invalid Native Object", name);
        return false;
    }
    auto refuseNormal = [&]() {
        jsb_report_precondition(cx, __FILE__, __LINE__, name,
                                "%s : Error processing arguments (the normal output takes null only)", name);
        return false;
    };
    engine::Vec2 pos;
    double x = 0.0, z = 0.0;
    if (argc == 1) {
        if (!jsval_to_Vec2(cx, args[0], &pos)) return reportCount(cx, name);
        // The engine's result may be a NaN of any bit pattern, and a script value uses some of
        // those patterns for its type tags, so it is made the standard NaN first.
        args.rval().setDouble(JS::CanonicalizeNaN(terrain->getHeight(pos)));
        return true;
    }
    if (argc == 2) {
        // Decides between the two-argument forms: ({x: 3, y: 4}, null) is a point with a normal,
        // while (3, 4) leaves vec false and falls through to the number checks.
        const bool vec = args[0].isObject() && jsval_to_Vec2(cx, args[0], &pos);
        if (vec && args[1].isNull()) {
            args.rval().setDouble(JS::CanonicalizeNaN(terrain->getHeight(pos)));
            return true;
        }
        if (vec && args[1].isObject()) return refuseNormal();
        if (!jsb_number_arg(cx, args[0], &x) || !jsb_number_arg(cx, args[1], &z)) return reportCount(cx, name);
        args.rval().setDouble(JS::CanonicalizeNaN(terrain->getHeight(static_cast<float>(x), static_cast<float>(z))));
        return true;
    }
    if (argc == 3) {
        // The numbers are checked before the normal, so an object as third argument gets the
        // normal's message only after x and z have proved usable.
        if (!jsb_number_arg(cx, args[0], &x) || !jsb_number_arg(cx, args[1], &z)) return reportCount(cx, name);
        if (args[2].isObject()) return refuseNormal();
        if (!args[2].isNull()) return reportCount(cx, name);
        args.rval().setDouble(JS::CanonicalizeNaN(terrain->getHeight(static_cast<float>(x), static_cast<float>(z))));
        return true;
    }
    return reportCount(cx, name);
}

// destroyBundle frees the bundle and unties its script object first, so that no later call and
// no finalizer reaches the freed native.
bool js_engine_3d_Bundle3D_destroyBundle(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    static const JSBNativeInfo info = {"js_engine_3d_Bundle3D_destroyBundle", "engine::Bundle3D", __FILE__, __LINE__};
    if (argc != 1) return jsb_fail_count(cx, info);
    engine::Bundle3D* bundle = nullptr;
    // Null skips the untying and passes a null bundle on to the engine; undefined and other
    // non-objects are refused.
    if (!args[0].isNull()) {
        if (!args[0].isObject()) return jsb_fail_arguments(cx, info);
        JS::RootedObject obj(cx, &args[0].toObject());
        // An object with no native and one whose native is not a Bundle3D fail with different
        // reports, and both leave before anything is untied.
        if (!jsb_has_native(obj)) return jsb_fail_invalid_object_argument(cx, info);
        bundle = jsb_native_as<engine::Bundle3D>(cx, obj);
        if (!bundle) return jsb_fail_arguments(cx, info);
        if (JSNativeProxy* proxy = proxyForJSObject(obj)) {
            // A class with fewer than two reserved slots has no slot 1, and writing it would go
            // outside the object's slots.
            if (JSCLASS_RESERVED_SLOTS(JS::GetClass(obj)) > 1) JS::SetReservedSlot(obj, 1, JS::UndefinedValue());
            // The root goes first, since removeRoot still needs the proxy that removeProxy takes
            // away.
            removeRoot(cx, proxy);
            removeProxy(proxy);
        }
    }
    engine::Bundle3D::destroyBundle(bundle);
    args.rval().setUndefined();
    return true;
}

bool js_engine_3d_Sprite3DCache_destroyInstance(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    static const JSBNativeInfo info = {"js_engine_3d_Sprite3DCache_destroyInstance", "engine::Sprite3DCache", __FILE__,
                                       __LINE__};
    if (argc != 0) return jsb_fail_count(cx, info);
    // The cache tells the runtime it goes (its script object is untied then).
    engine::Sprite3DCache::destroyInstance();
    args.rval().setUndefined();
    return true;
}

// Must run after the 3D classes are in the jsb namespace. Static functions go on the constructors,
// methods on the prototypes. getHeight, destroyBundle and destroyInstance are not added here; they
// are the natives declared for the generated tables.
void jsb_engine_3d_manual_register_module(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    getOrCreateNamespaceObject(cx, global, "jsb", &ns);
    if (!ns) return;
    // Looks a constructor up in jsb. out is set to null when the lookup fails or finds a
    // non-object, so the shared obj cannot carry over the constructor of the line before.
    auto ctor = [&](const char* name, JS::MutableHandleObject out) {
        JS::RootedValue v(cx);
        out.set(JS_GetProperty(cx, ns, name, &v) && v.isObject() ? &v.toObject() : nullptr);
        return out.get() != nullptr;
    };
    JS::RootedObject obj(cx);
    if (ctor("Sprite3D", &obj)) JS_DefineFunction(cx, obj, "createAsync", js_engine_Sprite3D_createAsync, 4, kReadOnly);
    if (ctor("Terrain", &obj)) JS_DefineFunction(cx, obj, "create", js_engine_Terrain_create, 2, kReadOnly);
    if (ctor("Animation3D", &obj)) JS_DefineFunction(cx, obj, "create", js_engine_3d_Animation3D_create, 2, kReadOnly);
    if (ctor("Bundle3D", &obj))
        JS_DefineFunction(cx, obj, "getTrianglesList", js_engine_Bundle3D_getTrianglesList, 1, kReadOnly);
    // Finds the prototype by type key instead of through the constructor; a type without one is
    // skipped silently. With kReadOnly, scripts can neither replace nor delete the method, and it
    // does not show up in property loops.
    auto proto = [&](const char* key, const char* name, JSNative fn, unsigned nargs) {
        JS::RootedObject p(cx, jsb_prototype_of_type(key));
        if (p) JS_DefineFunction(cx, p, name, fn, nargs, kReadOnly);
    };
    proto(jsb_static_type_name<engine::Sprite3D>(), "getAABB", js_engine_Sprite3D_getAABB, 0);
    proto(jsb_static_type_name<engine::Mesh>(), "getMeshVertexAttribute", js_engine_Mesh_getMeshVertexAttribute, 1);
    proto(jsb_static_type_name<engine::TextureCube>(), "setTexParameters", js_engine_CCTextureCube_setTexParameters, 4);
    proto(jsb_static_type_name<Terrain>(), "getHeightData", js_engine_Terrain_getHeightData, 0);
}
