#pragma once
// A component that places and sizes its owner inside the owner's parent: anchored to an edge with
// a margin, at a percentage of the parent, stretched between margins, or sized by a percentage.
// refreshLayout applies it; the widget library calls it when the parent's size changes.
#include "2d/Component.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "ui/UITypes.h"

namespace engine {
class Node;

namespace ui {

class LayoutComponent : public Component {
public:
    using HorizontalEdge = LayoutComponentHorizontalEdge;
    using VerticalEdge = LayoutComponentVerticalEdge;
    static constexpr const char* COMPONENT_NAME = "__ui_layout";

    static LayoutComponent* create();
    // The node's layout component, made and added when it has none (null node: null).
    static LayoutComponent* bindLayoutComponent(Node* node);
    LayoutComponent();
    bool init() override;

    void setUsingPercentContentSize(bool enabled) { _usingPercentContentSize = enabled; }
    bool getUsingPercentContentSize() const { return _usingPercentContentSize; }
    void setPercentContentSize(const Vec2& percent);
    Vec2 getPercentContentSize() const { return Vec2(_percentWidth, _percentHeight); }
    // Position of the owner (sets the margins and percentages from it).
    void setPosition(const Vec2& position);
    const Vec2& getPosition() const;
    void setAnchorPosition(const Vec2& point);
    const Vec2& getAnchorPosition() const;
    void setSize(const Size& size);
    const Size& getSize() const;

    void setHorizontalEdge(HorizontalEdge edge);
    HorizontalEdge getHorizontalEdge() const { return _horizontalEdge; }
    void setVerticalEdge(VerticalEdge edge);
    VerticalEdge getVerticalEdge() const { return _verticalEdge; }
    void setLeftMargin(float margin);
    float getLeftMargin() const { return _leftMargin; }
    void setRightMargin(float margin);
    float getRightMargin() const { return _rightMargin; }
    void setTopMargin(float margin);
    float getTopMargin() const { return _topMargin; }
    void setBottomMargin(float margin);
    float getBottomMargin() const { return _bottomMargin; }
    void setPositionPercentX(float percent);
    float getPositionPercentX() const { return _positionPercentX; }
    void setPositionPercentY(float percent);
    float getPositionPercentY() const { return _positionPercentY; }
    void setPositionPercentXEnabled(bool enabled) { _usingPositionPercentX = enabled; }
    bool isPositionPercentXEnabled() const { return _usingPositionPercentX; }
    void setPositionPercentYEnabled(bool enabled) { _usingPositionPercentY = enabled; }
    bool isPositionPercentYEnabled() const { return _usingPositionPercentY; }
    void setPercentWidth(float percent);
    float getPercentWidth() const { return _percentWidth; }
    void setPercentHeight(float percent);
    float getPercentHeight() const { return _percentHeight; }
    void setPercentWidthEnabled(bool enabled) { _usingPercentWidth = enabled; }
    bool isPercentWidthEnabled() const { return _usingPercentWidth || _usingPercentContentSize; }
    void setPercentHeightEnabled(bool enabled) { _usingPercentHeight = enabled; }
    bool isPercentHeightEnabled() const { return _usingPercentHeight || _usingPercentContentSize; }
    void setSizeWidth(float width);
    float getSizeWidth() const;
    void setSizeHeight(float height);
    float getSizeHeight() const;
    void setStretchWidthEnabled(bool enabled) { _stretchWidth = enabled; }
    bool isStretchWidthEnabled() const { return _stretchWidth; }
    void setStretchHeightEnabled(bool enabled) { _stretchHeight = enabled; }
    bool isStretchHeightEnabled() const { return _stretchHeight; }
    // Only the percentages place the owner (edges and margins follow from them).
    void setPercentOnlyEnabled(bool enabled) { _percentOnly = enabled; }
    void setActiveEnabled(bool enabled) { _active = enabled; }
    bool isActiveEnabled() const { return _active; }

    void refreshLayout();
    void onAdd() override;

    // Helper::changeLayoutSystemActiveState turns every component off or on.
    static void setLayoutSystemActive(bool active) { s_systemActive = active; }
    static bool isLayoutSystemActive() { return s_systemActive; }

private:
    Size parentSize() const;
    // Margins and percentages from the owner's current place.
    void syncFromOwner();

    HorizontalEdge _horizontalEdge = HorizontalEdge::None;
    VerticalEdge _verticalEdge = VerticalEdge::None;
    float _leftMargin = 0.0f, _rightMargin = 0.0f, _topMargin = 0.0f, _bottomMargin = 0.0f;
    float _positionPercentX = 0.0f, _positionPercentY = 0.0f;
    bool _usingPositionPercentX = false, _usingPositionPercentY = false;
    float _percentWidth = 0.0f, _percentHeight = 0.0f;
    bool _usingPercentContentSize = false, _usingPercentWidth = false, _usingPercentHeight = false;
    bool _stretchWidth = false, _stretchHeight = false;
    bool _percentOnly = false;
    bool _active = true;

    static bool s_systemActive;
};

}  // namespace ui
}  // namespace engine
