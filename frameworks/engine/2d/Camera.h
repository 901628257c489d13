/*
 * Declares the camera node and the brushes that describe how its background is cleared. An init
 * method picks the projection, and the node transform or the look-at frame gives the view; the two
 * combine into the view-projection matrix behind the project, unproject and frustum calls. Drawing
 * with a camera is bracketed by apply and restore, which have matching pairs for the frame buffer
 * and the viewport. The visiting camera and the default viewport are static, so every camera
 * shares them.
 */
#pragma once
#include <string>

#include "2d/Node.h"
#include "renderer/FrameBuffer.h"

namespace engine {
class CameraBackgroundBrush;
struct AABB;
class TextureCube;

// Each value is a single bit, so flags can be combined in a node's camera mask. USER8 is 256 and
// all of them together give 511, which fits the unsigned short that setCameraMask takes.
enum class CameraFlag {
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

// A point of view: a node with a projection. Its view matrix is the inverse of its world
// transform (or of its look-at frame).
class Camera : public Node {
public:
    // Tells which of the two parameter sets below describes the projection: field of view and
    // aspect ratio, or the two zoom factors. Near and far planes belong to both.
    enum class Type { PERSPECTIVE = 1, ORTHOGRAPHIC = 2 };

    static Camera* create();
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);
    // The camera being visited now (null outside drawing).
    static Camera* getVisitingCamera() { return s_visitingCamera; }
    // Returned by reference to the static itself, so a later setDefaultViewport shows through a
    // reference that a caller has kept.
    static const experimental::Viewport& getDefaultViewport() { return s_defaultViewport; }
    static void setDefaultViewport(const experimental::Viewport& vp) { s_defaultViewport = vp; }
    // The default camera of the running scene.
    static Camera* getDefaultCamera();

    Camera();
    ~Camera() override;

    bool initDefault();
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    bool initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    Type getType() const { return _type; }
    CameraFlag getCameraFlag() const { return _cameraFlag; }
    void setCameraFlag(CameraFlag flag) { _cameraFlag = flag; }
    // Takes a plain number, for callers that hold the flag as an int. The cast checks nothing: 3
    // is stored as DEFAULT and USER1 together, although no enumerator has that value.
    void setCameraFlag(int flag) { _cameraFlag = static_cast<CameraFlag>(flag); }

    // Up must not be parallel to the direction towards the target, or the look-at frame has no
    // sideways axis. The default of +y therefore does not suit a camera looking straight up or
    // down.
    virtual void lookAt(const Vec3& target, const Vec3& up = Vec3::UNIT_Y);
    const Mat4& getProjectionMatrix() const { return _projection; }
    // Const for the caller, yet it can refresh the cached matrices, which are mutable for that
    // purpose. The result is a reference into the camera and changes when the camera does.
    const Mat4& getViewMatrix() const;
    const Mat4& getViewProjectionMatrix() const;
    void setAdditionalProjection(const Mat4& mat);
    // Screen position (origin top-left) of a world point, and the GL form (origin bottom-left).
    Vec2 project(const Vec3& src) const;
    Vec2 projectGL(const Vec3& src) const;
    Vec3 unproject(const Vec3& src) const;
    Vec3 unprojectGL(const Vec3& src) const;
    // The pointer forms take the viewport size from the caller and write the result through dst,
    // so dst has to point to a valid Vec3.
    void unproject(const Size& viewport, const Vec3* src, Vec3* dst) const;
    void unprojectGL(const Size& viewport, const Vec3* src, Vec3* dst) const;
    float getDepthInView(const Mat4& transform) const;
    bool isViewProjectionUpdated() const { return _viewProjectionUpdated; }
    // False when the box lies wholly outside one side of the view volume; a null box is not visible.
    bool isVisibleInFrustum(const AABB* aabb) const;

    // The depth is a signed 8-bit number, so it ranges from -128 to 127; a larger int passed in is
    // narrowed before the method sees it.
    void setDepth(int8_t depth);
    int8_t getDepth() const { return _depth; }
    int getRenderOrder() const;
    float getFarPlane() const { return _farPlane; }
    float getNearPlane() const { return _nearPlane; }

    // The scene whose camera list holds this camera (set while the camera runs in one).
    void setScene(Scene* scene);
    void clearBackground();
    // The apply calls change drawing state and the restore calls are their counterparts, so a
    // caller pairs them around the drawing done with this camera.
    void apply();
    void restore();
    void applyFrameBufferObject();
    void restoreFrameBufferObject();
    void applyViewport();
    void restoreViewport();
    void setFrameBufferObject(experimental::FrameBuffer* fbo);
    experimental::FrameBuffer* getFrameBufferObject() const { return _fbo; }
    void setViewport(const experimental::Viewport& vp) { _viewport = vp; }
    const experimental::Viewport& getViewport() const { return _viewport; }

    CameraBackgroundBrush* getBackgroundBrush() const { return _clearBrush; }
    void setBackgroundBrush(CameraBackgroundBrush* clearBrush);
    bool isBrushValid() const;

