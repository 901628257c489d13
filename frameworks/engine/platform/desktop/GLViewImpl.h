#pragma once
// The desktop view: a GLFW window with a GL context (compatibility profile, entry points through
// GLEW). Only programs that open a window link it (the game program, the test runner's --gl, the
// drawing tests and benchmarks); the engine itself runs without a window.
#include <string>
#include <vector>

#include "math/Rect.h"
#include "platform/GLView.h"

struct GLFWwindow;
struct GLFWcursor;

namespace engine {

class GLViewImpl : public GLView {
public:
    // Null when no window can be made (no display, no GL). A hidden window draws all the same.
    static GLViewImpl* create(const std::string& viewName);
    static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f,
                                      bool resizable = false, bool visible = true);

    GLFWwindow* getWindow() const { return _window; }

    bool isOpenGLReady() override;
    void end() override;
    void swapBuffers() override;
    bool windowShouldClose() override;
    void pollEvents() override;
    void setFrameSize(float width, float height) override;
    void setFrameZoomFactor(float zoomFactor) override;
    void setViewName(const std::string& name) override;
    int getRetinaFactor() const override;
    bool isRetinaDisplay() const override { return getRetinaFactor() > 1; }
    void setCursorVisible(bool visible) override;
    void setViewPortInPoints(float x, float y, float w, float h) override;
    void setScissorInPoints(float x, float y, float w, float h) override;
    bool isScissorEnabled() override;
    void disableScissor() override;
    void setIcon(const std::string& filename) override;
    void setIcon(const std::vector<std::string>& filelist) override;
    void setDefaultIcon() override;
    void setCursor(const std::string& filename, Vec2 hotspot = Vec2::ANCHOR_TOP_LEFT) override;
    void setDefaultCursor() override;
    bool readPixels(int x, int y, int width, int height, unsigned char* rgba) override;

protected:
    GLViewImpl();
    ~GLViewImpl() override;
    bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable,
                      bool visible);

private:
    // A rectangle in design points as frame-buffer pixels.
    void toFramebuffer(float x, float y, float w, float h, int out[4]) const;
    void releaseCursor();
    void applyIcons(const std::vector<std::string>& files);

    static void onWindowSize(GLFWwindow* window, int width, int height);
    static void onFramebufferSize(GLFWwindow* window, int width, int height);
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* window, unsigned int codePoint);
    static void onClose(GLFWwindow* window);

    GLFWwindow* _window = nullptr;
    GLFWcursor* _cursor = nullptr;
    float _zoom = 1.0f;
};

}  // namespace engine
