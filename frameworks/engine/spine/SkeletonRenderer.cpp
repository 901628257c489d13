/*
 * Loads a skeleton and its atlas into a scene node, then draws the current pose as textured
 * triangles. A load builds everything in locals first and swaps it into the node only at the end,
 * so a refused load leaves the old skeleton in place. Each frame, update only advances the
 * skeleton's clock, while draw walks the slots in draw order and gathers triangles into batches.
 * Drawing, debug shapes and bounds all read the bone transforms as they stand, so those must be
 * brought up to date beforehand. Without a skeleton, the calls do nothing or return an empty
 * answer.
 */
#include "spine/SkeletonRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "2d/DrawNode.h"
#include "base/Log.h"
#include "math/AffineTransform.h"
#include "platform/FileUtils.h"
#include "renderer/RenderHost.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "spine/SkeletonJson.h"

namespace spine {

namespace {

// OpenGL's own values for these blend factors. The trailing underscore keeps the names apart from
// the macros in GL headers.
constexpr unsigned int GL_ZERO_ = 0, GL_ONE_ = 1, GL_SRC_COLOR_ = 0x0300, GL_ONE_MINUS_SRC_COLOR_ = 0x0301,
                       GL_SRC_ALPHA_ = 0x0302, GL_ONE_MINUS_SRC_ALPHA_ = 0x0303, GL_DST_COLOR_ = 0x0306;

// Pairs are source factor, then destination factor. Only Additive depends on premultiplied here:
// straight colours still need weighting by their alpha, premultiplied ones already carry it.
// Screen with source 0.5 over 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75.
engine::BlendFunc blendFor(BlendMode mode, bool premultiplied, const engine::BlendFunc& normal) {
    switch (mode) {
    case BlendMode::Additive:
        return {premultiplied ? GL_ONE_ : GL_SRC_ALPHA_, GL_ONE_};
    case BlendMode::Multiply:
        return {GL_DST_COLOR_, GL_ONE_MINUS_SRC_ALPHA_};
    case BlendMode::Screen:
        return {GL_ONE_, GL_ONE_MINUS_SRC_COLOR_};
    case BlendMode::Normal:
        break;
    }
    return normal;
}

// Clamps before scaling, because tints multiplied together may leave 0..1 and would wrap in a
// byte. It rounds to nearest, so 0.5 gives 127.5 and then 128.
engine::GLubyte byteOf(float v) {
    return static_cast<engine::GLubyte>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Keeps the trailing slash so a file name can be appended directly: "a/b.atlas" gives "a/", and a
// bare "b.atlas" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Consecutive slots with the same texture and blend function go to the renderer as one command.
struct Batch {
    engine::Renderer* renderer;
    // Held by reference, so the matrix must outlive the batch. In draw it is the caller's
    // argument, which does.
    const engine::Mat4& transform;
    float globalZ;
    engine::DrawState state;
    std::vector<engine::V3F_C4B_T2F> vertices;
    std::vector<uint32_t> indices;

    // Hands over what has gathered and empties both lists together, since the indices are only
    // meaningful against these vertices. An empty batch sends nothing.
    void flush() {
        if (!vertices.empty() && renderer)
            renderer->addTriangles(state, transform, vertices.data(), vertices.size(), indices.data(), indices.size(),
                                   globalZ);
        vertices.clear();
        indices.clear();
    }
    void use(engine::Texture2D* texture, const engine::BlendFunc& blend) {
        if (texture == state.texture && blend == state.blend) return;
        // Must run before the state changes: the triangles gathered so far belong to the old
        // texture and blend.
        flush();
        state.texture = texture;
        state.blend = blend;
    }
};

}  // namespace

SkeletonRenderer* SkeletonRenderer::create() {
    auto* node = new SkeletonRenderer();
    node->autorelease();
    return node;
}

// Gives an autoreleased node, or null when loading fails. A failed node is deleted directly
// because it has not yet been handed to the autorelease pool.
SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                   float scale) {
    auto* node = new SkeletonRenderer();
    if (!node->load(skeletonDataFile, atlasFile, scale, "createWithFile")) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonRenderer::SkeletonRenderer() { initialize(); }

SkeletonRenderer::SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile)
    : SkeletonRenderer(skeletonDataFile, atlasFile, 1.0f) {}

// A constructor cannot return the result of load, so after a failure the node exists without a
// skeleton and the reason is only in the log. Overrides in a derived class do not run from here,
// as that part of the object is not yet built.
SkeletonRenderer::SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile, float scale) {
    initialize();
    load(skeletonDataFile, atlasFile, scale, "SkeletonRenderer");
}

