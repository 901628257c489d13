/*
 * Places a container widget's children, clips them to its box and draws a colour or image behind
 * them. Changes to children, size or layout type only set _doLayoutDirty; visit() then calls
 * doLayout(), which runs the pass for the current type before anything is drawn. With clipping on,
 * visit() brackets the children's drawing with two render commands that share a stack of saved
 * scissor states. Background setters store their value first and push it to the drawing node if
 * one exists, so they can be called in any order. The box classes at the end are layouts whose
 * type is fixed at construction.
 */
#include "ui/Layout.h"

#include <algorithm>

#include "2d/Director.h"
#include "2d/Layer.h"
#include "base/Log.h"
#include "platform/GLView.h"
#include "renderer/Renderer.h"
#include "ui/LayoutParameter.h"
#include "ui/Scale9Sprite.h"

namespace engine {
namespace ui {

namespace {
// Both are negative, and the colour is the lower of the two, so a background image draws over the
// background colour.
constexpr int kBackGroundImageZ = -1;
constexpr int kBackGroundColorZ = -2;

// The scissor rectangles of the clipping layouts being drawn, outermost first (render time).
std::vector<std::pair<bool, Rect>>& scissorStack() {
    // Each entry holds whether the scissor was on and its rectangle before a layout changed it.
    // visit() queues a push and a matching pop, so entries come off in reverse order.
    static std::vector<std::pair<bool, Rect>> stack;
    return stack;
}

// The overlap of two rectangles. When they do not meet, width or height is clamped to 0 instead of
// going negative: spans 0..10 and 20..30 give x0 = 20, x1 = 10 and a width of 0.
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

Size scaledSize(Node* n) {
    const Size& s = n->getContentSize();
    return Size(s.width * n->getScaleX(), s.height * n->getScaleY());
}
}  // namespace

Layout* Layout::create() {
    auto* l = new Layout();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    // init() failed before the object reached the autorelease pool, so it has to be deleted
    // directly.
    delete l;
    return nullptr;
}

Layout::Layout() = default;
Layout::~Layout() = default;

bool Layout::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(false);
    // Subclasses that take a size must set it after this runs, because init() resets the size to
    // zero.
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ZERO);
    return true;
}

std::string Layout::getDescription() const { return "<Layout | tag = " + std::to_string(_tag) + ">"; }

Widget* Layout::createCloneInstance() { return Layout::create(); }

// Goes through the setters rather than copying fields, so the background nodes of this layout are
// created and updated as well. Node pointers are never copied: each layout owns its own.
void Layout::copySpecialProperties(Widget* widget) {
    auto* layout = dynamic_cast<Layout*>(widget);
    if (!layout) return;
    // Set before the image, so that setBackGroundImage() already loads it in the right mode. A
    // model without an image leaves this layout's image as it is.
    setBackGroundImageScale9Enabled(layout->_backGroundScale9Enabled);
    if (!layout->_backGroundImageFileName.empty())
        setBackGroundImage(layout->_backGroundImageFileName, layout->_bgImageTexType);
    setBackGroundImageCapInsets(layout->_backGroundImageCapInsets);
    // Creates the colour node first, still with this layout's old colours; the setters that follow
    // push the model's values into it.
    setBackGroundColorType(layout->_colorType);
    setBackGroundColor(layout->_color);
    setBackGroundColor(layout->_startColor, layout->_endColor);
    setBackGroundColorOpacity(layout->_cOpacity);
    setBackGroundColorVector(layout->_alongVector);
    setLayoutType(layout->_layoutType);
    setClippingEnabled(layout->_clippingEnabled);
    setClippingType(layout->_clippingType);
    _loopFocus = layout->_loopFocus;
    _passFocusToChild = layout->_passFocusToChild;
}

// ---- children and layout -------------------------------------------------------------------

void Layout::addChild(Node* child) {
    // The call is qualified, so it runs this class's version even when a subclass overrides the
    // three-argument one. A null child gets order 0 and tag -1 here, so it is not dereferenced
    // before Widget::addChild() receives it.
    Layout::addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : -1);
}

void Layout::addChild(Node* child, int localZOrder) {
    Layout::addChild(child, localZOrder, child ? child->getTag() : -1);
}

