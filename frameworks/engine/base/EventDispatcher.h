#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/EventListener.h"
#include "base/Ref.h"

namespace engine {
class Event;
class EventCustom;
class EventListenerCustom;
class Node;

// Keeps the event listeners: with a fixed priority, or bound to a node (scene-graph priority).
// Listeners are retained while registered. Listeners of a node are paused with the node.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type listenerType);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void setPriority(EventListener* listener, int fixedPriority);
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }
    bool hasEventListener(const std::string& listenerID) const;

    // Hands the event to the listeners of its kind, in priority order, until one stops it.
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

    // The registered listeners of a kind (tests and the input layer read them).
    std::vector<EventListener*> getListeners(const std::string& listenerID) const;
    Node* getAssociatedNode(EventListener* listener) const;
    int getFixedPriority(EventListener* listener) const;

private:
    struct Entry {
        EventListener* listener;  // retained
        Node* node;               // null for fixed-priority listeners
        int fixedPriority;
        bool removed;
    };
    void addEntry(EventListener* listener, Node* node, int priority);
    void purge();
    static std::string listenerIdForEvent(Event* event);

    std::vector<Entry> _listeners;
    bool _isEnabled = true;
    int _inDispatch = 0;
};

}  // namespace engine
