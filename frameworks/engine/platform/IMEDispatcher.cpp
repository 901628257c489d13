/*
 * Routes typed text and deletions to at most one attached delegate. Each IMEDelegate registers
 * itself with the shared dispatcher when constructed and leaves it when destroyed, and only
 * registered delegates can attach. Attaching and detaching first ask the delegates' can...
 * methods, then change _attached, then call the did... methods. Input that arrives with nothing
 * attached is dropped.
 */
#include "platform/IMEDispatcher.h"

#include <algorithm>

namespace engine {

IMEDelegate::IMEDelegate() { IMEDispatcher::sharedDispatcher()->addDelegate(this); }

IMEDelegate::~IMEDelegate() { IMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool IMEDelegate::attachWithIME() { return IMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool IMEDelegate::detachWithIME() { return IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

const std::string& IMEDelegate::getContentText() {
    static const std::string empty;
    return empty;
}

IMEDispatcher* IMEDispatcher::sharedDispatcher() {
    // Never deleted, so delegates destroyed during program shutdown can still unregister.
    static IMEDispatcher* dispatcher = new IMEDispatcher();
    return dispatcher;
}

void IMEDispatcher::addDelegate(IMEDelegate* delegate) {
    if (delegate && std::find(_delegates.begin(), _delegates.end(), delegate) == _delegates.end())
        _delegates.push_back(delegate);
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    _delegates.erase(std::remove(_delegates.begin(), _delegates.end(), delegate), _delegates.end());
    // Clears the pointer without calling didDetachWithIME: this runs from the base destructor,
    // when the derived part is already gone.
    if (_attached == delegate) _attached = nullptr;
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || std::find(_delegates.begin(), _delegates.end(), delegate) == _delegates.end()) return false;
    if (_attached == delegate) return true;
    if (_attached) {
        // The field being edited gives way only if it agrees.
        if (!_attached->canDetachWithIME() || !delegate->canAttachWithIME()) return false;
        IMEDelegate* old = _attached;
        // Both sides have agreed by now, so a refusal leaves the old delegate attached. Clearing
        // first means the old delegate sees nothing attached during its callback.
        _attached = nullptr;
        old->didDetachWithIME();
    } else if (!delegate->canAttachWithIME()) {
        return false;
    }
    _attached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || _attached != delegate || !delegate->canDetachWithIME()) return false;
    _attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t len) {
    if (_attached && text && len > 0) _attached->insertText(text, len);
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (_attached) _attached->deleteBackward();
}

}  // namespace engine
