/*
 * Runs a menu as a small state machine driven by one touch listener. A touch that begins on an
 * item moves the menu from waiting to tracking; moves shift the selection between items, and the
 * end activates whichever item is selected then. The selected item is retained while selected, and
 * leaving the scene or cancelling the touch resets the state. Children must be menu items, and the
 * alignment methods place them around the menu's origin.
 */
#include "2d/Menu.h"

#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "2d/MenuItem.h"
#include "base/EventListenerTouch.h"
#include "base/Log.h"

namespace engine {

Menu* Menu::create() { ENGINE_CREATE_WITH(Menu, init()) }

Menu* Menu::createWithArray(const Vector<MenuItem*>& arrayOfItems) {
    ENGINE_CREATE_WITH(Menu, initWithArray(arrayOfItems))
}

Menu* Menu::createWithItem(MenuItem* item) {
    Vector<MenuItem*> items;
    items.pushBack(item);
    return createWithArray(items);
}

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

// The listener's callbacks capture this menu's raw pointer, so the listener is unregistered before
// the menu goes. The releases balance the retains in initWithArray and selectItem.
Menu::~Menu() {
    if (_touchListener) {
        if (auto* dispatcher = Director::getInstance()->getEventDispatcher())
            dispatcher->removeEventListener(_touchListener);
        _touchListener->release();
    }
    if (_selectedItem) _selectedItem->release();
}

bool Menu::initWithArray(const Vector<MenuItem*>& arrayOfItems) {
    if (!Layer::init()) return false;
    _enabled = true;
    Size s = Director::getInstance()->getWinSize();
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(s);
    setPosition(s.width / 2, s.height / 2);
    // Null entries are skipped without using up a z value, so later items get higher z orders in
    // list order.
    int z = 0;
    for (MenuItem* item : arrayOfItems)
        if (item) addChild(item, z++);
    selectItem(nullptr);
    _state = State::WAITING;
    // Created once, so a repeated init doesn't register a second listener.
    if (!_touchListener) {
        _touchListener = EventListenerTouchOneByOne::create();
        _touchListener->retain();
        _touchListener->setSwallowTouches(true);
        _touchListener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
        _touchListener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
        _touchListener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
        _touchListener->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
        if (auto* dispatcher = Director::getInstance()->getEventDispatcher())
            dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    }
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
    return true;
}

// The cast also yields null for a null child, so that is refused here too.
void Menu::addChild(Node* child, int zOrder, int tag) {
    if (!dynamic_cast<MenuItem*>(child)) {
        log("Menu::addChild: only menu items can be added");
        return;
    }
    Layer::addChild(child, zOrder, tag);
}

void Menu::addChild(Node* child, int zOrder, const std::string& name) {
    if (!dynamic_cast<MenuItem*>(child)) {
        log("Menu::addChild: only menu items can be added");
        return;
    }
    Layer::addChild(child, zOrder, name);
}

// Drops the selection before the item leaves, so the rest of the touch is ignored and can't
// activate a removed item.
void Menu::removeChild(Node* child, bool cleanup) {
    if (_selectedItem == child) {
        _state = State::WAITING;
        selectItem(nullptr);
    }
    Layer::removeChild(child, cleanup);
}

// Ends a touch in progress, so the item doesn't stay highlighted and the menu can accept a touch
// when it is shown again.
void Menu::onExit() {
    if (_state == State::TRACKING_TOUCH) {
        if (_selectedItem) _selectedItem->unselected();
        _state = State::WAITING;
        selectItem(nullptr);
    }
    Layer::onExit();
}

// Retains the new item before releasing the old one; in the other order, reselecting the same item
// could destroy it.
void Menu::selectItem(MenuItem* item) {
    if (item) item->retain();
    if (_selectedItem) _selectedItem->release();
    _selectedItem = item;
}

// Tests the touch in each item's own space, so position, scale and rotation are accounted for;
// points on the edges count as hits.
MenuItem* Menu::getItemForTouch(Touch* touch) {
    if (!touch) return nullptr;
    Vec2 location = touch->getLocation();
    // Goes from the last child to the first, so the later one wins where items overlap. The test
    // comes before the decrement, which keeps the unsigned index from wrapping on an empty list.
    for (size_t i = _children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(_children.at(i));
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(location);
        Size s = item->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height) return item;
    }
    return nullptr;
}

// Accepts a touch only while waiting, so a second finger is refused during tracking. A hidden
// ancestor also refuses it, since the menu's own flag doesn't reflect that.
bool Menu::onTouchBegan(Touch* touch) {
    if (_state != State::WAITING || !_visible || !_enabled || !_running) return false;
    for (Node* c = _parent; c; c = c->getParent())
        if (!c->isVisible()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    _state = State::TRACKING_TOUCH;
    selectItem(item);
    item->selected();
    return true;
}

// Sliding off all items clears the selection but keeps tracking, so sliding back selects again,
// and letting go outside activates nothing.
void Menu::onTouchMoved(Touch* touch) {
    if (_state != State::TRACKING_TOUCH) return;
    MenuItem* item = getItemForTouch(touch);
    if (item == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    selectItem(item);
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (_state != State::TRACKING_TOUCH) return;
    // The item stays alive through its callback, which may remove it or the menu.
    retain();
    MenuItem* item = _selectedItem;
    if (item) item->retain();
    // Reset before the callback runs, so code called from activate finds the menu waiting with
    // nothing selected.
    _state = State::WAITING;
    selectItem(nullptr);
    if (item) {
        item->unselected();
        item->activate();
        item->release();
    }
    release();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (_state != State::TRACKING_TOUCH) return;
    if (_selectedItem) _selectedItem->unselected();
    _state = State::WAITING;
    selectItem(nullptr);
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }

// Stacks the items downwards, centred on y = 0. Three items 40 high with padding 5 total -5 + 3 *
// 45 = 130, so y starts at 65 and the items go to 45, 0 and -45.
void Menu::alignItemsVerticallyWithPadding(float padding) {
    if (!std::isfinite(padding)) {
        log("Menu::alignItemsVerticallyWithPadding: padding refused");
        return;
    }
    // Starting at minus one padding cancels the extra gap the loop adds after the last item.
    float height = -padding;
    for (Node* child : _children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* child : _children) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2.0f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }

// Works from left to right in the same way: widths 100 and 60 with padding 10 total 170, so x
// starts at -85 and the items go to -35 and 55.
void Menu::alignItemsHorizontallyWithPadding(float padding) {
    if (!std::isfinite(padding)) {
        log("Menu::alignItemsHorizontallyWithPadding: padding refused");
        return;
    }
    float width = -padding;
    for (Node* child : _children) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* child : _children) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.0f, 0);
        x += w + padding;
    }
}

std::string Menu::getDescription() const {
    return "<Menu | Tag = " + std::to_string(_tag) + ", Items = " + std::to_string(_children.size()) + ">";
}

}  // namespace engine
