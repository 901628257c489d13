/*
 * Declares a shared button base, two concrete forms of it and the group that ties radio buttons
 * together. The base keeps the images and the selected flag and leaves one pure virtual hook,
 * dispatchSelectChangedEvent, in which a subclass reports a click's change. Objects should come
 * from the static create methods, since a bare constructor leaves the sprites unset. RadioButton
 * and RadioButtonGroup are friends of each other because each writes fields of the other when the
 * selection or the membership changes.
 */
#pragma once
// Two-state buttons: a background (normal, pressed, disabled) and a cross shown while selected.
// A check box toggles on each click; a radio button selects itself, and its group keeps one of its
// buttons selected.
#include <functional>
#include <string>

#include "base/ResourceData.h"
#include "base/Vector.h"
#include "ui/Widget.h"

namespace engine {
class Sprite;

namespace ui {
class RadioButtonGroup;

// The selection is a flag plus the visibility of sprites, and one without the other gives a wrong
// picture, so write _isSelected through setSelected.
class AbstractCheckButton : public Widget {
public:
    ~AbstractCheckButton() override;
    bool init() override;
    // Calls the virtual init() first, so a subclass that overrides that one still has its setup
    // run before the images load.
    virtual bool init(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
                      const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                      TextureResType texType = TextureResType::LOCAL);

    void loadTextures(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
                      const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);

    bool isSelected() const { return _isSelected; }
    // Fires no event and does not inform a radio button's group, so use the group's setters to
    // change its selection from code.
    virtual void setSelected(bool selected);
    // Read at the next press that has no pressed image to show; 0 gives a factor of 1, so no
    // enlargement.
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    // The five renderer getters return null until init has run.
    Sprite* getRendererBackground() const { return _backGroundBoxRenderer; }
    Sprite* getRendererBackgroundSelected() const { return _backGroundSelectedBoxRenderer; }
    Sprite* getRendererFrontCross() const { return _frontCrossRenderer; }
    Sprite* getRendererBackgroundDisabled() const { return _backGroundBoxDisabledRenderer; }
    Sprite* getRendererFrontCrossDisabled() const { return _frontCrossDisabledRenderer; }
    // The file getters report the name last asked for, even if that image failed to load.
    ResourceData getBackNormalFile() const {
        return ResourceData(static_cast<int>(_backGroundTexType), _backGroundFileName, "");
    }
    ResourceData getBackPressedFile() const {
        return ResourceData(static_cast<int>(_backGroundSelectedTexType), _backGroundSelectedFileName, "");
    }
    ResourceData getBackDisabledFile() const {
        return ResourceData(static_cast<int>(_backGroundDisabledTexType), _backGroundDisabledFileName, "");
    }
    ResourceData getCrossNormalFile() const {
        return ResourceData(static_cast<int>(_frontCrossTexType), _frontCrossFileName, "");
    }
    ResourceData getCrossDisabledFile() const {
        return ResourceData(static_cast<int>(_frontCrossDisabledTexType), _frontCrossDisabledFileName, "");
    }

    // The background alone gives the natural size; a larger cross does not widen the button.
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    AbstractCheckButton();
    void releaseUpEvent() override;
    // Called after the flag and crosses have changed, with the new state.
    virtual void dispatchSelectChangedEvent(bool selected) = 0;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void copySpecialProperties(Widget* model) override;
    // Returns false for an empty name, an unknown type or a failed load.
    bool loadInto(Sprite* sprite, const std::string& file, TextureResType type);
    void fitRenderer(Sprite* sprite);

    // Created together in init, so a null background means that none of the five exists yet.
    Sprite* _backGroundBoxRenderer = nullptr;  // protected children
    Sprite* _backGroundSelectedBoxRenderer = nullptr;
    Sprite* _frontCrossRenderer = nullptr;
    Sprite* _backGroundBoxDisabledRenderer = nullptr;
    Sprite* _frontCrossDisabledRenderer = nullptr;
    bool _isSelected = true;  // so that init's setSelected(false) takes effect
    // The three loaded flags hold the result of the latest load. The normal background and cross
    // have none because they are themselves the fallback.
    bool _isBackgroundSelectedTextureLoaded = false;
    bool _isBackgroundDisabledTextureLoaded = false;
    bool _isFrontCrossDisabledTextureLoaded = false;
    // Extra share of the scale during a press: 0.1 means a factor of 1.1.
    float _zoomScale = 0.1f;
    // Kept so that a copy can reload the images; an empty name means that the look was never set.
    std::string _backGroundFileName, _backGroundSelectedFileName, _frontCrossFileName, _backGroundDisabledFileName,
        _frontCrossDisabledFileName;
    // Stored with the name of the same look, as a name alone does not tell a file from a sprite
    // frame.
    TextureResType _backGroundTexType = TextureResType::LOCAL, _backGroundSelectedTexType = TextureResType::LOCAL,
                   _frontCrossTexType = TextureResType::LOCAL, _backGroundDisabledTexType = TextureResType::LOCAL,
                   _frontCrossDisabledTexType = TextureResType::LOCAL;
};

class CheckBox : public AbstractCheckButton {
public:
    using EventType = CheckBoxEventType;
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& backGround, const std::string& cross,
                            TextureResType texType = TextureResType::LOCAL);
    static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    CheckBox() = default;
    // Holds one listener, so a new one replaces the old.
    void addEventListener(const ccCheckBoxCallback& callback) { _checkBoxEventCallback = callback; }

protected:
    void dispatchSelectChangedEvent(bool selected) override;
    // Creates a bare box; images, selection and listener are left to copySpecialProperties.
    Widget* createCloneInstance() override { return CheckBox::create(); }
    void copySpecialProperties(Widget* model) override;

