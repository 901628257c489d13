/*
 * Converts mouse points to view coordinates by asking the director.
 */
#include "base/EventMouse.h"

#include "base/Director.h"

namespace engine {

Vec2 EventMouse::toView(const Vec2& glPoint) { return Director::getInstance()->convertToUI(glPoint); }

}  // namespace engine
