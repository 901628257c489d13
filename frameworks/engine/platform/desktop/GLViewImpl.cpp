/*
 * Implements the engine's view on a GLFW window with an OpenGL context. Creation runs in a fixed
 * order: GLFW, window, current context, GLEW, then the recorded limits and the callbacks, as each
 * step relies on the ones before. The GLView base keeps the logical state in unzoomed frame
 * points, and the overrides here pass it on to the window or to GL after scaling by zoom and pixel
 * density. Window events come back through static callbacks, which run during polling and find
 * their view through the window's user pointer. Without a window most operations just update the
 * base state or do nothing.
 */
#include "GLViewImpl.h"

#include <GL/glew.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

#include "GLViewImplInput.h"
#include "base/Log.h"
#include "platform/GLContext.h"
#include "platform/IMEDispatcher.h"
#include "platform/Image.h"
#include "platform/TextLayout.h"

namespace engine {
namespace {

// GLFW stays initialised once a window was made: terminating it closes the display and unloads
// the GL driver, which keeps allocations for the life of the process (a later window would load it
// again, and leak checks would take those allocations for lost).
bool g_glfwReady = false;

void onGlfwError(int code, const char* description) { log("GLFW error %d: %s", code, description); }

// The error callback is installed before glfwInit, which GLFW allows, so a failed start is logged
// too. After a failure the flag stays false and the next call tries again.
bool acquireGlfw() {
    if (!g_glfwReady) {
        glfwSetErrorCallback(onGlfwError);
        g_glfwReady = glfwInit() == GLFW_TRUE;
    }
    return g_glfwReady;
}

// GLFW callbacks are plain functions without an object, so the view travels in the window's user
// pointer; it is null until initWithRect sets it.
GLViewImpl* viewOf(GLFWwindow* window) { return static_cast<GLViewImpl*>(glfwGetWindowUserPointer(window)); }

// An image file as straight RGBA pixels for the window system (cursor, icons); false when it
// cannot be read.
struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// Leaves out untouched on failure, so callers must check the result before using the size or
// pixels.
bool loadWindowImage(const std::string& file, WindowImage* out) {
    Image image;
    if (file.empty() || !image.initWithImageFile(file)) {
        log("GLViewImpl: the image %s cannot be used", file.empty() ? "(no name)" : file.c_str());
        return false;
    }
    out->width = image.getWidth();
    out->height = image.getHeight();
    out->pixels = image.getStraightPixels(true);
    return true;
}

}  // namespace

GLViewImpl::GLViewImpl() = default;

// Input and cursor are detached while the window still exists, since both need its handle. The
// context is reported as gone only if it is this window's that is current; another window's
// context stays marked as usable.
GLViewImpl::~GLViewImpl() {
    if (_window) {
        removeViewInput(_window);
        releaseCursor();
        if (glfwGetCurrentContext() == _window) GLContext::setCurrent(false);
        glfwDestroyWindow(_window);
        _window = nullptr;
    }
}

GLViewImpl* GLViewImpl::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0, 0, 960, 640), 1.0f, false, true);
}

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                                       bool resizable, bool visible) {
    // A failed init is undone by release, and the destructor copes with a view that has no window.
    // On success the view is autoreleased, so a caller that keeps it must retain it.
    auto* view = new GLViewImpl();
    if (!view->initWithRect(viewName, rect, frameZoomFactor, resizable, visible)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable,
                              bool visible) {
    // Written as negated comparisons so that NaN is refused along with sizes below 1.
    if (!(rect.size.width >= 1.0f) || !(rect.size.height >= 1.0f)) {
        log("GLViewImpl: the window size %gx%g is refused", rect.size.width, rect.size.height);
        return false;
    }
    if (!acquireGlfw()) {
        log("GLViewImpl: the window system cannot be used (no display?)");
        return false;
    }
    _zoom = frameZoomFactor > 0.0f ? frameZoomFactor : 1.0f;
    const GLContextAttrs attrs = getGLContextAttrs();
    // Window hints are global in GLFW and persist between windows, so they are reset before this
    // window's own are set.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RED_BITS, attrs.redBits);
    glfwWindowHint(GLFW_GREEN_BITS, attrs.greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, attrs.blueBits);
    glfwWindowHint(GLFW_ALPHA_BITS, attrs.alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, attrs.depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, attrs.stencilBits);
    glfwWindowHint(GLFW_SAMPLES, attrs.multisamplingCount);

    // The window is the frame times the zoom: a 960x640 frame at zoom 0.5 opens a 480x320 window,
    // while the frame size recorded below stays 960x640.
    const int width = static_cast<int>(std::lround(rect.size.width * _zoom));
    const int height = static_cast<int>(std::lround(rect.size.height * _zoom));
    _window = glfwCreateWindow(width, height, viewName.c_str(), nullptr, nullptr);
    if (!_window) {
        log("GLViewImpl: the window cannot be created");
        return false;
    }
    // Must come before the callbacks are installed, because they look the view up through it.
    glfwSetWindowUserPointer(_window, this);
    glfwMakeContextCurrent(_window);
    // Makes GLEW load entry points the driver offers without listing their extension. glewInit
    // needs the context made current just above.
    glewExperimental = GL_TRUE;
    GLenum glew = glewInit();
    // GLEW built for GLX reports "no GLX display" on other platforms even with a working context.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
        log("GLViewImpl: OpenGL entry points cannot be loaded: %s",
            reinterpret_cast<const char*>(glewGetErrorString(glew)));
        // The window goes and the pointer is cleared, so the destructor will not detach input that
        // was never installed or destroy the window twice.
        glfwDestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    // A visible window waits for the display's refresh on each swap; a hidden one has nothing to
    // show and runs without waiting.
    glfwSwapInterval(visible ? 1 : 0);
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    GLContext::setCurrent(true, maxTextureSize);
    log("GLViewImpl: OpenGL %s (%s), textures up to %d pixels a side",
        reinterpret_cast<const char*>(glGetString(GL_VERSION)), reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
        maxTextureSize);

    GLView::setViewName(viewName);
    // The base version is called by name because this class's override would also resize the
    // window that was just made at the right size.
    GLView::setFrameSize(rect.size.width, rect.size.height);
    glfwSetWindowSizeCallback(_window, onWindowSize);
    glfwSetFramebufferSizeCallback(_window, onFramebufferSize);
    glfwSetKeyCallback(_window, onKey);
    glfwSetCharCallback(_window, onChar);
    glfwSetWindowCloseCallback(_window, onClose);
    installViewInput(_window, this);

    int fbWidth = width, fbHeight = height;
    // On high-density displays the frame buffer has more pixels than the window has units, so the
    // viewport takes its size from here.
    glfwGetFramebufferSize(_window, &fbWidth, &fbHeight);
    glViewport(0, 0, fbWidth, fbHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // A new back buffer has undefined content; clearing and swapping once shows black until the
    // first frame is drawn.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glfwSwapBuffers(_window);
    return true;
}

// A failed init leaves no window, so once init has returned a window also means that the GL entry
// points are loaded.
bool GLViewImpl::isOpenGLReady() { return _window != nullptr; }

void GLViewImpl::end() {
    // Only raises the close flag. windowShouldClose then reports true, and the window itself lives
    // until the destructor.
    if (_window) glfwSetWindowShouldClose(_window, GLFW_TRUE);
}

void GLViewImpl::swapBuffers() {
    if (_window) glfwSwapBuffers(_window);
}

// No window counts as closed, so a loop that waits on this ends instead of spinning.
bool GLViewImpl::windowShouldClose() { return !_window || glfwWindowShouldClose(_window); }

void GLViewImpl::pollEvents() {
    if (_window) glfwPollEvents();
}

void GLViewImpl::setFrameSize(float width, float height) {
    if (!(width >= 1.0f) || !(height >= 1.0f)) {
        log("GLViewImpl::setFrameSize: the size %gx%g is refused", width, height);
        return;
    }
    GLView::setFrameSize(width, height);
    if (_window) glfwSetWindowSize(_window, static_cast<int>(width * _zoom), static_cast<int>(height * _zoom));
}

void GLViewImpl::setFrameZoomFactor(float zoomFactor) {
    if (!(zoomFactor > 0.0f) || zoomFactor > 16.0f) {
        log("GLViewImpl::setFrameZoomFactor: the factor %g is refused", zoomFactor);
        return;
    }
    // Set before the resize, because onWindowSize may run as a result and divides by it. Going
    // from 1 to 0.5 shrinks a 960 wide window to 480, and 480 / 0.5 gives the same 960 frame; with
    // the old factor the frame would shrink to 480.
    _zoom = zoomFactor;
    GLView::setFrameZoomFactor(zoomFactor);
    if (_window)
        glfwSetWindowSize(_window, static_cast<int>(_screenSize.width * _zoom),
                          static_cast<int>(_screenSize.height * _zoom));
}

void GLViewImpl::setViewName(const std::string& name) {
    GLView::setViewName(name);
    if (_window) glfwSetWindowTitle(_window, name.c_str());
}

// Whole frame-buffer pixels per window unit: 1600 over 800 gives 2, while 1200 over 800 is cut
// down to 1. A minimised window of width 0 also gives 1, so callers can multiply by it without a
// check.
int GLViewImpl::getRetinaFactor() const {
    if (!_window) return 1;
    int w = 0, h = 0, fw = 0, fh = 0;
    glfwGetWindowSize(_window, &w, &h);
    glfwGetFramebufferSize(_window, &fw, &fh);
    return w > 0 && fw >= w ? std::max(1, fw / w) : 1;
}

void GLViewImpl::setCursorVisible(bool visible) {
    GLView::setCursorVisible(visible);
    if (_window) glfwSetInputMode(_window, GLFW_CURSOR, visible ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
}

void GLViewImpl::toFramebuffer(float x, float y, float w, float h, int out[4]) const {
    // Design points through the policy's scale onto frame points, then into frame-buffer pixels.
    const float fx = _zoom * static_cast<float>(getRetinaFactor());
    // With scale 0.5, viewport origin 80, zoom 1 and factor 2, x 100 becomes (50 + 80) * 2 = 260,
    // and a width of 200 becomes 200. Sizes take no origin, as they are lengths and not positions.
    out[0] = static_cast<int>(std::lround((x * _scaleX + _viewPortRect.origin.x) * fx));
    out[1] = static_cast<int>(std::lround((y * _scaleY + _viewPortRect.origin.y) * fx));
    out[2] = static_cast<int>(std::lround(w * _scaleX * fx));
    out[3] = static_cast<int>(std::lround(h * _scaleY * fx));
}

void GLViewImpl::setViewPortInPoints(float x, float y, float w, float h) {
    if (!(w >= 0.0f) || !(h >= 0.0f)) {
        GLView::setViewPortInPoints(x, y, w, h);  // refuses, with its log line
        return;
    }
    GLView::setViewPortInPoints(x, y, w, h);
    // GL calls act on whichever context is current, so another window's state is left alone; the
    // base has already recorded the rectangle.
    if (!_window || glfwGetCurrentContext() != _window) return;
    int r[4];
    toFramebuffer(x, y, w, h, r);
    glViewport(r[0], r[1], r[2], r[3]);
}

void GLViewImpl::setScissorInPoints(float x, float y, float w, float h) {
    if (!(w >= 0.0f) || !(h >= 0.0f)) {
        GLView::setScissorInPoints(x, y, w, h);
        return;
    }
    GLView::setScissorInPoints(x, y, w, h);
    if (!_window || glfwGetCurrentContext() != _window) return;
    int r[4];
    toFramebuffer(x, y, w, h, r);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r[0], r[1], r[2], r[3]);
}

// GL is asked while this context is current, which also sees changes made to the scissor test
// directly; otherwise the base's record answers.
bool GLViewImpl::isScissorEnabled() {
    if (!_window || glfwGetCurrentContext() != _window) return GLView::isScissorEnabled();
    return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

void GLViewImpl::disableScissor() {
    GLView::disableScissor();
    if (_window && glfwGetCurrentContext() == _window) glDisable(GL_SCISSOR_TEST);
}

void GLViewImpl::applyIcons(const std::vector<std::string>& files) {
    if (!_window) return;
    std::vector<WindowImage> images;
    for (const std::string& f : files) {
        WindowImage image;
        // An unreadable file is logged and skipped, and the remaining candidates are still offered
        // to the window system.
        if (loadWindowImage(f, &image)) images.push_back(std::move(image));
    }
    if (images.empty()) return;  // nothing usable: the window keeps its icon
    std::vector<GLFWimage> icons;
    // GLFWimage only borrows the pixels, so images must outlive the glfwSetWindowIcon call, which
    // makes its own copy.
    for (WindowImage& i : images) icons.push_back(GLFWimage{i.width, i.height, i.pixels.data()});
    glfwSetWindowIcon(_window, static_cast<int>(icons.size()), icons.data());
}

void GLViewImpl::setIcon(const std::string& filename) {
    GLView::setIcon(filename);
    applyIcons({filename});
}

void GLViewImpl::setIcon(const std::vector<std::string>& filelist) {
    GLView::setIcon(filelist);
    applyIcons(filelist);
}

void GLViewImpl::setDefaultIcon() {
    GLView::setDefaultIcon();
    // A count of zero makes GLFW restore the window's default icon.
    if (_window) glfwSetWindowIcon(_window, 0, nullptr);
}

void GLViewImpl::releaseCursor() {
    if (!_cursor) return;
    // Setting null brings back the standard arrow before the cursor object in use is destroyed.
    if (_window) glfwSetCursor(_window, nullptr);
    glfwDestroyCursor(_cursor);
    _cursor = nullptr;
}

void GLViewImpl::setCursor(const std::string& filename, Vec2 hotspot) {
    if (!(hotspot.x >= 0.0f && hotspot.x <= 1.0f) || !(hotspot.y >= 0.0f && hotspot.y <= 1.0f)) {
        log("GLViewImpl::setCursor: the hotspot is a fraction of the image; clamped");
        // NaN fails the range test as well, and becomes 0 because min and max would not reliably
        // remove it.
        hotspot.x = std::isnan(hotspot.x) ? 0.0f : std::min(1.0f, std::max(0.0f, hotspot.x));
        hotspot.y = std::isnan(hotspot.y) ? 0.0f : std::min(1.0f, std::max(0.0f, hotspot.y));
    }
    GLView::setCursor(filename, hotspot);
    if (!_window) return;
    WindowImage image;
    if (!loadWindowImage(filename, &image)) return;
    GLFWimage cursorImage{image.width, image.height, image.pixels.data()};
    // An anchor: y runs up from the bottom (ANCHOR_TOP_LEFT is the top-left pixel); the window
    // system counts rows from the top.
    const int hotX = std::min(image.width - 1, static_cast<int>(hotspot.x * image.width));
    // For a 32x32 image, (0.5, 0.25) lands on pixel (16, 24). (1, 0) computes to 32 on both axes
    // and is held at 31, the last pixel.
    const int hotY = std::min(image.height - 1, static_cast<int>((1.0f - hotspot.y) * image.height));
    GLFWcursor* cursor = glfwCreateCursor(&cursorImage, hotX, hotY);
    if (!cursor) return;
    // The old cursor is given up only once the new one exists, so an unreadable image or a failed
    // creation leaves the window's cursor as it was.
    releaseCursor();
    _cursor = cursor;
    glfwSetCursor(_window, _cursor);
}

void GLViewImpl::setDefaultCursor() {
    GLView::setDefaultCursor();
    releaseCursor();
}

// Reads the window's own frame buffer, even while another is bound, and then restores the read
// binding. rgba must hold width * height * 4 bytes; rows arrive bottom first, as GL orders them.
bool GLViewImpl::readPixels(int x, int y, int width, int height, unsigned char* rgba) {
    if (!_window || !rgba || width <= 0 || height <= 0 || glfwGetCurrentContext() != _window) return false;
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return glGetError() == GL_NO_ERROR;
}

void GLViewImpl::onWindowSize(GLFWwindow* window, int width, int height) {
    GLViewImpl* view = viewOf(window);
    if (!view || width <= 0 || height <= 0) return;  // minimised
    // Calls the base version by name, as the override would resize the window again from inside
    // its own resize callback. The zoom is divided out: 480 units at zoom 0.5 are 960 frame
    // points.
    view->GLView::setFrameSize(width / view->_zoom, height / view->_zoom);
}

void GLViewImpl::onFramebufferSize(GLFWwindow* window, int width, int height) {
    // These are already frame-buffer pixels, so neither zoom nor retina factor applies; a
    // minimised window's zero size is ignored.
    if (width > 0 && height > 0) glViewport(0, 0, width, height);
}

void GLViewImpl::onKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    // The window shell sees every key first. Scripts get the key; the input method takes backspace and
    // return (typed characters come through onChar).
    forwardViewKey(window, key, scancode, action, mods);
    // Repeats count as presses, so a held backspace keeps deleting; releases have been forwarded
    // above but edit nothing.
    if (action != GLFW_PRESS && action != GLFW_REPEAT) return;
    IMEDispatcher* ime = IMEDispatcher::sharedDispatcher();
    if (key == GLFW_KEY_BACKSPACE)
        ime->dispatchDeleteBackward();
    else if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER)
        ime->dispatchInsertText("\n", 1);
}

// The input method takes UTF-8 with a length in bytes: U+00E9 arrives as one code point and is
// passed on as two bytes.
void GLViewImpl::onChar(GLFWwindow* window, unsigned int codePoint) {
    std::string text = codePointsToUtf8(std::u32string(1, static_cast<char32_t>(codePoint)));
    IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
}

// GLFW has already set the close flag when this runs. Leaving it set is what lets
// windowShouldClose report the user's request.
void GLViewImpl::onClose(GLFWwindow* window) {}

}  // namespace engine
