#pragma once
// Base of the actions that change a node over time. The action manager steps each running action
// once per frame.
#include <cstddef>
#include <new>

#include "base/Ref.h"
#include "base/ScriptSupport.h"
#include "base/SlotPool.h"

namespace engine {
class Node;

class Action : public Ref {
public:
    static const int INVALID_TAG = -1;

    ~Action() override;

    // Actions live in slot pools of whole cache lines, in the order they are made: the action
    // manager's frame then reads them mostly in address order, each in one line when it fits.
    static void* operator new(size_t size) { return small_objects::allocate(size); }
    static void* operator new(size_t size, const std::nothrow_t&) noexcept {
        try {
            return small_objects::allocate(size);
        } catch (...) {
            return nullptr;
        }
    }
    static void operator delete(void* p, size_t size) noexcept { small_objects::deallocate(p, size); }

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // One frame of dt seconds. The base passes the frame time on as the progress: first to a script
    // override of update, otherwise to update.
    virtual void step(float dt);
    // What the action manager does with every running action each frame: one step, then whether
    // the action is done, in one call (a class can answer both without a second virtual call).
    virtual bool stepFrame(float dt);
    // Progress from 0 (start) to 1 (end); the base does nothing with it.
    virtual void update(float time);
    // A copy not yet started, and the action that undoes this one; autoreleased. The base, which
    // has no behaviour of its own, gives null for both.
    virtual Action* clone() const;
    virtual Action* reverse() const;
    // Whether this action is `action` or holds it at any depth. Actions that hold others refuse
    // one that contains them: stepping it would recurse without end.
    virtual bool contains(const Action* action) const { return action == this; }

    // The action holds a reference to each of its two targets while it names them (scripts can
    // start, step and read an action that no action manager runs): the target until the action
    // stops, the original target until another replaces it or the action goes.
    Node* getTarget() const { return _target; }
    void setTarget(Node* target);
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target);
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int flags) { _flags = flags; }

protected:
    Action() = default;
    // True when a script override of update took the progress. Checked inline: most actions
    // have none, and this runs for every action every frame.
    bool sendUpdateToScript(float time) { return scriptMayOverrideUpdate() && offerUpdateToScript(time); }
    bool scriptMayOverrideUpdate() const { return _scriptObject && _scriptObject->scriptUpdate; }
    bool offerUpdateToScript(float time);

    Node* _originalTarget = nullptr;  // retained
    Node* _target = nullptr;          // retained
    int _tag = INVALID_TAG;
    unsigned int _flags = 0;

private:
    // Points slot at node, moving the action's reference from the old node to the new one.
    static void holdTarget(Node*& slot, Node* node);
};

}  // namespace engine
