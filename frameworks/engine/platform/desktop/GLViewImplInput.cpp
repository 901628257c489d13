/*
 * Turns GLFW's window callbacks into engine events. A shared table holds one entry per window,
 * made by installViewInput and erased by removeViewInput, with the keys held, the live touch and
 * the last pointer position. The mouse callbacks look up their window's entry, bring the position
 * into design points and dispatch through the view host; keys come in from the view through
 * forwardViewKey. Input of a window that has no entry is ignored.
 */
#include "GLViewImplInput.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <new>
#include <unordered_map>
#include <unordered_set>

#include "base/EventKeyboard.h"
#include "base/EventMouse.h"
#include "base/EventTouch.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "platform/GLView.h"
#include "platform/ViewHost.h"

namespace engine {
namespace {

using KeyCode = EventKeyboard::KeyCode;

struct ViewInput {
    GLView* view = nullptr;            // not retained: the view removes its input before it goes
    std::unordered_set<int> keysDown;  // GLFW keys whose press reached the engine
    Touch* touch = nullptr;            // touch 0 while the left button is down (retained)
    // The button pressed last and still down, sent along with moves and scrolls.
    EventMouse::MouseButton button = EventMouse::MouseButton::BUTTON_UNSET;
    Vec2 cursor;  // last cursor position, in design points (y up)
    // The cursor moved over the window since the input was installed, and where (window coordinates).
    bool haveCursor = false;
    // Kept unconverted, so that a button event can convert them again with the viewport and scale
    // in force at that moment.
    double windowX = 0, windowY = 0;
};

// Made on first use. A pointer to an entry stays good while other windows are added, since an
// unordered_map does not move its elements; it ends when the entry is erased.
std::unordered_map<GLFWwindow*, ViewInput>& inputs() {
    static std::unordered_map<GLFWwindow*, ViewInput> map;
    return map;
}

ViewInput* inputOf(GLFWwindow* window) {
    auto it = inputs().find(window);
    return it == inputs().end() ? nullptr : &it->second;
}

// Events live for one dispatch; a listener that wants one longer retains it.
void dispatch(Event* event) {
    // Without a host the event goes nowhere, but the reference that came from new is given up all
    // the same.
    if (ViewHost* host = ViewHost::get()) host->dispatchInputEvent(event);
    event->release();
}

// A cursor position of the window (screen units, origin top-left) in design points with y up; `inside`
// tells whether it lies on the part of the window that shows the design area.
Vec2 toDesign(GLFWwindow* window, const GLView* view, double x, double y, bool* inside) {
    // Two steps: window units to frame units, then frame units to design points. With an 800x600
    // window, a 1600x1200 frame, a viewport at the origin, scale 2 and an 800x600 design, the
    // position (400, 150) becomes (800, 300) in the frame, (400, 150) in the view and, with y
    // turned up, (400, 450).
    int width = 0, height = 0;
    glfwGetWindowSize(window, &width, &height);
    const Size frame = view->getFrameSize();
    // The frame is the window divided by the view's zoom.
    const float fx = width > 0 && frame.width > 0 ? static_cast<float>(x) * frame.width / width : static_cast<float>(x);
    const float fy =
        height > 0 && frame.height > 0 ? static_cast<float>(y) * frame.height / height : static_cast<float>(y);
    Rect viewport = view->getViewPortRect();
    Size design = view->getDesignResolutionSize();
    float scaleX = view->getScaleX(), scaleY = view->getScaleY();
    // Written as !(x > 0) so that a NaN is caught along with zero and negative values; the scales
    // are divisors below.
    if (!(viewport.size.width > 0) || !(viewport.size.height > 0) || !(design.height > 0) || !(scaleX > 0) ||
        !(scaleY > 0)) {
        // No design resolution yet: the frame is the design area.
        viewport = Rect(0, 0, frame.width, frame.height);
        design = frame;
        scaleX = scaleY = 1.0f;
    }
    // Tested in frame units, before the scale is applied, because the viewport rectangle is in
    // frame units too. Callers that do not care pass null.
    if (inside) *inside = viewport.containsPoint(Vec2(fx, fy));
    const float viewX = (fx - viewport.origin.x) / scaleX;
    const float viewY = (fy - viewport.origin.y) / scaleY;
    return Vec2(viewX, design.height - viewY);
}

// The entry keeps its own reference to the touch, so one Touch object serves from BEGAN to the
// end. If no event can be allocated, this step is dropped without a word.
void sendTouch(ViewInput& in, EventTouch::EventCode code) {
    if (!in.touch) return;
    auto* event = new (std::nothrow) EventTouch();
    if (!event) return;
    event->setEventCode(code);
    event->setTouches({in.touch});
    dispatch(event);
}

// The reference is released only after the dispatch, so listeners still get a live touch. Clearing
// the pointer makes a second call do nothing and lets the next press start a new touch.
void endTouch(ViewInput& in, EventTouch::EventCode code) {
    if (!in.touch) return;
    sendTouch(in, code);
    in.touch->release();
    in.touch = nullptr;
}

// The position is taken from in.cursor, so a caller with a newer one must store it there first.
// The scroll amounts are used for MOUSE_SCROLL alone.
void sendMouse(ViewInput& in, EventMouse::MouseEventType type, EventMouse::MouseButton button, float scrollX = 0,
               float scrollY = 0) {
    auto* event = new (std::nothrow) EventMouse(type);
    if (!event) return;
    event->setCursorPosition(in.cursor.x, in.cursor.y);
    event->setMouseButton(button);
    if (type == EventMouse::MouseEventType::MOUSE_SCROLL) event->setScrollData(scrollX, scrollY);
    dispatch(event);
}

// For a press as for a release, the touch event goes out before the mouse event.
void onMouseButton(GLFWwindow* window, int button, int action, int mods) {
    ViewInput* in = inputOf(window);
    if (!in || !in->view) return;
    // Where the pointer was when the button changed: the last motion event before this one (asking
    // the window now would give where the pointer has gone since).
    double x = in->windowX, y = in->windowY;
    if (!in->haveCursor) glfwGetCursorPos(window, &x, &y);
    bool inside = false;
    in->cursor = toDesign(window, in->view, x, y, &inside);
    // GLFW's button number is passed on unchanged, so the engine's enum has to number its buttons
    // the same way.
    const auto which = static_cast<EventMouse::MouseButton>(button);
    if (action == GLFW_PRESS) {
        in->button = which;
        // A press on the border outside the design area gives a mouse event but no touch. The
        // check for a live touch keeps its pointer from being overwritten while a reference is
        // held.
        if (button == GLFW_MOUSE_BUTTON_LEFT && inside && !in->touch) {
            in->touch = new (std::nothrow) Touch();
            if (in->touch) {
                in->touch->setTouchInfo(0, in->cursor.x, in->cursor.y);
                sendTouch(*in, EventTouch::EventCode::BEGAN);
            }
        }
        sendMouse(*in, EventMouse::MouseEventType::MOUSE_DOWN, which);
    } else if (action == GLFW_RELEASE) {
        // The position is not tested here: a drag that left the design area must still end its
        // touch.
        if (button == GLFW_MOUSE_BUTTON_LEFT && in->touch) {
            in->touch->setTouchInfo(0, in->cursor.x, in->cursor.y);
            endTouch(*in, EventTouch::EventCode::ENDED);
        }
        sendMouse(*in, EventMouse::MouseEventType::MOUSE_UP, which);
        // With left pressed, then right, then left released, the button remains the right one,
        // because only the release of the last pressed button clears it.
        if (in->button == which) in->button = EventMouse::MouseButton::BUTTON_UNSET;
    }
}

// A live touch follows the pointer even outside the design area. Its position is set before MOVED
// is sent, and the plain mouse move comes last.
void onCursorPos(GLFWwindow* window, double x, double y) {
    ViewInput* in = inputOf(window);
    if (!in || !in->view) return;
    in->haveCursor = true;
    in->windowX = x;
    in->windowY = y;
    in->cursor = toDesign(window, in->view, x, y, nullptr);
    if (in->touch) {
        in->touch->setTouchInfo(0, in->cursor.x, in->cursor.y);
        sendTouch(*in, EventTouch::EventCode::MOVED);
    }
    sendMouse(*in, EventMouse::MouseEventType::MOUSE_MOVE, in->button);
}

void onScroll(GLFWwindow* window, double xoffset, double yoffset) {
    ViewInput* in = inputOf(window);
    if (!in || !in->view) return;
    // The wheel turned away from the user (GLFW's positive y) scrolls up: negative, as y grows downwards
    // in view coordinates.
    sendMouse(*in, EventMouse::MouseEventType::MOUSE_SCROLL, in->button, static_cast<float>(xoffset),
              -static_cast<float>(yoffset));
}

// A window that loses the pointer's button (focus taken away mid-drag) cancels its touch.
void onFocus(GLFWwindow* window, int focused) {
    // GLFW reports releases for the held buttons after this callback. The touch is gone by then,
    // so those give a MOUSE_UP but no ENDED after the CANCELLED.
    ViewInput* in = inputOf(window);
    if (!in || focused) return;
    endTouch(*in, EventTouch::EventCode::CANCELLED);
    in->button = EventMouse::MouseButton::BUTTON_UNSET;
}

}  // namespace

// Letters, digits, function keys and keypad digits are mapped by their distance from the first of
// the run: GLFW_KEY_C is two past GLFW_KEY_A and gives KEY_A + 2. Each run must therefore stay
// consecutive in the engine's enum. Other keys go through the table.
int engineKeyCodeOf(int glfwKey) {
    if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z)
        return static_cast<int>(KeyCode::KEY_A) + (glfwKey - GLFW_KEY_A);
    if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9)
        return static_cast<int>(KeyCode::KEY_0) + (glfwKey - GLFW_KEY_0);
    if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12)
        return static_cast<int>(KeyCode::KEY_F1) + (glfwKey - GLFW_KEY_F1);
    if (glfwKey >= GLFW_KEY_F13 && glfwKey <= GLFW_KEY_F25)
        return static_cast<int>(KeyCode::KEY_F13) + (glfwKey - GLFW_KEY_F13);
    if (glfwKey >= GLFW_KEY_KP_0 && glfwKey <= GLFW_KEY_KP_9)
        return static_cast<int>(KeyCode::KEY_KP_0) + (glfwKey - GLFW_KEY_KP_0);
    static const std::unordered_map<int, KeyCode> kKeys = {
        {GLFW_KEY_SPACE, KeyCode::KEY_SPACE},
        {GLFW_KEY_APOSTROPHE, KeyCode::KEY_APOSTROPHE},
        {GLFW_KEY_COMMA, KeyCode::KEY_COMMA},
        {GLFW_KEY_MINUS, KeyCode::KEY_MINUS},
        {GLFW_KEY_PERIOD, KeyCode::KEY_PERIOD},
        {GLFW_KEY_SLASH, KeyCode::KEY_SLASH},
        {GLFW_KEY_SEMICOLON, KeyCode::KEY_SEMICOLON},
        {GLFW_KEY_EQUAL, KeyCode::KEY_EQUAL},
        {GLFW_KEY_LEFT_BRACKET, KeyCode::KEY_LEFT_BRACKET},
        {GLFW_KEY_BACKSLASH, KeyCode::KEY_BACK_SLASH},
        {GLFW_KEY_RIGHT_BRACKET, KeyCode::KEY_RIGHT_BRACKET},
        {GLFW_KEY_GRAVE_ACCENT, KeyCode::KEY_GRAVE},
        {GLFW_KEY_WORLD_1, KeyCode::KEY_WORLD_1},
        {GLFW_KEY_WORLD_2, KeyCode::KEY_WORLD_2},
        {GLFW_KEY_ESCAPE, KeyCode::KEY_ESCAPE},
        {GLFW_KEY_ENTER, KeyCode::KEY_ENTER},
        {GLFW_KEY_TAB, KeyCode::KEY_TAB},
        {GLFW_KEY_BACKSPACE, KeyCode::KEY_BACKSPACE},
        {GLFW_KEY_INSERT, KeyCode::KEY_INSERT},
        {GLFW_KEY_DELETE, KeyCode::KEY_DELETE},
        {GLFW_KEY_RIGHT, KeyCode::KEY_RIGHT_ARROW},
        {GLFW_KEY_LEFT, KeyCode::KEY_LEFT_ARROW},
        {GLFW_KEY_DOWN, KeyCode::KEY_DOWN_ARROW},
        {GLFW_KEY_UP, KeyCode::KEY_UP_ARROW},
        {GLFW_KEY_PAGE_UP, KeyCode::KEY_PG_UP},
        {GLFW_KEY_PAGE_DOWN, KeyCode::KEY_PG_DOWN},
        {GLFW_KEY_HOME, KeyCode::KEY_HOME},
        {GLFW_KEY_END, KeyCode::KEY_END},
        {GLFW_KEY_CAPS_LOCK, KeyCode::KEY_CAPS_LOCK},
        {GLFW_KEY_SCROLL_LOCK, KeyCode::KEY_SCROLL_LOCK},
        {GLFW_KEY_NUM_LOCK, KeyCode::KEY_NUM_LOCK},
        {GLFW_KEY_PRINT_SCREEN, KeyCode::KEY_PRINT},
        {GLFW_KEY_PAUSE, KeyCode::KEY_PAUSE},
        {GLFW_KEY_KP_DECIMAL, KeyCode::KEY_KP_DECIMAL},
        {GLFW_KEY_KP_DIVIDE, KeyCode::KEY_KP_DIVIDE},
        {GLFW_KEY_KP_MULTIPLY, KeyCode::KEY_KP_MULTIPLY},
        {GLFW_KEY_KP_SUBTRACT, KeyCode::KEY_KP_MINUS},
        {GLFW_KEY_KP_ADD, KeyCode::KEY_KP_PLUS},
        {GLFW_KEY_KP_ENTER, KeyCode::KEY_KP_ENTER},
        {GLFW_KEY_KP_EQUAL, KeyCode::KEY_KP_EQUAL},
        {GLFW_KEY_LEFT_SHIFT, KeyCode::KEY_LEFT_SHIFT},
        {GLFW_KEY_LEFT_CONTROL, KeyCode::KEY_LEFT_CTRL},
        {GLFW_KEY_LEFT_ALT, KeyCode::KEY_LEFT_ALT},
        {GLFW_KEY_LEFT_SUPER, KeyCode::KEY_LEFT_SUPER},
        {GLFW_KEY_RIGHT_SHIFT, KeyCode::KEY_RIGHT_SHIFT},
        {GLFW_KEY_RIGHT_CONTROL, KeyCode::KEY_RIGHT_CTRL},
        {GLFW_KEY_RIGHT_ALT, KeyCode::KEY_RIGHT_ALT},
        {GLFW_KEY_RIGHT_SUPER, KeyCode::KEY_RIGHT_SUPER},
        {GLFW_KEY_MENU, KeyCode::KEY_MENU},
    };
    auto it = kKeys.find(glfwKey);
    // GLFW_KEY_UNKNOWN, which is -1, misses the runs and the table and ends here as KEY_NONE.
    return it == kKeys.end() ? static_cast<int>(KeyCode::KEY_NONE) : static_cast<int>(it->second);
}

