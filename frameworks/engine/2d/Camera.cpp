/*
 * Implements a camera that lives in the node tree, and the brushes that clear its background. The
 * projection comes from initPerspective or initOrthographic, the view from the node's placement or
 * a look-at target, and their product serves projecting, unprojecting and the frustum test.
 * setScene enters the camera in a scene's list, and a new depth or frame buffer marks that list's
 * order as stale. The camera holds references to its frame buffer and brush, but only a plain
 * pointer to the scene.
 */
#include "2d/Camera.h"

#include <algorithm>
#include <cmath>

#include "2d/Director.h"
#include "2d/Scene.h"
#include "base/Log.h"
#include "math/AABB.h"
#include "renderer/Texture2D.h"

namespace engine {
namespace {

Vec3 cross(const Vec3& a, const Vec3& b) {
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vec3 normalized(const Vec3& v) {
    float len = v.length();
    // A zero vector comes back unchanged instead of being divided by zero.
    return len > 0.0f ? v / len : v;
}

Mat4 perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    Mat4 m;
    // The cotangent of half the angle scales y: 60 degrees gives 1 / tan(30 degrees), about 1.732.
    const float f = 1.0f / std::tan(fovDegrees * 0.5f * 0.01745329252f);
    const float range = zNear - zFar;
    for (float& v : m.m) v = 0.0f;
    m.m[0] = aspect != 0.0f ? f / aspect : f;
    m.m[5] = f;
    // Maps the near plane to depth -1 and the far plane to 1 after the division by w. Equal planes
    // would divide by zero, hence the fallback.
    m.m[10] = range != 0.0f ? (zFar + zNear) / range : -1.0f;
    // Puts the negated view-space z into w, so dividing by w makes distant things smaller.
    m.m[11] = -1.0f;
    m.m[14] = range != 0.0f ? 2.0f * zFar * zNear / range : 0.0f;
    return m;
}

Mat4 lookAtMatrix(const Vec3& eye, const Vec3& target, const Vec3& up) {
    // z points from the target back to the eye, so the camera looks along its negative z axis. The
    // up vector must not be parallel to that line: the cross product would be zero and the x axis
    // would vanish.
    Vec3 z = normalized(eye - target);
    Vec3 x = normalized(cross(up, z));
    Vec3 y = cross(z, x);
    Mat4 m;
    m.m[0] = x.x;
    m.m[4] = x.y;
    m.m[8] = x.z;
    m.m[12] = -x.dot(eye);
    m.m[1] = y.x;
    m.m[5] = y.y;
    m.m[9] = y.z;
    m.m[13] = -y.dot(eye);
    m.m[2] = z.x;
    m.m[6] = z.y;
    m.m[10] = z.z;
    m.m[14] = -z.dot(eye);
    m.m[3] = m.m[7] = m.m[11] = 0.0f;
    m.m[15] = 1.0f;
    return m;
}

Size viewportSize() {
    Size s = Director::getInstance()->getWinSize();
    // Callers divide by these sizes, so an unset window counts as 1 by 1.
    if (s.width <= 0 || s.height <= 0) return Size(1, 1);
    return s;
}

}  // namespace

Camera* Camera::s_visitingCamera = nullptr;
experimental::Viewport Camera::s_defaultViewport;

Camera* Camera::create() {
    Camera* camera = new Camera();
    if (camera->initDefault()) {
        camera->autorelease();
        return camera;
    }
    delete camera;
    return nullptr;
}

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    Camera* camera = new Camera();
    if (camera->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane)) {
        camera->autorelease();
        return camera;
    }
    delete camera;
    return nullptr;
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    Camera* camera = new Camera();
    if (camera->initOrthographic(zoomX, zoomY, nearPlane, farPlane)) {
        camera->autorelease();
        return camera;
    }
    delete camera;
    return nullptr;
}

Camera* Camera::getDefaultCamera() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? scene->getDefaultCamera() : nullptr;
}

Camera::Camera() = default;

Camera::~Camera() {
    // Leaves the scene's camera list, which would otherwise keep a pointer to a destroyed camera.
    setScene(nullptr);
    if (_clearBrush) _clearBrush->release();
    if (_fbo) _fbo->release();
}

