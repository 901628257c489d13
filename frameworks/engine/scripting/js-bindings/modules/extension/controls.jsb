# Controls: the base class with its states and events, the push button, and the pickers, the
# potentiometer, the slider, the stepper and the switch. Scripts add targets through the
# hand-written natives on cc.Control.
class Control
    parent Layer
    constructor new
    fn setEnabled : void setEnabled(bool)
    fn getState : ControlState getState() const
    fn sendActionsForControlEvents : void sendActionsForControlEvents(ControlEventType)
    fn setSelected : void setSelected(bool)
    fn isEnabled : bool isEnabled() const
    fn needsLayout : void needsLayout()
    fn hasVisibleParents : bool hasVisibleParents() const
    fn isSelected : bool isSelected() const
    fn isTouchInside : bool isTouchInside(Touch*)
    fn setHighlighted : void setHighlighted(bool)
    fn getTouchLocation : Vec2 getTouchLocation(Touch*)
    fn isHighlighted : bool isHighlighted() const
    static create : Control* create()

class ControlButton
    parent Control
    constructor new
    ctor
    extend
    fn isPushed : bool isPushed() const
    fn setTitleLabelForState : void setTitleLabelForState(Node*, ControlState)
    fn setAdjustBackgroundImage : void setAdjustBackgroundImage(bool)
    fn setTitleForState : void setTitleForState(const std::string&, ControlState)
    fn setLabelAnchorPoint : void setLabelAnchorPoint(const Vec2&)
    fn getLabelAnchorPoint : const Vec2& getLabelAnchorPoint() const
    fn initWithBackgroundSprite : bool initWithBackgroundSprite(ui::Scale9Sprite*)
    fn getTitleTTFSizeForState : float getTitleTTFSizeForState(ControlState)
    fn setTitleTTFForState : void setTitleTTFForState(const std::string&, ControlState)
    fn setTitleTTFSizeForState : void setTitleTTFSizeForState(float, ControlState)
    fn setTitleLabel : void setTitleLabel(Node*)
    fn setPreferredSize : void setPreferredSize(const Size&)
    fn getCurrentTitleColor : const Color3B& getCurrentTitleColor() const
    fn setZoomOnTouchDown : void setZoomOnTouchDown(bool)
    fn setBackgroundSprite : void setBackgroundSprite(ui::Scale9Sprite*)
    fn getBackgroundSpriteForState : ui::Scale9Sprite* getBackgroundSpriteForState(ControlState)
    fn getHorizontalOrigin : int getHorizontalOrigin() const
    fn initWithTitleAndFontNameAndFontSize : bool initWithTitleAndFontNameAndFontSize(const std::string&, const std::string&, float)
    fn setTitleBMFontForState : void setTitleBMFontForState(const std::string&, ControlState)
    fn getScaleRatio : float getScaleRatio() const
    fn getTitleTTFForState : std::string getTitleTTFForState(ControlState)
    fn getBackgroundSprite : ui::Scale9Sprite* getBackgroundSprite() const
    fn getTitleColorForState : Color3B getTitleColorForState(ControlState) const
    fn setTitleColorForState : void setTitleColorForState(const Color3B&, ControlState)
    fn doesAdjustBackgroundImage : bool doesAdjustBackgroundImage() const
    fn setBackgroundSpriteFrameForState : void setBackgroundSpriteFrameForState(SpriteFrame*, ControlState)
    fn setBackgroundSpriteForState : void setBackgroundSpriteForState(ui::Scale9Sprite*, ControlState)
    fn setScaleRatio : void setScaleRatio(float)
    fn getTitleBMFontForState : std::string getTitleBMFontForState(ControlState)
    fn getTitleLabel : Node* getTitleLabel() const
    fn getPreferredSize : const Size& getPreferredSize() const
    fn getVerticalMargin : int getVerticalMargin() const
    fn getTitleLabelForState : Node* getTitleLabelForState(ControlState)
    fn setMargins : void setMargins(int, int)
    fn getCurrentTitle overloaded : const std::string& getCurrentTitle() const
    fn initWithLabelAndBackgroundSprite : bool initWithLabelAndBackgroundSprite(Node*, ui::Scale9Sprite*, bool)
    fn getZoomOnTouchDown : bool getZoomOnTouchDown() const
    fn getTitleForState : std::string getTitleForState(ControlState)
    static create result=object length=0 : ControlButton* create() | ControlButton* create(ui::Scale9Sprite*) |
        ControlButton* create(Node*, ui::Scale9Sprite*) |
        ControlButton* create(const std::string&, const std::string&, float) |
        ControlButton* create(Node*, ui::Scale9Sprite*, bool)

