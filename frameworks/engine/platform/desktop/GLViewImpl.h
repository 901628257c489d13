#pragma once
// The desktop view: a GLFW window with a GL context (through GLEW). Only the game program links it;
// the engine itself runs without a window.
#include <string>

#include "math/Rect.h"
#include "platform/GLView.h"

struct GLFWwindow;

namespace engine {

class GLViewImpl : public GLView {
public:
    // Null when no window can be made (no display, no GL).
    static GLViewImpl* create(const std::string& viewName);
    static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f,
                                      bool resizable = false);

    GLFWwindow* getWindow() const { return _window; }

    bool isOpenGLReady() override;
    void end() override;
    void swapBuffers() override;
    bool windowShouldClose() override;
    void pollEvents() override;
    void setFrameSize(float width, float height) override;
    void setViewName(const std::string& name) override;

protected:
    GLViewImpl();
    ~GLViewImpl() override;
    bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable);

private:
    static void onWindowSize(GLFWwindow* window, int width, int height);
    static void onFramebufferSize(GLFWwindow* window, int width, int height);
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* window, unsigned int codePoint);
    static void onClose(GLFWwindow* window);

    GLFWwindow* _window = nullptr;
    float _zoom = 1.0f;
};

}  // namespace engine