bool Camera::initDefault() {
    Size size = viewportSize();
    Director* director = Director::getInstance();
    if (director->getProjection() == Director::Projection::_2D) {
        initOrthographic(size.width, size.height, -1024, 1024);
        setPosition3D(Vec3(0.0f, 0.0f, 0.0f));
        setRotation3D(Vec3(0.0f, 0.0f, 0.0f));
    } else {
        // The divisor is 2 * tan(30 degrees), so a 60 degree view shows exactly the window height
        // at z = 0 and one unit there covers one point. A height of 640 puts the eye at about
        // 554.3 and the far plane at about 874.3.
        float zeye = size.height / 1.154700538379252f;
        initPerspective(60.0f, size.width / size.height, 10.0f, zeye + size.height / 2.0f);
        Vec3 eye(size.width / 2.0f, size.height / 2.0f, zeye), center(size.width / 2.0f, size.height / 2.0f, 0.0f);
        setPosition3D(eye);
        lookAt(center, Vec3::UNIT_Y);
    }
    return true;
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    _fieldOfView = fieldOfView;
    _aspectRatio = aspectRatio;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    _projection = perspective(fieldOfView, aspectRatio, nearPlane, farPlane);
    _type = Type::PERSPECTIVE;
    _viewProjectionUpdated = false;
    return true;
}

bool Camera::initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    _zoom[0] = zoomX;
    _zoom[1] = zoomY;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    _projection = Mat4::createOrthographic(0, zoomX, 0, zoomY, nearPlane, farPlane);
    _type = Type::ORTHOGRAPHIC;
    _viewProjectionUpdated = false;
    return true;
}

void Camera::lookAt(const Vec3& target, const Vec3& up) {
    _useLookAt = true;
    _lookAtTarget = target;
    _lookAtUp = up;
    _viewProjectionUpdated = false;
}

Mat4 Camera::computeViewMatrix() const {
    if (_useLookAt) {
        Vec3 eye = getPosition3D();
        if (_parent) {
            // The position is relative to the parent while the target is used as a world point, so
            // the eye is brought into world space first. The node's own rotation plays no part in
            // this branch.
            Vec3 w = _parent->getNodeToWorldTransform().transformPoint(eye);
            eye = w;
        }
        return lookAtMatrix(eye, _lookAtTarget, _lookAtUp);
    }
    // The view undoes the camera's own placement in the world.
    return getNodeToWorldTransform().getInversed();
}

const Mat4& Camera::getViewMatrix() const {
    // Recomputed on each call, so a moved camera or parent is picked up without any notification.
    // The returned reference is to a member that the next call overwrites.
    _view = computeViewMatrix();
    return _view;
}

const Mat4& Camera::getViewProjectionMatrix() const {
    _viewProjection = _projection * getViewMatrix();
    _viewProjectionUpdated = true;
    return _viewProjection;
}

void Camera::setAdditionalProjection(const Mat4& mat) {
    // Multiplied from the left, so mat acts on the projected result. Repeated calls accumulate
    // until an init function replaces the projection.
    _projection = mat * _projection;
    _viewProjectionUpdated = false;
}

Vec2 Camera::projectGL(const Vec3& src) const {
    Size vp = viewportSize();
    Vec4 clip = getViewProjectionMatrix().transformVector(Vec4(src.x, src.y, src.z, 1.0f));
    // Such a point has no place on the screen; the result is then (0, 0).
    if (clip.w == 0.0f) return Vec2();
    float ndcX = clip.x / clip.w, ndcY = clip.y / clip.w;
    // Maps -1..1 to the window: 0 in a window 800 wide gives 400.
    return Vec2((ndcX + 1.0f) * 0.5f * vp.width, (ndcY + 1.0f) * 0.5f * vp.height);
}

Vec2 Camera::project(const Vec3& src) const {
    Vec2 gl = projectGL(src);
    // Turns the origin from bottom-left to top-left: GL y 100 in a window 600 high becomes 500.
    return Vec2(gl.x, viewportSize().height - gl.y);
}

