/*
 * Plays the key frames of one node: finds the frame that a given frame index falls in, enters it
 * when it differs from the one entered last, and tweens it towards the next. gotoFrame and
 * stepToFrame both go through apply and differ only in whether the current frame is entered again.
 * A frame gets this timeline and its node when added, and loses both when it is removed or the
 * timeline is destroyed.
 */
#include "studio/Timeline.h"

#include <algorithm>

#include "2d/ActionCreate.h"
#include "2d/Node.h"
#include "base/Log.h"

namespace studio {
namespace timeline {

namespace {
// Keeps an object alive across a call into script.
struct Hold {
    explicit Hold(engine::Ref* r) : ref(r) { ref->retain(); }
    ~Hold() { ref->release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    engine::Ref* ref;
};
}  // namespace

Timeline* Timeline::create() { ENGINE_CREATE_PLAIN(Timeline) }

Timeline::~Timeline() {
    for (Frame* frame : _frames) {
        frame->setTimeline(nullptr);
        frame->bindNode(nullptr, false);
    }
    if (_nodeRetained && _node) _node->release();
}

// The new node is retained before the old one is released, so binding the same node again can't
// drop its last reference in between.
void Timeline::bindNode(engine::Node* node, bool retain) {
    if (node && retain) node->retain();
    if (_nodeRetained && _node) _node->release();
    _node = node;
    _nodeRetained = node && retain;
    for (Frame* frame : _frames) frame->bindNode(node, retain);
}

void Timeline::addFrame(Frame* frame) {
    if (!frame) {
        engine::log("studio: Timeline::addFrame: no frame");
        return;
    }
    // upper_bound places the frame after those of equal index: with frames at 0, 10 and 20,
    // another 10 goes into slot 2, and apply then picks it over the earlier 10.
    auto at = std::upper_bound(_frames.begin(), _frames.end(), frame->getFrameIndex(),
                               [](unsigned int index, const Frame* f) { return index < f->getFrameIndex(); });
    _frames.insert(static_cast<size_t>(at - _frames.begin()), frame);
    frame->setTimeline(this);
    frame->bindNode(_node, _nodeRetained);
}

void Timeline::insertFrame(Frame* frame, int index) {
    if (!frame) {
        engine::log("studio: Timeline::insertFrame: no frame");
        return;
    }
    const int size = static_cast<int>(_frames.size());
    if (index < 0 || index > size) {
        engine::log("studio: Timeline::insertFrame: index %d clamped into 0..%d", index, size);
        index = std::clamp(index, 0, size);
    }
    _frames.insert(static_cast<size_t>(index), frame);
    frame->setTimeline(this);
    frame->bindNode(_node, _nodeRetained);
}

void Timeline::removeFrame(Frame* frame) {
    if (!frame || !_frames.contains(frame)) return;
    if (_currentKeyFrame == frame) _currentKeyFrame = nullptr;
    frame->setTimeline(nullptr);
    frame->bindNode(nullptr, false);
    _frames.eraseObject(frame);
}

void Timeline::gotoFrame(int frameIndex) {
    if (frameIndex < 0) {
        engine::log("studio: Timeline::gotoFrame: frame %d clamped to 0", frameIndex);
        // Cast to unsigned, a negative index would become a huge one and land on the last frame.
        frameIndex = 0;
    }
    apply(static_cast<unsigned int>(frameIndex), true);
}

void Timeline::stepToFrame(int frameIndex) {
    if (frameIndex < 0) {
        engine::log("studio: Timeline::stepToFrame: frame %d clamped to 0", frameIndex);
        frameIndex = 0;
    }
    apply(static_cast<unsigned int>(frameIndex), false);
}

void Timeline::apply(unsigned int frameIndex, bool jumped) {
    if (_frames.empty()) return;
    // The last frame at or before the index (the first frame before it starts).
    size_t i = 0;
    const size_t count = _frames.size();
    while (i + 1 < count && _frames.at(i + 1)->getFrameIndex() <= frameIndex) ++i;
    Frame* frame = _frames.at(i);
    Frame* next = i + 1 < count ? _frames.at(i + 1) : nullptr;
    // The frame may call script (an event) that changes this timeline: keep both alive.
    Hold holdTimeline(this), holdFrame(frame);
    if (jumped || frame != _currentKeyFrame) {
        _currentKeyFrame = frame;
        frame->onEnter(next, static_cast<int>(frameIndex));
    }
    // Entering may have changed or reset the current frame, so it is checked again. With frames at
    // 10 and 20, index 15 gives 5 / 10 = 0.5. Index 3 lies before the first frame, which is
    // entered but not tweened.
    if (next && _currentKeyFrame == frame && frameIndex > frame->getFrameIndex()) {
        const float span = static_cast<float>(next->getFrameIndex() - frame->getFrameIndex());
        frame->apply(static_cast<float>(frameIndex - frame->getFrameIndex()) / span);
    }
}

Timeline* Timeline::clone() {
    Timeline* timeline = Timeline::create();
    timeline->_actionTag = _actionTag;
    // addFrame links the copy to the new timeline; the node and the action timeline are not
    // carried over.
    for (Frame* frame : _frames) timeline->addFrame(frame->clone());
    return timeline;
}

}  // namespace timeline
}  // namespace studio
