#pragma once
// Functions over widget trees and texts: searches by tag, name and action tag, layout of a node's
// children that have layout components, cap insets kept inside a texture, a node's box in screen
// points, and substrings of UTF-8 text counted in characters.
#include <string>

#include "math/Rect.h"

namespace engine {
class Node;

namespace ui {
class Widget;

class Helper {
public:
    // Depth first over the root's widget children (the root itself included); null when none.
    static Widget* seekWidgetByTag(Widget* root, int tag);
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekActionWidgetByActionTag(Widget* root, int tag);
    // Refreshes the layout components of the node's children (a null node is refused).
    static void doLayout(Node* rootNode);
    static void changeLayoutSystemActiveState(bool active);
    // The node's box in world points (screen space of the default camera); zero for null.
    static Rect convertBoundingBoxToScreen(Node* node);
    // Cap insets within a texture of that size: moved and cut to lie inside it.
    static Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize);
    // `length` characters (code points) from character `start`; both are clamped to the text.
    // Text that is not UTF-8 gives the empty string.
    static std::string getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                                std::string::size_type length);
};

}  // namespace ui
}  // namespace engine
