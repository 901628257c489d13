#pragma once
// Text entry: UICCTextField is a text field of the input method with a maximum length (counted in
// characters), a password look and the four input-method hooks; TextField is the widget over it
// that attaches to the input method when touched and reports what happens to one listener.
#include <functional>
#include <string>

#include "2d/Label.h"
#include "ui/Widget.h"

namespace engine {
namespace ui {

class UICCTextField : public TextFieldTTF {
public:
    static UICCTextField* create();
    static UICCTextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    UICCTextField() = default;

    // Hooks of the input method's steps; each answers true to refuse the step. `len` is clamped
    // to the text's bytes.
    virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender);
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender);
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t nLen);
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* delText, size_t nLen);

    // Typed text: what fits the maximum length goes in (whole characters).
    void insertText(const char* text, size_t len) override;
    void deleteBackward() override;
    void openIME();
    void closeIME();

    void setMaxLengthEnabled(bool enable) { _maxLengthEnabled = enable; }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    void setMaxLength(int length);
    int getMaxLength() const { return _maxLength; }
    // Characters (code points) of the text.
    std::size_t getCharCount() const;
    void setPasswordEnabled(bool enable);
    bool isPasswordEnabled() const { return isSecureTextEntry(); }
    void setPasswordStyleText(const std::string& styleText);
    // Sets the text (shown in the password style while passwords are on).
    void setPasswordText(const std::string& text);
    void setAttachWithIME(bool attach) { _attachWithIME = attach; }
    bool getAttachWithIME() const { return _attachWithIME; }
    void setDetachWithIME(bool detach) { _detachWithIME = detach; }
    bool getDetachWithIME() const { return _detachWithIME; }
    void setInsertText(bool insert) { _insertText = insert; }
    bool getInsertText() const { return _insertText; }
    void setDeleteBackward(bool deleteBackward) { _deleteBackward = deleteBackward; }
    bool getDeleteBackward() const { return _deleteBackward; }
    // Told after each step the hooks let through (the widget reports it).
    std::function<void(int)> onStep;

protected:
    void didAttachWithIME() override;
    void didDetachWithIME() override;

    bool _maxLengthEnabled = false;
    int _maxLength = 0;
    bool _attachWithIME = false;
    bool _detachWithIME = false;
    bool _insertText = false;
    bool _deleteBackward = false;
};

class TextField : public Widget {
public:
    using EventType = TextFieldEventType;
    using ccTextFieldCallback = std::function<void(Ref*, EventType)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, int fontSize);
    TextField() = default;
    ~TextField() override;
    bool init() override;

    void setTouchSize(const Size& size) { _touchWidth = size.width, _touchHeight = size.height; }
    Size getTouchSize() const { return Size(_touchWidth, _touchHeight); }
    void setTouchAreaEnabled(bool enable) { _useTouchArea = enable; }
    void setPlaceHolder(const std::string& value);
    const std::string& getPlaceHolder() const;
    const Color4B& getPlaceHolderColor() const;
    void setPlaceHolderColor(const Color3B& color);
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void setTextColor(const Color4B& textColor);
    void setFontSize(int size);
    int getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void didNotSelectSelf();
    void setString(const std::string& text);
    const std::string& getString() const;
    void setMaxLengthEnabled(bool enable);
    bool isMaxLengthEnabled() const;
    void setMaxLength(int length);
    int getMaxLength() const;
    int getStringLength() const;
    void setPasswordEnabled(bool enable);
    bool isPasswordEnabled() const;
    void setPasswordStyleText(const char* styleText);
    const char* getPasswordStyleText() const;
    bool getAttachWithIME() const;
    void setAttachWithIME(bool attach);
    bool getDetachWithIME() const;
    void setDetachWithIME(bool detach);
    bool getInsertText() const;
    void setInsertText(bool insertText);
    bool getDeleteBackward() const;
    void setDeleteBackward(bool deleteBackward);
    void addEventListener(const ccTextFieldCallback& callback) { _eventCallback = callback; }
    void attachWithIME();
    Size getAutoRenderSize();
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void setCursorEnabled(bool enabled);
    void setCursorChar(char cursor);
    // Clamped to the characters of the text.
    void setCursorPosition(std::size_t cursorPosition);
    void setCursorFromPoint(const Vec2& point, const Camera* camera);
    UICCTextField* getTextFieldRenderer() const { return _textFieldRenderer; }

    bool hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    Widget* createCloneInstance() override { return TextField::create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void dispatchFieldEvent(EventType event);
    void updateContentSize();

    UICCTextField* _textFieldRenderer = nullptr;  // protected child
    float _touchWidth = 0.0f, _touchHeight = 0.0f;
    bool _useTouchArea = false;
    std::string _fontName;
    int _fontSize = 10;
    ccTextFieldCallback _eventCallback;
};

}  // namespace ui
}  // namespace engine
