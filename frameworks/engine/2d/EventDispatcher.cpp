/*
 * Registers event listeners and hands events to them. Listeners are grouped by listener id, with
 * side indexes by listener and by node, and those three structures have to change together, which
 * addEntry and removeEntry take care of. The order of delivery is not stored: orderedListeners
 * works it out afresh for each dispatch and returns a retained snapshot, and each listener in it
 * is checked again just before its callback. Callbacks and releases may therefore add or remove
 * listeners in the middle of a dispatch. Removal only marks an entry and queues its group; the
 * memory is freed when the last Walk ends.
 */
#include "2d/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "2d/Node.h"
#include "2d/ProtectedNode.h"
#include "base/Event.h"
#include "base/EventAcceleration.h"
#include "base/EventController.h"
#include "base/EventCustom.h"
#include "base/EventFocus.h"
#include "base/EventKeyboard.h"
#include "base/EventListenerAcceleration.h"
#include "base/EventListenerController.h"
#include "base/EventListenerCustom.h"
#include "base/EventListenerFocus.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerMouse.h"
#include "base/EventListenerTouch.h"
#include "base/EventMouse.h"
#include "base/EventTouch.h"
#include "base/Log.h"

namespace engine {

// While one is alive, removed entries stay where they are: whoever walks a list of entries may
// meet them (and skips them); the compaction waits for the last walk to end. (A dispatch walks
// copies of the listeners, not the entries.)
class EventDispatcher::Walk {
public:
    // A counter rather than a flag, because walks nest: releasing a listener inside one removal
    // may start another, and only the outermost one to end may compact.
    explicit Walk(EventDispatcher* d) : _d(d) { ++_d->_walking; }
    ~Walk() {
        if (--_d->_walking == 0) _d->compactPending();
    }
    // A copy would decrement the counter a second time without having incremented it, and
    // compaction could then run under a walk still in progress.
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

private:
    EventDispatcher* _d;
};

EventDispatcher::EventDispatcher() = default;

// Removed entries may still sit in the lists as holes. Their listener was already released by
// removeEntry, so only live entries give up a reference here, while every entry is deleted.
EventDispatcher::~EventDispatcher() {
    for (auto& group : _groups) {
        for (Entry* e : group.second.entries) {
            if (!e->removed) e->listener->release();
            delete e;
        }
    }
}

// Does the registration for both kinds of priority; a null node marks a fixed-priority entry. A
// refused listener is only logged, so callers that need the outcome look it up with findEntry
// afterwards.
void EventDispatcher::addEntry(EventListener* listener, Node* node, int priority) {
    if (!listener) {
        log("EventDispatcher: the listener is null");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: the listener has no callback set");
        return;
    }
    // A listener can have one registration at a time, since _byListener maps it to a single entry.
    // To move it to another node or name, it has to be removed first.
    if (findEntry(listener)) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    listener->retain();
    // The first listener of an id creates its group here. The entry may keep the group's address
    // because unordered_map does not move its elements when it rehashes and groups are not erased.
    Group& group = _groups[listener->getListenerId()];
    auto* e = new Entry{listener, node, priority, false, _arrivals++, &group};
    group.entries.push_back(e);
    ++group.live;
    _byListener[listener] = e;
    if (node) _byNode[node].push_back(e);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log("EventDispatcher::addEventListenerWithSceneGraphPriority: the node is null");
        return;
    }
    // Looked up before the call to addEntry so that a duplicate registration, which addEntry
    // refuses, leaves the paused state of the existing one alone. The second lookup covers the
    // other refusals, including a null listener, which must not be dereferenced.
    const bool known = findEntry(listener) != nullptr;
    addEntry(listener, node, 0);
    if (!known && findEntry(listener)) listener->setPaused(!node->isRunning());
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (fixedPriority == 0) {
        log("EventDispatcher::addEventListenerWithFixedPriority: 0 is reserved for scene-graph listeners");
        return;
    }
    const bool known = findEntry(listener) != nullptr;
    // Fixed-priority listeners have no node whose running state they could follow, so a new one
    // starts unpaused, even if it was left paused by an earlier registration.
    addEntry(listener, nullptr, fixedPriority);
    if (!known && findEntry(listener)) listener->setPaused(false);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (!listener) return nullptr;
    addEventListenerWithFixedPriority(listener, 1);
    // Null when addEntry refused the listener. Otherwise the pointer is good for as long as the
    // listener stays registered, because the registration holds a reference; the caller is not
    // handed one of its own.
    return findEntry(listener) ? listener : nullptr;
}

