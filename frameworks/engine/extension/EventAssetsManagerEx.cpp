/*
 * Carries an assets manager's reports as custom events and hands them to typed callbacks. A
 * listener registers under the manager's event name, and its inner function lets only events of
 * the report type through to the callback.
 */
#include "extension/EventAssetsManagerEx.h"

#include <new>

#include "extension/AssetsManagerEx.h"

namespace engine {
namespace extension {

namespace {
// Listeners made without a manager register under this name.
const char* const kNoManager = "__engine_assets_manager_none";
}

EventAssetsManagerEx::EventAssetsManagerEx(const std::string& eventName, AssetsManagerEx* manager, EventCode code,
                                           float percent, float percentByFile, const std::string& assetId,
                                           const std::string& message, int curleCode, int curlmCode)
    : EventCustom(eventName),
      _manager(manager),
      _code(code),
      _percent(percent),
      _percentByFile(percentByFile),
      _assetId(assetId),
      _message(message),
      _curleCode(curleCode),
      _curlmCode(curlmCode) {
    // Lets a handler use the manager even if its owner lets go of it during the dispatch; the
    // destructor gives the reference back.
    if (_manager) _manager->retain();
}

EventAssetsManagerEx::~EventAssetsManagerEx() {
    if (_manager) _manager->release();
}

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::create(
    AssetsManagerEx* manager, const std::function<void(EventAssetsManagerEx*)>& callback) {
    auto* listener = new (std::nothrow) EventListenerAssetsManagerEx();
    if (!listener) return nullptr;
    if (!listener->init(manager, callback)) {
        delete listener;
        return nullptr;
    }
    // The caller gets no reference of its own and must retain the listener, or register it, to
    // keep it.
    listener->autorelease();
    return listener;
}

bool EventListenerAssetsManagerEx::init(const AssetsManagerEx* manager,
                                        const std::function<void(EventAssetsManagerEx*)>& callback) {
    _manager = manager;
    _onAssetsManagerExEvent = callback;
    const std::string name = manager ? manager->getEventName() : std::string(kNoManager);
    // Only the manager's own reports reach the callback.
    return EventListenerCustom::init(name, [this](EventCustom* event) {
        // Another kind of custom event can be sent under the same name; the cast gives null for it
        // and it is dropped.
        auto* report = dynamic_cast<EventAssetsManagerEx*>(event);
        if (!report || !_onAssetsManagerExEvent) return;
        auto callback = _onAssetsManagerExEvent;  // the callback may replace itself
        callback(report);
    });
}

// A listener with an empty callback counts as unavailable.
bool EventListenerAssetsManagerEx::checkAvailable() { return static_cast<bool>(_onAssetsManagerExEvent); }

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::clone() {
    auto* listener = new (std::nothrow) EventListenerAssetsManagerEx();
    if (!listener) return nullptr;
    listener->_manager = _manager;
    listener->_onAssetsManagerExEvent = _onAssetsManagerExEvent;
    // The clone needs an inner function that captures the clone itself: the original's captures
    // the original, which may be gone before the clone. Taking the listener ID over also avoids
    // asking the manager for its name again.
    listener->EventListenerCustom::init(_listenerID, [listener](EventCustom* event) {
        auto* report = dynamic_cast<EventAssetsManagerEx*>(event);
        if (!report || !listener->_onAssetsManagerExEvent) return;
        // Copied for the same reason as in init: replacing the member would destroy the function
        // while it runs.
        auto callback = listener->_onAssetsManagerExEvent;
        callback(report);
    });
    listener->autorelease();
    return listener;
}

}  // namespace extension
}  // namespace engine
