/*
 * Keeps a flat list of listener registrations and picks, for a custom event, those whose id equals
 * the event's name. Both ways of adding go through addEntry(), which retains the listener. Removal
 * releases the listener at once but only marks its entry, and purge() erases marked entries when
 * no dispatch is running, because a dispatch works with indices into the list that must not shift.
 * A marked entry no longer owns a reference, so its listener pointer must not be followed.
 */
#include "base/EventDispatcher.h"

#include <algorithm>

#include "2d/Node.h"
#include "base/Event.h"
#include "base/EventCustom.h"
#include "base/Log.h"

namespace engine {

EventDispatcher::EventDispatcher() = default;

// Entries marked as removed gave up their reference earlier, so releasing them here would be one
// release too many.
EventDispatcher::~EventDispatcher() {
    for (Entry& e : _listeners)
        if (!e.removed) e.listener->release();
}

void EventDispatcher::addEntry(EventListener* listener, Node* node, int priority) {
    if (!listener) {
        log("EventDispatcher: the listener is null");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: the listener has no callback set");
        return;
    }
    // A listener can have one live entry at a time, even if the second registration names another
    // node or priority. Marked entries do not count, so a listener removed during a dispatch can
    // be added again before that dispatch ends.
    for (const Entry& e : _listeners) {
        if (!e.removed && e.listener == listener) {
            log("EventDispatcher: the listener is already registered");
            return;
        }
    }
    listener->retain();
    _listeners.push_back({listener, node, priority, false});
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log("EventDispatcher::addEventListenerWithSceneGraphPriority: the node is null");
        return;
    }
    // Scene-graph entries share priority 0, which is what sorts them between the negative and the
    // positive fixed priorities.
    addEntry(listener, node, 0);
    // A listener on a node that is not running starts paused, and dispatch passes over it until
    // its paused flag is cleared.
    if (listener && !node->isRunning()) listener->setPaused(true);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (fixedPriority == 0) {
        log("EventDispatcher::addEventListenerWithFixedPriority: 0 is reserved for scene-graph listeners");
        return;
    }
    addEntry(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                            const std::function<void(EventCustom*)>& callback) {
    // The custom listener class arrives with the input events; until then nothing can listen.
    log("EventDispatcher::addCustomEventListener: custom listeners are not available (%s)", eventName.c_str());
    (void)callback;
    return nullptr;
}

// Does nothing during a dispatch. With one dispatch nested in another, the inner one brings the
// counter from 2 to 1 and its purge returns here; the outer one reaches 0 and erases the marked
// entries.
void EventDispatcher::purge() {
    if (_inDispatch > 0) return;
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(), [](const Entry& e) { return e.removed; }),
                     _listeners.end());
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    for (Entry& e : _listeners) {
        if (!e.removed && e.listener == listener) {
            e.removed = true;
            e.listener->release();
            // A listener has at most one live entry, so the search can stop.
            break;
        }
    }
    purge();
}

void EventDispatcher::removeEventListenersForType(EventListener::Type listenerType) {
    for (Entry& e : _listeners) {
        if (!e.removed && e.listener->getType() == listenerType) {
            e.removed = true;
            e.listener->release();
        }
    }
    purge();
}

namespace {
// Climbs the parent chain. With A the parent of B and B the parent of C, isUnder(C, A, true)
// visits B, then A, and returns true, while isUnder(C, A, false) returns false.
bool isUnder(Node* node, Node* target, bool recursive) {
    if (node == target) return true;
    if (!recursive) return false;
    for (Node* p = node ? node->getParent() : nullptr; p; p = p->getParent())
        if (p == target) return true;
    return false;
}
}  // namespace

// Fixed-priority listeners have no node and are left in place.
void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    for (Entry& e : _listeners) {
        if (!e.removed && e.node && isUnder(e.node, target, recursive)) {
            e.removed = true;
            e.listener->release();
        }
    }
    purge();
}

// Tests the type as well as the id, so an input listener whose id happens to equal the name is
// kept.
void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
    for (Entry& e : _listeners) {
        if (!e.removed && e.listener->getType() == EventListener::Type::CUSTOM &&
            e.listener->getListenerId() == customEventName) {
            e.removed = true;
            e.listener->release();
        }
    }
    purge();
}

