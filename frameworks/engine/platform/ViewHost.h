#pragma once
#include "base/FrameHost.h"

namespace engine {
class Event;
class GLView;
class Renderer;
class Scene;

// The frame host as the application loop and the view see it (the director implements it).
class ViewHost : public FrameHost {
public:
    // The installed frame host, when it is a view host.
    static ViewHost* get();

    // One frame, timed on the steady clock.
    virtual void mainLoop() = 0;
    // Ends the loop at the start of the next frame.
    virtual void end() = 0;
    virtual bool isEnded() const = 0;
    virtual float getAnimationInterval() const = 0;
    virtual GLView* getOpenGLView() const = 0;
    virtual void setOpenGLView(GLView* view) = 0;
    // Draws a scene (of the layer that owns scenes) with the renderer: GLView::renderScene.
    virtual void renderScene(Scene* scene, Renderer* renderer) = 0;
    // Hands an event of the view's input (keys, mouse, touches) to the engine's event dispatcher.
    virtual void dispatchInputEvent(Event* event) = 0;
};

}  // namespace engine
