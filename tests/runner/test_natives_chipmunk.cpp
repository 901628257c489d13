// Test natives of the Chipmunk module: the registry's count of live natives, the same scenes
// computed by plain Chipmunk calls in C (to compare with what scripts get), and what a physics debug
// node draws.
#include <chipmunk/chipmunk.h>
#include <js/Array.h>
#include <js/PropertyAndElement.h>

#include "js_bindings_chipmunk_registry.h"
#include "jsb_generated_support.h"
#include "physics2d/PhysicsDebugNode.h"
#include "physics2d/PhysicsSprite.h"
#include "test_natives_parts.h"

namespace {

double single(double d) { return static_cast<double>(static_cast<float>(d)); }

bool numberArg(JSContext* cx, const JS::CallArgs& args, unsigned i, double* out) {
    return JS::ToNumber(cx, args.get(i), out);
}

bool setNumber(JSContext* cx, JS::HandleObject obj, const char* name, double d) {
    JS::RootedValue v(cx, JS::NumberValue(d));
    return JS_SetProperty(cx, obj, name, v);
}

// __test.cp.live([kind]): natives the registry knows (of one kind: 1 body ... 5 arbiter).
bool cpLive(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    size_t n = argc ? cpjs::liveCount(static_cast<CPKind>(args[0].toInt32())) : cpjs::liveCount();
    args.rval().setNumber(static_cast<double>(n));
    return true;
}

// __test.cp.fall(gx, gy, dt, steps): a body of mass 1 and moment 1 falling in a space, stepped in C:
// {x, y, vx, vy}, numbers as single precision (as every script number result is).
bool cpFall(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double gx, gy, dt, steps;
    if (!numberArg(cx, args, 0, &gx) || !numberArg(cx, args, 1, &gy) || !numberArg(cx, args, 2, &dt) ||
        !numberArg(cx, args, 3, &steps))
        return false;
    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpv(single(gx), single(gy)));
    cpBody* body = cpSpaceAddBody(space, cpBodyNew(1, 1));
    for (int i = 0; i < static_cast<int>(steps); ++i) cpSpaceStep(space, single(dt));
    const cpVect p = cpBodyGetPosition(body), v = cpBodyGetVelocity(body);
    cpSpaceRemoveBody(space, body);
    cpBodyFree(body);
    cpSpaceFree(space);
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!out || !setNumber(cx, out, "x", single(p.x)) || !setNumber(cx, out, "y", single(p.y)) ||
        !setNumber(cx, out, "vx", single(v.x)) || !setNumber(cx, out, "vy", single(v.y)))
        return false;
    args.rval().setObject(*out);
    return true;
}

struct DropCounts {
    int step = 0;
    int beginStep = -1;
    int begins = 0;
    int postSolves = 0;
    int separates = 0;
    bool reject = false;
};

cpBool dropBegin(cpArbiter*, cpSpace*, cpDataPointer data) {
    auto* c = static_cast<DropCounts*>(data);
    if (c->beginStep < 0) c->beginStep = c->step;
    ++c->begins;
    return !c->reject;
}
void dropPost(cpArbiter*, cpSpace*, cpDataPointer data) { ++static_cast<DropCounts*>(data)->postSolves; }
void dropSeparate(cpArbiter*, cpSpace*, cpDataPointer data) { ++static_cast<DropCounts*>(data)->separates; }

