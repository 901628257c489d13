// Test natives of drawing (__test.render): pixels of images, textures and frames, the renderer's
// counters, and whether a GL context is there (--gl).
#include <js/Array.h>
#include <js/PropertyAndElement.h>

#include <algorithm>
#include <vector>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "2d/Grid.h"
#include "2d/RenderTexture.h"
#include "base/AutoreleasePool.h"
#include "base/EventListenerCustom.h"
#include "jsb_generated_support.h"
#include "platform/GLContext.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "test_natives_parts.h"

namespace {

// The last frame drawn by __test.render.frame(), read before it was shown.
struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    bool wanted = false;
};

CapturedFrame& captured() {
    static CapturedFrame frame;
    return frame;
}

bool rgbaArray(JSContext* cx, const unsigned char px[4], JS::MutableHandleValue out) {
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, 4));
    if (!arr) return false;
    for (uint32_t i = 0; i < 4; ++i)
        if (!JS_SetElement(cx, arr, i, static_cast<int32_t>(px[i]))) return false;
    out.setObject(*arr);
    return true;
}

bool intArg(JSContext* cx, const JS::CallArgs& args, unsigned i, int* out) {
    int32_t v = 0;
    if (!jsval_to_int32_t(cx, args.get(i), &v)) return false;
    *out = v;
    return true;
}

// __test.render.gl(): whether drawing happens (a GL context is current).
bool renderGl(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setBoolean(engine::GLContext::isCurrent());
    return true;
}

// __test.render.imagePixel(image, x, y): [r, g, b, a] of the image's pixel (from the top-left),
// null outside it.
bool renderImagePixel(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    if (!args.get(0).isObject()) return true;
    JS::RootedObject obj(cx, &args[0].toObject());
    auto* image = jsb_native_as<engine::Image>(cx, obj);
    int x = 0, y = 0;
    unsigned char px[4];
    if (!image || !intArg(cx, args, 1, &x) || !intArg(cx, args, 2, &y) || !image->getPixel(x, y, px)) return true;
    return rgbaArray(cx, px, args.rval());
}

// __test.render.texturePixel(texture, x, y): the same of a texture's kept pixels.
bool renderTexturePixel(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    if (!args.get(0).isObject()) return true;
    JS::RootedObject obj(cx, &args[0].toObject());
    auto* texture = jsb_native_as<engine::Texture2D>(cx, obj);
    int x = 0, y = 0;
    unsigned char px[4];
    if (!texture || !intArg(cx, args, 1, &x) || !intArg(cx, args, 2, &y) || !texture->getPixel(x, y, px)) return true;
    return rgbaArray(cx, px, args.rval());
}

// __test.render.drawCalls(): draw calls of the last frame; vertices(): its vertices.
bool renderDrawCalls(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setNumber(engine::Director::getInstance()->getRenderer()->getDrawCalls());
    return true;
}

bool renderVertices(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setNumber(
        static_cast<double>(engine::Director::getInstance()->getRenderer()->getDrawnVertices()));
    return true;
}

// __test.render.frame([dt]): one frame of dt seconds whose pixels are kept before it is shown;
// gives {width, height} of the window's frame buffer (0 without GL).
bool renderFrame(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double dt = 1.0 / 60.0;
    if (argc > 0 && args[0].isNumber()) dt = args[0].toNumber();
    engine::Director* director = engine::Director::getInstance();
    static engine::EventListenerCustom* listener = nullptr;
    if (!listener) {
        // Kept for the process; added again after a restart dropped the listeners.
        listener = engine::EventListenerCustom::create(engine::Director::EVENT_AFTER_DRAW, [](engine::EventCustom*) {
            CapturedFrame& f = captured();
            if (!f.wanted) return;
            f.wanted = false;
            engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
            if (!view || !engine::GLContext::isCurrent()) return;
            const engine::Size frame = view->getFrameSize();
            const float scale = view->getFramebufferScale();
            f.width = static_cast<int>(frame.width * scale);
            f.height = static_cast<int>(frame.height * scale);
            f.rgba.resize(static_cast<size_t>(f.width) * f.height * 4);
            if (!view->readPixels(0, 0, f.width, f.height, f.rgba.data())) f.width = f.height = 0;
        });
        listener->retain();
    }
    if (!director->getEventDispatcher()->hasEventListener(engine::Director::EVENT_AFTER_DRAW))
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    CapturedFrame& f = captured();
    f = CapturedFrame();
    f.wanted = true;
    director->mainLoop(static_cast<float>(dt));
    f.wanted = false;
    JS::RootedObject info(cx, JS_NewPlainObject(cx));
    if (!info) return false;
    JS::RootedValue w(cx, JS::Int32Value(f.width)), h(cx, JS::Int32Value(f.height));
    if (!JS_SetProperty(cx, info, "width", w) || !JS_SetProperty(cx, info, "height", h)) return false;
    args.rval().setObject(*info);
    return true;
}

