#include "2d/ActionManager.h"

#include <algorithm>
#include <new>

#include "2d/Action.h"
#include "2d/Node.h"
#include "base/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {
// A target's actions. Most targets run one at a time: the first lives in the record itself, so
// a frame reads no separate block for it; more move to the heap.
class ActionList {
public:
    ActionList() = default;
    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;
    ~ActionList() {
        if (_data != &_one) delete[] _data;
    }

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    Action*& operator[](size_t i) { return _data[i]; }
    Action* operator[](size_t i) const { return _data[i]; }
    Action** begin() { return _data; }
    Action** end() { return _data + _size; }
    Action* const* begin() const { return _data; }
    Action* const* end() const { return _data + _size; }

    void push_back(Action* action) {
        if (_size == _capacity) grow();
        _data[_size++] = action;
    }
    void erase(size_t index) {
        std::move(_data + index + 1, _data + _size, _data + index);
        --_size;
    }
    // Drops the null entries, keeping the order of the others.
    void removeNulls() { _size = static_cast<size_t>(std::remove(begin(), end(), nullptr) - begin()); }
    void clear() { _size = 0; }

private:
    void grow() {
        const size_t capacity = _capacity * 2;
        Action** data = new Action*[capacity];
        std::copy(_data, _data + _size, data);
        if (_data != &_one) delete[] _data;
        _data = data;
        _capacity = capacity;
    }

    Action* _one = nullptr;
    Action** _data = &_one;
    size_t _size = 0;
    size_t _capacity = 1;
};
}  // namespace

struct ActionElement {
    const ActionManager* manager;
    Node* target;        // retained
    ActionList actions;  // retained; null where one was removed during an update
    size_t slot;         // in _order
    bool paused;
    bool filedWithNode;  // else in the manager's _elements
    bool dirty = false;  // in the manager's _dirty
};

namespace {
// Below this many removed slots the order is not worth compacting.
constexpr size_t kMinHolesToCompact = 64;
constexpr size_t kElementsPerBlock = 256;

// Freed records stay poisoned for the address sanitizer until they are used again.
void poisonElement(void* p) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(p, sizeof(ActionElement));
#else
    (void)p;
#endif
}
void unpoisonElement(void* p) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(p, sizeof(ActionElement));
#else
    (void)p;
#endif
}
}  // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    for (void* block : _blocks) {
        for (size_t i = 0; i < kElementsPerBlock; ++i) unpoisonElement(static_cast<ActionElement*>(block) + i);
        ::operator delete(block);
    }
}

ActionManager::Element* ActionManager::makeElement(Node* target, bool paused, bool withNode) {
    void* p;
    if (_freeElements) {
        p = _freeElements;
        unpoisonElement(p);
        _freeElements = *static_cast<void**>(p);
    } else {
        if (_blocks.empty() || _carved == kElementsPerBlock) {
            _blocks.push_back(::operator new(kElementsPerBlock * sizeof(Element)));
            _carved = 0;
        }
        p = static_cast<Element*>(_blocks.back()) + _carved++;
    }
    return new (p) Element{this, target, {}, _order.size(), paused, withNode};
}

void ActionManager::freeElement(Element* element) {
    element->~Element();
    *reinterpret_cast<void**>(element) = _freeElements;
    _freeElements = element;
    poisonElement(element);
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    if (!target) return nullptr;
    // The first manager to run actions on a node files its record with the node: found without
    // hashing. Any other one keeps it in its table.
    if (Element* e = target->_actionElement; e && e->manager == this) return e;
    if (_elements.empty()) return nullptr;
    auto it = _elements.find(target);
    return it == _elements.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: the action and the target must not be null");
        return;
    }
    Element* e = find(target);
    if (!e) {
        const bool withNode = !target->_actionElement;
        e = makeElement(target, paused, withNode);
        target->retain();
        if (withNode)
            target->_actionElement = e;
        else
            _elements.emplace(target, e);
        _order.push_back({e, nullptr});
    }
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
        log("ActionManager::addAction: the action is already running on this target");
        return;
    }
    action->retain();
    e->actions.push_back(action);
    refreshSlot(e);
    action->startWithTarget(target);
}