class ControlColourPicker
    parent Control
    constructor new
    ctor
    extend
    fn hueSliderValueChanged : void hueSliderValueChanged(Ref*, ControlEventType)
    fn getHuePicker : ControlHuePicker* getHuePicker() const
    fn getcolourPicker : ControlSaturationBrightnessPicker* getcolourPicker() const
    fn setBackground : void setBackground(Sprite*)
    fn setcolourPicker : void setcolourPicker(ControlSaturationBrightnessPicker*)
    fn colourSliderValueChanged : void colourSliderValueChanged(Ref*, ControlEventType)
    fn setHuePicker : void setHuePicker(ControlHuePicker*)
    fn getBackground : Sprite* getBackground() const
    static create : ControlColourPicker* create()

class ControlHuePicker
    parent Control
    constructor new
    fn initWithTargetAndPos : bool initWithTargetAndPos(Node*, Vec2)
    fn setHue : void setHue(float)
    fn getStartPos : const Vec2& getStartPos() const
    fn getHue : float getHue() const
    fn getSlider : Sprite* getSlider() const
    fn setBackground : void setBackground(Sprite*)
    fn setHuePercentage : void setHuePercentage(float)
    fn getBackground : Sprite* getBackground() const
    fn getHuePercentage : float getHuePercentage() const
    fn setSlider : void setSlider(Sprite*)
    static create : ControlHuePicker* create(Node*, Vec2)

class ControlSaturationBrightnessPicker
    parent Control
    constructor new
    fn getShadow : Sprite* getShadow() const
    fn initWithTargetAndPos : bool initWithTargetAndPos(Node*, Vec2)
    fn getStartPos : const Vec2& getStartPos() const
    fn getOverlay : Sprite* getOverlay() const
    fn getSlider : Sprite* getSlider() const
    fn getBackground : Sprite* getBackground() const
    fn getSaturation : float getSaturation() const
    fn getBrightness : float getBrightness() const
    static create : ControlSaturationBrightnessPicker* create(Node*, Vec2)

class ControlPotentiometer
    parent Control
    constructor new
    ctor
    extend
    fn setPreviousLocation : void setPreviousLocation(const Vec2&)
    fn setValue : void setValue(float)
    fn getProgressTimer : ProgressTimer* getProgressTimer() const
    fn getMaximumValue : float getMaximumValue() const
    fn angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint : float angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(Vec2, Vec2, Vec2, Vec2)
    fn potentiometerBegan : void potentiometerBegan(Vec2)
    fn setMaximumValue : void setMaximumValue(float)
    fn getMinimumValue : float getMinimumValue() const
    fn setThumbSprite : void setThumbSprite(Sprite*)
    fn getValue : float getValue() const
    fn getPreviousLocation : const Vec2& getPreviousLocation() const
    fn distanceBetweenPointAndPoint : float distanceBetweenPointAndPoint(Vec2, Vec2)
    fn potentiometerEnded : void potentiometerEnded(Vec2)
    fn setProgressTimer : void setProgressTimer(ProgressTimer*)
    fn setMinimumValue : void setMinimumValue(float)
    fn getThumbSprite : Sprite* getThumbSprite() const
    fn initWithTrackSprite_ProgressTimer_ThumbSprite : bool initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite*, ProgressTimer*, Sprite*)
    fn potentiometerMoved : void potentiometerMoved(Vec2)
    static create : ControlPotentiometer* create(const std::string&, const std::string&, const std::string&)