SkeletonRenderer::~SkeletonRenderer() {
    if (_debugDrawNode) _debugDrawNode->release();
}

void SkeletonRenderer::initialize() {
    if (!_debugDrawNode) {
        _debugDrawNode = engine::DrawNode::create();
        // create returns an autoreleased node that is never added as a child, so this reference is
        // what keeps it alive until the destructor releases it.
        _debugDrawNode->retain();
    }
    setAnchorPoint(engine::Vec2(0, 0));
    scheduleUpdate();
}

// Returns false and logs the reason on any failure. The parameter what is the name of the calling
// entry point, used only in those messages.
bool SkeletonRenderer::load(const std::string& skeletonDataFile, const std::string& atlasFile, float scale,
                            const char* what) {
    if (isBusy()) {
        engine::log("%s: cannot load '%s' while its animation notices are being delivered", what,
                    skeletonDataFile.c_str());
        return false;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    auto refuse = [&](const std::string& why) {
        engine::log("%s: cannot load '%s' with '%s': %s", what, skeletonDataFile.c_str(), atlasFile.c_str(),
                    why.c_str());
        return false;
    };
    if (skeletonDataFile.empty() || atlasFile.empty()) return refuse("no file named");
    // Stops NaN and infinity, which would spread into every scaled position. Zero and negative
    // scales pass.
    if (!std::isfinite(scale)) return refuse("the scale is not a number");
    const std::string atlasPath = files->fullPathForFilename(atlasFile);
    if (atlasPath.empty() || !files->isFileExist(atlasPath)) return refuse("no atlas file");
    std::string error;
    std::unique_ptr<spAtlas> atlas = spAtlas::parse(files->getStringFromFile(atlasPath), &error);
    if (!atlas) return refuse("atlas " + error);
    engine::RenderHost* host = engine::RenderHost::get();
    engine::TextureCache* cache = host ? host->getTextureCache() : nullptr;
    for (auto& page : atlas->pages) {
        // Page images are looked up beside the resolved atlas file, not beside the skeleton file.
        engine::Texture2D* texture = cache ? cache->addImage(directoryOf(atlasPath) + page->name) : nullptr;
        if (!texture) return refuse("the page image '" + page->name + "' cannot be read");
        if (page->linear)
            texture->setAntiAliasTexParameters();
        else
            texture->setAliasTexParameters();
        // The page stores a plain pointer, so it needs a reference of its own in case the cache
        // drops the texture.
        texture->retain();
        page->texture = texture;
    }
    const std::string dataPath = files->fullPathForFilename(skeletonDataFile);
    if (dataPath.empty() || !files->isFileExist(dataPath)) return refuse("no skeleton file");
    // The attachments take their regions from this atlas, so the atlas has to be kept for as long
    // as the data is used. That is why both end up in members.
    std::shared_ptr<spSkeletonData> data =
        readSkeletonJson(files->getStringFromFile(dataPath), atlas.get(), scale, &error);
    if (!data) return refuse("skeleton " + error);
    // Only now, with everything read, does the node change.
    _skeleton.reset();
    // The old skeleton is already gone at this point, since it was built on the data being
    // replaced. The old data is then let go before the old atlas its regions came from.
    _skeletonData = std::move(data);
    _atlas = std::move(atlas);
    _skeleton = std::make_unique<spSkeleton>(_skeletonData);
    // Called last, so the hook sees the new data, atlas and skeleton together.
    onSkeletonLoaded();
    return true;
}

// The result is dropped: a failure shows only in the log, and the skeleton loaded before stays in
// use.
void SkeletonRenderer::initWithJsonFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                        float scale) {
    load(skeletonDataFile, atlasFile, scale, "initWithJsonFile");
}