EventDispatcher::Entry* EventDispatcher::findEntry(EventListener* listener) const {
    if (!listener) return nullptr;
    auto it = _byListener.find(listener);
    return it == _byListener.end() ? nullptr : it->second;
}

// Takes an entry out of the indexes and marks it, but leaves it in its group's list. Callers hold
// a Walk, whose end triggers the compaction queued here. A second call for the same entry does
// nothing, so a batch removal may meet entries that a nested removal already dealt with.
void EventDispatcher::removeEntry(Entry* e) {
    if (e->removed) return;
    e->removed = true;
    _byListener.erase(e->listener);
    if (e->node) {
        auto it = _byNode.find(e->node);
        if (it != _byNode.end()) {
            std::vector<Entry*>& own = it->second;
            auto pos = std::find(own.begin(), own.end(), e);
            if (pos != own.end()) own.erase(pos);
            // An empty list must not stay behind: entriesForTarget follows the parents of every
            // node that is a key here, so a key without listeners would be dereferenced for
            // nothing, possibly after the node is gone. The reference own is dead after this line.
            if (own.empty()) _byNode.erase(it);
        }
    }
    Group* group = e->group;
    --group->live;
    // Queues the group once holes make up more than half of the list. With 4 entries, the second
    // removal gives 2 * 2 = 4, which is not above 4; the third gives 3 * 2 = 6 and queues it. The
    // flag keeps a group from being queued twice.
    const size_t holes = group->entries.size() - group->live;
    if (!group->compactionPending && holes * 2 > group->entries.size()) {
        group->compactionPending = true;
        _pendingCompaction.push_back(group);
    }
    // A touch listener forgets its touches, so that a later registration starts afresh.
    if (e->listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(e->listener)->claimedTouches().clear();
    // Last: releasing may run code that comes back here.
    e->listener->release();
}

void EventDispatcher::compactPending() {
    if (_walking > 0) return;
    std::vector<Group*> groups;
    // Taking the whole queue leaves it empty for later removals, and clearing each group's flag
    // below lets that group be queued again.
    groups.swap(_pendingCompaction);
    for (Group* group : groups) {
        group->compactionPending = false;
        std::vector<Entry*>& entries = group->entries;
        // A partition, not std::remove_if, because the pointers behind the kept part are still
        // needed for deletion and remove_if leaves unspecified values there. It has to be stable,
        // as the list's registration order settles ties in orderedListeners.
        auto kept = std::stable_partition(entries.begin(), entries.end(), [](const Entry* e) { return !e->removed; });
        for (auto it = kept; it != entries.end(); ++it) delete *it;
        entries.erase(kept, entries.end());
    }
}

// A null or unregistered listener is ignored without a log message.
void EventDispatcher::removeEventListener(EventListener* listener) {
    Walk walk(this);
    if (Entry* e = findEntry(listener)) removeEntry(e);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type listenerType) {
    Walk walk(this);
    // Collected first and removed afterwards: a release inside removeEntry may register listeners,
    // which can grow the entry lists and add groups while they are being iterated.
    std::vector<Entry*> matching;
    for (auto& group : _groups)
        for (Entry* e : group.second.entries)
            if (!e->removed && e->listener->getType() == listenerType) matching.push_back(e);
    // The groups come out of an unordered_map in no particular order; sorting by arrival makes the
    // removals, and whatever code the releases run, follow the order of registration.
    std::sort(matching.begin(), matching.end(), [](const Entry* a, const Entry* b) { return a->arrival < b->arrival; });
    for (Entry* e : matching) removeEntry(e);
}

namespace {
// A node counts as being under itself, so a recursive operation includes the target's own
// listeners.
bool isUnder(const Node* node, const Node* target) {
    for (const Node* p = node; p; p = p->getParent())
        if (p == target) return true;
    return false;
}

// Draw order of a tree: children below zero, the node, then the other children; each group by
// local z order, then by order of arrival.
void collectDrawOrder(Node* node, std::unordered_map<Node*, size_t>& order, size_t& next) {
    // A copy, so that the sort does not rearrange the node's own child list.
    std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
    // A protected node draws its protected children among its own, by z (a scroll view's items
    // live in one): their listeners take the same order.
    if (auto* protectedNode = dynamic_cast<ProtectedNode*>(node))
        children.insert(children.end(), protectedNode->getProtectedChildren().begin(),
                        protectedNode->getProtectedChildren().end());
    // With equal z and equal arrival, the stable sort keeps ordinary children ahead of protected
    // ones, as they were inserted in that order.
    std::stable_sort(children.begin(), children.end(), [](Node* a, Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    // The node takes its number between its negative and its other children. For a leaf child at z
    // -1 and another at z 2, starting from 0, the first gets 0, the node 1 and the second 2. A
    // higher number means drawn later, so nearer the top.
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) collectDrawOrder(children[i], order, next);
}
}  // namespace

// Returns a copy because removeEntry edits the lists in _byNode while callers loop over the
// result. Fixed-priority listeners have no node and so are not found through any target.
std::vector<EventDispatcher::Entry*> EventDispatcher::entriesForTarget(Node* target, bool recursive) const {
    std::vector<Entry*> out;
    if (!target) return out;
    if (!recursive) {
        // No sort is needed here: entries are appended as they arrive, and erasing one keeps the
        // order of the rest.
        auto it = _byNode.find(target);
        if (it != _byNode.end()) out = it->second;
        return out;
    }
    // Tests each node that has listeners by climbing its parents, instead of descending the
    // target's tree, so the cost depends on the number of such nodes and their depth.
    for (const auto& node : _byNode)
        if (isUnder(node.first, target)) out.insert(out.end(), node.second.begin(), node.second.end());
    std::sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) { return a->arrival < b->arrival; });
    return out;
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    Walk walk(this);
    // The Walk keeps all the collected entries allocated even if releasing one listener removes
    // others from the list; removeEntry then returns early for those.
    for (Entry* e : entriesForTarget(target, recursive)) removeEntry(e);
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
    Walk walk(this);
    auto it = _groups.find(customEventName);
    if (it == _groups.end()) return;
    // A copy: releasing a listener may register others under this name.
    const std::vector<Entry*> entries = it->second.entries;
    for (Entry* e : entries)
        if (!e->removed && e->listener->getType() == EventListener::Type::CUSTOM) removeEntry(e);
}

