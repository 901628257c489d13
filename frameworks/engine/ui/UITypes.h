/*
 * Gives the widget classes a shared vocabulary of states, directions, alignments and event kinds,
 * plus a four-sided margin record and a range check for enumeration values. In Widget.cpp a value
 * arrives at a setter or a touch method, isValidEnum compares its integer with a first and a last
 * value, and an unknown one is logged and refused before any state changes. Those bounds are plain
 * numbers at the call sites, so an enumerator added at either end needs the matching checks
 * updated too.
 */
#pragma once
// The widget library's enumerations and small records, in one place. Classes name them as their
// own (Widget::TouchEventType is WidgetTouchEventType). Values cross to scripts as integers.
#include <cstdint>

namespace engine {
namespace ui {

enum class WidgetTouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
enum class WidgetSizeType { ABSOLUTE = 0, PERCENT = 1 };
enum class WidgetPositionType { ABSOLUTE = 0, PERCENT = 1 };
// NONE is -1, so the range check for this type runs from -1 to 1. Widget::setBright stores NONE to
// forget the last style, which makes the setBrightStyle(NORMAL) after it run instead of being
// skipped as unchanged.
enum class WidgetBrightStyle { NONE = -1, NORMAL = 0, HIGHLIGHT = 1 };
enum class WidgetTextureResType { LOCAL = 0, PLIST = 1 };
enum class WidgetFocusDirection { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };

enum class LayoutType { ABSOLUTE = 0, VERTICAL = 1, HORIZONTAL = 2, RELATIVE = 3 };
enum class LayoutClippingType { STENCIL = 0, SCISSOR = 1 };
enum class LayoutBackGroundColorType { NONE = 0, SOLID = 1, GRADIENT = 2 };

enum class LayoutParameterType { NONE = 0, LINEAR = 1, RELATIVE = 2 };
enum class LinearGravity {
    NONE = 0,
    LEFT = 1,
    TOP = 2,
    RIGHT = 3,
    BOTTOM = 4,
    CENTER_VERTICAL = 5,
    CENTER_HORIZONTAL = 6
};
// Values count up from NONE, so PARENT_TOP_LEFT is 1, and an enumerator inserted in the middle
// renumbers those after it for anyone who holds the integers.
enum class RelativeAlign {
    NONE = 0,
    PARENT_TOP_LEFT,
    PARENT_TOP_CENTER_HORIZONTAL,
    PARENT_TOP_RIGHT,
    PARENT_LEFT_CENTER_VERTICAL,
    CENTER_IN_PARENT,
    PARENT_RIGHT_CENTER_VERTICAL,
    PARENT_LEFT_BOTTOM,
    PARENT_BOTTOM_CENTER_HORIZONTAL,
    PARENT_RIGHT_BOTTOM,
    LOCATION_ABOVE_LEFTALIGN,
    LOCATION_ABOVE_CENTER,
    LOCATION_ABOVE_RIGHTALIGN,
    LOCATION_LEFT_OF_TOPALIGN,
    LOCATION_LEFT_OF_CENTER,
    LOCATION_LEFT_OF_BOTTOMALIGN,
    LOCATION_RIGHT_OF_TOPALIGN,
    LOCATION_RIGHT_OF_CENTER,
    LOCATION_RIGHT_OF_BOTTOMALIGN,
    LOCATION_BELOW_LEFTALIGN,
    LOCATION_BELOW_CENTER,
    LOCATION_BELOW_RIGHTALIGN,
    // Marks the end and is no alignment: it comes out as 22, so the last real value is 21.
    COUNT
};

enum class LayoutComponentHorizontalEdge { None = 0, Left = 1, Right = 2, Center = 3 };
enum class LayoutComponentVerticalEdge { None = 0, Bottom = 1, Top = 2, Center = 3 };

enum class CheckBoxEventType { SELECTED = 0, UNSELECTED = 1 };
enum class RadioButtonEventType { SELECTED = 0, UNSELECTED = 1 };
enum class RadioButtonGroupEventType { SELECT_CHANGED = 0 };
enum class TabControlDock { TOP = 0, LEFT = 1, BOTTOM = 2, RIGHT = 3 };
enum class TabControlEventType { SELECT_CHANGED = 0 };

enum class LoadingBarDirection { LEFT = 0, RIGHT = 1 };
enum class SliderEventType {
    ON_PERCENTAGE_CHANGED = 0,
    ON_SLIDEBALL_DOWN = 1,
    ON_SLIDEBALL_UP = 2,
    ON_SLIDEBALL_CANCEL = 3
};
enum class Scale9RenderingType { SIMPLE = 0, SLICE = 1 };
enum class Scale9State { NORMAL = 0, GRAY = 1 };

enum class ScrollDirection { NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3 };
enum class ScrollViewEventType {
    SCROLL_TO_TOP = 0,
    SCROLL_TO_BOTTOM,
    SCROLL_TO_LEFT,
    SCROLL_TO_RIGHT,
    SCROLLING,
    BOUNCE_TOP,
    BOUNCE_BOTTOM,
    BOUNCE_LEFT,
    BOUNCE_RIGHT,
    CONTAINER_MOVED,
    SCROLLING_BEGAN,
    SCROLLING_ENDED,
    AUTOSCROLL_ENDED
};
// LEFT is 0 here but 1 in LinearGravity, and the names come in another order, so going from one to
// the other needs a mapping, not a cast.
enum class ListViewGravity { LEFT = 0, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
enum class ListViewMagneticType { NONE = 0, CENTER, BOTH_END, LEFT, RIGHT, TOP, BOTTOM };
enum class ListViewEventType { ON_SELECTED_ITEM_START = 0, ON_SELECTED_ITEM_END = 1 };
enum class PageViewEventType { TURNING = 0 };

enum class TextType { SYSTEM = 0, TTF = 1 };
enum class TextFieldEventType { ATTACH_WITH_IME = 0, DETACH_WITH_IME = 1, INSERT_TEXT = 2, DELETE_BACKWARD = 3 };

enum class RichElementType { TEXT = 0, IMAGE = 1, CUSTOM = 2, NEWLINE = 3 };
enum class RichTextWrapMode { WRAP_PER_WORD = 0, WRAP_PER_CHAR = 1 };
enum class RichTextHorizontalAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };

enum class EditBoxInputMode { ANY = 0, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
enum class EditBoxInputFlag {
    PASSWORD = 0,
    SENSITIVE,
    INITIAL_CAPS_WORD,
    INITIAL_CAPS_SENTENCE,
    INITIAL_CAPS_ALL_CHARACTERS,
    LOWERCASE_ALL_CHARACTERS
};
enum class EditBoxKeyboardReturnType { DEFAULT = 0, DONE, SEND, SEARCH, GO, NEXT };
enum class EditBoxEndAction { UNKNOWN = 0, TAB_TO_NEXT, TAB_TO_PREVIOUS, RETURN };

// Space around a widget inside a layout, in points.
struct Margin {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    // Compares floats exactly: margins reached by different arithmetic can differ in the last bit
    // and count as unequal.
    bool equals(const Margin& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    // Only declared here; its one definition is in Widget.cpp.
    static const Margin ZERO;
};

// Whether an enumeration value sent by a caller is one of its own (values cross as integers
// unchecked, so every setter checks before it stores).
template <typename E>
bool isValidEnum(E value, int first, int last) {
    // Both ends are included and the values between must have no gaps: with bounds 0 and 3, a
    // value of 3 passes while 4 and -1 fail.
    const int v = static_cast<int>(value);
    return v >= first && v <= last;
}

}  // namespace ui
}  // namespace engine