void SkeletonRenderer::initWithBinaryFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                          float scale) {
    load(skeletonDataFile, atlasFile, scale, "initWithBinaryFile");
}

// NaN or infinity falls back to normal speed, as it would otherwise spoil the skeleton's time for
// good. Zero stops the clock and a negative scale runs it backwards.
void SkeletonRenderer::setTimeScale(float scale) { _timeScale = std::isfinite(scale) ? scale : 1.0f; }

void SkeletonRenderer::update(float delta) {
    Node::update(delta);
    // Moves only the clock and poses no bones. With delta 0.02 and scale 0.5, time grows by 0.01.
    if (_skeleton) _skeleton->time += delta * _timeScale;
}

void SkeletonRenderer::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) {
    if (!renderer || !_skeleton) return;
    const engine::Color3B& nodeColor = getDisplayedColor();
    const float nodeAlpha = getDisplayedOpacity() / 255.0f;
    const spColor& skeletonColor = _skeleton->color;
    Batch batch{renderer, transform, _globalZOrder, {}, {}, {}};
    batch.state.programState = nullptr;
    std::vector<float> world;
    // Draw order decides what covers what, so only neighbouring slots may share a batch. Slots are
    // never regrouped by texture.
    for (spSlot* slot : _skeleton->drawOrder) {
        spAttachment* attachment = slot->attachment;
        if (!attachment) continue;
        const spAtlasRegion* region = nullptr;
        const spColor* attachmentColor = nullptr;
        const float* uvs = nullptr;
        const unsigned short* triangles = nullptr;
        size_t vertexCount = 0, indexCount = 0;
        // Two triangles that share the diagonal from corner 0 to corner 2.
        static const unsigned short kQuad[6] = {0, 1, 2, 2, 3, 0};
        if (attachment->type == AttachmentType::Region) {
            auto* r = static_cast<spRegionAttachment*>(attachment);
            world.resize(8);
            r->computeWorldVertices(*slot->bone, world.data());
            region = r->region;
            attachmentColor = &r->color;
            uvs = r->uvs;
            triangles = kQuad;
            vertexCount = 4;
            indexCount = 6;
        } else {
            // Whatever is not a region is cast to a mesh, so a further attachment type would need
            // its own branch here and in getBoundingBox.
            auto* m = static_cast<spMeshAttachment*>(attachment);
            world.resize(static_cast<size_t>(m->vertexCount) * 2);
            m->computeWorldVertices(*slot, world.data());
            region = m->region;
            attachmentColor = &m->color;
            uvs = m->uvs.data();
            triangles = m->triangles.data();
            vertexCount = static_cast<size_t>(m->vertexCount);
            indexCount = m->triangles.size();
        }
        // An attachment read without an atlas has no region, so there is nothing to paint it with.
        // It still counts in getBoundingBox and in the debug shapes.
        if (!region || !region->page || !region->page->texture) continue;
        auto* texture = static_cast<engine::Texture2D*>(region->page->texture);
        const bool premultiplied = texture->hasPremultipliedAlpha() || region->page->premultiplied;
        // Opacities multiply: a slot alpha of 0.5 under node opacity 128, with the others at 1,
        // gives about 0.251, which is stored as 64.
        const float a = skeletonColor.a * slot->color.a * attachmentColor->a * nodeAlpha;
        if (a <= 0) continue;
        float r = skeletonColor.r * slot->color.r * attachmentColor->r * nodeColor.r / 255.0f;
        float g = skeletonColor.g * slot->color.g * attachmentColor->g * nodeColor.g / 255.0f;
        float b = skeletonColor.b * slot->color.b * attachmentColor->b * nodeColor.b / 255.0f;
        // With premultiplied texels the tint must carry the alpha too, or a fading slot would stay
        // too bright. Full red at alpha 0.5 becomes 0.5.
        if (premultiplied) r *= a, g *= a, b *= a;
        const engine::Color4B color(byteOf(r), byteOf(g), byteOf(b), byteOf(a));
        engine::BlendFunc normal = _blendFunc;
        // Only the premultiplied default is swapped to suit a texture with straight alpha. Any
        // other blend set on the node is kept.
        if (normal == engine::BlendFunc::ALPHA_PREMULTIPLIED && !premultiplied)
            normal = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
        batch.use(texture, blendFor(slot->data->blendMode, premultiplied, normal));
        // Taken after batch.use, which may have emptied the vertices. Each attachment numbers its
        // vertices from 0, so they are shifted: after one quad base is 4, and the next quad's 0,
        // 1, 2, 2, 3, 0 becomes 4, 5, 6, 6, 7, 4.
        const uint32_t base = static_cast<uint32_t>(batch.vertices.size());
        for (size_t i = 0; i < vertexCount; ++i) {
            engine::V3F_C4B_T2F v;
            v.vertices = engine::Vec3(world[2 * i], world[2 * i + 1], 0.0f);
            v.colors = color;
            v.texCoords = engine::Tex2F(uvs[2 * i], uvs[2 * i + 1]);
            batch.vertices.push_back(v);
        }
        for (size_t i = 0; i < indexCount; ++i) batch.indices.push_back(base + triangles[i]);
    }
    // Sends the last run, which no later change of texture or blend will push out.
    batch.flush();
    uint32_t debug =
        (_debugBones ? DebugBones : 0u) | (_debugSlots ? DebugSlots : 0u) | (_debugMeshes ? DebugMeshes : 0u);
    if (debug) drawDebug(renderer, transform, debug);
}