// __test.cp.drop(steps, reject): a ball (radius 10, mass 1, at (0, 50), type 1) dropped on a
// segment from (-100, 0) to (100, 0) (type 2) of the space's static body, gravity (0, -100), steps
// of 1/60 s, stepped in C with a handler for (1, 2) whose begin answers !reject:
// {beginStep, begins, postSolves, separates, y}.
bool cpDrop(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double steps = 0;
    if (!numberArg(cx, args, 0, &steps)) return false;
    DropCounts counts;
    counts.reject = JS::ToBoolean(args.get(1));
    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpv(0, -100));
    cpShape* ground = cpSegmentShapeNew(cpSpaceGetStaticBody(space), cpv(-100, 0), cpv(100, 0), 0);
    cpShapeSetCollisionType(ground, 2);
    cpSpaceAddShape(space, ground);
    cpBody* ball = cpSpaceAddBody(space, cpBodyNew(1, single(cpMomentForCircle(1, 0, 10, cpvzero))));
    cpBodySetPosition(ball, cpv(0, 50));
    cpShape* circle = cpSpaceAddShape(space, cpCircleShapeNew(ball, 10, cpvzero));
    cpShapeSetCollisionType(circle, 1);
    cpCollisionHandler* h = cpSpaceAddCollisionHandler(space, 1, 2);
    h->beginFunc = dropBegin;
    h->postSolveFunc = dropPost;
    h->separateFunc = dropSeparate;
    h->userData = &counts;
    for (counts.step = 0; counts.step < static_cast<int>(steps); ++counts.step) cpSpaceStep(space, single(1.0 / 60.0));
    const double y = single(cpBodyGetPosition(ball).y);
    const DropCounts stepped = counts;  // removing the shapes below separates them once more
    cpSpaceRemoveShape(space, circle);
    cpSpaceRemoveShape(space, ground);
    cpSpaceRemoveBody(space, ball);
    cpShapeFree(circle);
    cpShapeFree(ground);
    cpBodyFree(ball);
    cpSpaceFree(space);
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!out || !setNumber(cx, out, "beginStep", stepped.beginStep) || !setNumber(cx, out, "begins", stepped.begins) ||
        !setNumber(cx, out, "postSolves", stepped.postSolves) || !setNumber(cx, out, "separates", stepped.separates) ||
        !setNumber(cx, out, "y", y))
        return false;
    args.rval().setObject(*out);
    return true;
}

// __test.cp.draw(node): draws a physics debug node's space once; the kinds of its primitives
// ("dot", "segment", "polygon", other kinds by number).
bool cpDraw(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject obj(cx, args.get(0).isObject() ? &args[0].toObject() : nullptr);
    auto* node = jsb_native_as<engine::extension::PhysicsDebugNode>(cx, obj);
    if (!node) {
        args.rval().setNull();
        return true;
    }
    node->drawSpace();
    JS::RootedObject kinds(cx, JS::NewArrayObject(cx, 0));
    if (!kinds) return false;
    uint32_t i = 0;
    for (const auto& p : node->getPrimitives()) {
        using Kind = engine::DrawNode::Primitive::Kind;
        const char* name = p.kind == Kind::DOT       ? "dot"
                           : p.kind == Kind::SEGMENT ? "segment"
                           : p.kind == Kind::POLYGON ? "polygon"
                                                     : "other";
        JS::RootedValue v(cx, string_to_jsval(cx, name));
        if (!JS_SetElement(cx, kinds, i++, v)) return false;
    }
    args.rval().setObject(*kinds);
    return true;
}

// __test.cp.sprite(sprite [, x, y, degrees]): moves a physics sprite as the engine would (when given
// a place), then what it shows: {x, y, rotation}.
bool cpSprite(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject obj(cx, args.get(0).isObject() ? &args[0].toObject() : nullptr);
    auto* sprite = jsb_native_as<engine::extension::PhysicsSprite>(cx, obj);
    if (!sprite) {
        args.rval().setNull();
        return true;
    }
    if (argc >= 4) {
        double x, y, degrees;
        if (!numberArg(cx, args, 1, &x) || !numberArg(cx, args, 2, &y) || !numberArg(cx, args, 3, &degrees))
            return false;
        sprite->setPosition(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
        sprite->setRotation(static_cast<float>(degrees));
    }
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!out || !setNumber(cx, out, "x", sprite->getPositionX()) || !setNumber(cx, out, "y", sprite->getPositionY()) ||
        !setNumber(cx, out, "rotation", sprite->getRotation()))
        return false;
    args.rval().setObject(*out);
    return true;
}

}  // namespace

void defineChipmunkTestNatives(JSContext* cx, JS::HandleObject test) {
    static const JSFunctionSpec fns[] = {JS_FN("live", cpLive, 1, 0),     JS_FN("fall", cpFall, 4, 0),
                                         JS_FN("drop", cpDrop, 2, 0),     JS_FN("draw", cpDraw, 1, 0),
                                         JS_FN("sprite", cpSprite, 4, 0), JS_FS_END};
    JS::RootedObject ns(cx, JS_NewPlainObject(cx));
    if (!ns || !JS_DefineFunctions(cx, ns, fns)) return;
    JS::RootedValue v(cx, JS::ObjectValue(*ns));
    JS_SetProperty(cx, test, "cp", v);
}
