#pragma once
// What a layout reads of a child: its margin, and its gravity (linear layouts) or its alignment and
// the names that tie it to a sibling (relative layouts).
#include <string>

#include "base/Ref.h"
#include "ui/UITypes.h"

namespace engine {
namespace ui {

class LayoutParameter : public Ref {
public:
    using Type = LayoutParameterType;

    static LayoutParameter* create();
    LayoutParameter() = default;
    ~LayoutParameter() override = default;

    void setMargin(const Margin& margin) { _margin = margin; }
    const Margin& getMargin() const { return _margin; }
    Type getLayoutType() const { return _layoutParameterType; }
    // A copy of the parameter's own class (autoreleased).
    LayoutParameter* clone();
    virtual LayoutParameter* createCloneInstance();
    // Copies what the model's class shares with this one; a null model is refused.
    virtual void copyProperties(LayoutParameter* model);

protected:
    Margin _margin;
    Type _layoutParameterType = Type::NONE;
};

class LinearLayoutParameter : public LayoutParameter {
public:
    using LinearGravity = engine::ui::LinearGravity;

    static LinearLayoutParameter* create();
    LinearLayoutParameter() { _layoutParameterType = Type::LINEAR; }

    void setGravity(LinearGravity gravity);
    LinearGravity getGravity() const { return _linearGravity; }
    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

protected:
    LinearGravity _linearGravity = LinearGravity::NONE;
};

class RelativeLayoutParameter : public LayoutParameter {
public:
    using RelativeAlign = engine::ui::RelativeAlign;

    static RelativeLayoutParameter* create();
    RelativeLayoutParameter() { _layoutParameterType = Type::RELATIVE; }

    void setAlign(RelativeAlign align);
    RelativeAlign getAlign() const { return _relativeAlign; }
    // The name of the sibling this one is placed against.
    void setRelativeToWidgetName(const std::string& name) { _relativeWidgetName = name; }
    const std::string& getRelativeToWidgetName() const { return _relativeWidgetName; }
    // The name siblings use for this one.
    void setRelativeName(const std::string& name) { _relativeLayoutName = name; }
    const std::string& getRelativeName() const { return _relativeLayoutName; }
    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

    // Layout bookkeeping: placed in the current pass.
    bool _put = false;

protected:
    RelativeAlign _relativeAlign = RelativeAlign::NONE;
    std::string _relativeWidgetName;
    std::string _relativeLayoutName;
};

}  // namespace ui
}  // namespace engine