void EventDispatcher::removeAllEventListeners() {
    Walk walk(this);
    std::vector<Entry*> all;
    all.reserve(_byListener.size());
    // Copied out of _byListener because removeEntry erases from that map. Listeners registered by
    // code that a release runs are not in the copy and survive.
    for (const auto& live : _byListener) all.push_back(live.second);
    std::sort(all.begin(), all.end(), [](const Entry* a, const Entry* b) { return a->arrival < b->arrival; });
    for (Entry* e : all) removeEntry(e);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    Walk walk(this);
    // Sets the flag on each listener itself, and isDeliverable reads it before each delivery, so a
    // pause made inside a callback already applies to the listeners later in the same dispatch.
    for (Entry* e : entriesForTarget(target, recursive)) e->listener->setPaused(true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    Walk walk(this);
    for (Entry* e : entriesForTarget(target, recursive)) e->listener->setPaused(false);
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    Entry* e = findEntry(listener);
    if (!e) return;
    if (e->node) {
        log("EventDispatcher::setPriority: a scene-graph listener has no fixed priority");
        return;
    }
    if (fixedPriority == 0) {
        log("EventDispatcher::setPriority: 0 is reserved for scene-graph listeners");
        return;
    }
    // Nothing has to be re-sorted, since the order is computed at each dispatch. A dispatch
    // already under way keeps the order of its snapshot.
    e->fixedPriority = fixedPriority;
}

bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
    auto it = _groups.find(listenerID);
    // Counts live entries, because the list may still hold removed ones and a group outlives its
    // last listener.
    return it != _groups.end() && it->second.live > 0;
}