void SkeletonRenderer::drawDebug(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t debugFlags) {
    // Shapes pile up in the node, so last frame's are dropped first, even when there is no
    // skeleton left to draw.
    _debugDrawNode->clear();
    if (!_skeleton) return;
    std::vector<float> world;
    if (debugFlags & DebugSlots) {
        const engine::Color4F blue(0, 0, 1, 1);
        for (spSlot* slot : _skeleton->drawOrder) {
            if (!slot->attachment || slot->attachment->type != AttachmentType::Region) continue;
            float v[8];
            static_cast<spRegionAttachment*>(slot->attachment)->computeWorldVertices(*slot->bone, v);
            engine::Vec2 points[4] = {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}};
            _debugDrawNode->drawPoly(points, 4, true, blue);
        }
    }
    if (debugFlags & DebugMeshes) {
        const engine::Color4F yellow(1, 1, 0, 1);
        for (spSlot* slot : _skeleton->drawOrder) {
            if (!slot->attachment || slot->attachment->type != AttachmentType::Mesh) continue;
            auto* m = static_cast<spMeshAttachment*>(slot->attachment);
            world.resize(static_cast<size_t>(m->vertexCount) * 2);
            m->computeWorldVertices(*slot, world.data());
            // Three indices make one triangle; the i + 2 test leaves out an incomplete group at
            // the end.
            for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
                engine::Vec2 points[3];
                for (int k = 0; k < 3; ++k) {
                    size_t t = m->triangles[i + static_cast<size_t>(k)];
                    points[k] = engine::Vec2(world[2 * t], world[2 * t + 1]);
                }
                _debugDrawNode->drawPoly(points, 3, true, yellow);
            }
        }
    }
    if (debugFlags & DebugBones) {
        const engine::Color4F red(1, 0, 0, 1), green(0, 1, 0, 1);
        for (const auto& bone : _skeleton->bones) {
            const float length = bone->data->length;
            engine::Vec2 from(bone->worldX, bone->worldY);
            // The tip is the bone's origin plus its length along its own x axis, whose world
            // direction is (m00, m10). From (10, 20) with direction (0, 1) and length 50, the tip
            // is (10, 70).
            engine::Vec2 to(bone->worldX + bone->m00 * length, bone->worldY + bone->m10 * length);
            _debugDrawNode->drawLine(from, to, red);
            _debugDrawNode->drawDot(from, 2.0f, green);
        }
    }
    if (renderer) _debugDrawNode->draw(renderer, transform, 0);
}

