/*
 * Creates the settings a layout reads from its children, guards their enum values and clones them.
 * clone gets an object of the right class from the virtual createCloneInstance, then fills it
 * through the virtual copyProperties, where each subclass adds its own fields after the base has
 * copied the margin. The enum setters log an out-of-range value and keep the old one.
 */
#include "ui/LayoutParameter.h"

#include "base/Log.h"

namespace engine {
namespace ui {

namespace {
// The object comes back autoreleased, so a caller that wants to keep it must retain it.
template <typename T>
T* makeParameter() {
    auto* p = new T();
    p->autorelease();
    return p;
}
}  // namespace

LayoutParameter* LayoutParameter::create() { return makeParameter<LayoutParameter>(); }

LayoutParameter* LayoutParameter::clone() {
    LayoutParameter* copy = createCloneInstance();
    if (copy) copy->copyProperties(this);
    return copy;
}

LayoutParameter* LayoutParameter::createCloneInstance() { return LayoutParameter::create(); }

void LayoutParameter::copyProperties(LayoutParameter* model) {
    if (!model) {
        log("LayoutParameter::copyProperties: no model to copy from");
        return;
    }
    _margin = model->_margin;
}

LinearLayoutParameter* LinearLayoutParameter::create() { return makeParameter<LinearLayoutParameter>(); }

void LinearLayoutParameter::setGravity(LinearGravity gravity) {
    if (!isValidEnum(gravity, 0, 6)) {
        log("LinearLayoutParameter::setGravity: unknown gravity %d refused", static_cast<int>(gravity));
        return;
    }
    _linearGravity = gravity;
}

LayoutParameter* LinearLayoutParameter::createCloneInstance() { return LinearLayoutParameter::create(); }

// A null model is logged by the base call and then fails the cast, so nothing changes. A model of
// another class still hands over its margin.
void LinearLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    if (auto* p = dynamic_cast<LinearLayoutParameter*>(model)) setGravity(p->_linearGravity);
}

RelativeLayoutParameter* RelativeLayoutParameter::create() { return makeParameter<RelativeLayoutParameter>(); }

void RelativeLayoutParameter::setAlign(RelativeAlign align) {
    if (!isValidEnum(align, 0, static_cast<int>(RelativeAlign::COUNT) - 1)) {
        log("RelativeLayoutParameter::setAlign: unknown alignment %d refused", static_cast<int>(align));
        return;
    }
    _relativeAlign = align;
}

LayoutParameter* RelativeLayoutParameter::createCloneInstance() { return RelativeLayoutParameter::create(); }

void RelativeLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    // `_put` is not copied, so a clone starts as not yet placed.
    if (auto* p = dynamic_cast<RelativeLayoutParameter*>(model)) {
        _relativeAlign = p->_relativeAlign;
        _relativeWidgetName = p->_relativeWidgetName;
        _relativeLayoutName = p->_relativeLayoutName;
    }
}

}  // namespace ui
}  // namespace engine
