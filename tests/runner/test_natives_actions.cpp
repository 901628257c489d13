// Test-only natives of the action tests: a running scene to put nodes in, and what a sprite shows.
#include <js/PropertyAndElement.h>

#include "2d/Director.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "jsb_generated_support.h"
#include "test_natives_parts.h"

namespace {

// __test.actions.scene(): the director's running scene (one is started when there is none), as its
// cc.Scene object. Nodes added to it enter the scene and run their actions.
bool actionsScene(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) {
        director->runWithScene(engine::Scene::create());
        director->mainLoop(0.0f);  // the frame that makes it the running scene
    }
    engine::Scene* scene = director->getRunningScene();
    JSObject* obj = scene ? jsb_jsobject_for_native<engine::Scene>(cx, scene) : nullptr;
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

// __test.actions.sprite(node): {flippedX, flippedY, frameX} of a sprite (frameX: the x of its
// frame's rectangle in the texture, -1 without a frame), or null for another node.
bool actionsSprite(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Sprite* sprite = nullptr;
    if (args.get(0).isObject()) {
        JS::RootedObject obj(cx, &args[0].toObject());
        sprite = jsb_native_as<engine::Sprite>(cx, obj);
    }
    if (!sprite) {
        args.rval().setNull();
        return true;
    }
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!out) return false;
    JS::RootedValue v(cx, JS::BooleanValue(sprite->isFlippedX()));
    JS_SetProperty(cx, out, "flippedX", v);
    v.setBoolean(sprite->isFlippedY());
    JS_SetProperty(cx, out, "flippedY", v);
    engine::SpriteFrame* frame = sprite->getSpriteFrame();
    v.setNumber(frame ? static_cast<double>(frame->getRect().origin.x) : -1.0);
    JS_SetProperty(cx, out, "frameX", v);
    args.rval().setObject(*out);
    return true;
}

}  // namespace

void defineActionTestNatives(JSContext* cx, JS::HandleObject test) {
    JS::RootedObject actions(cx, JS_NewPlainObject(cx));
    if (!actions) return;
    static const JSFunctionSpec fns[] = {JS_FN("scene", actionsScene, 0, 0), JS_FN("sprite", actionsSprite, 1, 0),
                                         JS_FS_END};
    JS_DefineFunctions(cx, actions, fns);
    JS::RootedValue v(cx, JS::ObjectValue(*actions));
    JS_SetProperty(cx, test, "actions", v);
}