    ccCheckBoxCallback _checkBoxEventCallback;
};

// Overrides the click so that a selected button can stay on, and passes its changes to the group.
class RadioButton : public AbstractCheckButton {
    friend class RadioButtonGroup;

public:
    using EventType = RadioButtonEventType;
    using ccRadioButtonCallback = std::function<void(RadioButton*, EventType)>;

    static RadioButton* create();
    static RadioButton* create(const std::string& backGround, const std::string& cross,
                               TextureResType texType = TextureResType::LOCAL);
    static RadioButton* create(const std::string& backGround, const std::string& backGroundSelected,
                               const std::string& cross, const std::string& backGroundDisabled,
                               const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    RadioButton() = default;
    ~RadioButton() override;
    void addEventListener(const ccRadioButtonCallback& callback) { _radioButtonEventCallback = callback; }
    RadioButtonGroup* getGroup() const { return _group; }

protected:
    void releaseUpEvent() override;
    void dispatchSelectChangedEvent(bool selected) override;
    Widget* createCloneInstance() override { return RadioButton::create(); }
    void copySpecialProperties(Widget* model) override;

    ccRadioButtonCallback _radioButtonEventCallback;
    // Set and cleared by the group; null while the button belongs to none.
    RadioButtonGroup* _group = nullptr;  // not retained: the group lets go of its buttons
};

// Tracks which button is selected but is not the buttons' parent: addRadioButton puts a button in
// the list without making it a child, so it must also be added to a node to be drawn.
class RadioButtonGroup : public Widget {
    friend class RadioButton;

public:
    using EventType = RadioButtonGroupEventType;
    using ccRadioButtonGroupCallback = std::function<void(RadioButton*, int, EventType)>;

    static RadioButtonGroup* create();
    RadioButtonGroup() = default;
    ~RadioButtonGroup() override;

    void addEventListener(const ccRadioButtonGroupCallback& callback) { _radioButtonGroupEventCallback = callback; }
    // -1 when none is selected.
    int getSelectedButtonIndex() const;
    // An index outside the group (or a button of another group) is refused with a log line.
    void setSelectedButton(int index);
    // Null clears the selection if the group allows that, and is refused with a log line
    // otherwise.
    void setSelectedButton(RadioButton* radioButton);
    // Differs from setSelectedButton in leaving the group's listener uncalled; neither one calls
    // the listeners of the buttons.
    void setSelectedButtonWithoutEvent(int index);
    void setSelectedButtonWithoutEvent(RadioButton* radioButton);
    void addRadioButton(RadioButton* radioButton);
    void removeRadioButton(RadioButton* radioButton);
    void removeAllRadioButtons();
    ssize_t getNumberOfRadioButtons() const { return static_cast<ssize_t>(_radioButtons.size()); }
    RadioButton* getRadioButtonByIndex(int index) const;
    // Changes the rule for later calls; it does not pick a button if the group has no selection at
    // that moment.
    void setAllowedNoSelection(bool allowed) { _allowedNoSelection = allowed; }
    bool isAllowedNoSelection() const { return _allowedNoSelection; }

protected:
    Widget* createCloneInstance() override { return RadioButtonGroup::create(); }
    // Called by a button that a click has just selected, after its own listeners.
    void onChangedRadioButtonSelect(RadioButton* radioButton);
    void select(RadioButton* radioButton, bool withEvent);

    // The order of adding gives the index, and a removal shifts the later buttons down by one.
    Vector<RadioButton*> _radioButtons;
    ccRadioButtonGroupCallback _radioButtonGroupEventCallback;
    // Null or a button of the list, except while a change is running.
    RadioButton* _selectedRadioButton = nullptr;
    // While false, a button added to a group without a selection becomes selected.
    bool _allowedNoSelection = false;
};

}  // namespace ui
}  // namespace engine
