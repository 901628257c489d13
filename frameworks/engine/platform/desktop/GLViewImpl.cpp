#include "GLViewImpl.h"

#include <GL/glew.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cmath>

#include "GLViewImplInput.h"
#include "base/Log.h"
#include "platform/IMEDispatcher.h"
#include "platform/TextLayout.h"

namespace engine {
namespace {

int g_glfwUsers = 0;

void onGlfwError(int code, const char* description) { log("GLFW error %d: %s", code, description); }

bool acquireGlfw() {
    if (g_glfwUsers == 0) {
        glfwSetErrorCallback(onGlfwError);
        if (!glfwInit()) return false;
    }
    ++g_glfwUsers;
    return true;
}

void releaseGlfw() {
    if (g_glfwUsers > 0 && --g_glfwUsers == 0) glfwTerminate();
}

GLViewImpl* viewOf(GLFWwindow* window) { return static_cast<GLViewImpl*>(glfwGetWindowUserPointer(window)); }

}  // namespace

GLViewImpl::GLViewImpl() = default;

GLViewImpl::~GLViewImpl() {
    if (_window) {
        removeViewInput(_window);
        glfwDestroyWindow(_window);
        _window = nullptr;
        releaseGlfw();
    }
}

GLViewImpl* GLViewImpl::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0, 0, 960, 640), 1.0f, false);
}

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                                       bool resizable) {
    auto* view = new GLViewImpl();
    if (!view->initWithRect(viewName, rect, frameZoomFactor, resizable)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable) {
    if (!acquireGlfw()) {
        log("GLViewImpl: the window system cannot be used (no display?)");
        return false;
    }
    _zoom = frameZoomFactor > 0.0f ? frameZoomFactor : 1.0f;
    const GLContextAttrs attrs = getGLContextAttrs();
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RED_BITS, attrs.redBits);
    glfwWindowHint(GLFW_GREEN_BITS, attrs.greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, attrs.blueBits);
    glfwWindowHint(GLFW_ALPHA_BITS, attrs.alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, attrs.depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, attrs.stencilBits);
    glfwWindowHint(GLFW_SAMPLES, attrs.multisamplingCount);

    const int width = static_cast<int>(std::lround(rect.size.width * _zoom));
    const int height = static_cast<int>(std::lround(rect.size.height * _zoom));
    _window = glfwCreateWindow(width, height, viewName.c_str(), nullptr, nullptr);
    if (!_window) {
        log("GLViewImpl: the window cannot be created");
        releaseGlfw();
        return false;
    }
    glfwSetWindowUserPointer(_window, this);
    glfwMakeContextCurrent(_window);
    glewExperimental = GL_TRUE;
    GLenum glew = glewInit();
    // GLEW built for GLX reports "no GLX display" on other platforms even with a working context.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
        log("GLViewImpl: OpenGL entry points cannot be loaded: %s",
            reinterpret_cast<const char*>(glewGetErrorString(glew)));
        glfwDestroyWindow(_window);
        _window = nullptr;
        releaseGlfw();
        return false;
    }
    glfwSwapInterval(1);

    setViewName(viewName);
    GLView::setFrameSize(rect.size.width, rect.size.height);
    glfwSetWindowSizeCallback(_window, onWindowSize);
    glfwSetFramebufferSizeCallback(_window, onFramebufferSize);
    glfwSetKeyCallback(_window, onKey);
    glfwSetCharCallback(_window, onChar);
    glfwSetWindowCloseCallback(_window, onClose);
    installViewInput(_window, this);

    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glfwSwapBuffers(_window);
    return true;
}

bool GLViewImpl::isOpenGLReady() { return _window != nullptr; }

void GLViewImpl::end() {
    if (_window) glfwSetWindowShouldClose(_window, GLFW_TRUE);
}

void GLViewImpl::swapBuffers() {
    if (!_window) return;
    glfwSwapBuffers(_window);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

bool GLViewImpl::windowShouldClose() { return !_window || glfwWindowShouldClose(_window); }

void GLViewImpl::pollEvents() {
    if (_window) glfwPollEvents();
}

void GLViewImpl::setFrameSize(float width, float height) {
    GLView::setFrameSize(width, height);
    if (_window) glfwSetWindowSize(_window, static_cast<int>(width * _zoom), static_cast<int>(height * _zoom));
}

void GLViewImpl::setViewName(const std::string& name) {
    GLView::setViewName(name);
    if (_window) glfwSetWindowTitle(_window, name.c_str());
}

void GLViewImpl::onWindowSize(GLFWwindow* window, int width, int height) {
    GLViewImpl* view = viewOf(window);
    if (!view || width <= 0 || height <= 0) return;  // minimised
    view->GLView::setFrameSize(width / view->_zoom, height / view->_zoom);
}

void GLViewImpl::onFramebufferSize(GLFWwindow* window, int width, int height) {
    if (width > 0 && height > 0) glViewport(0, 0, width, height);
}

void GLViewImpl::onKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    // The window shell sees every key first. Scripts get the key; the input method takes backspace and
    // return (typed characters come through onChar).
    forwardViewKey(window, key, scancode, action, mods);
    if (action != GLFW_PRESS && action != GLFW_REPEAT) return;
    IMEDispatcher* ime = IMEDispatcher::sharedDispatcher();
    if (key == GLFW_KEY_BACKSPACE)
        ime->dispatchDeleteBackward();
    else if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER)
        ime->dispatchInsertText("\n", 1);
}

void GLViewImpl::onChar(GLFWwindow* window, unsigned int codePoint) {
    std::string text = codePointsToUtf8(std::u32string(1, static_cast<char32_t>(codePoint)));
    IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
}

void GLViewImpl::onClose(GLFWwindow* window) {}

}  // namespace engine