void ActionManager::refreshSlot(const Element* element) {
    _order[element->slot].single = !element->paused && element->actions.size() == 1 ? element->actions[0] : nullptr;
}

void ActionManager::markDirty(Element* element) {
    if (element->dirty) return;
    element->dirty = true;
    _dirty.push_back(element);
}

void ActionManager::detach(Element* element) {
    if (element->filedWithNode)
        element->target->_actionElement = nullptr;
    else
        _elements.erase(element->target);
    _order[element->slot] = {nullptr, nullptr};
    ++_holes;
    if (_updating) return;
    while (!_order.empty() && !_order.back().element) {
        _order.pop_back();
        --_holes;
    }
    if (_holes > kMinHolesToCompact && _holes * 2 > _order.size()) compactOrder();
}

void ActionManager::compactOrder() {
    size_t kept = 0;
    for (const Slot& slot : _order) {
        if (!slot.element) continue;
        slot.element->slot = kept;
        _order[kept++] = slot;
    }
    _order.resize(kept);
    _holes = 0;
}

void ActionManager::removeActionAt(Element* element, size_t index) {
    Action* action = element->actions[index];
    if (!action) return;
    if (_updating) {
        // The update walks this list: leave a hole, swept when the update ends.
        element->actions[index] = nullptr;
        refreshSlot(element);
        markDirty(element);
        releaseRemoved(action);
        return;
    }
    element->actions.erase(index);
    refreshSlot(element);
    Node* emptied = nullptr;
    if (element->actions.empty()) {
        emptied = element->target;
        detach(element);
        freeElement(element);
    }
    action->release();
    // The target goes last: releasing it may delete it, and its destructor calls back into us.
    if (emptied) emptied->release();
}

void ActionManager::sweep() {
    if (_dirty.empty()) return;
    std::vector<Element*> dirty;
    dirty.swap(_dirty);
    // Targets are let go in the order they came in.
    std::sort(dirty.begin(), dirty.end(), [](const Element* a, const Element* b) { return a->slot < b->slot; });
    std::vector<Node*> emptied;
    for (Element* e : dirty) {
        e->dirty = false;
        e->actions.removeNulls();
        refreshSlot(e);
        if (e->actions.empty()) {
            emptied.push_back(e->target);
            detach(e);
            freeElement(e);
        }
    }
    for (Node* target : emptied) target->release();
}

