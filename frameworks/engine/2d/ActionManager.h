#pragma once
#include <sys/types.h>

#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "base/Vector.h"

namespace engine {
class Action;
class Node;
struct ActionElement;

// Runs actions on their targets, one step per frame. Targets and actions are retained while
// they have actions here, but this hold (with the actions' own holds on their targets) does not
// keep a paused target alive: one that nothing else holds loses its actions at an update, as soon
// as no script can reach it any more (its script object is left to the collector meanwhile).
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeActionsByFlags(unsigned int flags, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActions() const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsInTargetByTag(const Node* target, int tag);
    ssize_t getNumberOfRunningActionsByTag(const Node* target, int tag) {
        return static_cast<ssize_t>(getNumberOfRunningActionsInTargetByTag(target, tag));
    }

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // The targets that were running, now paused.
    Vector<Node*> pauseAllRunningActions();
    void resumeTargets(const Vector<Node*>& targets);

    // One step of every action of every target that is not paused.
    void update(float dt);

private:
    // A target's record, filed with the node (see find) or in _elements.
    using Element = ActionElement;
    Element* find(const Node* target) const;
    void removeActionAt(Element* element, size_t index);
    // Takes an element out of the tables; the caller deletes it and releases its target.
    void detach(Element* element);
    void markDirty(Element* element);
    // After an update: drops the removed actions and the targets left without any.
    void sweep();
    void compactOrder();
    // A paused target that only this manager holds: kept while a script can still reach it.
    void keepOrDropOrphan(Element* element);
    // After a step that ended action j of e or took it out: stops, removes and releases it.
    void finishStep(Element* e, size_t j, Action* a);
    // Steps the actions of e from the j-th on.
    void stepActions(Element* e, size_t j, float dt);
    // Releases an action taken out during an update (see _stepping).
    void releaseRemoved(Action* action);

    // Records carved from blocks of this manager, in arrival order: a frame then walks them
    // mostly in address order, not scattered among the nodes and actions made with them.
    Element* makeElement(Node* target, bool paused, bool withNode);
    void freeElement(Element* element);
    std::vector<void*> _blocks;
    void* _freeElements = nullptr;  // a list through the freed records
    size_t _carved = 0;             // records taken from the last block

    std::unordered_map<const Node*, Element*> _elements;  // records not filed with their node
    // A target's place in the frame's order. `single` is its only action while it has exactly one
    // and is not paused: the frame then steps it without reading the record at all.
    struct Slot {
        Element* element;  // null where removed
        Action* single;
    };
    // The slot of `element` after its actions or its pause changed.
    void refreshSlot(const Element* element);
    std::vector<Slot> _order;  // by arrival, so that updates run in that order
    size_t _holes = 0;
    std::vector<Element*> _dirty;  // elements with actions removed during the update
    bool _updating = false;
    Action* _stepping = nullptr;    // the action whose step or stop is running
    bool _steppingRemoved = false;  // it was taken out meanwhile: released when that is over
};

}  // namespace engine
