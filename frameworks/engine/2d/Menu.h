#pragma once
#include "2d/Layer.h"

namespace engine {
class MenuItem;

// A layer of menu items; only menu items can be its children.
class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    static Menu* create();
    static Menu* createWithArray(const Vector<MenuItem*>& arrayOfItems);
    static Menu* createWithItem(MenuItem* item);

    Menu() = default;
    ~Menu() override = default;
    bool init() override;
    bool initWithArray(const Vector<MenuItem*>& arrayOfItems);

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool value) { _enabled = value; }
    State getState() const { return _state; }

    using Layer::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    std::string getDescription() const override;

protected:
    bool _enabled = false;
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;
};

}  // namespace engine
