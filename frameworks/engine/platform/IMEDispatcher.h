#pragma once
// The input method: typed text and deletions go to the delegate attached to it (a text field
// being edited). The window feeds it from its character and key events; tests inject the same.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class IMEDelegate {
public:
    virtual ~IMEDelegate();
    virtual bool attachWithIME();
    virtual bool detachWithIME();

protected:
    friend class IMEDispatcher;
    IMEDelegate();
    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    // UTF-8 text; a newline ends the editing as the return key does.
    virtual void insertText(const char* text, size_t len) {}
    virtual void deleteBackward() {}
    virtual const std::string& getContentText();
};

class IMEDispatcher {
public:
    static IMEDispatcher* sharedDispatcher();

    // What the window (or a test) typed: UTF-8 text, a backspace.
    void dispatchInsertText(const char* text, size_t len);
    void dispatchDeleteBackward();
    bool isAnyDelegateAttachedWithIME() const { return _attached != nullptr; }
    IMEDelegate* getAttachedDelegate() const { return _attached; }

private:
    friend class IMEDelegate;
    IMEDispatcher() = default;
    void addDelegate(IMEDelegate* delegate);
    void removeDelegate(IMEDelegate* delegate);
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);

    std::vector<IMEDelegate*> _delegates;
    IMEDelegate* _attached = nullptr;
};

}  // namespace engine
