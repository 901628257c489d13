/*
 * Searches widget trees, refreshes layouts, and computes rectangles and text offsets without
 * holding state of its own; the layout switch it sets belongs to LayoutComponent. The three
 * searches share one recursive template and differ in the test they pass to it. The other
 * functions stand alone and answer a null node or unusable text with a log line and an empty
 * result.
 */
#include "ui/Helper.h"

#include <algorithm>
#include <vector>

#include "2d/Node.h"
#include "base/Log.h"
#include "base/StringUtils.h"
#include "ui/LayoutComponent.h"
#include "ui/Widget.h"

namespace engine {
namespace ui {

namespace {
// Tests a widget before its children, so with duplicate tags or names the first one in child order
// wins. The descent passes through widgets alone: a widget below a plain Node is not found.
template <typename Match>
Widget* seek(Widget* root, Match match) {
    if (!root) return nullptr;
    if (match(root)) return root;
    for (Node* child : root->getChildren()) {
        if (auto* w = dynamic_cast<Widget*>(child)) {
            if (Widget* found = seek(w, match)) return found;
        }
    }
    return nullptr;
}
}  // namespace

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    return seek(root, [tag](Widget* w) { return w->getTag() == tag; });
}

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    return seek(root, [&name](Widget* w) { return w->getName() == name; });
}

Widget* Helper::seekActionWidgetByActionTag(Widget* root, int tag) {
    return seek(root, [tag](Widget* w) { return w->getActionTag() == tag; });
}

void Helper::doLayout(Node* rootNode) {
    if (!rootNode) {
        log("Helper::doLayout: no node");
        return;
    }
    if (!LayoutComponent::isLayoutSystemActive()) return;
    for (Node* child : rootNode->getChildren()) {
        // A child without the component is skipped, since dynamic_cast of null gives null.
        // Grandchildren are not visited here.
        if (auto* c = dynamic_cast<LayoutComponent*>(child->getComponent(LayoutComponent::COMPONENT_NAME)))
            c->refreshLayout();
    }
}

void Helper::changeLayoutSystemActiveState(bool active) { LayoutComponent::setLayoutSystemActive(active); }

Rect Helper::convertBoundingBoxToScreen(Node* node) {
    if (!node) {
        log("Helper::convertBoundingBoxToScreen: no node");
        return Rect::ZERO;
    }
    const Size& s = node->getContentSize();
    // All four corners are needed because the node may be rotated: a 10 by 20 node turned by 90
    // degrees gives a 20 by 10 box.
    const Vec2 corners[4] = {node->convertToWorldSpace(Vec2(0, 0)), node->convertToWorldSpace(Vec2(s.width, 0)),
                             node->convertToWorldSpace(Vec2(0, s.height)),
                             node->convertToWorldSpace(Vec2(s.width, s.height))};
    // Starts from a real corner, not from zero, which would stretch the box to the world's origin.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Helper::restrictCapInsetRect(const Rect& capInsets, const Size& textureSize) {
    const float tw = std::max(0.0f, textureSize.width), th = std::max(0.0f, textureSize.height);
    float x = std::min(std::max(capInsets.origin.x, 0.0f), tw);
    float y = std::min(std::max(capInsets.origin.y, 0.0f), th);
    // The origin is clamped first, so the room left is not negative. In a 100 by 50 texture,
    // insets at (90, 10) sized 30 by 20 become 10 by 20.
    float w = std::min(std::max(capInsets.size.width, 0.0f), tw - x);
    float h = std::min(std::max(capInsets.size.height, 0.0f), th - y);
    return Rect(x, y, w, h);
}

std::string Helper::getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                             std::string::size_type length) {
    // Serves just to validate the text; the cutting below works on the original bytes.
    std::u16string check;
    if (!StringUtils::UTF8ToUTF16(str, check)) {
        log("Helper::getSubStringOfUTF8String: the text is not UTF-8");
        return "";
    }
    // Byte offsets of each character's start.
    std::vector<size_t> starts;
    // Bytes of the form 10xxxxxx continue a character, so they are passed over. The three bytes 61
    // C3 A9 ("aé") give starts 0 and 1.
    for (size_t i = 0; i < str.size(); ++i)
        if ((static_cast<unsigned char>(str[i]) & 0xC0) != 0x80) starts.push_back(i);
    const size_t count = starts.size();
    // Must come before count - start, which is unsigned and would wrap. A start equal to count is
    // allowed and gives an empty string.
    if (start > count) {
        log("Helper::getSubStringOfUTF8String: start %zu is past the %zu characters of the text",
            static_cast<size_t>(start), count);
        return "";
    }
    // Compares with what is left instead of adding first, since start + length can overflow. With
    // 5 characters, start 2 and length npos, 3 are left and end is 5.
    const size_t end = (length > count - start) ? count : start + length;
    if (length > count - start && length != std::string::npos && length > 0)
        log("Helper::getSubStringOfUTF8String: length %zu cut to the %zu characters left", static_cast<size_t>(length),
            count - start);
    const size_t from = start < count ? starts[start] : str.size();
    const size_t to = end < count ? starts[end] : str.size();
    return str.substr(from, to - from);
}

}  // namespace ui
}  // namespace engine
