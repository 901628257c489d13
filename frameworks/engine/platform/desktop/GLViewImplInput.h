#pragma once
// The desktop view's input: GLFW keys, mouse buttons, motion and the wheel become the engine's
// keyboard and mouse events, and the left button touch 0 (began, moved, ended), in design points
// with y up, handed to the engine's event dispatcher through its view host.
struct GLFWwindow;

namespace engine {
class GLView;

// Installs the mouse callbacks on the window of the view (the key callback stays the view's, which
// calls forwardViewKey).
void installViewInput(GLFWwindow* window, GLView* view);
// Ends a touch still down and forgets the window.
void removeViewInput(GLFWwindow* window);
// A key of the window. Press and repeat are presses; a release goes on only for a key whose press
// went on, so a key that the window shell took before the view (F2, F5, F11, Alt+Enter) reaches
// the engine in no form.
void forwardViewKey(GLFWwindow* window, int key, int scancode, int action, int mods);

// The engine's key code of a GLFW key, or 0 (KEY_NONE) for a key without one.
int engineKeyCodeOf(int glfwKey);

}  // namespace engine