    void onEnter() override;
    void onExit() override;

protected:
    // Friendship is needed because s_visitingCamera is protected and has a public getter but no
    // public setter.
    friend class Scene;  // sets the visiting camera while it renders
    Mat4 computeViewMatrix() const;

    static Camera* s_visitingCamera;
    static experimental::Viewport s_defaultViewport;

    Scene* _scene = nullptr;
    Mat4 _projection;
    // The view and view-projection matrices are derived values, kept so that const getters can
    // return them by reference.
    mutable Mat4 _view;
    mutable Mat4 _viewProjection;
    mutable bool _viewProjectionUpdated = false;
    // Chooses the source of the view: false takes the inverse of the world transform, true the
    // frame built from the target and up vector below.
    bool _useLookAt = false;
    Vec3 _lookAtTarget;
    Vec3 _lookAtUp = Vec3::UNIT_Y;
    Type _type = Type::PERSPECTIVE;
    float _fieldOfView = 60.0f;
    float _zoom[2] = {0.0f, 0.0f};
    float _aspectRatio = 1.0f;
    float _nearPlane = 1.0f;
    float _farPlane = 1000.0f;
    CameraFlag _cameraFlag = CameraFlag::DEFAULT;
    // Starts at -1, below the 0 that a caller might set explicitly, so an untouched camera can be
    // told from one at depth 0.
    int8_t _depth = -1;
    CameraBackgroundBrush* _clearBrush = nullptr;
    experimental::FrameBuffer* _fbo = nullptr;
    experimental::Viewport _viewport;
};

// What a camera clears its background with.
class CameraBackgroundBrush : public Ref {
public:
    // Lets code that holds a base pointer find out which brush it has without a dynamic cast.
    enum class BrushType { NONE, DEPTH, COLOR, SKYBOX };

    static CameraBackgroundBrush* createNoneBrush();
    // The word class in the return type also declares the derived brush, which is defined only
    // further down. The default depth of 1 is the far end of GL's usual depth range, so anything
    // nearer passes a less-than test after the clear.
    static class CameraBackgroundDepthBrush* createDepthBrush(float depth = 1.0f);
    static class CameraBackgroundColorBrush* createColorBrush(const Color4F& color, float depth);
    static class CameraBackgroundSkyBoxBrush* createSkyboxBrush(
        const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
        const std::string& negativeY, const std::string& positiveZ, const std::string& negativeZ);

    CameraBackgroundBrush();
    ~CameraBackgroundBrush() override;
    virtual bool init() { return true; }
    // The base class is itself the brush that clears nothing: type NONE, an empty drawBackground
    // and still valid.
    virtual BrushType getBrushType() const { return BrushType::NONE; }
    virtual void drawBackground(Camera* camera) {}
    virtual bool isValid() { return true; }
};

class CameraBackgroundDepthBrush : public CameraBackgroundBrush {
public:
    static CameraBackgroundDepthBrush* create(float depth);
    CameraBackgroundDepthBrush() = default;
    ~CameraBackgroundDepthBrush() override = default;
    BrushType getBrushType() const override { return BrushType::DEPTH; }
    void setDepth(float depth) { _depth = depth; }
    float getDepth() const { return _depth; }

protected:
    // A brush made with the constructor alone holds 0, whereas createDepthBrush passes 1 unless
    // told otherwise.
    float _depth = 0.0f;
};

// Derives from the depth brush because it carries a depth value along with its colour. It reports
// COLOR, so a test for DEPTH does not match it even though getDepth works on it.
class CameraBackgroundColorBrush : public CameraBackgroundDepthBrush {
public:
    static CameraBackgroundColorBrush* create(const Color4F& color, float depth);
    CameraBackgroundColorBrush() = default;
    ~CameraBackgroundColorBrush() override = default;
    BrushType getBrushType() const override { return BrushType::COLOR; }
    void setColor(const Color4F& color) { _color = color; }
    const Color4F& getColor() const { return _color; }

protected:
    Color4F _color;
};

// Holds a cube texture as background. It stays valid while it is active, so setActived(false) is
// enough to make isValid return false without dropping the texture.
class CameraBackgroundSkyBoxBrush : public CameraBackgroundBrush {
public:
    static CameraBackgroundSkyBoxBrush* create();
    // The six images go in as positive then negative for x, y and z, the same order as GL's cube
    // map faces; swapping two puts a picture on the wrong side.
    static CameraBackgroundSkyBoxBrush* create(const std::string& positiveX, const std::string& negativeX,
                                               const std::string& positiveY, const std::string& negativeY,
                                               const std::string& positiveZ, const std::string& negativeZ);
    CameraBackgroundSkyBoxBrush() = default;
    ~CameraBackgroundSkyBoxBrush() override;
    BrushType getBrushType() const override { return BrushType::SKYBOX; }
    void setTexture(TextureCube* texture);
    TextureCube* getTexture() const { return _texture; }
    bool isActived() const { return _actived; }
    void setActived(bool actived) { _actived = actived; }
    void setTextureValid(bool valid) { _textureValid = valid; }
    bool isValid() override { return _actived; }

private:
    TextureCube* _texture = nullptr;
    bool _actived = true;
    bool _textureValid = true;
};

}  // namespace engine
