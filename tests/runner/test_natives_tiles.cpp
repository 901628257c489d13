// Test natives of particles, tile maps, grids and materials: what the engine would hand the
// renderer (draw commands, quads, meshes, the bound render state) and what a texture holds.
#include <js/PropertyAndElement.h>

#include <string>

#include "engine.h"
#include "jsb_generated_support.h"
#include "test_natives_parts.h"

namespace {

// Lets scripts read back what the engine worked out for drawing. Apart from drawCommands and
// boundState, which take no argument, a native looks up the engine object behind its first
// argument through nativeArg. Plain values are then copied into a new script object, mostly
// through setNumber, so the script holds no pointer into engine memory. An argument of the wrong
// kind gives null, while a native returns false when creating an object or setting a property
// failed. defineTilesTestNatives hangs them all on the test object as "tiles".
bool setNumber(JSContext* cx, JS::HandleObject obj, const char* name, double n) {
    JS::RootedValue v(cx, JS::NumberValue(n));
    return JS_SetProperty(cx, obj, name, v);
}

// args.get(i) gives undefined past the last argument, so a missing argument ends as nullptr just
// like a number or a string does. Callers also count on nullptr when the object is not a T: quads
// tries one type after another that way.
template <typename T>
T* nativeArg(JSContext* cx, const JS::CallArgs& args, unsigned i) {
    if (!args.get(i).isObject()) return nullptr;
    JS::RootedObject obj(cx, &args.get(i).toObject());
    return jsb_native_as<T>(cx, obj);
}

// __test.tiles.drawCommands(): the draw commands the director's renderer was given since the last
// call.
bool drawCommands(JSContext* cx, unsigned argc, JS::Value* vp) {
    engine::Renderer* r = engine::Director::getInstance()->getRenderer();
    // The count has to be read before clear(), which starts the next interval.
    JS::CallArgsFromVp(argc, vp).rval().setNumber(r->getDrawnBatches());
    r->clear();
    return true;
}

// __test.tiles.quads(node): the quads a particle emitter, batch node, tile layer or tile-map atlas
// would draw: {count, first: {x, y, u, v, a} of the first quad's bottom-left corner}.
bool quads(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Null is set first, so the early return for an unknown node needs no result of its own.
    args.rval().setNull();
    const engine::V3F_C4B_T2F_Quad* first = nullptr;
    size_t count = 0;
    // The first type that matches decides where the count and the first quad come from. A new node
    // type needs a branch of its own here, or it falls through to null.
    if (auto* layer = nativeArg<engine::TMXLayer>(cx, args, 0)) {
        const auto& q = layer->getTileQuads();
        count = q.size();
        // Indexing an empty vector is undefined, hence the test before q[0] is touched.
        first = q.empty() ? nullptr : &q[0];
    } else if (auto* batch = nativeArg<engine::ParticleBatchNode>(cx, args, 0)) {
        engine::TextureAtlas* atlas = batch->getTextureAtlas();
        // A batch node without an atlas counts as zero quads, which also keeps the next line from
        // using the null atlas.
        count = atlas ? static_cast<size_t>(atlas->getTotalQuads()) : 0;
        first = count ? atlas->getQuads() : nullptr;
    } else if (auto* system = nativeArg<engine::ParticleSystemQuad>(cx, args, 0)) {
        // The count is the number of particles, not the size of the quad container.
        count = system->getParticleCount();
        first = count ? system->getQuads().data() : nullptr;
    } else if (auto* atlasNode = nativeArg<engine::TileMapAtlas>(cx, args, 0)) {
        count = static_cast<size_t>(atlasNode->getQuadsToDraw());
        // A count above zero with no atlas still reports the count, but leaves "first" out.
        first = count && atlasNode->getTextureAtlas() ? atlasNode->getTextureAtlas()->getQuads() : nullptr;
    } else {
        return true;
    }
    JS::RootedObject info(cx, JS_NewPlainObject(cx));
    if (!info || !setNumber(cx, info, "count", static_cast<double>(count))) return false;
    // With nothing to draw, "first" is not set at all, so the script sees undefined rather than a
    // corner of zeros.
    if (first) {
        JS::RootedObject corner(cx, JS_NewPlainObject(cx));
        const engine::V3F_C4B_T2F& bl = first->bl;
        // Besides the corner's own values, "w" is the quad's width: with the left corner at x 10
        // and the right one at 42 it is 32. The chain stops at the first property that fails.
        if (!corner || !setNumber(cx, corner, "x", bl.vertices.x) || !setNumber(cx, corner, "y", bl.vertices.y) ||
            !setNumber(cx, corner, "u", bl.texCoords.u) || !setNumber(cx, corner, "v", bl.texCoords.v) ||
            !setNumber(cx, corner, "a", bl.colors.a) ||
            !setNumber(cx, corner, "w", first->br.vertices.x - bl.vertices.x))
            return false;
        JS::RootedValue v(cx, JS::ObjectValue(*corner));
        if (!JS_SetProperty(cx, info, "first", v)) return false;
    }
    args.rval().setObject(*info);
    return true;
}

// __test.tiles.grid(nodeGrid): {active, blits, vertices, indices} of its grid, or null.
bool grid(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    auto* node = nativeArg<engine::NodeGrid>(cx, args, 0);
    engine::GridBase* g = node ? node->getGrid() : nullptr;
    // A node of another type and a NodeGrid without a grid both end here as null.
    if (!g) return true;
    JS::RootedObject info(cx, JS_NewPlainObject(cx));
    if (!info || !setNumber(cx, info, "active", g->isActive() ? 1 : 0) ||
        !setNumber(cx, info, "blits", g->getBlitCount()) ||
        !setNumber(cx, info, "vertices", static_cast<double>(g->getMeshVertices().size())) ||
        !setNumber(cx, info, "indices", static_cast<double>(g->getMeshIndices().size())))
        return false;
    args.rval().setObject(*info);
    return true;
}

// __test.tiles.boundState(): the render state the last bound pass applied.
bool boundState(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const engine::RenderState::StateBlock& s = engine::RenderState::StateBlock::current();
    JS::RootedObject info(cx, JS_NewPlainObject(cx));
    // The flags pass through setNumber's double parameter, so the script gets 0 or 1 rather than
    // false or true.
    if (!info || !setNumber(cx, info, "blend", s.isBlend()) || !setNumber(cx, info, "src", s.getBlendFunc().src) ||
        !setNumber(cx, info, "dst", s.getBlendFunc().dst) || !setNumber(cx, info, "depthTest", s.isDepthTest()) ||
        !setNumber(cx, info, "cullFace", s.isCullFace()))
        return false;
    args.rval().setObject(*info);
    return true;
}

// __test.tiles.texture(node): {key, wide, high} of the texture of an emitter, or null.
bool texture(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    auto* system = nativeArg<engine::ParticleSystem>(cx, args, 0);
    engine::Texture2D* tex = system ? system->getTexture() : nullptr;
    if (!tex) return true;
    JS::RootedObject info(cx, JS_NewPlainObject(cx));
    // The string is rooted because creating it and setting properties can run the garbage
    // collector, which may move or free an unrooted value.
    JS::RootedValue key(cx, string_to_jsval(cx, tex->getPath()));
    if (!info || !JS_SetProperty(cx, info, "key", key) || !setNumber(cx, info, "wide", tex->getPixelsWide()) ||
        !setNumber(cx, info, "high", tex->getPixelsHigh()))
        return false;
    args.rval().setObject(*info);
    return true;
}

// __test.tiles.parentOf(renderState): the render state's parent's script object, or null.
bool parentOf(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* rs = nativeArg<engine::RenderState>(cx, args, 0);
    // Null covers both an argument that is no render state and one without a parent.
    args.rval().set(rs && rs->getParent() ? jsb_to_jsval(cx, rs->getParent()) : JS::NullValue());
    return true;
}

}  // namespace

void defineTilesTestNatives(JSContext* cx, JS::HandleObject test) {
    JS::RootedObject tiles(cx, JS_NewPlainObject(cx));
    // A failure here or below returns early and leaves test.tiles undefined. The function returns
    // nothing, so the caller learns of it only from the exception on the context or the missing
    // property.
    if (!tiles) return;
    // The number after each function is the script-visible length and is not enforced, which is
    // why the natives check their arguments themselves. JS_FS_END must stay last, as it ends the
    // list.
    static const JSFunctionSpec fns[] = {JS_FN("drawCommands", drawCommands, 0, 0),
                                         JS_FN("quads", quads, 1, 0),
                                         JS_FN("grid", grid, 1, 0),
                                         JS_FN("boundState", boundState, 0, 0),
                                         JS_FN("texture", texture, 1, 0),
                                         JS_FN("parentOf", parentOf, 1, 0),
                                         JS_FS_END};
    if (!JS_DefineFunctions(cx, tiles, fns)) return;
    JS::RootedValue v(cx, JS::ObjectValue(*tiles));
    JS_SetProperty(cx, test, "tiles", v);
}
