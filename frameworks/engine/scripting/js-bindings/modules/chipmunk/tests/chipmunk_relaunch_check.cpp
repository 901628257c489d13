// Tears the runtime down and relaunches it N times with spaces, collision handlers (both forms),
// pending post-step callbacks, user data and a debug node in every machine; engine nodes made on
// the C++ side hold a body and a space across each relaunch. A sanitizer build reports leaks and
// any use of a freed native.
#include <chipmunk/chipmunk.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "base/AutoreleasePool.h"
#include "js_bindings_chipmunk_registry.h"
#include "jsb_proxy_registry.h"
#include "physics2d/PhysicsDebugNode.h"
#include "physics2d/PhysicsSprite.h"
#include "platform/FileUtils.h"
#include "runtime_test_app.h"

namespace {

// The script run by each start. It builds one space through the object API and one, flat, through
// the handle functions, so both kinds of collision handler are registered. The user data of a body
// refers back to the space, and the last post-step callback is added after the final step so that
// nothing runs it before teardown. The relaunch* names are assigned without var and become
// globals: they outlive the function, keep the objects reachable, and give the C++ side the
// handles it looks up.
const char* kScene = R"(
(function () {
    var z = {x: 0, y: 0};
    var s = new cp.Space();
    s.setGravity({x: 0, y: -100});
    var ground = s.addShape(new cp.SegmentShape(s.getStaticBody(), {x: -100, y: 0}, {x: 100, y: 0}, 0));
    ground.setCollisionType(2);
    var balls = [];
    for (var i = 0; i < 10; i++) {
        var b = s.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 5, z)));
        b.setPosition({x: i * 12 - 60, y: 20 + i});
        var c = s.addShape(new cp.CircleShape(b, 5, z));
        c.setCollisionType(1);
        cp.bodySetUserData(b.getHandle(), {index: i, space: s});
        balls.push(b);
    }
    s.addConstraint(new cp.PinJoint(balls[0], balls[1], z, z));
    var hits = 0;
    s.addCollisionHandler(1, 2, function (arb, space) { hits++; return space === s; }, null,
                          function () { hits++; }, function () { hits++; });
    s.setDefaultCollisionHandler(function () { return true; }, null, null, null);
    s.addPostStepCallback(function () { hits++; });
    var flat = cp.spaceNew();
    cp.spaceAddCollisionHandler(flat, 1, 2, function () { return true; }, null, null, null);
    var fb = cp.spaceAddBody(flat, cp.bodyNew(1, 1));
    cp.spaceAddShape(flat, cp.circleShapeNew(fb, 2, z));
    for (i = 0; i < 30; i++) { s.step(1 / 60); cp.spaceStep(flat, 1 / 60); }
    s.addPostStepCallback(function () { hits++; });  // still pending when the machine goes
    relaunchNode = cc.PhysicsDebugNode._create(s.getHandle());
    relaunchBody = balls[3].getHandle();
    relaunchSpace = flat;
    relaunchKeep = {space: s, balls: balls};
})();
)";

// One reference is held per entry, taken with retain() in startApplication and given back in main.
std::vector<engine::extension::PhysicsSprite*> g_sprites;
std::vector<engine::extension::PhysicsDebugNode*> g_nodes;

// Evaluates the name as script source and gives its int32 value. A failed evaluation and a value
// of another type, including a number stored as a double, both give 0, so the caller has to check
// what it looks up with the result.
int32_t globalInt(const char* name) {
    JS::RootedValue v(ScriptingCore::instance()->scriptContext());
    if (!ScriptingCore::instance()->evaluateSourceWithResult(name, &v) || !v.isInt32()) return 0;
    return v.toInt32();
}

class App : public RuntimeTestApp {
public:
    // Latched: one start that finds an old cp turns it false, and no later start sets it back.
    bool fresh = true;
    bool startApplication() override {
        // The base start comes first because everything below needs a script context.
        if (!RuntimeTestApp::startApplication()) return false;
        ScriptingCore* core = ScriptingCore::instance();
        JS::RootedValue marked(core->scriptContext());
        // Every start makes a new cp: nothing of the last machine's is on it.
        if (!core->evaluateSourceWithResult("typeof cp === 'object' && cp.__marker === undefined", &marked) ||
            !marked.isTrue())
            fresh = false;
        // Set after the check above, never before it. If this cp survived into the next machine,
        // that start would read 1 instead of undefined and clear fresh.
        core->evaluateSource("cp.__marker = 1;");
        if (!core->evaluateSource(kScene)) return false;
        // The engine holds a body and a space of this machine past its end.
        CPNative* body = cpjs::findId(globalInt("relaunchBody"));
        // Both lookups are checked before a node is created, so a scene that left no usable
        // handles fails the start.
        CPNative* space = cpjs::findId(globalInt("relaunchSpace"));
        if (!body || !space) return false;
        auto* sprite = engine::extension::PhysicsSprite::create();
        // The extra reference keeps the sprite past this function and past the script machine;
        // main releases it.
        sprite->retain();
        sprite->setCPBody(body->body());
        g_sprites.push_back(sprite);
        auto* node = engine::extension::PhysicsDebugNode::create(space->space());
        node->retain();
        g_nodes.push_back(node);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Without an argument 100 relaunches run. Text that is no number gives 0 from atoi: the loop
    // is skipped and the exit checks still apply to the single start.
    int rounds = argc > 1 ? atoi(argv[1]) : 100;
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(TVM_DEMO_DIR);
    App app;
    if (!app.startApplication()) return 1;
    for (int i = 0; i < rounds; ++i) {
        engine::Director::getInstance()->restart();
        engine::Director::getInstance()->mainLoop(0.0f);
        // The first start counts 1 and relaunch i adds one more, so after i = 0 starts must be 2
        // and after i = 99 it must be 101. One mainLoop pass has to be enough to complete the
        // relaunch.
        if (!ScriptingCore::instance()->isVMReady() || app.starts != i + 2) {
            fprintf(stderr, "relaunch %d failed\n", i);
            return 1;
        }
        // What the nodes of earlier machines hold is still there.
        for (auto* sprite : g_sprites) sprite->syncPhysicsTransform();
        for (auto* node : g_nodes) node->drawSpace();
        // Nodes pile up between these rounds, so natives are used several machines after their
        // own. Round 0 drops the sets of starts 1 and 2, round 10 those of the ten starts since;
        // with 100 rounds the last nine sets remain for the release after the loop.
        if (i % 10 == 0) {
            for (auto* sprite : g_sprites) sprite->release();
            for (auto* node : g_nodes) node->release();
            g_sprites.clear();
            g_nodes.clear();
        }
    }
    // The order matters: the script core goes while the nodes still hold their body and space,
    // then the nodes are released, and the director and the autorelease pools follow. The counts
    // below are read after all of this, so a native or proxy still counted then was not let go by
    // anyone.
    ScriptingCore::destroyInstance();
    for (auto* sprite : g_sprites) sprite->release();
    for (auto* node : g_nodes) node->release();
    engine::Director::destroyInstance();
    engine::PoolManager::destroyInstance();
    engine::FileUtils::destroyInstance();
    printf("%d starts, cp fresh each start: %s, %zu natives left, %zu proxies left\n", app.starts,
           app.fresh ? "yes" : "no", cpjs::liveCount(), proxyCount());
    // The exit code is 0 when the starts add up (100 rounds need 101), each start had a fresh cp,
    // and both live counts are zero.
    return app.starts == rounds + 1 && app.fresh && cpjs::liveCount() == 0 && proxyCount() == 0 ? 0 : 1;
}
