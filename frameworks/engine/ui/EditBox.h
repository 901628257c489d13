/*
 * Keeps the text, its styling and up to three backgrounds for one editable field, and joins two
 * sources of events: the press-state and release hooks of Widget, and the text hooks of
 * IMEDelegate. The real text lives in _text, which getText and getContentText hand out, while the
 * label is given a derived string. Setters and the create or init variants configure the box;
 * openKeyboard and closeKeyboard start and end an editing session, which isEditing reports. The
 * sprite and label pointers start null, so run one of the init paths before relying on them.
 */
#pragma once
// A text-entry widget drawn by us: a scale-9 background with a normal, a pressed and a disabled
// look, and a label with the text (or the placeholder). A tap opens the keyboard: the box attaches
// to the input method, which the window feeds from its key and character callbacks (tests inject
// the same text). A delegate hears editing begin and end, text changes and the return key.
#include <string>

#include "2d/Label.h"
#include "platform/IMEDispatcher.h"
#include "ui/Widget.h"

namespace engine {
namespace ui {
class Scale9Sprite;
// Named ahead of its definition because the delegate's callbacks take an EditBox pointer.
class EditBox;

// Just editBoxReturn is pure virtual, so a delegate must implement that one and may leave the
// others, whose bodies are empty. Each callback receives the box, which lets one delegate serve
// several boxes and tell them apart by pointer.
class EditBoxDelegate {
public:
    using EditBoxEndAction = ui::EditBoxEndAction;
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) {}
    virtual void editBoxEditingDidEnd(EditBox* editBox) {}
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {}
    virtual void editBoxReturn(EditBox* editBox) = 0;
    virtual void editBoxEditingDidEndWithAction(EditBox* editBox, EditBoxEndAction action) {}
};

// The two bases are separate subobjects, so a pointer to the box can change its address when
// converted to IMEDelegate. Let the compiler convert it, and do not pass it through a void pointer
// as one type and take it back as the other.
class EditBox : public Widget, public IMEDelegate {
public:
    using InputMode = EditBoxInputMode;
    using InputFlag = EditBoxInputFlag;
    using KeyboardReturnType = EditBoxKeyboardReturnType;

    static EditBox* create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite = nullptr,
                           Scale9Sprite* disabledSprite = nullptr);
    // The texture type has no default here: with one, create(size, file) would fit this overload
    // and the next equally well. As it stands that call takes the next overload, and create(size,
    // file, TextureResType::LOCAL) takes this one, since the enum does not convert to a string.
    static EditBox* create(const Size& size, const std::string& normalImage, TextureResType texType);
    static EditBox* create(const Size& size, const std::string& normalImage, const std::string& pressedImage = "",
                           const std::string& disabledImage = "", TextureResType texType = TextureResType::LOCAL);
    EditBox();
    ~EditBox() override;
    // An empty box with no background.
    bool init() override { return initCommon(_contentSize); }

    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite);
    bool initWithSizeAndBackgroundSprite(const Size& size, const std::string& normalImage,
                                         TextureResType texType = TextureResType::LOCAL);
    // No sprite has a default here, so a call with a single sprite can match just the two-argument
    // form.
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite,
                                         Scale9Sprite* disabledSprite);
    bool initWithSizeAndTexture(const Size& size, const std::string& normalImage, const std::string& pressedImage = "",
                                const std::string& disabledImage = "", TextureResType texType = TextureResType::LOCAL);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "",
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& pressed, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsNormalRenderer(const Rect& capInsets);
    const Rect& getCapInsetsNormalRenderer() const { return _capInsetsNormal; }
    void setCapInsetsPressedRenderer(const Rect& capInsets);
    const Rect& getCapInsetsPressedRenderer() const { return _capInsetsPressed; }
    void setCapInsetsDisabledRenderer(const Rect& capInsets);
    const Rect& getCapInsetsDisabledRenderer() const { return _capInsetsDisabled; }

    // A delegate that is also a Ref is retained by the box until it is replaced or the box goes.
    void setDelegate(EditBoxDelegate* delegate);
    // A borrowed pointer, possibly null. A delegate that is not a Ref is not kept alive by the
    // box, so its owner must keep it alive while it is set or replace it first.
    EditBoxDelegate* getDelegate() const { return _delegate; }

    // Text longer than the maximum length (in characters) is cut.
    void setText(const char* text);
    // Points into _text, so a later change of the text can leave it dangling; copy the characters
    // if they must outlast the next edit. For a password this is still the real text, not the
    // bullets.
    const char* getText() const { return _text.c_str(); }
    void setFont(const char* fontName, int fontSize);
    void setFontName(const char* fontName);
    const char* getFontName() const { return _fontName.c_str(); }
    void setFontSize(int fontSize);
    int getFontSize() const { return _fontSize; }
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    const Color4B& getFontColor() const { return _fontColor; }
    void setPlaceholderFont(const char* fontName, int fontSize);
    void setPlaceholderFontName(const char* fontName);
    const char* getPlaceholderFontName() const { return _placeholderFontName.c_str(); }
    void setPlaceholderFontSize(int fontSize);
    int getPlaceholderFontSize() const { return _placeholderFontSize; }
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color4B& color);
    const Color4B& getPlaceholderFontColor() const { return _placeholderFontColor; }
    void setPlaceHolder(const char* placeholder);
    const char* getPlaceHolder() const { return _placeholder.c_str(); }
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return _inputMode; }
    void setMaxLength(int maxLength);
    // A count of characters, while _text holds bytes, so _text.size() can exceed this limit for
    // text outside ASCII.
    int getMaxLength() const { return _maxLength; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type);
    KeyboardReturnType getReturnType() const { return _returnType; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return _alignment; }

    // Starts editing: the box takes the input method's text.
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return _editing; }

    // What the label shows: the text (bullets for a password) or the placeholder.
    const std::string& getDisplayedText() const;
    Label* getTextLabel() const { return _label; }
    Scale9Sprite* getBackgroundNormal() const { return _backgroundNormal; }

    void setContentSize(const Size& size) override;
    void setEnabled(bool enabled) override;
    std::string getDescription() const override { return "EditBox"; }
    bool attachWithIME() override;
    bool detachWithIME() override;