// During a dispatch this only marks the entries, and the running loop then skips the ones it has
// not reached.
void EventDispatcher::removeAllEventListeners() {
    for (Entry& e : _listeners) {
        if (!e.removed) {
            e.removed = true;
            e.listener->release();
        }
    }
    purge();
}

// The flag sits on the listener itself and not on its entry, so pausing does not change its place
// in the list or its priority.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    for (Entry& e : _listeners)
        if (!e.removed && e.node && isUnder(e.node, target, recursive)) e.listener->setPaused(true);
}

// Clears the paused flag however it was set, including by a direct setPaused(true) on the
// listener.
void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    for (Entry& e : _listeners)
        if (!e.removed && e.node && isUnder(e.node, target, recursive)) e.listener->setPaused(false);
}

// A running dispatch has already sorted its listeners, so a new priority counts from the next
// dispatch on. A listener that is not registered is ignored.
void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    for (Entry& e : _listeners) {
        if (!e.removed && e.listener == listener) {
            if (e.node) {
                log("EventDispatcher::setPriority: a scene-graph listener has no fixed priority");
                return;
            }
            e.fixedPriority = fixedPriority;
            return;
        }
    }
}

bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
    for (const Entry& e : _listeners)
        if (!e.removed && e.listener->getListenerId() == listenerID) return true;
    return false;
}

// The returned pointers are not retained for the caller. Retain a listener that has to outlive its
// registration.
std::vector<EventListener*> EventDispatcher::getListeners(const std::string& listenerID) const {
    std::vector<EventListener*> out;
    for (const Entry& e : _listeners)
        if (!e.removed && e.listener->getListenerId() == listenerID) out.push_back(e.listener);
    return out;
}

// Null means either a fixed-priority listener or one that is not registered.
Node* EventDispatcher::getAssociatedNode(EventListener* listener) const {
    for (const Entry& e : _listeners)
        if (!e.removed && e.listener == listener) return e.node;
    return nullptr;
}

// Returns 0 both for a scene-graph listener and for one that is not registered.
int EventDispatcher::getFixedPriority(EventListener* listener) const {
    for (const Entry& e : _listeners)
        if (!e.removed && e.listener == listener) return e.fixedPriority;
    return 0;
}

// The cast relies on the type tag alone, so an event with type CUSTOM must be an EventCustom.
std::string EventDispatcher::listenerIdForEvent(Event* event) {
    if (event->getType() == Event::Type::CUSTOM) return static_cast<EventCustom*>(event)->getEventName();
    return "";
}

void EventDispatcher::dispatchEvent(Event* event) {
    // Events that arrive while the dispatcher is disabled are dropped, not queued.
    if (!event || !_isEnabled) return;
    // Custom events reach their listeners here; input events are routed by the input layer.
    if (event->getType() != Event::Type::CUSTOM) return;
    const std::string id = listenerIdForEvent(event);
    ++_inDispatch;
    // Negative priorities first, then scene-graph listeners, then positive priorities.
    std::vector<size_t> order;
    // Indices are collected up front and stay valid if the vector reallocates. A listener added
    // during this dispatch is not in the list and waits for the next event.
    for (size_t i = 0; i < _listeners.size(); ++i)
        if (!_listeners[i].removed && _listeners[i].listener->getListenerId() == id) order.push_back(i);
    // The sort is stable, so equal priorities keep their registration order. Listeners registered
    // with priorities 5, 0, -1 and 0 have indices 0 to 3 and are visited as 2, 1, 3, 0.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return _listeners[a].fixedPriority < _listeners[b].fixedPriority; });
    for (size_t i : order) {
        Entry& e = _listeners[i];
        // These states are read at the listener's turn, so a removal, disabling or pause made
        // after the sort still counts.
        if (e.removed || !e.listener->isEnabled() || e.listener->isPaused()) continue;
        EventListener* listener = e.listener;
        listener->retain();
        event->setCurrentTarget(e.node);
        (void)listener;
        listener->release();
        if (event->isStopped()) break;
    }
    --_inDispatch;
    purge();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
    // The event lives on the stack and is gone when this returns, so no one may keep a pointer to
    // it. The user data is passed through as it is and stays the caller's.
    EventCustom event(eventName);
    event.setUserData(optionalUserData);
    dispatchEvent(&event);
}

}  // namespace engine
