#pragma once
#include <sys/types.h>

#include <vector>

#include "base/Ref.h"
#include "base/Vector.h"

namespace engine {
class Action;
class Node;

// Runs actions on their targets, one step per frame. Targets and actions are retained while
// they have actions here.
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
    struct Element {
        Node* target;
        std::vector<Action*> actions;  // retained
        bool paused;
    };
    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void removeActionAt(Element& element, size_t index);
    void purgeEmpty();

    std::vector<Element*> _targets;
    bool _updating = false;
};

}  // namespace engine