// __test.render.framePixel(x, y): [r, g, b, a] of the kept frame (origin bottom-left), null outside.
bool renderFramePixel(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    const CapturedFrame& f = captured();
    int x = 0, y = 0;
    if (!intArg(cx, args, 0, &x) || !intArg(cx, args, 1, &y) || x < 0 || y < 0 || x >= f.width || y >= f.height)
        return true;
    return rgbaArray(cx, f.rgba.data() + (static_cast<size_t>(y) * f.width + x) * 4, args.rval());
}

// __test.render.saveFrame(path): the kept frame as a PNG file (to look at a failure); false when
// there is none.
bool renderSaveFrame(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const CapturedFrame& f = captured();
    std::string path;
    args.rval().setBoolean(false);
    if (f.width <= 0 || !jsval_to_string(cx, args.get(0), &path)) return true;
    // Frame-buffer rows run from the bottom up.
    std::vector<unsigned char> rows(f.rgba.size());
    const size_t row = static_cast<size_t>(f.width) * 4;
    for (int y = 0; y < f.height; ++y)
        std::copy(f.rgba.begin() + (f.height - 1 - y) * row, f.rgba.begin() + (f.height - y) * row,
                  rows.begin() + y * row);
    engine::Image image;
    args.rval().setBoolean(
        image.initWithRawData(rows.data(), static_cast<ssize_t>(rows.size()), f.width, f.height, 8) &&
        image.saveToFile(path, false));
    return true;
}

// __test.render.pendingLoads(cache): the cache's asynchronous loads not yet called back.
bool renderPendingLoads(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setInt32(-1);
    if (!args.get(0).isObject()) return true;
    JS::RootedObject obj(cx, &args[0].toObject());
    if (auto* cache = jsb_native_as<engine::TextureCache>(cx, obj))
        args.rval().setInt32(static_cast<int32_t>(cache->getPendingAsyncCount()));
    return true;
}

// __test.render.drainPool(): releases the autoreleased objects now, as the end of a frame does
// (objects that scripts made and did not retain go).
bool renderDrainPool(JSContext* cx, unsigned argc, JS::Value* vp) {
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

// __test.render.visit(node): the node's visit() (as a script's visit between a render texture's
// begin and end).
bool renderVisit(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (!args.get(0).isObject()) return true;
    JS::RootedObject obj(cx, &args[0].toObject());
    if (auto* node = jsb_native_as<engine::Node>(cx, obj)) node->visit();
    return true;
}

// __test.render.view(): a headless view of the engine (not the director's), the same every call.
bool renderView(JSContext* cx, unsigned argc, JS::Value* vp) {
    static engine::GLView* view = nullptr;
    if (!view) {
        view = engine::GLView::createWithRect("headless view", engine::Rect(0, 0, 480, 320));
        view->retain();
    }
    JS::CallArgsFromVp(argc, vp).rval().set(jsb_to_jsval(cx, view));
    return true;
}

// __test.render.setGridVertex(grid, column, row, x, y, z): moves a vertex of a vertex grid by hand
// (scripts only reach a grid's vertices through its actions); false for anything else.
bool renderSetGridVertex(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setBoolean(false);
    if (!args.get(0).isObject()) return true;
    JS::RootedObject obj(cx, &args[0].toObject());
    auto* grid = dynamic_cast<engine::Grid3D*>(jsb_native_as<engine::GridBase>(cx, obj));
    double v[5];
    for (unsigned i = 0; i < 5; ++i)
        if (!JS::ToNumber(cx, args.get(i + 1), &v[i])) return false;
    if (!grid) return true;
    const engine::Vec2 pos(static_cast<float>(v[0]), static_cast<float>(v[1]));
    grid->setVertex(pos, engine::Vec3(static_cast<float>(v[2]), static_cast<float>(v[3]), static_cast<float>(v[4])));
    args.rval().setBoolean(true);
    return true;
}

}  // namespace

void defineRenderTestNatives(JSContext* cx, JS::HandleObject test) {
    JS::RootedObject render(cx, JS_NewPlainObject(cx));
    if (!render) return;
    static const JSFunctionSpec fns[] = {JS_FN("gl", renderGl, 0, 0),
                                         JS_FN("imagePixel", renderImagePixel, 3, 0),
                                         JS_FN("texturePixel", renderTexturePixel, 3, 0),
                                         JS_FN("drawCalls", renderDrawCalls, 0, 0),
                                         JS_FN("vertices", renderVertices, 0, 0),
                                         JS_FN("frame", renderFrame, 1, 0),
                                         JS_FN("framePixel", renderFramePixel, 2, 0),
                                         JS_FN("pendingLoads", renderPendingLoads, 1, 0),
                                         JS_FN("saveFrame", renderSaveFrame, 1, 0),
                                         JS_FN("view", renderView, 0, 0),
                                         JS_FN("drainPool", renderDrainPool, 0, 0),
                                         JS_FN("visit", renderVisit, 1, 0),
                                         JS_FN("setGridVertex", renderSetGridVertex, 6, 0),
                                         JS_FS_END};
    JS_DefineFunctions(cx, render, fns);
    JS::RootedValue v(cx, JS::ObjectValue(*render));
    JS_SetProperty(cx, test, "render", v);
}