class ControlSlider
    parent Control
    constructor new
    ctor
    extend
    fn setBackgroundSprite : void setBackgroundSprite(Sprite*)
    fn getMaximumAllowedValue : float getMaximumAllowedValue() const
    fn initWithSprites length=3 : bool initWithSprites(Sprite*, Sprite*, Sprite*, Sprite*) | bool initWithSprites(Sprite*, Sprite*, Sprite*)
    fn getMinimumAllowedValue : float getMinimumAllowedValue() const
    fn getMaximumValue : float getMaximumValue() const
    fn getSelectedThumbSprite : Sprite* getSelectedThumbSprite() const
    fn setProgressSprite : void setProgressSprite(Sprite*)
    fn setMaximumValue : void setMaximumValue(float)
    fn getMinimumValue : float getMinimumValue() const
    fn setThumbSprite : void setThumbSprite(Sprite*)
    fn getValue : float getValue() const
    fn getBackgroundSprite : Sprite* getBackgroundSprite() const
    fn getThumbSprite : Sprite* getThumbSprite() const
    fn setValue : void setValue(float)
    fn locationFromTouch : Vec2 locationFromTouch(Touch*)
    fn setMinimumValue : void setMinimumValue(float)
    fn setMinimumAllowedValue : void setMinimumAllowedValue(float)
    fn getProgressSprite : Sprite* getProgressSprite() const
    fn setSelectedThumbSprite : void setSelectedThumbSprite(Sprite*)
    fn setMaximumAllowedValue : void setMaximumAllowedValue(float)
    static create result=object length=3 : ControlSlider* create(Sprite*, Sprite*, Sprite*) |
        ControlSlider* create(const std::string&, const std::string&, const std::string&) |
        ControlSlider* create(const std::string&, const std::string&, const std::string&, const std::string&) |
        ControlSlider* create(Sprite*, Sprite*, Sprite*, Sprite*)

class ControlStepper
    parent Control
    constructor new
    ctor
    extend
    fn getMinusSprite : Sprite* getMinusSprite() const
    fn setValue : void setValue(double)
    fn setStepValue : void setStepValue(double)
    fn initWithMinusSpriteAndPlusSprite : bool initWithMinusSpriteAndPlusSprite(Sprite*, Sprite*)
    fn setValueWithSendingEvent : void setValueWithSendingEvent(double, bool)
    fn setMaximumValue : void setMaximumValue(double)
    fn getMinusLabel : Label* getMinusLabel() const
    fn getPlusLabel : Label* getPlusLabel() const
    fn setWraps : void setWraps(bool)
    fn setMinusLabel : void setMinusLabel(Label*)
    fn startAutorepeat : void startAutorepeat()
    fn updateLayoutUsingTouchLocation : void updateLayoutUsingTouchLocation(Vec2)
    fn isContinuous : bool isContinuous() const
    fn stopAutorepeat : void stopAutorepeat()
    fn setMinimumValue : void setMinimumValue(double)
    fn setPlusLabel : void setPlusLabel(Label*)
    fn getValue : double getValue() const
    fn getPlusSprite : Sprite* getPlusSprite() const
    fn setPlusSprite : void setPlusSprite(Sprite*)
    fn setMinusSprite : void setMinusSprite(Sprite*)
    static create : ControlStepper* create(Sprite*, Sprite*)

class ControlSwitch
    parent Control
    constructor new
    ctor
    extend
    fn setOn length=1 : void setOn(bool) | void setOn(bool, bool)
    fn locationFromTouch : Vec2 locationFromTouch(Touch*)
    fn isOn : bool isOn() const
    fn initWithMaskSprite length=4 : bool initWithMaskSprite(Sprite*, Sprite*, Sprite*, Sprite*, Label*, Label*) | bool initWithMaskSprite(Sprite*, Sprite*, Sprite*, Sprite*)
    fn hasMoved : bool hasMoved() const
    static create result=object length=4 : ControlSwitch* create(Sprite*, Sprite*, Sprite*, Sprite*) | ControlSwitch* create(Sprite*, Sprite*, Sprite*, Sprite*, Label*, Label*)