void Camera::unprojectGL(const Size& viewport, const Vec3* src, Vec3* dst) const {
    if (!src || !dst) {
        log("Camera::unproject: null point");
        return;
    }
    if (viewport.width <= 0 || viewport.height <= 0) {
        *dst = Vec3();
        return;
    }
    // Reverses the mapping of projectGL. The z of src is a depth from 0 at the near plane to 1 at
    // the far plane: 0.5 becomes 0. src is read in full before dst is written, so both may be the
    // same point.
    Vec4 screen(src->x / viewport.width * 2.0f - 1.0f, src->y / viewport.height * 2.0f - 1.0f, src->z * 2.0f - 1.0f,
                1.0f);
    Mat4 inv = getViewProjectionMatrix().getInversed();
    Vec4 p = inv.transformVector(screen);
    if (p.w != 0.0f) p = p / p.w;
    *dst = Vec3(p.x, p.y, p.z);
}

void Camera::unproject(const Size& viewport, const Vec3* src, Vec3* dst) const {
    if (!src || !dst) {
        log("Camera::unproject: null point");
        return;
    }
    // src has y down from the top, while unprojectGL expects it up from the bottom. It is read
    // here, hence the null check ahead of the one in unprojectGL.
    Vec3 flipped(src->x, viewport.height - src->y, src->z);
    unprojectGL(viewport, &flipped, dst);
}

Vec3 Camera::unproject(const Vec3& src) const {
    Vec3 dst;
    unproject(viewportSize(), &src, &dst);
    return dst;
}

Vec3 Camera::unprojectGL(const Vec3& src) const {
    Vec3 dst;
    unprojectGL(viewportSize(), &src, &dst);
    return dst;
}

bool Camera::isVisibleInFrustum(const AABB* aabb) const {
    if (!aabb || aabb->isEmpty()) return false;
    Vec3 corners[8];
    aabb->getCorners(corners);
    const Mat4& vp = getViewProjectionMatrix();
    // Clip-space test against each of the six planes: outside when every corner is beyond one.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (const Vec3& c : corners) {
        Vec4 p = vp.transformVector(Vec4(c.x, c.y, c.z, 1.0f));
        // Comparing with w instead of dividing by it gives the same bounds for points in front of
        // the camera and needs no care for a w of zero.
        if (p.x < -p.w) ++outside[0];
        if (p.x > p.w) ++outside[1];
        if (p.y < -p.w) ++outside[2];
        if (p.y > p.w) ++outside[3];
        if (p.z < -p.w) ++outside[4];
        if (p.z > p.w) ++outside[5];
    }
    for (int n : outside)
        if (n == 8) return false;
    // The test errs towards visible: a box outside the frustum whose corners are not all beyond
    // one single plane still passes.
    return true;
}

float Camera::getDepthInView(const Mat4& transform) const {
    // Elements 12 to 14 are the translation, so only the node's origin is measured. Things in
    // front have negative view z; the sign is turned so that 50 units ahead gives 50.
    Vec3 p = getViewMatrix().transformPoint(Vec3(transform.m[12], transform.m[13], transform.m[14]));
    return -p.z;
}

int Camera::getRenderOrder() const {
    // The frame buffer id outweighs the depth: the depth spans -128 to 127, which fits in one step
    // of 256. Id 1 with depth 2 gives 258, and a camera without a frame buffer starts from 127 *
    // 256 = 32512.
    int order = _fbo ? (static_cast<int>(_fbo->getFID()) << 8) : (127 << 8);
    return order + _depth;
}

void Camera::clearBackground() {
    if (_clearBrush) _clearBrush->drawBackground(this);
}

void Camera::apply() {
    applyFrameBufferObject();
    applyViewport();
}

void Camera::restore() {
    restoreFrameBufferObject();
    restoreViewport();
}

void Camera::applyFrameBufferObject() {
    if (_fbo) _fbo->applyFBO();
}

void Camera::restoreFrameBufferObject() {
    if (_fbo) _fbo->restoreFBO();
}

void Camera::applyViewport() {}

void Camera::restoreViewport() {}

void Camera::setFrameBufferObject(experimental::FrameBuffer* fbo) {
    if (fbo == _fbo) return;
    // The new object is retained before the old one is released, in case the old one holds the
    // last other reference to it.
    if (fbo) fbo->retain();
    if (_fbo) _fbo->release();
    _fbo = fbo;
    // The buffer's id is part of getRenderOrder, so the order must be worked out again.
    if (_scene) _scene->setCameraOrderDirty();
}

