/*
 * Builds the vertices, texture coordinates and colours of a textured rectangle, a nine-slice or a
 * polygon, and hands them to the renderer or writes a quad into a batch node's atlas. The init
 * methods lead to initWithTexture, which resets the state and then sets texture and rectangle;
 * sprite frames add a trim offset, rotation and an optional anchor point and centre rectangle.
 * Setters mark the cached quads dirty, and getQuads rebuilds them on demand and refreshes their
 * colours. draw submits the geometry of a free-standing sprite, while updateTransform serves a
 * sprite that belongs to a batch node.
 */
#include "2d/Sprite.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Animation.h"
#include "2d/AnimationCache.h"
#include "2d/Director.h"
#include "2d/SpriteBatchNode.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { ENGINE_CREATE_WITH(Sprite, init()) }
Sprite* Sprite::create(const std::string& filename) { ENGINE_CREATE_WITH(Sprite, initWithFile(filename)) }
Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    ENGINE_CREATE_WITH(Sprite, initWithFile(filename, rect))
}
Sprite* Sprite::createWithTexture(Texture2D* texture) { ENGINE_CREATE_WITH(Sprite, initWithTexture(texture)) }
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    ENGINE_CREATE_WITH(Sprite, initWithTexture(texture, rect, rotated))
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    ENGINE_CREATE_WITH(Sprite, initWithSpriteFrame(spriteFrame))
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
    ENGINE_CREATE_WITH(Sprite, initWithSpriteFrameName(spriteFrameName))
}

Sprite::Sprite() = default;

// The sprite holds a reference to its texture and its frame and gives both back here. The batch
// node and the atlas are plain pointers without a reference, so a batch node has to detach its
// sprites with setBatchNode(nullptr) before it goes away.
Sprite::~Sprite() {
    if (_texture) _texture->release();
    if (_spriteFrame) _spriteFrame->release();
}

// Gives a sprite with no texture and an empty rectangle; draw skips it until setTextureRect or
// setSpriteFrame gives it a size.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

// Takes the whole texture as the rectangle. Null is refused because the size is read from the
// texture; the overloads that get a rectangle accept null.
bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite::initWithTexture: the texture is null");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

// Common end of the other init methods. State from an earlier use is cleared before texture and
// rectangle are set: setTexture consults _batchNode, and setTextureRect computes the offset from
// the flips and the unflipped offset, so stale values would leak into the new setup.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    _batchNode = nullptr;
    _textureAtlas = nullptr;
    _atlasIndex = INDEX_NOT_INITIALIZED;
    _dirty = false;
    _flippedX = _flippedY = false;
    _unflippedOffsetPositionFromCenter = Vec2();
    _centerRectNormalized = Rect(0, 0, 1, 1);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _offsetPosition = Vec2();
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    setTexture(texture);
    // The rectangle's own size serves as the untrimmed size, so with the offset cleared above the
    // quad starts at (0, 0). For a trimmed frame setSpriteFrame replaces these values afterwards.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        log("Sprite::initWithSpriteFrame: the frame is null");
        return false;
    }
    bool ok = initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect(), spriteFrame->isRotated());
    // initWithTexture has cleared the trim offset and taken the trimmed size as content size, so
    // the frame is now applied in full. This call also takes the reference to the frame.
    setSpriteFrame(spriteFrame);
    return ok;
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) return false;
    _fileName = spriteFrameName;
    _fileType = 1;
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithPolygon(const PolygonInfo& info) {
    const std::string& file = info.getFilename();
    Texture2D* texture = file.empty() ? nullptr : Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) {
        log("Sprite::initWithPolygon: no texture from '%s'", file.c_str());
        return false;
    }
    if (!initWithTexture(texture, info.getRect())) return false;
    _fileName = file;
    _fileType = 0;
    // Stored after initWithTexture, because that ends in setTextureRect, which empties
    // _polygonInfo.
    _polygonInfo = info;
    return true;
}

