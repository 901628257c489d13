// Restarts the runtime while a world that the engine still holds has bodies with script collision
// callbacks, then steps it so that they collide: nothing may call into the old script engine (the
// sanitizer build also catches any touch of what it freed). The callbacks run once before the
// restart, and a callback made in the new runtime gets its information with the same keys and
// values. Exits 0 when all holds.
#include <cstdio>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "base/AutoreleasePool.h"
#include "jsb_engine_physics3d_manual.h"
#include "jsb_proxy_registry.h"
#include "physics3d/Physics3D.h"
#include "platform/FileUtils.h"
#include "runtime_test_app.h"

namespace {

int g_calls = 0;

bool note(JSContext* cx, unsigned argc, JS::Value* vp) {
    ++g_calls;
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

void defineNote(JSContext* cx, JS::HandleObject global) { JS_DefineFunction(cx, global, "note", note, 1, 0); }

class App : public RuntimeTestApp {
public:
    bool startApplication() override {
        ScriptingCore::instance()->addRegistration(defineNote);
        return RuntimeTestApp::startApplication();
    }
};

int fail(const char* what) {
    fprintf(stderr, "3D physics restart check: %s (%d calls noted)\n", what, g_calls);
    return 1;
}

}  // namespace

int main() {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(TVM_DEMO_DIR);
    App app;
    if (!app.startApplication()) return fail("the runtime did not start");
    engine::Physics3DWorld* world = nullptr;
    {
        // The roots of the old context end before it goes.
        ScriptingCore* core = ScriptingCore::instance();
        JSContext* cx = core->scriptContext();
        const std::string script =
            "var world = new jsb.Physics3DWorld();"
            "var ground = jsb.Physics3DRigidBody.create({mass: 0, shape: jsb.Physics3DShape.createBox({x: 10, y: 1, z: "
            "10}), originalTransform: [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-0.5,0,1]});"
            "var box = jsb.Physics3DRigidBody.create({mass: 1, shape: jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1}),"
            " originalTransform: [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,2,0,1]});"
            "world.addPhysics3DObject(ground); world.addPhysics3DObject(box);"
            "box.setCollisionCallback(function () { note('hit'); }, box);"
            "ground.setCollisionCallback(function () { note('hit'); }, null); world";
        JS::RootedValue v(cx);
        if (!core->evaluateSourceWithResult(script, &v) || !v.isObject()) return fail("the opening script failed");
        JS::RootedObject obj(cx, &v.toObject());
        world = jsb_native_as<engine::Physics3DWorld>(cx, obj);
        if (!world) return fail("no world");
        // The callbacks run in the old runtime first (what they build is made there).
        for (int i = 0; i < 60 && g_calls == 0; ++i) world->stepSimulate(1.0f / 60.0f);
        if (g_calls == 0) return fail("no callback before the restart");
        g_calls = 0;
    }
    // Held here across the restart, so the engine still has the bodies and their callbacks.
    world->retain();
    if (jsb_physics3d_live_collision_callbacks() != 2) return fail("the callbacks are not held");

    engine::Director::getInstance()->restart();
    engine::Director::getInstance()->mainLoop(0.0f);
    if (!ScriptingCore::instance()->isVMReady() || app.starts != 2) return fail("the runtime did not start again");
    if (jsb_physics3d_live_collision_callbacks() != 0) return fail("a collision callback outlived the restart");
    for (int i = 0; i < 120; ++i) world->stepSimulate(1.0f / 60.0f);
    if (g_calls != 0) return fail("a callback of the old script engine ran after the restart");
    world->release();
    {
        ScriptingCore* core = ScriptingCore::instance();
        JSContext* cx = core->scriptContext();
        const std::string script =
            "var w = new jsb.Physics3DWorld(), ok = 0;"
            "var g = jsb.Physics3DRigidBody.create({mass: 0, shape: jsb.Physics3DShape.createBox({x: 10, y: 1, z: 10}),"
            " originalTransform: [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-0.5,0,1]});"
            "var b = jsb.Physics3DRigidBody.create({mass: 1, shape: jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1}),"
            " originalTransform: [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0.6,0,1]});"
            "w.addPhysics3DObject(g); w.addPhysics3DObject(b);"
            "b.setCollisionCallback(function (info) {"
            "  var p = info.collisionPointList[0];"
            "  if (Object.keys(info).join() === 'objA,objB,collisionPointList' && (info.objA === b || info.objB === b)"
            "      && Object.keys(p).join() === 'localPositionOnA,localPositionOnB,worldPositionOnA,worldPositionOnB,"
            "worldNormalOnB' && Math.abs(Math.abs(p.worldNormalOnB.y) - 1) < 1e-3) ++ok;"
            "  note('hit');"
            "}, null);"
            "for (var i = 0; i < 30; ++i) w.stepSimulate(1 / 60);"
            "b.setCollisionCallback(null, null); w.removeAllPhysics3DObjects(); w = g = b = null; ok";
        JS::RootedValue ok(cx);
        if (!core->evaluateSourceWithResult(script, &ok) || !ok.isInt32())
            return fail("the new runtime's script failed");
        if (g_calls == 0 || ok.toInt32() != g_calls) return fail("the new runtime's callbacks got other information");
        g_calls = 0;
    }

    ScriptingCore::destroyInstance();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    engine::Director::destroyInstance();
    printf("no collision callback after the restart; %zu proxies left\n", proxyCount());
    return proxyCount() == 0 ? 0 : 1;
}