void ActionManager::removeAllActions() {
    // By target, not by element: releasing one target may take others' elements with it.
    std::vector<Node*> targets;
    targets.reserve(_elements.size());
    for (const Slot& slot : _order)
        if (slot.element) targets.push_back(slot.element->target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    std::vector<Action*> actions;
    if (_updating) {
        for (Action*& a : e->actions) {
            if (a) actions.push_back(a);
            a = nullptr;
        }
        refreshSlot(e);
        markDirty(e);
        for (Action* a : actions) releaseRemoved(a);
        return;
    }
    actions.assign(e->actions.begin(), e->actions.end());
    e->actions.clear();
    detach(e);
    freeElement(e);
    for (Action* a : actions) a->release();
    target->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] == action) {
            removeActionAt(e, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        Action* a = e->actions[i];
        if (a && a->getTag() == tag && a->getOriginalTarget() == target) {
            removeActionAt(e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    target->retain();
    for (size_t i = 0; i < e->actions.size();) {
        Action* a = e->actions[i];
        if (a && a->getTag() == tag && a->getOriginalTarget() == target) {
            removeActionAt(e, i);
            e = find(target);
            if (!e) break;
            if (_updating) ++i;
        } else {
            ++i;
        }
    }
    target->release();
}

void ActionManager::removeActionsByFlags(unsigned int flags, Node* target) {
    if (flags == 0) return;
    Element* e = find(target);
    if (!e) return;
    target->retain();
    for (size_t i = 0; i < e->actions.size();) {
        Action* a = e->actions[i];
        if (a && (a->getFlags() & flags) != 0 && a->getOriginalTarget() == target) {
            removeActionAt(e, i);
            e = find(target);
            if (!e) break;
            if (_updating) ++i;
        } else {
            ++i;
        }
    }
    target->release();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActions() const {
    ssize_t n = 0;
    for (const Slot& slot : _order)
        if (const Element* e = slot.element)
            n += static_cast<ssize_t>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
    return n;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = find(target);
    if (!e) return 0;
    return static_cast<ssize_t>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) {
    const Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [tag](Action* a) { return a && a->getTag() == tag; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) {
        e->paused = true;
        refreshSlot(e);
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) {
        e->paused = false;
        refreshSlot(e);
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* e = find(target);
    return e && e->paused;
}

Vector<Node*> ActionManager::pauseAllRunningActions() {
    Vector<Node*> paused;
    for (const Slot& slot : _order) {
        Element* e = slot.element;
        if (e && !e->paused) {
            e->paused = true;
            refreshSlot(e);
            paused.pushBack(e->target);
        }
    }
    return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& targets) {
    for (Node* t : targets) resumeTarget(t);
}

void ActionManager::keepOrDropOrphan(Element* element) {
    // Its actions would only run again once someone adds it somewhere, and only a script that
    // still reaches it can.
    if (element->target->holdScriptObjectWeakly()) return;
    removeAllActionsFromTarget(element->target);
}

void ActionManager::releaseRemoved(Action* action) {
    // The action being stepped is let go once its step is over.
    if (action == _stepping)
        _steppingRemoved = true;
    else
        action->release();
}

void ActionManager::update(float dt) {
    if (_updating) return;
    _updating = true;
    // Targets that arrive during the update first run on the next one.
    const size_t count = _order.size();
    for (size_t i = 0; i < count; ++i) {
        if (Action* a = _order[i].single) {
            // Instead of a retain per step: a removal while it runs is put off (releaseRemoved).
            // _stepping stays set until the next step or the end of the update.
            _stepping = a;
            if (__builtin_expect(a->stepFrame(dt), false) || _steppingRemoved) finishStep(_order[i].element, 0, a);
            // The common case: the step changed nothing of the target's actions. Otherwise actions
            // it added to its own target run too, as they would in the loop below.
            if (__builtin_expect(_order[i].single == a, true)) continue;
            if (Element* e = _order[i].element) stepActions(e, 1, dt);
            continue;
        }
        Element* e = _order[i].element;
        if (!e) continue;
        if (e->paused) {
            // Held by this manager and by actions alone (its own among them).
            if (e->target->getReferenceCount() == 1 + e->target->_actionHolds) {
                _stepping = nullptr;
                keepOrDropOrphan(e);
            }
            continue;
        }
        stepActions(e, 0, dt);
    }
    _stepping = nullptr;
    _updating = false;
    sweep();
}

void ActionManager::stepActions(Element* e, size_t j, float dt) {
    for (; j < e->actions.size(); ++j) {
        Action* a = e->actions[j];
        if (!a) continue;
        _stepping = a;
        if (__builtin_expect(a->stepFrame(dt), false) || _steppingRemoved) finishStep(e, j, a);
    }
}

// After a step that ended the action or took it out (then released here, see releaseRemoved).
void ActionManager::finishStep(Element* e, size_t j, Action* a) {
    if (!_steppingRemoved) {
        a->stop();
        if (!_steppingRemoved && j < e->actions.size() && e->actions[j] == a) {
            e->actions[j] = nullptr;
            refreshSlot(e);
            markDirty(e);
            _steppingRemoved = true;
        }
    }
    _stepping = nullptr;
    if (_steppingRemoved) {
        _steppingRemoved = false;
        a->release();
    }
}

}  // namespace engine
