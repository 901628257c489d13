#pragma once
#include <string>
#include <vector>

#include "base/Ref.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"

namespace engine {
class Renderer;
class Scene;

enum class ResolutionPolicy {
    EXACT_FIT = 0,
    NO_BORDER = 1,
    SHOW_ALL = 2,
    FIXED_HEIGHT = 3,
    FIXED_WIDTH = 4,
    UNKNOWN = 5
};

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

// A renderer for head-mounted displays; none ships with this engine.
class VRIRenderer {
public:
    virtual ~VRIRenderer() = default;
    virtual void setup(class GLView* glview) {}
    virtual void cleanup() {}
    virtual void render(Scene* scene, Renderer* renderer) {}
};

// The view the director draws into: frame size, design resolution and the policy that maps one
// onto the other, the viewport and scissor in points, cursor and icon. This base is headless and
// keeps what it is told; the desktop view derives the real window from it and applies each setting
// to the window and its GL context.
class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f);
    static void setGLContextAttrs(GLContextAttrs& attrs) { s_glContextAttrs = attrs; }
    static GLContextAttrs getGLContextAttrs() { return s_glContextAttrs; }

    GLView();
    ~GLView() override;

    virtual void end() { _windowShouldClose = true; }
    virtual bool isOpenGLReady() { return true; }
    virtual void swapBuffers() {}
    virtual void setIMEKeyboardState(bool open) { _imeKeyboardOpen = open; }
    bool isIMEKeyboardOpen() const { return _imeKeyboardOpen; }
    virtual bool windowShouldClose() { return _windowShouldClose; }
    virtual void pollEvents() {}

    virtual const Size& getFrameSize() const { return _screenSize; }
    virtual void setFrameSize(float width, float height);
    virtual void setFrameZoomFactor(float zoomFactor) { _frameZoomFactor = zoomFactor; }
    virtual float getFrameZoomFactor() const { return _frameZoomFactor; }
    virtual void setCursorVisible(bool visible) { _cursorVisible = visible; }
    bool isCursorVisible() const { return _cursorVisible; }
    virtual int getRetinaFactor() const { return 1; }
    virtual bool setContentScaleFactor(float scaleFactor);
    virtual float getContentScaleFactor() const { return _contentScaleFactor; }
    virtual bool isRetinaDisplay() const { return false; }

    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    virtual Rect getSafeAreaRect() const;
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }

    // Rectangles in design points, mapped through the policy's scale onto the frame.
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled() { return _scissorEnabled; }
    // Ends scissoring (the scissor rectangle is kept).
    virtual void disableScissor() { _scissorEnabled = false; }
    virtual Rect getScissorRect() const { return _scissorRect; }
    const Rect& getViewPortRect() const { return _viewPortRect; }
    // The viewport last set through setViewPortInPoints, in frame points.
    const Rect& getGLViewport() const { return _glViewport; }
    // Frame-buffer pixels per frame point (zoom and the display's own factor).
    virtual float getFramebufferScale() const { return _frameZoomFactor * getRetinaFactor(); }
    // Reads RGBA pixels of the frame being drawn (origin bottom-left, in frame-buffer pixels); false
    // without a GL context.
    virtual bool readPixels(int x, int y, int width, int height, unsigned char* rgba) { return false; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    virtual void setViewName(const std::string& viewname) { _viewName = viewname; }
    const std::string& getViewName() const { return _viewName; }
    virtual void setIcon(const std::string& filename) { _icons = {filename}; }
    virtual void setIcon(const std::vector<std::string>& filelist) { _icons = filelist; }
    virtual void setDefaultIcon() { _icons.clear(); }
    const std::vector<std::string>& getIcons() const { return _icons; }
    // The hotspot is an anchor of the cursor image: fractions of its size, y up from the bottom
    // (ANCHOR_TOP_LEFT: the top-left pixel).
    virtual void setCursor(const std::string& filename, Vec2 hotspot = Vec2::ANCHOR_TOP_LEFT);
    virtual void setDefaultCursor();
    const std::string& getCursorFile() const { return _cursorFile; }
    const Vec2& getCursorHotspot() const { return _cursorHotspot; }

    void renderScene(Scene* scene, Renderer* renderer);
    void setVR(VRIRenderer* vrRenderer);
    VRIRenderer* getVR() const { return _vrImpl; }

protected:
    void updateDesignResolutionSize();
    static GLContextAttrs s_glContextAttrs;

    Size _screenSize;
    Size _designResolutionSize;
    Rect _viewPortRect;
    Rect _scissorRect;
    Rect _glViewport;
    bool _scissorEnabled = false;
    std::string _viewName;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _frameZoomFactor = 1.0f;
    float _contentScaleFactor = 1.0f;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;
    bool _windowShouldClose = false;
    bool _imeKeyboardOpen = false;
    bool _cursorVisible = true;
    std::vector<std::string> _icons;
    std::string _cursorFile;
    Vec2 _cursorHotspot;
    VRIRenderer* _vrImpl = nullptr;  // owned
};

}  // namespace engine