protected:
    // Agrees whatever the enabled state, the input flag or _editing. A subclass that must refuse
    // the keyboard has to override this.
    bool canAttachWithIME() override { return true; }
    void didAttachWithIME() override;
    // Does not hold on to the input method during an edit, so code here must cope with losing it
    // before the return key is pressed.
    bool canDetachWithIME() override { return true; }
    void didDetachWithIME() override;
    void insertText(const char* text, size_t len) override;
    void deleteBackward() override;
    // Hands the input method the stored text itself, so it sees neither the bullets nor the
    // placeholder.
    const std::string& getContentText() override { return _text; }

    bool initCommon(const Size& size);
    Widget* createCloneInstance() override;
    void releaseUpEvent() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    // The slot is a reference to a background pointer, so this one function can replace whichever
    // member the caller passes, such as _backgroundPressed. The insets come as an argument because
    // each look has its own.
    void setBackground(Scale9Sprite*& slot, Scale9Sprite* sprite, const Rect& insets);
    void loadTexture(Scale9Sprite*& slot, const std::string& file, TextureResType type, const Rect& insets);
    void showBackground(Scale9Sprite* sprite);
    void refreshLabel();
    void textChanged();

    std::string _text;
    std::string _placeholder;
    // Mutable so that the const getDisplayedText can write it: a string of bullets needs storage
    // behind the reference that is returned.
    mutable std::string _displayed;
    std::string _fontName = "Arial";
    int _fontSize = 20;
    Color4B _fontColor = Color4B::WHITE;
    std::string _placeholderFontName = "Arial";
    int _placeholderFontSize = 20;
    Color4B _placeholderFontColor = Color4B(128, 128, 128, 255);
    InputMode _inputMode = InputMode::SINGLE_LINE;
    InputFlag _inputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    int _maxLength = -1;
    bool _editing = false;
    EditBoxDelegate* _delegate = nullptr;
    // A second pointer to the same object, needed because EditBoxDelegate does not derive from Ref
    // and so cannot be retained or released through _delegate. The two have to change together.
    Ref* _delegateRef = nullptr;                // retained: the delegate when it is a Ref
    Scale9Sprite* _backgroundNormal = nullptr;  // protected children
    Scale9Sprite* _backgroundPressed = nullptr;
    Scale9Sprite* _backgroundDisabled = nullptr;
    // Kept apart from the sprites, so the insets are still known when a look has no sprite yet or
    // gets a new one.
    Rect _capInsetsNormal;
    Rect _capInsetsPressed;
    Rect _capInsetsDisabled;
    Label* _label = nullptr;
};

}  // namespace ui
}  // namespace engine
