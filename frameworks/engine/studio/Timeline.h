#pragma once
// The frames of one node of an editor timeline, in index order.
#include "base/Vector.h"
#include "studio/Frame.h"

namespace studio {
namespace timeline {

class Timeline : public engine::Ref {
public:
    static Timeline* create();
    ~Timeline() override;

    const engine::Vector<Frame*>& getFrames() const { return _frames; }
    // Frames are kept sorted by index; a null frame is refused with a log line.
    void addFrame(Frame* frame);
    // index clamps to the frame list.
    void insertFrame(Frame* frame, int index);
    void removeFrame(Frame* frame);

    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    // The node is retained, unless it is the target of the action playing this timeline (which
    // the action manager keeps alive; holding it here would keep it from ever going).
    void setNode(engine::Node* node) { bindNode(node, true); }
    void bindNode(engine::Node* node, bool retain);
    engine::Node* getNode() const { return _node; }
    void setActionTimeline(ActionTimeline* action) { _actionTimeline = action; }
    ActionTimeline* getActionTimeline() const { return _actionTimeline; }

    // Jumps to the frame index: applies the frame the index falls in (enters it again).
    void gotoFrame(int frameIndex);
    // Plays on to the frame index: enters the frame it falls in if that changed, and applies the
    // tween towards the next frame.
    void stepToFrame(int frameIndex);
    // Forgets the frame entered last, so that the next step enters its frame again (a new pass).
    void resetPass() { _currentKeyFrame = nullptr; }

    Timeline* clone();

private:
    void apply(unsigned int frameIndex, bool jumped);

    engine::Vector<Frame*> _frames;
    Frame* _currentKeyFrame = nullptr;
    int _actionTag = 0;
    engine::Node* _node = nullptr;
    bool _nodeRetained = false;
    ActionTimeline* _actionTimeline = nullptr;
};

}  // namespace timeline
}  // namespace studio
