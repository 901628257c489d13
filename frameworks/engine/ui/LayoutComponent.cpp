/*
 * Keeps a node placed and sized relative to its parent through margins, edges, percentages and
 * stretching. Data flows in two directions: setters for a rule store it and call refreshLayout(),
 * which moves the owner, while setters for plain geometry change the owner and call
 * syncFromOwner(), which derives margins and percentages from it. refreshLayout() ends with the
 * same derivation and then puts back the values that act as rules. A change of the parent's size
 * takes effect when refreshLayout() is next called.
 */
#include "ui/LayoutComponent.h"

#include <algorithm>

#include "2d/Node.h"
#include "base/Log.h"

namespace engine {
namespace ui {

// One switch for all components. While it is false, refreshLayout() returns at once, and setters
// for rules only store their values.
bool LayoutComponent::s_systemActive = true;

LayoutComponent* LayoutComponent::create() {
    auto* c = new LayoutComponent();
    c->init();
    c->autorelease();
    return c;
}

LayoutComponent::LayoutComponent() { _name = COMPONENT_NAME; }

bool LayoutComponent::init() {
    _name = COMPONENT_NAME;
    return true;
}

// Returns the component the node already has, so repeated calls do not add a second one. If the
// node refuses the new component, the result is null and the autorelease pool frees the object.
LayoutComponent* LayoutComponent::bindLayoutComponent(Node* node) {
    if (!node) {
        log("LayoutComponent::bindLayoutComponent: no node");
        return nullptr;
    }
    if (auto* existing = dynamic_cast<LayoutComponent*>(node->getComponent(COMPONENT_NAME))) return existing;
    LayoutComponent* c = create();
    if (!node->addComponent(c)) return nullptr;
    return c;
}

// Zero without an owner or parent; callers treat a zero size as having no basis for percentages.
Size LayoutComponent::parentSize() const {
    Node* parent = _owner ? _owner->getParent() : nullptr;
    return parent ? parent->getContentSize() : Size::ZERO;
}

void LayoutComponent::onAdd() {
    Component::onAdd();
    // Starts margins and percentages from where the node already is, so the first refresh does not
    // start from unrelated values.
    syncFromOwner();
}

// Derives the margins and percentages from the owner's geometry and never moves it. In a parent
// 200 wide, an owner 50 wide with anchor 0.5 at x = 60 gets a left margin of 35, a right margin of
// 200 - 85 = 115, a position of 0.3 and a width of 0.25.
void LayoutComponent::syncFromOwner() {
    if (!_owner) return;
    const Size ps = parentSize();
    const Vec2 ap = _owner->getAnchorPoint();
    const Size s = _owner->getContentSize();
    const Vec2 p = _owner->getPosition();
    _leftMargin = p.x - ap.x * s.width;
    _rightMargin = ps.width - (p.x + (1.0f - ap.x) * s.width);
    _bottomMargin = p.y - ap.y * s.height;
    _topMargin = ps.height - (p.y + (1.0f - ap.y) * s.height);
    // Avoids a division by zero; the old percentages stay.
    if (ps.width > 0) {
        _positionPercentX = p.x / ps.width;
        _percentWidth = s.width / ps.width;
    }
    if (ps.height > 0) {
        _positionPercentY = p.y / ps.height;
        _percentHeight = s.height / ps.height;
    }
}

void LayoutComponent::setPercentContentSize(const Vec2& percent) {
    _percentWidth = percent.x;
    _percentHeight = percent.y;
    // Also raises the flag for percentage sizing, which setPercentWidth() and setPercentHeight()
    // leave alone.
    _usingPercentContentSize = true;
    refreshLayout();
}

void LayoutComponent::setPosition(const Vec2& position) {
    if (!_owner) return;
    _owner->setPosition(position);
    syncFromOwner();
}

const Vec2& LayoutComponent::getPosition() const { return _owner ? _owner->getPosition() : Vec2::ZERO; }

void LayoutComponent::setAnchorPosition(const Vec2& point) {
    if (!_owner) return;
    _owner->setAnchorPoint(point);
    // The margins are computed through the anchor, so they are derived again.
    syncFromOwner();
}

const Vec2& LayoutComponent::getAnchorPosition() const { return _owner ? _owner->getAnchorPoint() : Vec2::ZERO; }

void LayoutComponent::setSize(const Size& size) {
    if (!_owner) return;
    _owner->setContentSize(size);
    syncFromOwner();
}

const Size& LayoutComponent::getSize() const { return _owner ? _owner->getContentSize() : Size::ZERO; }

void LayoutComponent::setHorizontalEdge(HorizontalEdge edge) {
    if (!isValidEnum(edge, 0, 3)) {
        log("LayoutComponent::setHorizontalEdge: unknown edge %d refused", static_cast<int>(edge));
        return;
    }
    _horizontalEdge = edge;
    refreshLayout();
}

void LayoutComponent::setVerticalEdge(VerticalEdge edge) {
    if (!isValidEnum(edge, 0, 3)) {
        log("LayoutComponent::setVerticalEdge: unknown edge %d refused", static_cast<int>(edge));
        return;
    }
    _verticalEdge = edge;
    refreshLayout();
}

void LayoutComponent::setLeftMargin(float m) {
    _leftMargin = m;
    refreshLayout();
}
void LayoutComponent::setRightMargin(float m) {
    _rightMargin = m;
    refreshLayout();
}
void LayoutComponent::setTopMargin(float m) {
    _topMargin = m;
    refreshLayout();
}
void LayoutComponent::setBottomMargin(float m) {
    _bottomMargin = m;
    refreshLayout();
}
void LayoutComponent::setPositionPercentX(float p) {
    _positionPercentX = p;
    refreshLayout();
}
void LayoutComponent::setPositionPercentY(float p) {
    _positionPercentY = p;
    refreshLayout();
}
void LayoutComponent::setPercentWidth(float p) {
    _percentWidth = p;
    refreshLayout();
}
void LayoutComponent::setPercentHeight(float p) {
    _percentHeight = p;
    refreshLayout();
}

void LayoutComponent::setSizeWidth(float width) {
    if (!_owner) return;
    _owner->setContentSize(Size(width, _owner->getContentSize().height));
    syncFromOwner();
}

float LayoutComponent::getSizeWidth() const { return _owner ? _owner->getContentSize().width : 0.0f; }

void LayoutComponent::setSizeHeight(float height) {
    if (!_owner) return;
    _owner->setContentSize(Size(_owner->getContentSize().width, height));
    syncFromOwner();
}

float LayoutComponent::getSizeHeight() const { return _owner ? _owner->getContentSize().height : 0.0f; }

// Applies the rules to the owner: first its size, then its position, which depends on the new
// size. Needs an owner with a parent, and both switches on.
void LayoutComponent::refreshLayout() {
    if (!_owner || !_active || !s_systemActive || !_owner->getParent()) return;
    const Size ps = parentSize();
    const Vec2 ap = _owner->getAnchorPoint();
    Size s = _owner->getContentSize();
    // Size first: a percentage of the parent, or the room between the margins.
    if (isPercentWidthEnabled()) s.width = ps.width * _percentWidth;
    if (isPercentHeightEnabled()) s.height = ps.height * _percentHeight;
    // Stretching overrides a percentage unless _percentOnly is set. Margins of 20 and 30 in a
    // parent 200 wide leave 150; margins wider than the parent give 0.
    if (_stretchWidth && !_percentOnly) s.width = std::max(0.0f, ps.width - _leftMargin - _rightMargin);
    if (_stretchHeight && !_percentOnly) s.height = std::max(0.0f, ps.height - _topMargin - _bottomMargin);
    if (!(s == _owner->getContentSize())) _owner->setContentSize(s);
    Vec2 p = _owner->getPosition();
    // Centre is handled as a percentage, so the stored percentage decides the position, not a
    // fixed half.
    const bool percentX = _usingPositionPercentX || _percentOnly || _horizontalEdge == HorizontalEdge::Center;
    const bool percentY = _usingPositionPercentY || _percentOnly || _verticalEdge == VerticalEdge::Center;
    // A percentage wins over an edge. With no edge and no stretching, neither branch applies and
    // the coordinate stays as it was.
    if (percentX) {
        p.x = ps.width * _positionPercentX;
    } else if (_horizontalEdge == HorizontalEdge::Left || (_stretchWidth && _horizontalEdge == HorizontalEdge::None)) {
        p.x = _leftMargin + ap.x * s.width;
    } else if (_horizontalEdge == HorizontalEdge::Right) {
        // With a right margin of 10, a width of 50 and anchor 0, a parent 300 wide gives x = 300 -
        // 10 - 50 = 240.
        p.x = ps.width - _rightMargin - (1.0f - ap.x) * s.width;
    }
    if (percentY) {
        p.y = ps.height * _positionPercentY;
    } else if (_verticalEdge == VerticalEdge::Bottom || (_stretchHeight && _verticalEdge == VerticalEdge::None)) {
        p.y = _bottomMargin + ap.y * s.height;
    } else if (_verticalEdge == VerticalEdge::Top) {
        p.y = ps.height - _topMargin - (1.0f - ap.y) * s.height;
    }
    _owner->setPosition(p);
    // Keep the other side's margin and the percentages in step with where the owner now is.
    const float keepLeft = _leftMargin, keepRight = _rightMargin, keepTop = _topMargin, keepBottom = _bottomMargin;
    // Saved because syncFromOwner() overwrites all of them with values measured from the result.
    const float keepPX = _positionPercentX, keepPY = _positionPercentY, keepW = _percentWidth, keepH = _percentHeight;
    syncFromOwner();
    if (_horizontalEdge == HorizontalEdge::Left) _leftMargin = keepLeft;
    if (_horizontalEdge == HorizontalEdge::Right) _rightMargin = keepRight;
    // Both margins define a stretched width, so neither may be replaced by a measured one. With
    // margins of 120 and 100 in a parent 200 wide the width is clamped to 0 and the measured right
    // margin would be 80; restoring 100 keeps the rule intact for when the parent grows.
    if (_stretchWidth) _leftMargin = keepLeft, _rightMargin = keepRight;
    if (_verticalEdge == VerticalEdge::Top) _topMargin = keepTop;
    if (_verticalEdge == VerticalEdge::Bottom) _bottomMargin = keepBottom;
    if (_stretchHeight) _topMargin = keepTop, _bottomMargin = keepBottom;
    if (percentX) _positionPercentX = keepPX;
    if (percentY) _positionPercentY = keepPY;
    if (isPercentWidthEnabled()) _percentWidth = keepW;
    if (isPercentHeightEnabled()) _percentHeight = keepH;
    if (ps.width <= 0) _positionPercentX = keepPX, _percentWidth = keepW;
    if (ps.height <= 0) _positionPercentY = keepPY, _percentHeight = keepH;
}

}  // namespace ui
}  // namespace engine
