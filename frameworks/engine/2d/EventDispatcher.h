#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/EventListener.h"
#include "base/Ref.h"

namespace engine {
class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;

// Keeps the event listeners: with a fixed priority, or bound to a node (scene-graph priority).
// Listeners are retained while registered. Listeners of a node are paused while the node is not
// running. An event reaches the listeners of its kind in this order: fixed priorities below 0
// (lowest first), then scene-graph listeners (the node drawn last, that is on top, first), then
// fixed priorities above 0 (lowest first); a listener that stops the event ends the dispatch.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A new listener for the custom events of that name, at fixed priority 1.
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

    // Hands the event to the listeners of its kind. Touches: one-by-one listeners first (a
    // swallowing listener that holds a touch keeps it from the later ones), then the all-at-once
    // listeners with the touches left.
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

    // The registered listeners of a kind, in dispatch order (tests and the input layer read them).
    std::vector<EventListener*> getListeners(const std::string& listenerID) const;
    Node* getAssociatedNode(EventListener* listener) const;
    int getFixedPriority(EventListener* listener) const;

private:
    struct Group;
    struct Entry {
        EventListener* listener;  // retained while registered
        Node* node;               // null for fixed-priority listeners
        int fixedPriority;
        bool removed;
        uint64_t arrival;  // registration order
        Group* group;
    };
    // The listeners of one id in registration order. Removed entries stay (as holes) until the
    // group is compacted, which waits while anything walks the lists and happens once the holes
    // are half of it: a removal costs O(1) on average however many listeners there are.
    struct Group {
        std::vector<Entry*> entries;
        size_t live = 0;
        bool compactionPending = false;
    };
    // Walking entries (a removal of many): entries are neither compacted nor freed meanwhile.
    class Walk;

    void addEntry(EventListener* listener, Node* node, int priority);
    void removeEntry(Entry* e);
    void compactPending();
    Entry* findEntry(EventListener* listener) const;
    // The live entries of a target (and, recursive, of the nodes under it), in registration order.
    std::vector<Entry*> entriesForTarget(Node* target, bool recursive) const;
    // Live listeners of that id in dispatch order, each retained (the caller releases them).
    std::vector<EventListener*> orderedListeners(const std::string& listenerID) const;
    bool isDeliverable(EventListener* listener) const;
    void dispatchTouchEvent(EventTouch* event);
    void deliver(EventListener* listener, Event* event);

    std::unordered_map<std::string, Group> _groups;                // by listener id; groups are never erased
    std::unordered_map<const EventListener*, Entry*> _byListener;  // live entries
    std::unordered_map<const Node*, std::vector<Entry*>> _byNode;  // live scene-graph entries
    std::vector<Group*> _pendingCompaction;
    uint64_t _arrivals = 0;
    bool _isEnabled = true;
    int _walking = 0;
};

}  // namespace engine