void Sprite::setPolygonInfo(const PolygonInfo& info) { _polygonInfo = info; }

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) {
        log("Sprite::initWithFile: empty file name");
        return false;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    if (!initWithTexture(texture, Rect(Vec2(), texture->getContentSize()))) return false;
    _fileName = filename;
    _fileType = 0;
    return true;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    if (filename.empty()) {
        log("Sprite::initWithFile: empty file name");
        return false;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    if (!initWithTexture(texture, rect)) return false;
    _fileName = filename;
    _fileType = 0;
    return true;
}

// Loads through the shared texture cache and shows the whole image. When nothing loads, the
// texture, name and rectangle stay as they were.
void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = filename.empty() ? nullptr : Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) {
        log("Sprite::setTexture: no texture from '%s'", filename.c_str());
        return;
    }
    setTexture(texture);
    _fileName = filename;
    _fileType = 0;
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

// Swaps the retained texture and picks the blend function for it. Setting the same texture again
// changes nothing, so a blend function chosen by the caller survives; a real change replaces it.
// In a batch node a different texture is refused, since the node submits its atlas with one
// texture.
void Sprite::setTexture(Texture2D* texture) {
    if (_batchNode && texture && texture != _texture && texture != _batchNode->getTexture()) {
        log("Sprite::setTexture: a sprite in a batch node draws with the batch node's texture");
        return;
    }
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    updateBlendFunc();
    // Texture coordinates are divided by the texture's pixel size, so the cached quads are stale
    // even when the rectangle stays the same.
    _quadsDirty = true;
}

// A premultiplied texture already carries alpha in its colour channels, so the vertex colour has
// to be multiplied by the opacity too, which getQuads does when _opacityModifyRGB is set. The
// blend function and that flag therefore change together. A sprite whose texture is taken away is
// treated as premultiplied.
void Sprite::updateBlendFunc() {
    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied || !_texture ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _opacityModifyRGB = premultiplied || !_texture;
}

void Sprite::setOpacityModifyRGB(bool modify) { _opacityModifyRGB = modify; }

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// untrimmedSize is the size of the image before its borders were cut away, and rect is the part
// that is left. The content size goes back to untrimmedSize, which drops an earlier stretch: the
// scale in rebuildQuads is 1 again.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // The polygon was cut for the old rectangle.
    _polygonInfo = PolygonInfo();
    _rectRotated = rotated;
    _originalContentSize = untrimmedSize;
    Node::setContentSize(untrimmedSize);
    // The rectangle is stored before updateOffset runs, because the offset is computed from its
    // size.
    setVertexRect(rect);
    updateOffset();
}

// Changes the sampled area and the size of the quad but leaves content size and offset as they
// are; setTextureRect brings those in line.
void Sprite::setVertexRect(const Rect& rect) {
    _rect = rect;
    _quadsDirty = true;
}

// _originalContentSize is left alone, so the ratio of the two sizes becomes the stretch factor in
// rebuildQuads. An original width of 50 and a new width of 100 draw the quad twice as wide when
// stretching is enabled.
void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    _quadsDirty = true;
}

// Finds the lower left corner of the trimmed part inside the untrimmed area. With an untrimmed
// width of 100, a rectangle width of 60 and an offset of 5 from the centre, x is 5 + (100 - 60) /
// 2 = 25. Flipped, it is -5 + 20 = 15, which is the space that was on the right before.
void Sprite::updateOffset() {
    Vec2 relativeOffset = _unflippedOffsetPositionFromCenter;
    if (_flippedX) relativeOffset.x = -relativeOffset.x;
    if (_flippedY) relativeOffset.y = -relativeOffset.y;
    _offsetPosition.x = relativeOffset.x + (_originalContentSize.width - _rect.size.width) / 2;
    _offsetPosition.y = relativeOffset.y + (_originalContentSize.height - _rect.size.height) / 2;
    _quadsDirty = true;
}