// A second call for the same window changes the view and keeps the keys and the touch already
// recorded.
void installViewInput(GLFWwindow* window, GLView* view) {
    if (!window || !view) return;
    inputs()[window].view = view;
    glfwSetMouseButtonCallback(window, onMouseButton);
    glfwSetCursorPosCallback(window, onCursorPos);
    glfwSetScrollCallback(window, onScroll);
    glfwSetWindowFocusCallback(window, onFocus);
}

// The GLFW callbacks stay set on the window; they find no entry from here on and return. The touch
// is cancelled before the erase because endTouch works on the entry.
void removeViewInput(GLFWwindow* window) {
    auto it = inputs().find(window);
    if (it == inputs().end()) return;
    endTouch(it->second, EventTouch::EventCode::CANCELLED);
    inputs().erase(it);
}

void forwardViewKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    ViewInput* in = inputOf(window);
    if (!in) return;
    const int code = engineKeyCodeOf(key);
    // Keys without an engine code leave before keysDown is touched, so their releases are dropped
    // here as well.
    if (code == static_cast<int>(KeyCode::KEY_NONE)) return;
    bool pressed = false;
    if (action == GLFW_PRESS) {
        in->keysDown.insert(key);
        pressed = true;
    } else if (action == GLFW_REPEAT) {
        // A repeat of a key whose press did not reach the engine stays out too.
        if (!in->keysDown.count(key)) return;
        pressed = true;
    } else if (action == GLFW_RELEASE) {
        // erase gives the number of keys removed, so this both forgets the key and tells whether
        // its press had been recorded.
        if (!in->keysDown.erase(key)) return;
    } else {
        return;
    }
    auto* event = new (std::nothrow) EventKeyboard(static_cast<KeyCode>(code), pressed);
    if (event) dispatch(event);
}

}  // namespace engine