// Numbers the nodes in draw order, then sorts by a key built once per entry. Each returned
// listener carries an extra reference that the caller must release, also after leaving its loop
// early.
std::vector<EventListener*> EventDispatcher::orderedListeners(const std::string& listenerID) const {
    std::vector<const Entry*> entries;
    auto found = _groups.find(listenerID);
    if (found != _groups.end()) {
        entries.reserve(found->second.live);
        for (const Entry* e : found->second.entries)
            if (!e->removed) entries.push_back(e);
    }
    std::unordered_map<Node*, size_t> drawOrder;
    size_t next = 0;
    for (const Entry* e : entries) {
        // One pass over a tree numbers all its nodes, so further listeners in the same tree need
        // no new pass.
        if (!e->node || drawOrder.count(e->node)) continue;
        Node* root = e->node;
        while (root->getParent()) root = root->getParent();
        // The counter runs on from one tree to the next, so nodes of separate trees do not share a
        // number. The tree met later gets higher numbers, and at equal global z its listeners come
        // first.
        collectDrawOrder(root, drawOrder, next);
    }
    // Each entry's place read once, not at every comparison of the sort.
    struct Keyed {
        const Entry* entry;
        int group;  // fixed priorities below 0, scene graph, fixed priorities above 0
        float globalZ;
        size_t drawOrder;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (const Entry* e : entries) {
        if (e->node)
            keyed.push_back({e, 1, e->node->getGlobalZOrder(), drawOrder[e->node]});
        else
            keyed.push_back({e, e->fixedPriority < 0 ? 0 : 2, 0.0f, 0});
    }
    // Fixed priorities ascend, while global z and draw order descend. Priorities -5, 3 and -1 with
    // two nodes at global z 0, drawn 4th and 7th, come out as -5, -1, the 7th, the 4th, 3. Entries
    // equal in all keys keep their registration order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.group != 1) return a.entry->fixedPriority < b.entry->fixedPriority;
        if (a.globalZ != b.globalZ) return a.globalZ > b.globalZ;
        return a.drawOrder > b.drawOrder;
    });
    std::vector<EventListener*> out;
    out.reserve(keyed.size());
    for (const Keyed& k : keyed) {
        // The reference keeps a listener alive through the dispatch even if a callback removes it,
        // possibly from within its own callback.
        k.entry->listener->retain();
        out.push_back(k.entry->listener);
    }
    return out;
}

std::vector<EventListener*> EventDispatcher::getListeners(const std::string& listenerID) const {
    std::vector<EventListener*> out = orderedListeners(listenerID);
    // Gives back the references of orderedListeners, so the result is borrowed: a pointer in it
    // can be relied on only while its listener is registered or retained elsewhere.
    for (EventListener* l : out) l->release();
    return out;
}

Node* EventDispatcher::getAssociatedNode(EventListener* listener) const {
    const Entry* e = findEntry(listener);
    // Null for an unregistered listener as well as for a fixed-priority one.
    return e ? e->node : nullptr;
}

int EventDispatcher::getFixedPriority(EventListener* listener) const {
    const Entry* e = findEntry(listener);
    // 0 means unregistered or bound to a node; it is not a valid fixed priority, so the two cases
    // do not mix with a real one.
    return e ? e->fixedPriority : 0;
}

// Still registered, enabled and not paused (a callback may have changed any of these).
bool EventDispatcher::isDeliverable(EventListener* listener) const {
    return findEntry(listener) && listener->isEnabled() && !listener->isPaused();
}