// A flip takes two changes: updateOffset moves the trimmed part to the mirrored place, and
// texCoordAt swaps the texture edges when the quads are rebuilt.
void Sprite::setFlippedX(bool flippedX) {
    if (_flippedX == flippedX) return;
    _flippedX = flippedX;
    updateOffset();
}

void Sprite::setFlippedY(bool flippedY) {
    if (_flippedY == flippedY) return;
    _flippedY = flippedY;
    updateOffset();
}

void Sprite::setStretchEnabled(bool enabled) {
    _stretchEnabled = enabled;
    _quadsDirty = true;
}

// With a 256 by 256 pixel texture, a scale factor of 1 and a rectangle at (32, 16) of 64 by 32,
// the point (0.5, 1) gives (64 / 256, 48 / 256) = (0.25, 0.1875). If the rectangle is rotated, the
// shown top left (0, 0) gives ((32 + 32) / 256, 16 / 256) = (0.25, 0.0625). Without a usable
// texture size the fractions are returned unchanged, which avoids a division by zero.
Tex2F Sprite::texCoordAt(float u, float v) const {
    if (!_texture || _texture->getPixelsWide() <= 0 || _texture->getPixelsHigh() <= 0) return Tex2F(u, v);
    if (_flippedX) u = 1.0f - u;
    if (_flippedY) v = 1.0f - v;
    // The rectangle is in points and the texture size in pixels. With a scale factor of 2, an
    // origin of 16 points lies at pixel 32.
    const float csf = Director::getInstance()->getContentScaleFactor();
    const float aw = static_cast<float>(_texture->getPixelsWide()), ah = static_cast<float>(_texture->getPixelsHigh());
    const float x = _rect.origin.x * csf, y = _rect.origin.y * csf;
    const float w = _rect.size.width * csf, h = _rect.size.height * csf;
    // A rotated frame lies in the sheet turned a quarter clockwise: its width runs down the sheet.
    if (_rectRotated) return Tex2F((x + (1.0f - v) * h) / aw, (y + u * w) / ah);
    return Tex2F((x + u * w) / aw, (y + v * h) / ah);
}

