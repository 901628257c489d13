/*
 * Keeps a headless view's state and works out how design points land on the frame. setFrameSize
 * and setDesignResolutionSize store their input and call updateDesignResolutionSize, which turns
 * both sizes and the policy into the scales and _viewPortRect. The visible-area getters and
 * setViewPortInPoints use those results, so a viewport set before a resize keeps its old mapping
 * until it is set again. Drawing goes through renderScene to the VR renderer when one is set, else
 * to the view host.
 */
#include "platform/GLView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "platform/ViewHost.h"

namespace engine {

GLContextAttrs GLView::s_glContextAttrs;

GLView* GLView::create(const std::string& viewName) { return createWithRect(viewName, Rect(0, 0, 960, 640)); }

// The design size is still zero here, so setFrameSize also makes the frame size the design size.
// The rectangle's origin is not used.
GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    GLView* view = new GLView();
    view->setViewName(viewName);
    view->setFrameZoomFactor(frameZoomFactor);
    view->setFrameSize(rect.size.width, rect.size.height);
    view->autorelease();
    return view;
}

GLView::GLView() = default;

GLView::~GLView() { delete _vrImpl; }

void GLView::setFrameSize(float width, float height) {
    // Written as a negated comparison so that NaN is refused too; zero passes, and
    // updateDesignResolutionSize then leaves the old scales in place.
    if (!(width >= 0.0f) || !(height >= 0.0f)) {
        log("GLView::setFrameSize: the size must not be negative");
        return;
    }
    _screenSize = Size(width, height);
    // Before a design size is chosen the frame is the design.
    if (_designResolutionSize.width == 0 && _designResolutionSize.height == 0) _designResolutionSize = _screenSize;
    updateDesignResolutionSize();
}

bool GLView::setContentScaleFactor(float scaleFactor) {
    if (!(scaleFactor > 0.0f)) return false;
    _contentScaleFactor = scaleFactor;
    return true;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        log("GLView::setDesignResolutionSize: the size must be positive");
        return;
    }
    // UNKNOWN is the state before the first call and cannot be chosen; it lies above FIXED_WIDTH,
    // so the range check turns it away.
    const int policy = static_cast<int>(resolutionPolicy);
    if (policy < static_cast<int>(ResolutionPolicy::EXACT_FIT) ||
        policy > static_cast<int>(ResolutionPolicy::FIXED_WIDTH)) {
        log("GLView::setDesignResolutionSize: unknown resolution policy %d", policy);
        return;
    }
    _designResolutionSize = Size(width, height);
    _resolutionPolicy = resolutionPolicy;
    updateDesignResolutionSize();
    ViewHost* director = ViewHost::get();
    if (director && director->getOpenGLView() == this) {
        // The director's window size follows the design size (kept alive through the swap: the
        // director may hold the only reference).
        retain();
        director->setOpenGLView(nullptr);
        director->setOpenGLView(this);
        release();
    }
}

// With a 1280x720 frame and a 960x640 design the raw scales are 1.333 and 1.125. NO_BORDER takes
// 1.333, giving a viewport 853.3 high that starts at y -66.7; SHOW_ALL takes 1.125, giving one
// 1080 wide that starts at x 100. EXACT_FIT keeps both scales and so stretches.
void GLView::updateDesignResolutionSize() {
    if (_screenSize.width <= 0 || _screenSize.height <= 0 || _designResolutionSize.width <= 0 ||
        _designResolutionSize.height <= 0)
        return;
    _scaleX = _screenSize.width / _designResolutionSize.width;
    _scaleY = _screenSize.height / _designResolutionSize.height;
    switch (_resolutionPolicy) {
    case ResolutionPolicy::NO_BORDER:
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::SHOW_ALL:
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY;
        // The fixed policies rewrite one side of the design size: in the same example the width
        // becomes ceil(1280 / 1.125) = 1138, so getDesignResolutionSize no longer returns the
        // width that was asked for.
        _designResolutionSize.width = std::ceil(_screenSize.width / _scaleX);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scaleY = _scaleX;
        _designResolutionSize.height = std::ceil(_screenSize.height / _scaleY);
        break;
    default:
        break;
    }
    const float vpW = _designResolutionSize.width * _scaleX;
    const float vpH = _designResolutionSize.height * _scaleY;
    _viewPortRect = Rect((_screenSize.width - vpW) / 2, (_screenSize.height - vpH) / 2, vpW, vpH);
}

Size GLView::getVisibleSize() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER && _scaleX > 0 && _scaleY > 0)
        return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
    return _designResolutionSize;
}

// Under NO_BORDER part of the design lies outside the frame. For the 1280x720 example 540 of 640
// points are visible in height, so the origin is y (640 - 540) / 2 = 50.
Vec2 GLView::getVisibleOrigin() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER && _scaleX > 0 && _scaleY > 0) {
        Size visible = getVisibleSize();
        return Vec2((_designResolutionSize.width - visible.width) / 2,
                    (_designResolutionSize.height - visible.height) / 2);
    }
    return Vec2();
}

Rect GLView::getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

Rect GLView::getSafeAreaRect() const { return getVisibleRect(); }

void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    if (!(w >= 0.0f) || !(h >= 0.0f)) {
        log("GLView::setViewPortInPoints: the size must not be negative");
        return;
    }
    // Scales first, then adds the viewport's offset: with scale 1.125 and offset 100, x 10 becomes
    // 111.25.
    _glViewport =
        Rect(x * _scaleX + _viewPortRect.origin.x, y * _scaleY + _viewPortRect.origin.y, w * _scaleX, h * _scaleY);
}

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    if (!(w >= 0.0f) || !(h >= 0.0f)) {
        log("GLView::setScissorInPoints: the size must not be negative");
        return;
    }
    _scissorEnabled = true;
    // Kept in design points as given, unlike the viewport above, which is stored already mapped to
    // the frame.
    _scissorRect = Rect(x, y, w, h);
}

void GLView::setCursor(const std::string& filename, Vec2 hotspot) {
    _cursorFile = filename;
    _cursorHotspot = hotspot;
}

void GLView::setDefaultCursor() {
    _cursorFile.clear();
    _cursorHotspot = Vec2();
}

void GLView::renderScene(Scene* scene, Renderer* renderer) {
    if (!scene) {
        log("GLView::renderScene: the scene is null");
        return;
    }
    if (_vrImpl)
        _vrImpl->render(scene, renderer);
    else if (ViewHost* director = ViewHost::get())
        director->renderScene(scene, renderer);  // scenes belong to the layer above
}

// Takes ownership of the renderer; null removes the present one. The early return keeps a renderer
// that is set twice from being deleted while still in use.
void GLView::setVR(VRIRenderer* vrRenderer) {
    if (_vrImpl == vrRenderer) return;
    if (_vrImpl) {
        _vrImpl->cleanup();
        delete _vrImpl;
    }
    _vrImpl = vrRenderer;
    if (_vrImpl) _vrImpl->setup(this);
}

}  // namespace engine