// Calls the callback that fits the event, if one is set. The casts are unchecked and rely on
// dispatchEvent having compared the kinds of listener and event with matchesKind. Touch listeners
// fall to the default, as dispatchTouchEvent calls their callbacks itself.
void EventDispatcher::deliver(EventListener* listener, Event* event) {
    switch (listener->getType()) {
    case EventListener::Type::CUSTOM:
        static_cast<EventListenerCustom*>(listener)->onEvent(static_cast<EventCustom*>(event));
        break;
    case EventListener::Type::KEYBOARD: {
        auto* l = static_cast<EventListenerKeyboard*>(listener);
        auto* e = static_cast<EventKeyboard*>(event);
        auto& callback = e->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (callback) callback(e->getKeyCode(), event);
        break;
    }
    case EventListener::Type::MOUSE: {
        auto* l = static_cast<EventListenerMouse*>(listener);
        auto* e = static_cast<EventMouse*>(event);
        switch (e->getMouseEventType()) {
        case EventMouse::MouseEventType::MOUSE_DOWN:
            if (l->onMouseDown) l->onMouseDown(e);
            break;
        case EventMouse::MouseEventType::MOUSE_UP:
            if (l->onMouseUp) l->onMouseUp(e);
            break;
        case EventMouse::MouseEventType::MOUSE_MOVE:
            if (l->onMouseMove) l->onMouseMove(e);
            break;
        case EventMouse::MouseEventType::MOUSE_SCROLL:
            if (l->onMouseScroll) l->onMouseScroll(e);
            break;
        default:
            break;
        }
        break;
    }
    case EventListener::Type::ACCELERATION: {
        auto* l = static_cast<EventListenerAcceleration*>(listener);
        if (l->onAccelerationEvent)
            l->onAccelerationEvent(static_cast<EventAcceleration*>(event)->getAccelerationPtr(), event);
        break;
    }
    case EventListener::Type::FOCUS: {
        auto* l = static_cast<EventListenerFocus*>(listener);
        auto* e = static_cast<EventFocus*>(event);
        // Passes the two widgets only; unlike most callbacks here, this one does not receive the
        // event.
        if (l->onFocusChanged) l->onFocusChanged(e->getWidgetLoseFocus(), e->getWidgetGetFocus());
        break;
    }
    case EventListener::Type::GAME_CONTROLLER: {
        auto* l = static_cast<EventListenerController*>(listener);
        auto* e = static_cast<EventController*>(event);
        switch (e->getControllerEventType()) {
        case EventController::ControllerEventType::CONNECTION: {
            auto& callback = e->isConnected() ? l->onConnected : l->onDisconnected;
            if (callback) callback(e->getController(), event);
            break;
        }
        case EventController::ControllerEventType::BUTTON_STATUS_CHANGED:
            if (l->onKeyDown) l->onKeyDown(e->getController(), e->getKeyCode(), event);
            break;
        case EventController::ControllerEventType::AXIS_STATUS_CHANGED:
            if (l->onAxisEvent) l->onAxisEvent(e->getController(), e->getKeyCode(), event);
            break;
        }
        break;
    }
    default:
        break;
    }
}