// Works on mutable members so that the const getters can rebuild lazily. It writes positions and
// texture coordinates and leaves the colours to getQuads.
void Sprite::rebuildQuads() const {
    _quadsDirty = false;
    const float rw = _rect.size.width, rh = _rect.size.height;
    const bool sliced = !(_centerRectNormalized == Rect(0, 0, 1, 1)) && rw > 0 && rh > 0;
    float sx = 1.0f, sy = 1.0f;
    // An original size of zero would divide by zero, so the scale then stays 1.
    if (_stretchEnabled && _originalContentSize.width > 0 && _originalContentSize.height > 0) {
        sx = _contentSize.width / _originalContentSize.width;
        sy = _contentSize.height / _originalContentSize.height;
    }
    auto corner = [this](V3F_C4B_T2F& v, float x, float y, float u, float t) {
        v.vertices = Vec3(x, y, 0.0f);
        v.texCoords = texCoordAt(u, t);
    };
    if (!sliced) {
        _quads.resize(1);
        V3F_C4B_T2F_Quad& q = _quads[0];
        // The offset is scaled with the size, so a trimmed part keeps its relative place. With an
        // offset of 10, a width of 60 and sx = 2, the quad runs from 20 to 140.
        const float x1 = _offsetPosition.x * sx, y1 = _offsetPosition.y * sy;
        const float x2 = x1 + rw * sx, y2 = y1 + rh * sy;
        corner(q.bl, x1, y1, 0, 1);
        corner(q.br, x2, y1, 1, 1);
        corner(q.tl, x1, y2, 0, 0);
        corner(q.tr, x2, y2, 1, 0);
        return;
    }
    // Nine-slice: corners keep their size, the middle takes the rest of the content size.
    const Rect& c = _centerRectNormalized;
    const float width = _stretchEnabled ? _contentSize.width : rw, height = _stretchEnabled ? _contentSize.height : rh;
    // The centre rectangle is measured from the top, so origin.y gives the top border and what
    // remains below the centre gives the bottom one. With rw = 100, origin.x = 0.25 and a centre
    // width of 0.5, left and right are 25; a width of 200 then puts the column edges at 0, 25, 175
    // and 200.
    float left = c.origin.x * rw, right = (1.0f - c.origin.x - c.size.width) * rw;
    float bottom = (1.0f - c.origin.y - c.size.height) * rh, top = c.origin.y * rh;
    // Borders that do not fit shrink in proportion, so the column edges cannot cross. Borders of
    // 25 and 25 in a width of 40 give k = 0.8, borders of 20 and an empty middle column.
    if (left + right > width && left + right > 0) {
        const float k = width / (left + right);
        left *= k, right *= k;
    }
    if (top + bottom > height && top + bottom > 0) {
        const float k = height / (top + bottom);
        top *= k, bottom *= k;
    }
    const float xs[4] = {0.0f, left, width - right, width};
    const float ys[4] = {0.0f, bottom, height - top, height};  // upwards
    const float us[4] = {0.0f, c.origin.x, c.origin.x + c.size.width, 1.0f};
    const float vs[4] = {1.0f, c.origin.y + c.size.height, c.origin.y, 0.0f};  // texture v runs downwards
    _quads.resize(9);
    // Row 0 is the bottom row, so _quads[4] is the centre and getQuad returns the bottom left
    // piece.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            V3F_C4B_T2F_Quad& q = _quads[static_cast<size_t>(row * 3 + col)];
            corner(q.bl, xs[col], ys[row], us[col], vs[row]);
            corner(q.br, xs[col + 1], ys[row], us[col + 1], vs[row]);
            corner(q.tl, xs[col], ys[row + 1], us[col], vs[row + 1]);
            corner(q.tr, xs[col + 1], ys[row + 1], us[col + 1], vs[row + 1]);
        }
    }
}

// Colours are written on each call because a change of colour or opacity does not mark the quads
// dirty. The returned reference is to the sprite's own cache, so later changes and calls alter its
// contents.
const std::vector<V3F_C4B_T2F_Quad>& Sprite::getQuads() const {
    if (_quadsDirty) rebuildQuads();
    // Colours follow the displayed colour and opacity (premultiplied for premultiplied textures).
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    // A red of 200 at opacity 128 becomes 200 * 128 / 255 = 100, rounded down.
    if (_opacityModifyRGB) {
        color.r = static_cast<uint8_t>(color.r * _displayedOpacity / 255);
        color.g = static_cast<uint8_t>(color.g * _displayedOpacity / 255);
        color.b = static_cast<uint8_t>(color.b * _displayedOpacity / 255);
    }
    for (V3F_C4B_T2F_Quad& q : _quads) q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
    return _quads;
}

// _quads starts with one entry and a rebuild leaves one or nine, so front() has an element to
// return.
const V3F_C4B_T2F_Quad& Sprite::getQuad() const { return getQuads().front(); }

// A program set directly on the node wins over a program state that belongs to a different
// program. A custom program stays in use without a texture; the default one gives null there.
GLProgramState* Sprite::getDrawingProgramState() const {
    GLProgramState* state = _glProgramState;
    if (_glProgram && (!state || state->getGLProgram() != _glProgram))
        state = GLProgramState::getOrCreateWithGLProgram(_glProgram);
    if (!state) return nullptr;
    // The default textured program has nothing to sample without a texture: the renderer's
    // colour program draws the rectangle instead.
    if (!_texture &&
        state == GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP))
        return nullptr;
    return state;
}