void Layout::addChild(Node* child, int localZOrder, int tag) {
    // The child is not attached yet, so this layout's size is handed to it explicitly. Nodes that
    // are not widgets skip this step, and the layout passes skip them too.
    if (auto* w = dynamic_cast<Widget*>(child)) w->updateSizeAndPosition(_contentSize);
    Widget::addChild(child, localZOrder, tag);
    _doLayoutDirty = true;
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    if (auto* w = dynamic_cast<Widget*>(child)) w->updateSizeAndPosition(_contentSize);
    Widget::addChild(child, localZOrder, name);
    _doLayoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    _doLayoutDirty = true;
}

// Forwards to the overridable variant, which marks the layout dirty.
void Layout::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    _doLayoutDirty = true;
}

// A value outside the known range is logged and the previous type stays, so doLayout() only has to
// deal with its four cases.
void Layout::setLayoutType(Type type) {
    if (!isValidEnum(type, 0, 3)) {
        log("Layout::setLayoutType: unknown type %d refused", static_cast<int>(type));
        return;
    }
    _layoutType = type;
    _doLayoutDirty = true;
}

// The colour nodes and the image do not follow the layout's size by themselves, so each is updated
// here. The children are only marked for placing and move at the next doLayout().
void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    if (_colorRender) _colorRender->setContentSize(_contentSize);
    if (_gradientRender) _gradientRender->setContentSize(_contentSize);
    updateBackGroundImageRect();
    _doLayoutDirty = true;
}

void Layout::forceDoLayout() {
    _doLayoutDirty = true;
    doLayout();
}

// Does nothing unless something was marked dirty, so calling it on every visit is cheap. The flag
// is cleared before the pass, so a request made while children are being placed survives to the
// next call.
void Layout::doLayout() {
    if (!_doLayoutDirty) return;
    _doLayoutDirty = false;
    switch (_layoutType) {
    case Type::VERTICAL:
        layoutLinearVertical();
        break;
    case Type::HORIZONTAL:
        layoutLinearHorizontal();
        break;
    case Type::RELATIVE:
        layoutRelative();
        break;
    // Absolute children stay where they were put; only the flag is cleared.
    case Type::ABSOLUTE:
        break;
    }
}

// Stacks the children downwards from the top edge, in the order of getLayoutElements(). The y axis
// points up, so topBoundary starts at the layout's height and shrinks. In a layout 300 high, a
// child 50 high with anchor 0.5 and margins of 10 above and 5 below gets y = 300 - 10 - 25 = 265,
// and the next child starts from 265 - 25 - 5 = 235. Children that overflow simply go below 0.
void Layout::layoutLinearVertical() {
    const Size layoutSize = getLayoutContentSize();
    float topBoundary = layoutSize.height;
    for (Node* node : getLayoutElements()) {
        auto* child = dynamic_cast<Widget*>(node);
        if (!child) continue;
        // A missing parameter, or one of another kind, is not an error: the child is placed with
        // no gravity and default margins.
        auto* p = dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter());
        const LinearGravity gravity = p ? p->getGravity() : LinearGravity::NONE;
        const Margin m = p ? p->getMargin() : Margin();
        const Vec2 ap = child->getAnchorPoint();
        const Size cs = scaledSize(child);
        // Left alignment is the default, also for gravities that have no meaning in a column. A
        // position names the anchor point, so the anchor's share of the width is added to the left
        // edge.
        float x = ap.x * cs.width + m.left;
        const float y = topBoundary - m.top - (1.0f - ap.y) * cs.height;
        switch (gravity) {
        case LinearGravity::RIGHT:
            x = layoutSize.width - (1.0f - ap.x) * cs.width - m.right;
            break;
        case LinearGravity::CENTER_HORIZONTAL:
            // The margins shift the child off centre instead of bounding it. In a width of 200, a
            // child 40 wide with anchor 0 gets 100 - 20 = 80 and so covers 80..120; a left margin
            // of 10 moves it to 90.
            x = layoutSize.width / 2.0f - cs.width * (0.5f - ap.x) + m.left - m.right;
            break;
        default:
            break;
        }
        child->setPosition(Vec2(x, y));
        // From the anchor down to the child's bottom edge, then past its bottom margin.
        topBoundary = y - ap.y * cs.height - m.bottom;
    }
}