void Camera::setBackgroundBrush(CameraBackgroundBrush* clearBrush) {
    if (clearBrush == _clearBrush) return;
    if (clearBrush) clearBrush->retain();
    if (_clearBrush) _clearBrush->release();
    _clearBrush = clearBrush;
}

bool Camera::isBrushValid() const { return _clearBrush && _clearBrush->isValid(); }

void Camera::setDepth(int8_t depth) {
    if (_depth == depth) return;
    _depth = depth;
    if (_scene) _scene->setCameraOrderDirty();
}

void Camera::setScene(Scene* scene) {
    if (_scene == scene) return;
    if (_scene) {
        auto& list = _scene->_cameras;
        // Removed from the old list before joining the new one, so the camera is never listed in
        // two scenes. Both lists are marked for sorting.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        _scene->_cameraOrderDirty = true;
    }
    _scene = scene;
    if (_scene) {
        _scene->_cameras.push_back(this);
        _scene->_cameraOrderDirty = true;
    }
}

void Camera::onEnter() {
    // A scene set by hand before entering takes precedence over the one the node hangs in.
    if (!_scene) setScene(getScene());
    Node::onEnter();
}

void Camera::onExit() {
    // Also drops a scene set by hand, so entering again looks the scene up anew.
    setScene(nullptr);
    Node::onExit();
}

// ---- brushes ----

CameraBackgroundBrush::CameraBackgroundBrush() = default;
CameraBackgroundBrush::~CameraBackgroundBrush() = default;

CameraBackgroundBrush* CameraBackgroundBrush::createNoneBrush() {
    CameraBackgroundBrush* brush = new CameraBackgroundBrush();
    brush->init();
    brush->autorelease();
    return brush;
}

CameraBackgroundDepthBrush* CameraBackgroundBrush::createDepthBrush(float depth) {
    return CameraBackgroundDepthBrush::create(depth);
}

CameraBackgroundColorBrush* CameraBackgroundBrush::createColorBrush(const Color4F& color, float depth) {
    return CameraBackgroundColorBrush::create(color, depth);
}

CameraBackgroundSkyBoxBrush* CameraBackgroundBrush::createSkyboxBrush(const std::string& px, const std::string& nx,
                                                                      const std::string& py, const std::string& ny,
                                                                      const std::string& pz, const std::string& nz) {
    return CameraBackgroundSkyBoxBrush::create(px, nx, py, ny, pz, nz);
}

CameraBackgroundDepthBrush* CameraBackgroundDepthBrush::create(float depth) {
    CameraBackgroundDepthBrush* brush = new CameraBackgroundDepthBrush();
    brush->init();
    brush->_depth = depth;
    brush->autorelease();
    return brush;
}

CameraBackgroundColorBrush* CameraBackgroundColorBrush::create(const Color4F& color, float depth) {
    CameraBackgroundColorBrush* brush = new CameraBackgroundColorBrush();
    brush->init();
    brush->_color = color;
    brush->_depth = depth;
    brush->autorelease();
    return brush;
}

CameraBackgroundSkyBoxBrush* CameraBackgroundSkyBoxBrush::create() {
    CameraBackgroundSkyBoxBrush* brush = new CameraBackgroundSkyBoxBrush();
    brush->init();
    brush->autorelease();
    return brush;
}

CameraBackgroundSkyBoxBrush* CameraBackgroundSkyBoxBrush::create(const std::string& px, const std::string& nx,
                                                                 const std::string& py, const std::string& ny,
                                                                 const std::string& pz, const std::string& nz) {
    TextureCube* texture = TextureCube::create(px, nx, py, ny, pz, nz);
    // Tested before a brush is made, so a failed cube texture leaves nothing to clean up.
    if (!texture) return nullptr;
    CameraBackgroundSkyBoxBrush* brush = create();
    brush->setTexture(texture);
    return brush;
}

CameraBackgroundSkyBoxBrush::~CameraBackgroundSkyBoxBrush() {
    if (_texture) _texture->release();
}

void CameraBackgroundSkyBoxBrush::setTexture(TextureCube* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

}  // namespace engine
