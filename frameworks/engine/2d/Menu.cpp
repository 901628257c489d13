#include "2d/Menu.h"

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "2d/MenuItem.h"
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

bool Menu::initWithArray(const Vector<MenuItem*>& arrayOfItems) {
    if (!Layer::init()) return false;
    _enabled = true;
    Size s = Director::getInstance()->getWinSize();
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(s);
    setPosition(s.width / 2, s.height / 2);
    int z = 0;
    for (MenuItem* item : arrayOfItems) addChild(item, z++);
    _selectedItem = nullptr;
    _state = State::WAITING;
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
    return true;
}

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

void Menu::removeChild(Node* child, bool cleanup) {
    if (_selectedItem == child) _selectedItem = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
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

void Menu::alignItemsHorizontallyWithPadding(float padding) {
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