// The row counterpart of layoutLinearVertical(): leftBoundary grows from 0 as children are placed.
// A child 50 wide with anchor 0.5 and margins of 10 left and 5 right gets x = 10 + 25 = 35, and
// the next one starts from 35 + 25 + 5 = 65.
void Layout::layoutLinearHorizontal() {
    const Size layoutSize = getLayoutContentSize();
    float leftBoundary = 0.0f;
    for (Node* node : getLayoutElements()) {
        auto* child = dynamic_cast<Widget*>(node);
        if (!child) continue;
        auto* p = dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter());
        const LinearGravity gravity = p ? p->getGravity() : LinearGravity::NONE;
        const Margin m = p ? p->getMargin() : Margin();
        const Vec2 ap = child->getAnchorPoint();
        const Size cs = scaledSize(child);
        const float x = leftBoundary + m.left + ap.x * cs.width;
        // Top alignment is the default, also for gravities that have no meaning in a row.
        float y = layoutSize.height - m.top - (1.0f - ap.y) * cs.height;
        switch (gravity) {
        case LinearGravity::BOTTOM:
            y = ap.y * cs.height + m.bottom;
            break;
        case LinearGravity::CENTER_VERTICAL:
            // The bottom margin raises the child and the top margin lowers it, since y points up.
            y = layoutSize.height / 2.0f - cs.height * (0.5f - ap.y) + m.bottom - m.top;
            break;
        default:
            break;
        }
        child->setPosition(Vec2(x, y));
        leftBoundary = x + (1.0f - ap.x) * cs.width + m.right;
    }
}

namespace {
// Position of a child of size cs and anchor ap by an alignment against the layout (size ls) or
// against a placed sibling's box r.
Vec2 relativePosition(RelativeAlign align, const Vec2& current, const Size& ls, const Size& cs, const Vec2& ap,
                      const Margin& m, const Rect* r) {
    // Alignments against the layout. The edge values keep the margin of their own side, while the
    // centred ones ignore margins on the centred axis.
    const float left = ap.x * cs.width + m.left;
    const float right = ls.width - (1.0f - ap.x) * cs.width - m.right;
    const float centerX = ls.width / 2.0f - cs.width * (0.5f - ap.x);
    const float top = ls.height - (1.0f - ap.y) * cs.height - m.top;
    const float bottom = ap.y * cs.height + m.bottom;
    const float centerY = ls.height / 2.0f - cs.height * (0.5f - ap.y);
    switch (align) {
    case RelativeAlign::PARENT_TOP_LEFT:
        return Vec2(left, top);
    case RelativeAlign::PARENT_TOP_CENTER_HORIZONTAL:
        return Vec2(centerX, top);
    case RelativeAlign::PARENT_TOP_RIGHT:
        return Vec2(right, top);
    case RelativeAlign::PARENT_LEFT_CENTER_VERTICAL:
        return Vec2(left, centerY);
    case RelativeAlign::CENTER_IN_PARENT:
        return Vec2(centerX, centerY);
    case RelativeAlign::PARENT_RIGHT_CENTER_VERTICAL:
        return Vec2(right, centerY);
    case RelativeAlign::PARENT_LEFT_BOTTOM:
        return Vec2(left, bottom);
    case RelativeAlign::PARENT_BOTTOM_CENTER_HORIZONTAL:
        return Vec2(centerX, bottom);
    case RelativeAlign::PARENT_RIGHT_BOTTOM:
        return Vec2(right, bottom);
    default:
        break;
    }
    // Reached only by alignments that need a sibling. Without a sibling's box the child keeps its
    // current position.
    if (!r) return current;
    // Alignments against the sibling's box, whose bottom is its smallest y. The align* values
    // match an edge or centre of the box and put the child's margin inside it; the other four put
    // the child outside, with the margin as the gap.
    const float rl = r->getMinX(), rr = r->getMaxX(), rb = r->getMinY(), rt = r->getMaxY();
    const float alignLeft = rl + ap.x * cs.width + m.left;
    const float alignRight = rr - (1.0f - ap.x) * cs.width - m.right;
    const float alignCenterX = (rl + rr) / 2.0f - cs.width * (0.5f - ap.x);
    const float alignTop = rt - (1.0f - ap.y) * cs.height - m.top;
    const float alignBottom = rb + ap.y * cs.height + m.bottom;
    const float alignCenterY = (rb + rt) / 2.0f - cs.height * (0.5f - ap.y);
    // For a sibling at (100, 100) of size 60 x 40, a 20 x 10 child with anchor (0, 0) and a bottom
    // margin of 5 gets y = 140 + 0 + 5 = 145 here. With left alignment and no left margin its x is
    // 100.
    const float above = rt + ap.y * cs.height + m.bottom;
    const float below = rb - (1.0f - ap.y) * cs.height - m.top;
    const float leftOf = rl - (1.0f - ap.x) * cs.width - m.right;
    const float rightOf = rr + ap.x * cs.width + m.left;
    switch (align) {
    case RelativeAlign::LOCATION_ABOVE_LEFTALIGN:
        return Vec2(alignLeft, above);
    case RelativeAlign::LOCATION_ABOVE_CENTER:
        return Vec2(alignCenterX, above);
    case RelativeAlign::LOCATION_ABOVE_RIGHTALIGN:
        return Vec2(alignRight, above);
    case RelativeAlign::LOCATION_LEFT_OF_TOPALIGN:
        return Vec2(leftOf, alignTop);
    case RelativeAlign::LOCATION_LEFT_OF_CENTER:
        return Vec2(leftOf, alignCenterY);
    case RelativeAlign::LOCATION_LEFT_OF_BOTTOMALIGN:
        return Vec2(leftOf, alignBottom);
    case RelativeAlign::LOCATION_RIGHT_OF_TOPALIGN:
        return Vec2(rightOf, alignTop);
    case RelativeAlign::LOCATION_RIGHT_OF_CENTER:
        return Vec2(rightOf, alignCenterY);
    case RelativeAlign::LOCATION_RIGHT_OF_BOTTOMALIGN:
        return Vec2(rightOf, alignBottom);
    case RelativeAlign::LOCATION_BELOW_LEFTALIGN:
        return Vec2(alignLeft, below);
    case RelativeAlign::LOCATION_BELOW_CENTER:
        return Vec2(alignCenterX, below);
    case RelativeAlign::LOCATION_BELOW_RIGHTALIGN:
        return Vec2(alignRight, below);
    default:
        return current;
    }
}
}  // namespace