// Vertices are submitted in the sprite's own space together with the transform. An empty rectangle
// or content size draws nothing, and that test comes before the polygon path, so it holds for
// polygons too.
void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || _batchNode) return;
    if (_rect.size.width <= 0 || _rect.size.height <= 0 || _contentSize.width <= 0 || _contentSize.height <= 0) return;
    DrawState state;
    state.texture = _texture;
    state.programState = getDrawingProgramState();
    state.blend = _blendFunc;
    if (!_polygonInfo.empty()) {
        // The polygon's triangles, in the colour of the quads, mirrored for flips.
        const Color4B color = getQuads().front().bl.colors;
        // A copy, so that flips and colours do not pile up in the stored polygon from one draw to
        // the next.
        std::vector<V3F_C4B_T2F> vertices = _polygonInfo.getVertices();
        for (V3F_C4B_T2F& v : vertices) {
            v.colors = color;
            if (_flippedX) v.vertices.x = _contentSize.width - v.vertices.x;
            if (_flippedY) v.vertices.y = _contentSize.height - v.vertices.y;
        }
        const std::vector<unsigned short>& idx = _polygonInfo.getIndices();
        std::vector<uint32_t> indices(idx.begin(), idx.end());
        renderer->addTriangles(state, transform, vertices.data(), vertices.size(), indices.data(), indices.size(),
                               _globalZOrder);
        return;
    }
    const std::vector<V3F_C4B_T2F_Quad>& quads = getQuads();
    renderer->addQuads(state, transform, quads.data(), quads.size(), _globalZOrder);
}

// Runs for sprites outside a batch as well: they skip the atlas part and still pass the call on to
// their children.
void Sprite::updateTransform() {
    if (_batchNode && _textureAtlas && _atlasIndex >= 0 && _atlasIndex < _textureAtlas->getCapacity()) {
        // A copy, because the positions are moved into the batch node's space below; doing that in
        // the cached quad would transform it again on the next call.
        V3F_C4B_T2F_Quad q = getQuad();
        // Hidden sprites (or ones under a hidden parent) keep an empty quad.
        bool shown = _visible;
        for (Node* p = _parent; shown && p && p != static_cast<Node*>(_batchNode); p = p->getParent())
            shown = p->isVisible();
        if (!shown) {
            // The empty quad has no area but keeps its slot, so the atlas indices of the other
            // sprites stay valid.
            q = V3F_C4B_T2F_Quad();
        } else {
            // The whole atlas is drawn with one transform, that of the batch node, so the
            // transforms of nested parents up to that node have to be worked into the vertices
            // here.
            const Mat4 m = getNodeToParentTransform(_batchNode);
            for (V3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->vertices = m.transformPoint(v->vertices);
        }
        _textureAtlas->updateQuad(q, _atlasIndex);
    }
    Node::updateTransform();
    for (Node* child : _children) child->updateTransform();
    _dirty = false;
}

void Sprite::setSpriteFrame(const std::string& spriteFrameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) return;
    _fileName = spriteFrameName;
    _fileType = 1;
    setSpriteFrame(frame);
}

// The order matters: the offset is set before setTextureRect, which folds it into _offsetPosition,
// and the centre rectangle comes last because setCenterRect divides by the size of the new
// rectangle. Passing the current frame again takes no second reference but still applies its
// values.
void Sprite::setSpriteFrame(SpriteFrame* newFrame) {
    if (!newFrame) {
        log("Sprite::setSpriteFrame: the frame is null");
        return;
    }
    if (newFrame != _spriteFrame) {
        newFrame->retain();
        if (_spriteFrame) _spriteFrame->release();
        _spriteFrame = newFrame;
    }
    _unflippedOffsetPositionFromCenter = newFrame->getOffset();
    Texture2D* texture = newFrame->getTexture();
    if (texture != _texture) setTexture(texture);
    setTextureRect(newFrame->getRect(), newFrame->isRotated(), newFrame->getOriginalSize());
    if (newFrame->hasAnchorPoint()) setAnchorPoint(newFrame->getAnchorPoint());
    if (newFrame->hasCenterRect()) setCenterRect(newFrame->getCenterRect());
}

SpriteFrame* Sprite::getSpriteFrame() const { return _spriteFrame; }

