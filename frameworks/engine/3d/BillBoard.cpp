/*
 * Draws a sprite turned to the camera by replacing the rotation of its transform just before
 * Sprite::draw. The create functions share a helper that initialises the object and sets its mode,
 * or deletes it and returns null. At draw time the inverted view of the visiting camera gives eye
 * and axes, while the node's transform gives place and scale.
 */
#include "3d/BillBoard.h"

#include "2d/Camera.h"
#include "base/Log.h"

namespace engine {

namespace {
template <typename Init>
BillBoard* make(BillBoard::Mode mode, Init init) {
    auto* b = new BillBoard();
    if (init(b)) {
        b->setMode(mode);
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}
}  // namespace

BillBoard* BillBoard::create(Mode mode) {
    return make(mode, [](BillBoard* b) { return b->init(); });
}

BillBoard* BillBoard::create(const std::string& filename, Mode mode) {
    return make(mode, [&](BillBoard* b) { return b->initWithFile(filename); });
}

BillBoard* BillBoard::create(const std::string& filename, const Rect& rect, Mode mode) {
    return make(mode, [&](BillBoard* b) { return b->initWithFile(filename, rect); });
}

BillBoard* BillBoard::createWithTexture(Texture2D* texture, Mode mode) {
    return make(mode, [&](BillBoard* b) { return texture ? b->initWithTexture(texture) : b->init(); });
}

void BillBoard::setMode(Mode mode) {
    const int m = static_cast<int>(mode);
    if (m != 0 && m != 1) {
        log("BillBoard::setMode: %d is not a mode", m);
        return;
    }
    _mode = mode;
}

void BillBoard::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Camera* camera = Camera::getVisitingCamera();
    if (!camera) {
        // With no camera being visited there is nothing to face, so the node's own transform is
        // used.
        _billboardTransform = transform;
        Sprite::draw(renderer, transform, flags);
        return;
    }
    // The camera's place and axes as it sees: its view inverted (a camera aimed with lookAt keeps
    // its aim in the view, not in its node transform).
    const Mat4 cameraWorld = camera->getViewMatrix().getInversed();
    // The anchor is the pivot: a 100 by 50 sprite anchored in its middle turns about (50, 25), and
    // the translation at the end shifts the quad back by as much.
    const Vec3 position = transform.transformPoint(Vec3(_anchorPointInPoints.x, _anchorPointInPoints.y, 0.0f));
    const Vec3 eye(cameraWorld.m[12], cameraWorld.m[13], cameraWorld.m[14]);
    Vec3 up(cameraWorld.m[4], cameraWorld.m[5], cameraWorld.m[6]);
    Vec3 z;
    if (_mode == Mode::VIEW_PLANE_ORIENTED) {
        z = Vec3(cameraWorld.m[8], cameraWorld.m[9], cameraWorld.m[10]);
    } else {
        // Points from the sprite to the eye, so the quad's front looks at the camera.
        z = eye - position;
    }
    if (z.isZero()) z = Vec3(0, 0, 1);
    z.normalize();
    Vec3 x = up.cross(z);
    // The cross product vanishes when the sprite lies straight along the camera's up axis; a fixed
    // axis then avoids normalizing a zero vector.
    if (x.isZero()) x = Vec3(1, 0, 0);
    x.normalize();
    // z and x are perpendicular unit vectors, so y has length 1 already.
    const Vec3 y = z.cross(x);
    // Keep the node's own scale.
    const float sx = Vec3(transform.m[0], transform.m[1], transform.m[2]).length();
    const float sy = Vec3(transform.m[4], transform.m[5], transform.m[6]).length();
    const float sz = Vec3(transform.m[8], transform.m[9], transform.m[10]).length();
    Mat4 m;
    m.m[0] = x.x * sx, m.m[1] = x.y * sx, m.m[2] = x.z * sx;
    m.m[4] = y.x * sy, m.m[5] = y.y * sy, m.m[6] = y.z * sy;
    m.m[8] = z.x * sz, m.m[9] = z.y * sz, m.m[10] = z.z * sz;
    m.m[12] = position.x, m.m[13] = position.y, m.m[14] = position.z;
    // The anchor offset of the sprite's quad stays in the plane that faces the camera.
    _billboardTransform = m * Mat4::createTranslation(-_anchorPointInPoints.x, -_anchorPointInPoints.y, 0.0f);
    Sprite::draw(renderer, _billboardTransform, flags);
}

}  // namespace engine