// Places children against the layout or against named siblings, in as many passes as their
// dependencies need. Only widgets with a RelativeLayoutParameter take part; others keep their
// position and cannot be found as anchors.
void Layout::layoutRelative() {
    const Size ls = getLayoutContentSize();
    std::vector<std::pair<Widget*, RelativeLayoutParameter*>> items;
    for (Node* node : getLayoutElements()) {
        auto* child = dynamic_cast<Widget*>(node);
        if (!child) continue;
        auto* p = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter());
        if (!p) continue;
        // The flag lives in the parameter and is still set from the previous layout, so it must be
        // cleared for all children before the first pass.
        p->_put = false;
        items.emplace_back(child, p);
    }
    // Looks a sibling up by its relative name. When several share a name, the first in child order
    // wins; an empty name matches nothing.
    auto findAnchor = [&](const std::string& name) -> std::pair<Widget*, RelativeLayoutParameter*> {
        if (name.empty()) return {nullptr, nullptr};
        for (auto& it : items)
            if (it.second->getRelativeName() == name) return it;
        return {nullptr, nullptr};
    };
    // If A hangs on B, B on C and C on the layout, and they are listed in that order, the first
    // pass places C, the second B and the third A. Listed the other way round, a single pass is
    // enough, because _put takes effect at once.
    size_t left = items.size();
    // Each pass places what it can: a child placed against a sibling waits for that sibling.
    while (left > 0) {
        size_t placed = 0;
        for (auto& it : items) {
            RelativeLayoutParameter* p = it.second;
            if (p->_put) continue;
            Widget* child = it.first;
            const RelativeAlign align = p->getAlign();
            const Rect* anchorBox = nullptr;
            // Declared outside the inner blocks because anchorBox may point to it until
            // relativePosition() has returned.
            Rect box;
            // Relies on the order of the enum: every alignment against a sibling must come at or
            // after LOCATION_ABOVE_LEFTALIGN, and those against the layout before it.
            if (align >= RelativeAlign::LOCATION_ABOVE_LEFTALIGN) {
                auto anchor = findAnchor(p->getRelativeToWidgetName());
                // A name that is not found, or that is the child's own, does not make the child
                // wait. It goes on with a null box, keeps its position and counts as placed.
                if (anchor.first && anchor.first != child) {
                    // The sibling may still move, so its box cannot be used yet; a later pass
                    // tries this child again.
                    if (!anchor.second->_put) continue;
                    box = anchor.first->getBoundingBox();
                    anchorBox = &box;
                }
            }
            child->setPosition(relativePosition(align, child->getPosition(), ls, scaledSize(child),
                                                child->getAnchorPoint(), p->getMargin(), anchorBox));
            p->_put = true;
            ++placed;
            --left;
        }
        // A pass that places nothing would repeat without end, so the loop stops here.
        if (placed == 0) {
            // The rest wait on each other: a cycle of anchors. They keep their places.
            log("Layout: %zu children are placed against each other in a cycle and keep their places", left);
            break;
        }
    }
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // Must come before the children are visited, so that they are drawn at their new positions. An
    // invisible layout returns earlier and stays dirty until it is shown.
    doLayout();
    if (!_clippingEnabled || !renderer) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Computed now and captured by value, because the command runs later, when this local no
    // longer exists.
    const Rect clip = getClippingRect();
    renderer->addCustom(
        [clip]() {
            GLView* view = Director::getInstance()->getOpenGLView();
            if (!view) return;
            const bool wasOn = view->isScissorEnabled();
            // The old state is saved before it is overwritten, so that the closing command can
            // bring back an outer layout's scissor.
            scissorStack().emplace_back(wasOn, view->getScissorRect());
            view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
        },
        _globalZOrder);
    Widget::visit(renderer, parentTransform, parentFlags);
    renderer->addCustom(
        []() {
            GLView* view = Director::getInstance()->getOpenGLView();
            // Without a view the opening command pushed nothing, so an empty stack is a normal
            // case here.
            if (!view || scissorStack().empty()) return;
            // Copied, not referenced, because pop_back() destroys the element.
            const auto previous = scissorStack().back();
            scissorStack().pop_back();
            // Inside another clipping layout the outer rectangle comes back; for the outermost one
            // the scissor was off and is switched off again.
            if (previous.first)
                view->setScissorInPoints(previous.second.origin.x, previous.second.origin.y, previous.second.size.width,
                                         previous.second.size.height);
            else
                view->disableScissor();
        },
        _globalZOrder);
}