namespace {
// Null for custom and touch events, which dispatchEvent handles separately: the id of a custom
// event is its own name, and touches use two ids.
const char* listenerIdForType(Event::Type type) {
    switch (type) {
    case Event::Type::KEYBOARD:
        return EventListenerKeyboard::LISTENER_ID;
    case Event::Type::MOUSE:
        return EventListenerMouse::LISTENER_ID;
    case Event::Type::ACCELERATION:
        return EventListenerAcceleration::LISTENER_ID;
    case Event::Type::FOCUS:
        return EventListenerFocus::LISTENER_ID;
    case Event::Type::GAME_CONTROLLER:
        return EventListenerController::LISTENER_ID;
    default:
        return nullptr;
    }
}

// Each listener must be of the kind its id names; a listener of another kind under a custom
// name (ids are free text) is skipped.
bool matchesKind(EventListener* listener, Event::Type type) {
    switch (type) {
    case Event::Type::CUSTOM:
        return listener->getType() == EventListener::Type::CUSTOM;
    case Event::Type::KEYBOARD:
        return listener->getType() == EventListener::Type::KEYBOARD;
    case Event::Type::MOUSE:
        return listener->getType() == EventListener::Type::MOUSE;
    case Event::Type::ACCELERATION:
        return listener->getType() == EventListener::Type::ACCELERATION;
    case Event::Type::FOCUS:
        return listener->getType() == EventListener::Type::FOCUS;
    case Event::Type::GAME_CONTROLLER:
        return listener->getType() == EventListener::Type::GAME_CONTROLLER;
    default:
        return false;
    }
}
}  // namespace

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !_isEnabled) return;
    // Held for the whole dispatch, so a callback that drops the last outside reference does not
    // destroy the event under the loop.
    event->retain();
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
    } else {
        std::string id;
        if (event->getType() == Event::Type::CUSTOM) {
            id = static_cast<EventCustom*>(event)->getEventName();
        } else if (const char* known = listenerIdForType(event->getType())) {
            id = known;
        }
        // A snapshot: a listener registered by a callback does not get this event, and one removed
        // or paused by a callback is skipped by isDeliverable when its turn comes.
        std::vector<EventListener*> listeners = orderedListeners(id);
        for (EventListener* l : listeners) {
            // Leaves the loop instead of returning, because the releases below must still cover
            // the listeners that were not reached.
            if (event->isStopped()) break;
            if (!matchesKind(l, event->getType()) || !isDeliverable(l)) continue;
            event->setCurrentTarget(getAssociatedNode(l));
            deliver(l, event);
        }
        for (EventListener* l : listeners) l->release();
    }
    event->release();
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    // Both lists are taken before any callback runs, so a listener registered during the
    // one-by-one phase does not join the all-at-once phase of the same event.
    std::vector<EventListener*> oneByOne = orderedListeners(EventListenerTouchOneByOne::LISTENER_ID);
    std::vector<EventListener*> allAtOnce = orderedListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    std::vector<Touch*> remaining = event->getTouches();
    const EventTouch::EventCode code = event->getEventCode();

    // Iterates over a second copy, because swallowed touches are erased from remaining inside the
    // loop.
    for (Touch* touch : std::vector<Touch*>(remaining)) {
        if (event->isStopped()) break;
        bool swallowed = false;
        for (EventListener* listener : oneByOne) {
            if (event->isStopped()) break;
            if (listener->getType() != EventListener::Type::TOUCH_ONE_BY_ONE || !isDeliverable(listener)) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(listener);
            event->setCurrentTarget(getAssociatedNode(l));
            bool holds = false;
            if (code == EventTouch::EventCode::BEGAN) {
                holds = l->onTouchBegan && l->onTouchBegan(touch, event);
                // The callback may have removed its own listener, and removeEntry has then cleared
                // its touches; claiming now would carry this touch over into a later registration.
                // The hasClaimed test prevents a double entry if the same touch begins twice.
                if (holds && findEntry(l) && !l->hasClaimed(touch)) l->claimedTouches().push_back(touch);
            } else if (l->hasClaimed(touch)) {
                // After the beginning, a touch goes only to listeners that claimed it, that is,
                // whose onTouchBegan returned true. The others neither see it nor swallow it.
                holds = true;
                if (code == EventTouch::EventCode::MOVED) {
                    if (l->onTouchMoved) l->onTouchMoved(touch, event);
                } else {
                    auto& claimed = l->claimedTouches();
                    // The claim is dropped before the callback runs, so code called from it
                    // already finds the touch given up.
                    claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
                    auto& callback = code == EventTouch::EventCode::ENDED ? l->onTouchEnded : l->onTouchCancelled;
                    if (callback) callback(touch, event);
                }
            }
            // Swallowing needs both the option and a hold on the touch. As the hold lasts through
            // the moves up to the end, later listeners miss those phases too. With touches A and B
            // and a swallowing listener that claimed A, the all-at-once listeners get only B.
            if (holds && l->isSwallowTouches()) {
                swallowed = true;
                break;
            }
        }
        if (swallowed) remaining.erase(std::remove(remaining.begin(), remaining.end(), touch), remaining.end());
    }

    // When every touch was swallowed, the all-at-once listeners are not called at all, rather than
    // called with an empty list.
    if (!remaining.empty() && !event->isStopped()) {
        for (EventListener* listener : allAtOnce) {
            if (event->isStopped()) break;
            if (listener->getType() != EventListener::Type::TOUCH_ALL_AT_ONCE || !isDeliverable(listener)) continue;
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(listener);
            event->setCurrentTarget(getAssociatedNode(l));
            // Indexed by the numeric value of the event code, so the order here has to match that
            // enum: began, moved, ended, cancelled. A code outside 0 to 3 calls nothing.
            const std::function<void(const std::vector<Touch*>&, Event*)>* callbacks[] = {
                &l->onTouchesBegan, &l->onTouchesMoved, &l->onTouchesEnded, &l->onTouchesCancelled};
            int index = static_cast<int>(code);
            if (index >= 0 && index < 4 && *callbacks[index]) (*callbacks[index])(remaining, event);
        }
    }
    // Every early exit above is a break, so these loops are reached and each reference taken by
    // orderedListeners is given back.
    for (EventListener* l : oneByOne) l->release();
    for (EventListener* l : allAtOnce) l->release();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
    auto* event = new EventCustom(eventName);
    event->setUserData(optionalUserData);
    dispatchEvent(event);
    // Gives up the reference that came with new; dispatchEvent balances its own retain. The event
    // survives only if a callback retained it. The user data is passed as a bare pointer and is
    // not freed here.
    event->release();
}

}  // namespace engine
