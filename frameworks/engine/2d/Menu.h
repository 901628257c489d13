#pragma once
#include "2d/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// A layer of menu items; only menu items can be its children. A touch that begins on an enabled
// item selects it, moving selects the item under the touch, and ending on it activates it.
class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    static Menu* create();
    static Menu* createWithArray(const Vector<MenuItem*>& arrayOfItems);
    static Menu* createWithItem(MenuItem* item);

    Menu() = default;
    ~Menu() override;
    bool init() override;
    bool initWithArray(const Vector<MenuItem*>& arrayOfItems);

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool value) { _enabled = value; }
    State getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

    // The touch handlers (the listener calls them; tests may too).
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void onExit() override;

    using Layer::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    std::string getDescription() const override;

protected:
    MenuItem* getItemForTouch(Touch* touch);
    void selectItem(MenuItem* item);

    bool _enabled = false;
    EventListenerTouchOneByOne* _touchListener = nullptr;  // retained
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;  // retained while selected
};

}  // namespace engine