// Transforms the four corners to world points and takes their bounds, then cuts the result by the
// nearest clipping ancestor.
Rect Layout::getClippingRect() {
    // The box's bounding rectangle in world points (a stencil clip takes the same rectangle).
    const Mat4 t = getNodeToWorldTransform();
    Vec3 corners[4] = {Vec3(0, 0, 0), Vec3(_contentSize.width, 0, 0), Vec3(0, _contentSize.height, 0),
                       Vec3(_contentSize.width, _contentSize.height, 0)};
    // The bounds start inverted, so the first corner replaces all four. Using all corners matters
    // under rotation: a 100 x 100 box turned by 45 degrees gives a rectangle of about 141 x 141.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec3& c : corners) {
        c = t.transformPoint(c);
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    Rect rect(x0, y0, x1 - x0, y1 - y0);
    for (Node* p = _parent; p; p = p->getParent()) {
        auto* layout = dynamic_cast<Layout*>(p);
        if (layout && layout->isClippingEnabled()) {
            // The recursive call already includes all clipping layouts further up, hence the
            // break. A box at (50, 20) of size 100 x 40 under a clip of (0, 0, 120, 100) becomes
            // (50, 20, 70, 40).
            rect = intersect(rect, layout->getClippingRect());
            break;
        }
    }
    return rect;
}

void Layout::setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }

void Layout::setClippingType(ClippingType type) {
    if (!isValidEnum(type, 0, 1)) {
        log("Layout::setClippingType: unknown type %d refused", static_cast<int>(type));
        return;
    }
    _clippingType = type;
}

// ---- background ----------------------------------------------------------------------------

Node* Layout::getBackGroundColorRenderer() const {
    // At most one of the two is set, since a change of type removes both before it adds the new
    // one. The result is null for NONE.
    if (_colorRender) return _colorRender;
    return _gradientRender;
}

