#pragma once
// Base of the UI widgets: a node that can take keyboard focus.
#include <new>

#include "2d/Node.h"

namespace engine {
namespace ui {

class Widget : public Node {
public:
    static Widget* create() {
        auto* w = new (std::nothrow) Widget();
        if (!w) return nullptr;
        if (!w->init()) {
            delete w;
            return nullptr;
        }
        w->autorelease();
        return w;
    }

    bool isFocused() const { return _focused; }
    void setFocused(bool focused) { _focused = focused; }
    bool isFocusEnabled() const { return _focusEnabled; }
    void setFocusEnabled(bool enabled) { _focusEnabled = enabled; }

private:
    bool _focused = false;
    bool _focusEnabled = true;
};

}  // namespace ui
}  // namespace engine