// Bounds of the current pose in the parent's space. It covers attachments of fully transparent
// slots too, which draw skips.
engine::Rect SkeletonRenderer::getBoundingBox() const {
    if (!_skeleton) return Node::getBoundingBox();
    // Starts inside out, so the first vertex sets all four limits. If the limits are still crossed
    // after the loop, no vertex was found and the result is an empty rectangle at the node's
    // position.
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    std::vector<float> world;
    for (spSlot* slot : _skeleton->drawOrder) {
        spAttachment* attachment = slot->attachment;
        if (!attachment) continue;
        if (attachment->type == AttachmentType::Region) {
            world.resize(8);
            static_cast<spRegionAttachment*>(attachment)->computeWorldVertices(*slot->bone, world.data());
        } else {
            auto* m = static_cast<spMeshAttachment*>(attachment);
            world.resize(static_cast<size_t>(m->vertexCount) * 2);
            m->computeWorldVertices(*slot, world.data());
        }
        for (size_t i = 0; i + 1 < world.size(); i += 2) {
            minX = std::min(minX, world[i]);
            maxX = std::max(maxX, world[i]);
            minY = std::min(minY, world[i + 1]);
            maxY = std::max(maxY, world[i + 1]);
        }
    }
    if (minX > maxX) return engine::Rect(getPosition().x, getPosition().y, 0, 0);
    return engine::RectApplyAffineTransform(engine::Rect(minX, minY, maxX - minX, maxY - minY),
                                            getNodeToParentAffineTransform());
}

// False when there is no skeleton or when the skeleton turns the change down. A null name is
// passed on as it is.
bool SkeletonRenderer::setAttachment(const std::string& slotName, const char* attachmentName) {
    return _skeleton && _skeleton->setAttachment(slotName, attachmentName);
}

// The name arrives as a non-null pointer even when empty, so a null name can only be given through
// the other overload.
bool SkeletonRenderer::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return setAttachment(slotName, attachmentName.c_str());
}

bool SkeletonRenderer::setSkin(const char* skinName) { return _skeleton && _skeleton->setSkin(skinName); }

// As with setAttachment, an empty string reaches the skeleton as an empty name and not as null.
bool SkeletonRenderer::setSkin(const std::string& skinName) { return setSkin(skinName.c_str()); }

void SkeletonRenderer::setBonesToSetupPose() {
    if (_skeleton) _skeleton->setBonesToSetupPose();
}

void SkeletonRenderer::setSlotsToSetupPose() {
    if (_skeleton) _skeleton->setSlotsToSetupPose();
}

void SkeletonRenderer::setToSetupPose() {
    if (_skeleton) _skeleton->setToSetupPose();
}

// Call this after changing bones by hand: draw and getBoundingBox do not recompute the transforms
// themselves.
void SkeletonRenderer::updateWorldTransform() {
    if (_skeleton) _skeleton->updateWorldTransform();
}

// Null when there is no skeleton. The result belongs to the current skeleton, which a successful
// load destroys, so look bones and slots up again after loading.
spBone* SkeletonRenderer::findBone(const std::string& boneName) const {
    return _skeleton ? _skeleton->findBone(boneName) : nullptr;
}

spSlot* SkeletonRenderer::findSlot(const std::string& slotName) const {
    return _skeleton ? _skeleton->findSlot(slotName) : nullptr;
}

spAttachment* SkeletonRenderer::getAttachment(const std::string& slotName, const std::string& attachmentName) const {
    return _skeleton ? _skeleton->getAttachment(slotName, attachmentName) : nullptr;
}

}  // namespace spine