// The pointers are cleared along with the nodes, because the other setters take a non-null pointer
// to mean a live node.
void Layout::removeBackGroundColorRenderer() {
    if (_colorRender) {
        removeProtectedChild(_colorRender, true);
        _colorRender = nullptr;
    }
    if (_gradientRender) {
        removeProtectedChild(_gradientRender, true);
        _gradientRender = nullptr;
    }
}

// Expects that no colour node exists, since it overwrites the pointers. The node is built from the
// stored colours, opacity and vector, so values set before the type was chosen are not lost.
void Layout::addBackGroundColorRenderer() {
    switch (_colorType) {
    case BackGroundColorType::SOLID:
        _colorRender = LayerColor::create(Color4B(_color, _cOpacity), _contentSize.width, _contentSize.height);
        addProtectedChild(_colorRender, kBackGroundColorZ, -1);
        break;
    case BackGroundColorType::GRADIENT:
        _gradientRender = LayerGradient::create(Color4B(_startColor, 255), Color4B(_endColor, 255), _alongVector);
        _gradientRender->setContentSize(_contentSize);
        // The gradient is created fully opaque; its opacity is held separately for each end, and
        // both ends get the same value.
        _gradientRender->setStartOpacity(_cOpacity);
        _gradientRender->setEndOpacity(_cOpacity);
        addProtectedChild(_gradientRender, kBackGroundColorZ, -1);
        break;
    case BackGroundColorType::NONE:
        break;
    }
}

void Layout::setBackGroundColorType(BackGroundColorType type) {
    if (!isValidEnum(type, 0, 2)) {
        log("Layout::setBackGroundColorType: unknown type %d refused", static_cast<int>(type));
        return;
    }
    // Keeps the existing node when nothing changes.
    if (_colorType == type) return;
    // The order matters: the old node goes first, and addBackGroundColorRenderer() reads the new
    // _colorType.
    removeBackGroundColorRenderer();
    _colorType = type;
    addBackGroundColorRenderer();
}

void Layout::setBackGroundColor(const Color3B& color) {
    _color = color;
    if (_colorRender) _colorRender->setColor(color);
}

// The gradient's colours are stored apart from the solid one, so switching the type back and forth
// keeps both.
void Layout::setBackGroundColor(const Color3B& startColor, const Color3B& endColor) {
    _startColor = startColor;
    _endColor = endColor;
    if (_gradientRender) {
        _gradientRender->setStartColor(startColor);
        _gradientRender->setEndColor(endColor);
    }
}

void Layout::setBackGroundColorVector(const Vec2& vector) {
    _alongVector = vector;
    if (_gradientRender) _gradientRender->setVector(vector);
}

// One opacity serves both the solid colour and the gradient.
void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    _cOpacity = opacity;
    if (_colorRender) _colorRender->setOpacity(opacity);
    if (_gradientRender) {
        _gradientRender->setStartOpacity(opacity);
        _gradientRender->setEndOpacity(opacity);
    }
}

// Loads a file or a sprite frame into the image node, creating the node on first use and reusing
// it afterwards. An empty name is ignored and keeps the current image; removeBackGroundImage() is
// the way to clear it.
void Layout::setBackGroundImage(const std::string& fileName, TextureResType texType) {
    if (fileName.empty()) return;
    if (!isValidEnum(texType, 0, 1)) {
        log("Layout::setBackGroundImage: unknown texture type %d refused", static_cast<int>(texType));
        return;
    }
    if (!_backGroundImage) {
        _backGroundImage = Scale9Sprite::create();
        _backGroundImage->setScale9Enabled(false);
        addProtectedChild(_backGroundImage, kBackGroundImageZ, -1);
    }
    _backGroundImageFileName = fileName;
    _bgImageTexType = texType;
    if (texType == TextureResType::LOCAL)
        _backGroundImage->initWithFile(fileName);
    else
        _backGroundImage->initWithSpriteFrameName(fileName);
    // The stored settings are applied again after each load, so they also reach an image that is
    // set later than they were.
    _backGroundImage->setScale9Enabled(_backGroundScale9Enabled);
    if (_backGroundScale9Enabled) _backGroundImage->setCapInsets(_backGroundImageCapInsets);
    _backGroundImageTextureSize = _backGroundImage->getOriginalSize();
    _backGroundImage->setColor(_backGroundImageColor);
    _backGroundImage->setOpacity(_backGroundImageOpacity);
    updateBackGroundImageRect();
}