// Compares values and not frame pointers, so another frame object with the same rectangle, texture
// and offset counts as displayed.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    Rect r = frame->getRect();
    return r == _rect && frame->getTexture() == _texture && frame->getOffset() == _unflippedOffsetPositionFromCenter;
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    if (!animation) {
        log("Sprite::setDisplayFrameWithAnimationName: no animation named %s", animationName.c_str());
        return;
    }
    const auto& frames = animation->getFrames();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= frames.size()) {
        log("Sprite::setDisplayFrameWithAnimationName: frame index %zd out of range", static_cast<size_t>(frameIndex));
        return;
    }
    setSpriteFrame(frames.at(static_cast<size_t>(frameIndex))->getSpriteFrame());
}

// Takes no reference. Leaving a batch resets the atlas index; joining one copies the node's
// current atlas pointer and leaves the index to setAtlasIndex. When the node gets another atlas,
// this has to be called again to refresh the copy.
void Sprite::setBatchNode(SpriteBatchNode* spriteBatchNode) {
    _batchNode = spriteBatchNode;
    if (!_batchNode) {
        _atlasIndex = INDEX_NOT_INITIALIZED;
        _textureAtlas = nullptr;
    } else {
        _textureAtlas = _batchNode->getTextureAtlas();
    }
}

// The limit is the atlas capacity and not its number of quads, so an index can be set before its
// quad is inserted. A capacity of 10 admits -1 to 9. The upper limit is checked when there is an
// atlas, so setBatchNode goes first.
void Sprite::setAtlasIndex(ssize_t atlasIndex) {
    if (atlasIndex < INDEX_NOT_INITIALIZED ||
        (_textureAtlas && atlasIndex >= _textureAtlas->getCapacity() && atlasIndex != INDEX_NOT_INITIALIZED)) {
        log("Sprite::setAtlasIndex: index %zd is outside the atlas", static_cast<size_t>(atlasIndex));
        return;
    }
    _atlasIndex = atlasIndex;
}

// The origin is clamped first and the size then cut to what is left. An origin.x of 0.75 with a
// width of 0.5 becomes a width of 0.25. NaN turns into 0.
void Sprite::setCenterRectNormalized(const Rect& rect) {
    auto clamp01 = [](float v) { return std::isnan(v) ? 0.0f : std::min(1.0f, std::max(0.0f, v)); };
    Rect r(clamp01(rect.origin.x), clamp01(rect.origin.y), clamp01(rect.size.width), clamp01(rect.size.height));
    r.size.width = std::min(r.size.width, 1.0f - r.origin.x);
    r.size.height = std::min(r.size.height, 1.0f - r.origin.y);
    if (!(r == rect)) log("Sprite::setCenterRectNormalized: the rectangle is clamped into the texture rectangle");
    _centerRectNormalized = r;
    _quadsDirty = true;
}

// Points become fractions of the current rectangle: (10, 10, 20, 20) in a 40 by 40 rectangle gives
// (0.25, 0.25, 0.5, 0.5). With an empty rectangle the call is ignored, as it would divide by zero.
// Because fractions are stored, getCenterRect follows later changes of the rectangle.
void Sprite::setCenterRect(const Rect& rect) {
    if (_rect.size.width <= 0 || _rect.size.height <= 0) return;
    setCenterRectNormalized(Rect(rect.origin.x / _rect.size.width, rect.origin.y / _rect.size.height,
                                 rect.size.width / _rect.size.width, rect.size.height / _rect.size.height));
}

Rect Sprite::getCenterRect() const {
    return Rect(_centerRectNormalized.origin.x * _rect.size.width, _centerRectNormalized.origin.y * _rect.size.height,
                _centerRectNormalized.size.width * _rect.size.width,
                _centerRectNormalized.size.height * _rect.size.height);
}

std::string Sprite::getDescription() const {
    return "<Sprite | Tag = " + std::to_string(_tag) +
           ", TextureID = " + std::to_string(_texture ? _texture->getName() : 0) + ">";
}

}  // namespace engine