// Forgets the name and texture size too, while colour, opacity, cap insets and scale-9 mode stay
// stored for the next image.
void Layout::removeBackGroundImage() {
    if (!_backGroundImage) return;
    removeProtectedChild(_backGroundImage, true);
    _backGroundImage = nullptr;
    _backGroundImageFileName.clear();
    _backGroundImageTextureSize = Size::ZERO;
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    if (_backGroundScale9Enabled == enabled) return;
    _backGroundScale9Enabled = enabled;
    if (_backGroundImage) {
        _backGroundImage->setScale9Enabled(enabled);
        // Insets set while slicing was off were only stored, so they are handed over now.
        if (enabled) _backGroundImage->setCapInsets(_backGroundImageCapInsets);
        updateBackGroundImageRect();
    }
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    _backGroundImageCapInsets = capInsets;
    if (_backGroundImage && _backGroundScale9Enabled) _backGroundImage->setCapInsets(capInsets);
}

void Layout::setBackGroundImageColor(const Color3B& color) {
    _backGroundImageColor = color;
    if (_backGroundImage) _backGroundImage->setColor(color);
}

void Layout::setBackGroundImageOpacity(uint8_t opacity) {
    _backGroundImageOpacity = opacity;
    if (_backGroundImage) _backGroundImage->setOpacity(opacity);
}

void Layout::updateBackGroundImageRect() {
    if (!_backGroundImage) return;
    // Stretched over the layout when sliced, else its own size; centred either way.
    if (_backGroundScale9Enabled) _backGroundImage->setPreferredSize(_contentSize);
    _backGroundImage->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
}

ResourceData Layout::getRenderFile() {
    return ResourceData(static_cast<int>(_bgImageTexType), _backGroundImageFileName, "");
}

// ---- focus ---------------------------------------------------------------------------------

Widget* Layout::findNextFocusedWidget(FocusDirection direction, Widget* current) {
    // Focus that arrives at a layout goes on to its first focusable child when it passes focus.
    Widget* next = Widget::findNextFocusedWidget(direction, current);
    auto* layout = dynamic_cast<Layout*>(next);
    // A result equal to current is left alone, so a layout that already holds the focus does not
    // pass it on here.
    if (layout && layout != current && layout->isPassFocusToChild()) {
        for (Node* child : layout->getChildren()) {
            auto* w = dynamic_cast<Widget*>(child);
            // The first match in child order is returned as it is: if it is a layout itself, its
            // own children are not searched. When no child qualifies, the layout keeps the focus.
            if (w && w->isFocusEnabled() && w->isVisible() && w->isEnabled()) return w;
        }
    }
    return next;
}

// ---- boxes ---------------------------------------------------------------------------------

namespace {
// Shared by the create() functions of the boxes: a null size selects plain init(), otherwise
// initWithSize(). The result is autoreleased, or null when initialisation fails.
template <typename T>
T* makeBox(const Size* size) {
    auto* box = new T();
    if (size ? box->initWithSize(*size) : box->init()) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}
}  // namespace

HBox* HBox::create() { return makeBox<HBox>(nullptr); }
HBox* HBox::create(const Size& size) { return makeBox<HBox>(&size); }
bool HBox::initWithSize(const Size& size) {
    if (!init()) return false;
    // Has to follow init(), which sets the size to zero. The same holds for the other two boxes.
    setContentSize(size);
    return true;
}
VBox* VBox::create() { return makeBox<VBox>(nullptr); }
VBox* VBox::create(const Size& size) { return makeBox<VBox>(&size); }
bool VBox::initWithSize(const Size& size) {
    if (!init()) return false;
    setContentSize(size);
    return true;
}
RelativeBox* RelativeBox::create() { return makeBox<RelativeBox>(nullptr); }
RelativeBox* RelativeBox::create(const Size& size) { return makeBox<RelativeBox>(&size); }
bool RelativeBox::initWithSize(const Size& size) {
    if (!init()) return false;
    setContentSize(size);
    return true;
}

}  // namespace ui
}  // namespace engine
