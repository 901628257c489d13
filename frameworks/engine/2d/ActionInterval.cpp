/*
 * Implements the actions that take time. step turns elapsed time into a progress, normally 0 to 1,
 * and hands it to update, which writes the matching state to the target; startWithTarget has to
 * run first, since it captures the start values. Composites such as Sequence, Repeat and Spawn
 * drive their children through startWithTarget, update and stop with a progress fitted to the
 * child, while RepeatForever drives its child through step. Composites retain their children and
 * refuse one that contains them. Actions towards an absolute value, such as MoveTo, return null
 * from reverse, which Sequence and Repeat pass on.
 */
#include "2d/ActionInterval.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <typeinfo>

#include "2d/ActionCreate.h"
#include "2d/Animation.h"
#include "2d/Node.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "base/Log.h"

namespace engine {

namespace {
// A colour channel or opacity from an interpolated value: eases that overshoot (back, elastic)
// take it past its range, and a NaN progress has no value at all.
GLubyte clampChannel(float v) {
    // Written as a negated comparison so that NaN, which fails every ordered comparison, also ends
    // up at 0; a plain v < 0 test would let it through to the cast.
    if (!(v >= 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    // The cast drops the fraction, so 191.25 and 191.9 both give 191.
    return static_cast<GLubyte>(v);
}
}  // namespace

// ---- ActionInterval ----

bool ActionInterval::initWithDuration(float d) {
    // A length of zero becomes FLT_EPSILON so that code dividing by _duration, such as the split
    // in Sequence, has a divisor other than zero. A negative length beyond that margin is kept as
    // it is.
    _duration = std::fabs(d) <= FLT_EPSILON ? FLT_EPSILON : d;
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
    return true;
}

// Resets the clock as well as the target, so a finished action can be started again, which Repeat
// and RepeatForever rely on for each round.
void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
}

void ActionInterval::step(float dt) {
    const float updateDt = advance(dt);
    // A script may take over the update, and then the native one is skipped.
    if (!sendUpdateToScript(updateDt)) update(updateDt);
    // Set after the update, so the update that reaches the end still runs with _done false; Blink,
    // for one, returns early from update once it is done.
    _done = _elapsed >= _duration;
}

// ---- Sequence ----

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
    ENGINE_CREATE_WITH(Sequence, init(arrayOfActions))
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    ENGINE_CREATE_WITH(Sequence, initWithTwoActions(one, two))
}

Sequence::~Sequence() {
    if (_actions[0]) _actions[0]->release();
    if (_actions[1]) _actions[1]->release();
}

namespace {
// True (and logged) when one of the actions holds the composite that would take them.
bool refusesSelf(const Action* composite, const Vector<FiniteTimeAction*>& actions, const char* where) {
    for (FiniteTimeAction* action : actions) {
        // contains looks through the tree below the action, so an indirect loop is caught as well
        // as a direct one. A loop of retained actions would never be freed, and calls passed down
        // it would never end.
        if (action && action->contains(composite)) {
            log("%s: an action would contain the action itself", where);
            return true;
        }
    }
    return false;
}

bool refusesSelf(const Action* composite, const Action* action, const char* where) {
    if (!action || !action->contains(composite)) return false;
    log("%s: the action would contain the action itself", where);
    return true;
}
}  // namespace

bool Sequence::init(const Vector<FiniteTimeAction*>& arrayOfActions) {
    size_t count = arrayOfActions.size();
    if (count == 0) {
        log("Sequence::init: no actions");
        return false;
    }
    // Checked over the whole list before a pair is made, so a refused list builds nothing.
    if (refusesSelf(this, arrayOfActions, "Sequence::init")) return false;
    if (count == 1) return initWithTwoActions(arrayOfActions.at(0), nullptr);
    // Folded pairwise: ((a, b), c) ...
    FiniteTimeAction* prev = arrayOfActions.at(0);
    // Stops one short of the end, because the last action belongs to this object itself: with four
    // actions the loop runs for i = 1 and 2, and the pair of prev and the fourth is stored here.
    // With two actions it does not run.
    for (size_t i = 1; i + 1 < count; ++i) {
        prev = createWithTwoActions(prev, arrayOfActions.at(i));
        if (!prev) return false;
    }
    return initWithTwoActions(prev, arrayOfActions.at(count - 1));
}

// two may be null, which gives a sequence of one action; one may not. On failure the object keeps
// its earlier children and duration.
bool Sequence::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one) {
        log("Sequence::initWithTwoActions: the first action is null");
        return false;
    }
    if (refusesSelf(this, one, "Sequence::initWithTwoActions") ||
        refusesSelf(this, two, "Sequence::initWithTwoActions"))
        return false;
    float d = one->getDuration() + (two ? two->getDuration() : 0.0f);
    ActionInterval::initWithDuration(d);
    // Both new children are retained before the old ones are released, so a call that passes a
    // current child again does not free it halfway.
    one->retain();
    if (two) two->retain();
    if (_actions[0]) _actions[0]->release();
    if (_actions[1]) _actions[1]->release();
    _actions[0] = one;
    _actions[1] = two;
    return true;
}

// Clones the children as well, since a child keeps state for its run, such as its start values,
// and two running sequences cannot share it.
Sequence* Sequence::clone() const {
    FiniteTimeAction* a = _actions[0] ? _actions[0]->clone() : nullptr;
    FiniteTimeAction* b = _actions[1] ? _actions[1]->clone() : nullptr;
    return a ? createWithTwoActions(a, b) : nullptr;
}

// Reverses the children and swaps their order: a then b becomes b reversed then a reversed. One
// child without a reverse, such as a MoveTo, makes the whole result null.
Sequence* Sequence::reverse() const {
    if (!_actions[0]) return nullptr;
    FiniteTimeAction* r0 = _actions[0]->reverse();
    if (!_actions[1]) return r0 ? createWithTwoActions(r0, nullptr) : nullptr;
    FiniteTimeAction* r1 = _actions[1]->reverse();
    return (r0 && r1) ? createWithTwoActions(r1, r0) : nullptr;
}

bool Sequence::contains(const Action* action) const {
    return action == this || (_actions[0] && _actions[0]->contains(action)) ||
           (_actions[1] && _actions[1]->contains(action));
}

bool Sequence::isDone() const {
    // A sequence of instants ends as soon as its last action ran.
    return ActionInterval::isDone();
}

void Sequence::startWithTarget(Node* target) {
    if (!target || !_actions[0]) {
        log("Sequence::startWithTarget: no target or no actions");
        return;
    }
    // _split is the progress at which the second child takes over: lengths of 1 and 3 give 1 / 4 =
    // 0.25. A first child without length gives 0, so the second child takes over from the first
    // update.
    if (_duration > FLT_EPSILON)
        _split = _actions[0]->getDuration() > FLT_EPSILON ? _actions[0]->getDuration() / _duration : 0.0f;
    ActionInterval::startWithTarget(target);
    // -1 means that neither child has been started in this run; 0 and 1 name the child that ran
    // last.
    _last = -1;
}

void Sequence::stop() {
    // The child that ran last is the one that may still be started; update stops the other when it
    // changes over.
    if (_last != -1 && _actions[_last]) _actions[_last]->stop();
    ActionInterval::stop();
}

// Maps the progress of the whole to one child and its own progress, and settles the other child
// before moving on. With _split 0.25, t = 0.1 gives the first child 0.4, and t = 0.5 gives the
// second (0.5 - 0.25) / 0.75, about 0.33.
void Sequence::update(float t) {
    if (!_actions[0]) return;
    int found = 0;
    float newT = 0.0f;
    if (t < _split) {
        found = 0;
        // A t below a _split of 0 is negative; the first child then has no length to divide by and
        // is put at its end.
        newT = _split != 0.0f ? t / _split : 1.0f;
    } else {
        found = 1;
        // A _split of 1 means the second child has no length, so it gets its end value instead of
        // a division by zero.
        newT = _split == 1.0f ? 1.0f : (t - _split) / (1.0f - _split);
    }
    if (found == 1) {
        if (_last == -1) {
            // The first action was skipped: run it to its end first.
            _actions[0]->startWithTarget(_target);
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        } else if (_last == 0) {
            // A frame rarely lands exactly on the split, so the first child is brought to its end
            // value before it is stopped.
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        }
    } else if (_last == 1 && _actions[1]) {
        // The progress went backwards over the split, as it does under ReverseTime, so the second
        // child is taken back to its start before the first one runs again.
        _actions[1]->update(0.0f);
        _actions[1]->stop();
    }
    // A sequence of one action has no second child; recording the changeover in _last keeps the
    // first child from being finished twice.
    if (!_actions[found]) {
        _last = found;
        return;
    }
    // Keeps a child that reports itself done from running again on later updates.
    if (found == _last && _actions[found]->isDone()) return;
    // A child is started at the changeover and not earlier, so a second MoveBy, for example, reads
    // the position the first one left behind.
    if (found != _last) _actions[found]->startWithTarget(_target);
    _actions[found]->update(newT);
    _last = found;
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    ENGINE_CREATE_WITH(Repeat, initWithAction(action, times))
}

Repeat::~Repeat() {
    if (_innerAction) _innerAction->release();
}

// An inner action counts as instant when its length is at most FLT_EPSILON. Zero times is accepted
// and gives an action that is done from the start, since _total and _times are then both 0.
bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log("Repeat::initWithAction: the action is null");
        return false;
    }
    if (refusesSelf(this, action, "Repeat::initWithAction")) return false;
    ActionInterval::initWithDuration(action->getDuration() * times);
    _times = times;
    setInnerAction(action);
    _actionInstant = action->getDuration() <= FLT_EPSILON;
    _total = 0;
    return true;
}

// Swaps the child without touching _duration or _actionInstant, which initWithAction derives from
// the child.
void Repeat::setInnerAction(FiniteTimeAction* action) {
    if (action == _innerAction || refusesSelf(this, action, "Repeat::setInnerAction")) return;
    if (action) action->retain();
    if (_innerAction) _innerAction->release();
    _innerAction = action;
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* inner = _innerAction ? _innerAction->clone() : nullptr;
    return inner ? create(inner, _times) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* inner = _innerAction ? _innerAction->reverse() : nullptr;
    return inner ? create(inner, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    if (!_innerAction) {
        log("Repeat::startWithTarget: no inner action");
        ActionInterval::startWithTarget(target);
        return;
    }
    _total = 0;
    // Progress at which the current repetition ends: an inner length of 1 repeated 3 times gives
    // 1/3. With zero times update returns early, so the value is not used.
    _nextDt = _times ? _innerAction->getDuration() / _duration : 1.0f;
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void Repeat::stop() {
    if (_innerAction) _innerAction->stop();
    ActionInterval::stop();
}

// Closes the repetitions that dt has passed, then places the child inside the one that is running.
// With an inner length of 1 and 3 times, dt = 0.5 passes the end at 1/3: the child is finished and
// restarted, _nextDt becomes 2/3, and the child gets (0.5 - 1/3) / (1/3) = 0.5.
void Repeat::update(float dt) {
    if (!_innerAction || _times == 0) return;
    if (dt >= _nextDt) {
        // The loop covers a long frame that passes several ends. An inner length of 0 keeps
        // _nextDt at 0, so the first update with dt of 0 or more runs through the whole count in
        // one go.
        while (dt >= _nextDt && _total < _times) {
            _innerAction->update(1.0f);
            ++_total;
            _innerAction->stop();
            // Restarting gives the child fresh start values, so a MoveBy continues from where the
            // last repetition ended.
            _innerAction->startWithTarget(_target);
            _nextDt = _innerAction->getDuration() / _duration * (_total + 1);
        }
        // Guard against rounding: the last repetition ends exactly at 1.
        if (dt >= 1.0f && _total < _times) {
            _innerAction->update(1.0f);
            ++_total;
        }
        // An instant child is left alone here, since another update would fire it once more.
        if (!_actionInstant) {
            if (_total == _times) {
                // The loop starts the child again even after the last repetition, so it has to be
                // stopped here.
                _innerAction->stop();
            } else {
                // Progress into the repetition that just began, in the inner action's own time.
                const float share = _innerAction->getDuration() / _duration;
                _innerAction->update((dt - (_nextDt - share)) / share);
            }
        }
    } else {
        // Still inside the current repetition: dt = 0.6 with 3 times gives 1.8, so the child is at
        // 0.8.
        float t = std::fmod(dt * _times, 1.0f);
        _innerAction->update(t);
    }
}

// Counts finished repetitions instead of asking the clock, so rounding in the elapsed time cannot
// end it one repetition short.
bool Repeat::isDone() const { return _total == _times; }

bool Repeat::contains(const Action* action) const {
    return action == this || (_innerAction && _innerAction->contains(action));
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    ENGINE_CREATE_WITH(RepeatForever, initWithAction(action))
}

RepeatForever::~RepeatForever() {
    if (_innerAction) _innerAction->release();
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) {
        log("RepeatForever::initWithAction: the action is null");
        return false;
    }
    if (refusesSelf(this, action, "RepeatForever::initWithAction")) return false;
    setInnerAction(action);
    return true;
}

void RepeatForever::setInnerAction(ActionInterval* action) {
    if (action == _innerAction || refusesSelf(this, action, "RepeatForever::setInnerAction")) return;
    if (action) action->retain();
    if (_innerAction) _innerAction->release();
    _innerAction = action;
}

RepeatForever* RepeatForever::clone() const {
    ActionInterval* inner = _innerAction ? _innerAction->clone() : nullptr;
    return inner ? create(inner) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* inner = _innerAction ? _innerAction->reverse() : nullptr;
    return inner ? create(inner) : nullptr;
}

bool RepeatForever::contains(const Action* action) const {
    return action == this || (_innerAction && _innerAction->contains(action));
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_innerAction) _innerAction->startWithTarget(target);
}

// Passes real time to the child and not a progress, because an endless action has no length to
// measure against. This step leaves _done alone, so no end comes from here.
void RepeatForever::step(float dt) {
    if (!_innerAction) return;
    _innerAction->step(dt);
    const float duration = _innerAction->getDuration();
    // Without a positive length the overshoot cannot be divided into rounds, so such a child is
    // left as it is once it is done.
    if (!_innerAction->isDone() || duration <= 0) return;
    float diff = _innerAction->getElapsed() - duration;
    // Whole rounds that a long frame passed over run to their end (a bounded number of them; the
    // rest of a huge frame is dropped).
    constexpr int kMaxSkippedRounds = 64;
    // With a length of 1, an overshoot of 64.5 is below the limit of 65 and replays 64 rounds,
    // while 100.25 is cut to 0.25 and replays none.
    if (diff >= duration * (kMaxSkippedRounds + 1)) diff = std::fmod(diff, duration);
    while (diff >= duration) {
        _innerAction->startWithTarget(_target);
        // startWithTarget has just set _firstTick, so a tick without time goes first and the
        // following step carries the whole round.
        _innerAction->step(0.0f);
        _innerAction->step(duration);
        diff -= duration;
    }
    // By now diff is less than one round: an overshoot of 2.5 with a length of 1 replays two
    // rounds and leaves 0.5 for this one.
    _innerAction->startWithTarget(_target);
    // Carry the overshoot into the next round.
    _innerAction->step(0.0f);
    _innerAction->step(diff);
}

// ---- Spawn ----

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
    ENGINE_CREATE_WITH(Spawn, init(arrayOfActions))
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* a1, FiniteTimeAction* a2) {
    ENGINE_CREATE_WITH(Spawn, initWithTwoActions(a1, a2))
}

Spawn::~Spawn() {
    if (_one) _one->release();
    if (_two) _two->release();
}

// Nests pairs as Sequence does; a pair lasts as long as its longer member, so the outermost one
// lasts as long as the longest action in the list.
bool Spawn::init(const Vector<FiniteTimeAction*>& arrayOfActions) {
    size_t count = arrayOfActions.size();
    if (count == 0) {
        log("Spawn::init: no actions");
        return false;
    }
    if (refusesSelf(this, arrayOfActions, "Spawn::init")) return false;
    if (count == 1) return initWithTwoActions(arrayOfActions.at(0), nullptr);
    FiniteTimeAction* prev = arrayOfActions.at(0);
    for (size_t i = 1; i + 1 < count; ++i) {
        prev = createWithTwoActions(prev, arrayOfActions.at(i));
        if (!prev) return false;
    }
    return initWithTwoActions(prev, arrayOfActions.at(count - 1));
}

bool Spawn::initWithTwoActions(FiniteTimeAction* a1, FiniteTimeAction* a2) {
    if (!a1) {
        log("Spawn::initWithTwoActions: the first action is null");
        return false;
    }
    if (refusesSelf(this, a1, "Spawn::initWithTwoActions") || refusesSelf(this, a2, "Spawn::initWithTwoActions"))
        return false;
    // With lengths of 3 and 1 the pair lasts 3, and the second action becomes a sequence of itself
    // and a delay of 2. Both children then share one length, which lets update pass the same t to
    // both.
    float d1 = a1->getDuration();
    float d2 = a2 ? a2->getDuration() : 0.0f;
    ActionInterval::initWithDuration(std::max(d1, d2));
    FiniteTimeAction* one = a1;
    FiniteTimeAction* two = a2;
    // The shorter action is padded with a delay so both end together.
    if (a2 && d1 > d2)
        two = Sequence::createWithTwoActions(a2, DelayTime::create(d1 - d2));
    else if (a2 && d1 < d2)
        one = Sequence::createWithTwoActions(a1, DelayTime::create(d2 - d1));
    // Ownership is taken of one and two, not of a1 and a2, because a padded sequence is what gets
    // stored and what the destructor releases later.
    one->retain();
    if (two) two->retain();
    if (_one) _one->release();
    if (_two) _two->release();
    _one = one;
    _two = two;
    return true;
}

Spawn* Spawn::clone() const {
    FiniteTimeAction* a = _one ? _one->clone() : nullptr;
    FiniteTimeAction* b = _two ? _two->clone() : nullptr;
    return a ? createWithTwoActions(a, b) : nullptr;
}

// A padded child is a Sequence, so its reverse waits first and then acts, which mirrors the timing
// of the original.
Spawn* Spawn::reverse() const {
    FiniteTimeAction* a = _one ? _one->reverse() : nullptr;
    FiniteTimeAction* b = _two ? _two->reverse() : nullptr;
    return a ? createWithTwoActions(a, b) : nullptr;
}

bool Spawn::contains(const Action* action) const {
    return action == this || (_one && _one->contains(action)) || (_two && _two->contains(action));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_one) _one->startWithTarget(target);
    if (_two) _two->startWithTarget(target);
}

void Spawn::stop() {
    if (_one) _one->stop();
    if (_two) _two->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (_one) _one->update(t);
    if (_two) _two->update(t);
}

// ---- RotateTo / RotateBy ----

RotateTo* RotateTo::create(float duration, float dstAngleX, float dstAngleY) {
    ENGINE_CREATE_WITH(RotateTo, initWithDuration(duration, dstAngleX, dstAngleY))
}
RotateTo* RotateTo::create(float duration, float dstAngle) {
    ENGINE_CREATE_WITH(RotateTo, initWithDuration(duration, dstAngle, dstAngle))
}
RotateTo* RotateTo::create(float duration, const Vec3& dstAngle3D) {
    ENGINE_CREATE_WITH(RotateTo, initWithDuration(duration, dstAngle3D))
}

// x and y hold the two skew rotations; z is set to 0, and update reads it in 3D mode only.
bool RotateTo::initWithDuration(float duration, float dstAngleX, float dstAngleY) {
    ActionInterval::initWithDuration(duration);
    _dstAngle = Vec3(dstAngleX, dstAngleY, 0.0f);
    _is3D = false;
    return true;
}

bool RotateTo::initWithDuration(float duration, const Vec3& dstAngle3D) {
    ActionInterval::initWithDuration(duration);
    _dstAngle = dstAngle3D;
    _is3D = true;
    return true;
}

RotateTo* RotateTo::clone() const {
    RotateTo* a = new RotateTo();
    if (_is3D)
        a->initWithDuration(_duration, _dstAngle);
    else
        a->initWithDuration(_duration, _dstAngle.x, _dstAngle.y);
    a->autorelease();
    return a;
}

// An absolute target says nothing about where the node started, so no reverse can be built and the
// caller has to expect null.
RotateTo* RotateTo::reverse() const {
    log("RotateTo::reverse: not supported");
    return nullptr;
}

namespace {
// The shortest way from `from` to `to`, in degrees.
void shortestAngle(float& from, float to, float& diff) {
    // A turn from 350 to 10 gives -340, which becomes 20, so the node turns on past 360 instead of
    // going back. from is written back because the caller interpolates from the reduced value.
    from = std::fmod(from, 360.0f);
    diff = to - from;
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
}
}  // namespace

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    if (_is3D) {
        _startAngle = target->getRotation3D();
    } else {
        _startAngle.x = target->getRotationSkewX();
        _startAngle.y = target->getRotationSkewY();
    }
    shortestAngle(_startAngle.x, _dstAngle.x, _diffAngle.x);
    shortestAngle(_startAngle.y, _dstAngle.y, _diffAngle.y);
    // In 2D mode the z result is computed too, but update does not read it.
    shortestAngle(_startAngle.z, _dstAngle.z, _diffAngle.z);
}

void RotateTo::update(float time) {
    if (!_target) return;
    if (_is3D) {
        _target->setRotation3D(_startAngle + _diffAngle * time);
    } else {
        _target->setRotationSkewX(_startAngle.x + _diffAngle.x * time);
        _target->setRotationSkewY(_startAngle.y + _diffAngle.y * time);
    }
}

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    ENGINE_CREATE_WITH(RotateBy, initWithDuration(duration, deltaAngle))
}
RotateBy* RotateBy::create(float duration, float deltaAngleZ_X, float deltaAngleZ_Y) {
    ENGINE_CREATE_WITH(RotateBy, initWithDuration(duration, deltaAngleZ_X, deltaAngleZ_Y))
}
RotateBy* RotateBy::create(float duration, const Vec3& deltaAngle3D) {
    ENGINE_CREATE_WITH(RotateBy, initWithDuration(duration, deltaAngle3D))
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    return initWithDuration(duration, deltaAngle, deltaAngle);
}

bool RotateBy::initWithDuration(float duration, float deltaAngleZ_X, float deltaAngleZ_Y) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle = Vec3(deltaAngleZ_X, deltaAngleZ_Y, 0.0f);
    _is3D = false;
    return true;
}

bool RotateBy::initWithDuration(float duration, const Vec3& deltaAngle3D) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle = deltaAngle3D;
    _is3D = true;
    return true;
}

// The mode picks the overload, since that overload is also what sets _is3D in the copy.
RotateBy* RotateBy::clone() const {
    RotateBy* a = new RotateBy();
    if (_is3D)
        a->initWithDuration(_duration, _deltaAngle);
    else
        a->initWithDuration(_duration, _deltaAngle.x, _deltaAngle.y);
    a->autorelease();
    return a;
}

RotateBy* RotateBy::reverse() const {
    if (_is3D) return create(_duration, -_deltaAngle);
    return create(_duration, -_deltaAngle.x, -_deltaAngle.y);
}

// The delta is not reduced to the shortest way here, so a delta of 720 turns the node twice.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    if (_is3D)
        _startAngle = target->getRotation3D();
    else
        _startAngle = Vec3(target->getRotationSkewX(), target->getRotationSkewY(), 0.0f);
}

void RotateBy::update(float time) {
    if (!_target) return;
    if (_is3D) {
        _target->setRotation3D(_startAngle + _deltaAngle * time);
    } else {
        _target->setRotationSkewX(_startAngle.x + _deltaAngle.x * time);
        _target->setRotationSkewY(_startAngle.y + _deltaAngle.y * time);
    }
}

// ---- MoveBy / MoveTo ----

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    ENGINE_CREATE_WITH(MoveBy, initWithDuration(duration, delta))
}
MoveBy* MoveBy::create(float duration, const Vec3& delta) {
    ENGINE_CREATE_WITH(MoveBy, initWithDuration(duration, delta))
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    bool ok = initWithDuration(duration, Vec3(delta.x, delta.y, 0.0f));
    // The Vec3 overload called above turns 3D mode on, so it must be switched off afterwards.
    _is3D = false;
    return ok;
}

bool MoveBy::initWithDuration(float duration, const Vec3& delta) {
    ActionInterval::initWithDuration(duration);
    _is3D = true;
    _positionDelta = delta;
    return true;
}

MoveBy* MoveBy::clone() const {
    return _is3D ? create(_duration, _positionDelta) : create(_duration, Vec2(_positionDelta.x, _positionDelta.y));
}

MoveBy* MoveBy::reverse() const {
    return _is3D ? create(_duration, -_positionDelta) : create(_duration, Vec2(-_positionDelta.x, -_positionDelta.y));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Both are needed: _startPosition is the base of the interpolation, while _previousPosition is
    // what this action last wrote and is compared with the node's real position.
    _previousPosition = _startPosition = target->getPosition3D();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Moves made by others during the action are kept (stackable movement).
    Vec3 current = _target->getPosition3D();
    // If the last update wrote x = 5 and the node is now at 8, something else moved it by 3; the
    // base shifts by 3 and the delta of this action is added on top.
    Vec3 diff = current - _previousPosition;
    _startPosition = _startPosition + diff;
    Vec3 newPos = _startPosition + _positionDelta * t;
    _target->setPosition3D(newPos);
    // Without this the action would take its own movement for a move by others on the next update.
    _previousPosition = newPos;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    ENGINE_CREATE_WITH(MoveTo, initWithDuration(duration, position))
}
MoveTo* MoveTo::create(float duration, const Vec3& position) {
    ENGINE_CREATE_WITH(MoveTo, initWithDuration(duration, position))
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    bool ok = initWithDuration(duration, Vec3(position.x, position.y, 0.0f));
    _is3D = false;
    return ok;
}

bool MoveTo::initWithDuration(float duration, const Vec3& position) {
    ActionInterval::initWithDuration(duration);
    _is3D = true;
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const {
    return _is3D ? create(_duration, _endPosition) : create(_duration, Vec2(_endPosition.x, _endPosition.y));
}

MoveTo* MoveTo::reverse() const {
    log("MoveTo::reverse: not supported");
    return nullptr;
}

// The absolute end becomes a delta and MoveBy::update does the rest, so moves made by others
// during the run also shift where this action ends.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    if (!target) return;
    if (_is3D) {
        _positionDelta = _endPosition - target->getPosition3D();
    } else {
        // The z delta is 0, so a 2D move keeps the node's depth.
        _positionDelta = Vec3(_endPosition.x - target->getPositionX(), _endPosition.y - target->getPositionY(), 0.0f);
    }
}

// ---- SkewTo / SkewBy ----

SkewTo* SkewTo::create(float t, float sx, float sy) { ENGINE_CREATE_WITH(SkewTo, initWithDuration(t, sx, sy)) }

bool SkewTo::initWithDuration(float t, float sx, float sy) {
    ActionInterval::initWithDuration(t);
    _endSkewX = sx;
    _endSkewY = sy;
    return true;
}

SkewTo* SkewTo::clone() const { return create(_duration, _endSkewX, _endSkewY); }

SkewTo* SkewTo::reverse() const {
    log("SkewTo::reverse: not supported");
    return nullptr;
}

namespace {
// Takes the shorter way round: from 170 to -170 the difference of -340 becomes 20.
float skewDelta(float start, float end) {
    float delta = end - start;
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return delta;
}
}  // namespace

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startSkewX = std::fmod(target->getSkewX(), 180.0f);
    _deltaX = skewDelta(_startSkewX, _endSkewX);
    _startSkewY = std::fmod(target->getSkewY(), 360.0f);
    _deltaY = skewDelta(_startSkewY, _endSkewY);
}

void SkewTo::update(float t) {
    if (!_target) return;
    _target->setSkewX(_startSkewX + _deltaX * t);
    _target->setSkewY(_startSkewY + _deltaY * t);
}

SkewBy* SkewBy::create(float t, float sx, float sy) { ENGINE_CREATE_WITH(SkewBy, initWithDuration(t, sx, sy)) }

bool SkewBy::initWithDuration(float t, float sx, float sy) {
    SkewTo::initWithDuration(t, sx, sy);
    // Kept apart from _endSkewX and _endSkewY, which startWithTarget overwrites, so clone and
    // reverse still see the requested deltas.
    _skewX = sx;
    _skewY = sy;
    return true;
}

SkewBy* SkewBy::clone() const { return create(_duration, _skewX, _skewY); }

SkewBy* SkewBy::reverse() const { return create(_duration, -_skewX, -_skewY); }

void SkewBy::startWithTarget(Node* target) {
    SkewTo::startWithTarget(target);
    // Replaces the shortened deltas from SkewTo with the requested ones, so a skew by 200 is not
    // turned into one by -160.
    _deltaX = _skewX;
    _deltaY = _skewY;
    _endSkewX = _startSkewX + _deltaX;
    _endSkewY = _startSkewY + _deltaY;
}

// ---- JumpBy / JumpTo ----

JumpBy* JumpBy::create(float duration, const Vec2& position, float height, int jumps) {
    ENGINE_CREATE_WITH(JumpBy, initWithDuration(duration, position, height, jumps))
}

bool JumpBy::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    // Zero jumps is allowed and gives a straight move, because frac in update is then 0.
    if (jumps < 0) {
        log("JumpBy: the number of jumps must be >= 0");
        return false;
    }
    ActionInterval::initWithDuration(duration);
    _delta = position;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }

JumpBy* JumpBy::reverse() const { return create(_duration, Vec2(-_delta.x, -_delta.y), _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _previousPos = _startPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // frac is the progress within the current jump, and 4 * frac * (1 - frac) is a parabola that
    // is 0 at both ends and 1 in the middle. With 2 jumps and a height of 50, t = 0.25 gives frac
    // 0.5 and a rise of 50. At t = 1 frac wraps to 0, so the rise is gone and the full delta
    // remains.
    float frac = std::fmod(t * _jumps, 1.0f);
    float y = _height * 4 * frac * (1 - frac) + _delta.y * t;
    float x = _delta.x * t;
    Vec2 current = _target->getPosition();
    // As in MoveBy, a move by others since the last update shifts the base.
    _startPosition = _startPosition + (current - _previousPos);
    Vec2 newPos = _startPosition + Vec2(x, y);
    _target->setPosition(newPos);
    _previousPos = newPos;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    ENGINE_CREATE_WITH(JumpTo, initWithDuration(duration, position, height, jumps))
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    // This leaves the absolute position in _delta for now; startWithTarget replaces it with the
    // distance from the node.
    if (!JumpBy::initWithDuration(duration, position, height, jumps)) return false;
    // Kept beside _delta because clone needs the absolute position even after a run has rewritten
    // _delta.
    _endPosition = position;
    return true;
}

JumpTo* JumpTo::clone() const { return create(_duration, _endPosition, _height, _jumps); }

JumpTo* JumpTo::reverse() const {
    log("JumpTo::reverse: not supported");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The base call must come first, since it sets _startPosition.
    if (target) _delta = _endPosition - _startPosition;
}

// ---- BezierBy / BezierTo ----

namespace {
// One coordinate of a cubic Bezier curve: the four weights add up to 1, so t = 0 gives a and t = 1
// gives d. With 0, 0, 10 and 10 the middle is 0.375 * 10 + 0.125 * 10 = 5.
float bezierAt(float a, float b, float c, float d, float t) {
    return std::pow(1 - t, 3) * a + 3 * t * std::pow(1 - t, 2) * b + 3 * std::pow(t, 2) * (1 - t) * c +
           std::pow(t, 3) * d;
}
}  // namespace

BezierBy* BezierBy::create(float t, const ccBezierConfig& c) { ENGINE_CREATE_WITH(BezierBy, initWithDuration(t, c)) }

bool BezierBy::initWithDuration(float t, const ccBezierConfig& c) {
    ActionInterval::initWithDuration(t);
    _config = c;
    return true;
}

BezierBy* BezierBy::clone() const { return create(_duration, _config); }

// The points are relative to the start of the curve, so the way back negates the end, swaps the
// control points and shifts them by the old end. An end of (100, 0) with control points (20, 50)
// and (80, 50) becomes (-100, 0) with (-20, 50) and (-80, 50).
BezierBy* BezierBy::reverse() const {
    ccBezierConfig r;
    r.endPosition = -_config.endPosition;
    r.controlPoint_1 = _config.controlPoint_2 + (-_config.endPosition);
    r.controlPoint_2 = _config.controlPoint_1 + (-_config.endPosition);
    return create(_duration, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _previousPosition = _startPosition = target->getPosition();
}

void BezierBy::update(float time) {
    if (!_target) return;
    // The curve starts at 0 because the points are offsets; _startPosition is added below.
    float x = bezierAt(0, _config.controlPoint_1.x, _config.controlPoint_2.x, _config.endPosition.x, time);
    float y = bezierAt(0, _config.controlPoint_1.y, _config.controlPoint_2.y, _config.endPosition.y, time);
    Vec2 current = _target->getPosition();
    _startPosition = _startPosition + (current - _previousPosition);
    Vec2 newPos = _startPosition + Vec2(x, y);
    _target->setPosition(newPos);
    _previousPosition = newPos;
}

BezierTo* BezierTo::create(float t, const ccBezierConfig& c) { ENGINE_CREATE_WITH(BezierTo, initWithDuration(t, c)) }

bool BezierTo::initWithDuration(float t, const ccBezierConfig& c) {
    ActionInterval::initWithDuration(t);
    _toConfig = c;
    return true;
}

BezierTo* BezierTo::clone() const { return create(_duration, _toConfig); }

BezierTo* BezierTo::reverse() const {
    log("BezierTo::reverse: not supported");
    return nullptr;
}

// Turns the absolute points into offsets for BezierBy::update. _toConfig stays unchanged, so clone
// copies the requested points and a second start works out new offsets from wherever the node is
// then.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    _config.controlPoint_1 = _toConfig.controlPoint_1 - _startPosition;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - _startPosition;
    _config.endPosition = _toConfig.endPosition - _startPosition;
}

// ---- ScaleTo / ScaleBy ----

ScaleTo* ScaleTo::create(float duration, float s) { ENGINE_CREATE_WITH(ScaleTo, initWithDuration(duration, s)) }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    ENGINE_CREATE_WITH(ScaleTo, initWithDuration(duration, sx, sy))
}
ScaleTo* ScaleTo::create(float duration, float sx, float sy, float sz) {
    ENGINE_CREATE_WITH(ScaleTo, initWithDuration(duration, sx, sy, sz))
}

bool ScaleTo::initWithDuration(float duration, float s) { return initWithDuration(duration, s, s, s); }

// For ScaleTo the z scale is brought to 1 when two values are given; for ScaleBy the same 1 is a
// factor that leaves z as it was.
bool ScaleTo::initWithDuration(float duration, float sx, float sy) { return initWithDuration(duration, sx, sy, 1.0f); }

bool ScaleTo::initWithDuration(float duration, float sx, float sy, float sz) {
    ActionInterval::initWithDuration(duration);
    _endScaleX = sx;
    _endScaleY = sy;
    _endScaleZ = sz;
    return true;
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endScaleX, _endScaleY, _endScaleZ); }

ScaleTo* ScaleTo::reverse() const {
    log("ScaleTo::reverse: not supported");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _startScaleZ = target->getScaleZ();
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
    _deltaZ = _endScaleZ - _startScaleZ;
}

void ScaleTo::update(float time) {
    if (!_target) return;
    _target->setScaleX(_startScaleX + _deltaX * time);
    _target->setScaleY(_startScaleY + _deltaY * time);
    _target->setScaleZ(_startScaleZ + _deltaZ * time);
}

ScaleBy* ScaleBy::create(float duration, float s) { ENGINE_CREATE_WITH(ScaleBy, initWithDuration(duration, s)) }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    ENGINE_CREATE_WITH(ScaleBy, initWithDuration(duration, sx, sy))
}
ScaleBy* ScaleBy::create(float duration, float sx, float sy, float sz) {
    ENGINE_CREATE_WITH(ScaleBy, initWithDuration(duration, sx, sy, sz))
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _endScaleX, _endScaleY, _endScaleZ); }

ScaleBy* ScaleBy::reverse() const {
    // The reverse of a factor is its inverse: 2 gives 0.5. A factor of 0 has no inverse and gives
    // 0 instead of a division by zero.
    auto inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
    return create(_duration, inv(_endScaleX), inv(_endScaleY), inv(_endScaleZ));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The end values are factors here: a start of 2 and a factor of 3 give a delta of 4, which
    // ends at 6. The deltas that ScaleTo worked out are overwritten.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
    _deltaZ = _startScaleZ * _endScaleZ - _startScaleZ;
}

// ---- Blink ----

Blink* Blink::create(float duration, int blinks) { ENGINE_CREATE_WITH(Blink, initWithDuration(duration, blinks)) }

bool Blink::initWithDuration(float duration, int blinks) {
    if (blinks < 0) {
        log("Blink: the number of blinks must be >= 0");
        return false;
    }
    ActionInterval::initWithDuration(duration);
    _times = blinks;
    return true;
}

Blink* Blink::clone() const { return create(_duration, _times); }

Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _originalState = target->isVisible();
}

void Blink::stop() {
    // Restores the visibility before the base stop lets go of the target; the last update may have
    // left the node hidden.
    if (_target) _target->setVisible(_originalState);
    ActionInterval::stop();
}

void Blink::update(float time) {
    if (!_target || isDone()) return;
    // Zero blinks is a legal count and must not reach the division below.
    if (_times == 0) return;
    // A blink takes one slice, hidden in its first half and visible in the second. With 2 blinks
    // the slice is 0.5, so a time of 0.1 hides the node and 0.3 shows it.
    float slice = 1.0f / _times;
    float m = std::fmod(time, slice);
    _target->setVisible(m > slice / 2);
}

// ---- FadeTo / FadeIn / FadeOut ----

void FadeTo::setReverseFade(FadeTo*& slot, FadeTo* ac, FadeTo* self) {
    if (ac == slot) return;
    // A fade that is its own reverse holds no reference to itself (it would never be freed).
    if (ac && ac != self) ac->retain();
    // Mirrors the retain rule: a slot that holds self was not retained and must not be released.
    if (slot && slot != self) slot->release();
    slot = ac;
}

FadeTo* FadeTo::create(float duration, GLubyte opacity) {
    ENGINE_CREATE_WITH(FadeTo, initWithDuration(duration, opacity))
}

bool FadeTo::initWithDuration(float duration, GLubyte opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return create(_duration, _toOpacity); }

FadeTo* FadeTo::reverse() const {
    log("FadeTo::reverse: not supported");
    return nullptr;
}

// The exact type is compared, because a subclass of Node may override setOpacity and must not take
// the shortcut.
void FadeTo::noteTarget(Node* target) { _plainTarget = target && typeid(*target) == typeid(Node); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    noteTarget(target);
    if (target) _fromOpacity = target->getOpacity();
}

// From 255 to 0 at progress 0.25 the value is 191.25 and becomes 191; at 1.1 it would be negative
// and is held at 0.
inline GLubyte FadeTo::opacityAt(float progress) const {
    return clampChannel(_fromOpacity + (_toOpacity - _fromOpacity) * progress);
}

// ActionInterval::step with the update called directly (final here): no virtual call.
void FadeTo::step(float dt) { finishStep(advance(dt)); }

bool FadeTo::finishStep(float progress) {
    if (!sendUpdateToScript(progress)) FadeTo::update(progress);
    return _done = _elapsed >= _duration;
}

// What the action manager calls for every fade every frame. The common case calls nothing: no
// script update, the original target a plain node with no cascade to children.
bool FadeTo::stepFrame(float dt) {
    // advance runs once, before the paths split; finishStep takes the progress and does not
    // advance again, or the frame's time would count twice.
    const float progress = advance(dt);
    Node* const target = _target;
    // A script override, a target set later, a Node subclass or an opacity cascade needs more than
    // a stored value, so those go through finishStep.
    if (!scriptMayOverrideUpdate() && _plainTarget && target == _originalTarget && target &&
        !target->_cascadeOpacityEnabled) {
        target->storeOpacityNotOverridden(opacityAt(progress));
        return _done = _elapsed >= _duration;
    }
    return finishStep(progress);
}

void FadeTo::update(float time) {
    if (!_target) return;
    const uint8_t opacity = opacityAt(time);
    // Two virtual calls fewer per step for the common case; any other target (or one set
    // later through setTarget) goes through its own setOpacity.
    if (_plainTarget && _target == _originalTarget)
        _target->setOpacityNotOverridden(opacity);
    else
        _target->setOpacity(opacity);
}

FadeIn* FadeIn::create(float d) { ENGINE_CREATE_WITH(FadeIn, initWithDuration(d, 255)) }

FadeIn::~FadeIn() { setReverseAction(nullptr); }

void FadeIn::setReverseAction(FadeTo* ac) { setReverseFade(_reverseAction, ac, this); }

// The copy is not given the _reverseAction of this fade, so it ends at 255.
FadeIn* FadeIn::clone() const { return create(_duration); }

FadeTo* FadeIn::reverse() const {
    FadeOut* action = FadeOut::create(_duration);
    // The new fade retains this one and, when it starts, reads the opacity this one started from.
    // If this fade began at 40, the fade out ends at 40 and not at 0, which depends on this one
    // having been started first.
    action->setReverseAction(const_cast<FadeIn*>(this));
    return action;
}

// Does not go through FadeTo::startWithTarget, so it calls noteTarget itself; the short path in
// stepFrame depends on that.
void FadeIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    noteTarget(target);
    if (_reverseAction)
        _toOpacity = _reverseAction->_fromOpacity;
    else
        _toOpacity = 255;
    if (target) _fromOpacity = target->getOpacity();
}

FadeOut* FadeOut::create(float d) { ENGINE_CREATE_WITH(FadeOut, initWithDuration(d, 0)) }

FadeOut::~FadeOut() { setReverseAction(nullptr); }

void FadeOut::setReverseAction(FadeTo* ac) { setReverseFade(_reverseAction, ac, this); }

FadeOut* FadeOut::clone() const { return create(_duration); }

// Pairs the fades as FadeIn::reverse does: a fade out that began at 200 gets a fade in that ends
// at 200 and not at 255.
FadeTo* FadeOut::reverse() const {
    FadeIn* action = FadeIn::create(_duration);
    action->setReverseAction(const_cast<FadeOut*>(this));
    return action;
}

void FadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    noteTarget(target);
    if (_reverseAction)
        _toOpacity = _reverseAction->_fromOpacity;
    else
        _toOpacity = 0;
    if (target) _fromOpacity = target->getOpacity();
}

// ---- TintTo / TintBy ----

TintTo* TintTo::create(float duration, GLubyte r, GLubyte g, GLubyte b) {
    ENGINE_CREATE_WITH(TintTo, initWithDuration(duration, r, g, b))
}

TintTo* TintTo::create(float duration, const Color3B& color) { return create(duration, color.r, color.g, color.b); }

bool TintTo::initWithDuration(float duration, GLubyte r, GLubyte g, GLubyte b) {
    ActionInterval::initWithDuration(duration);
    _to = Color3B(r, g, b);
    return true;
}

TintTo* TintTo::clone() const { return create(_duration, _to); }

TintTo* TintTo::reverse() const {
    log("TintTo::reverse: not supported");
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _from = target->getColor();
}

void TintTo::update(float time) {
    if (!_target) return;
    _target->setColor(Color3B(clampChannel(_from.r + (_to.r - _from.r) * time),
                              clampChannel(_from.g + (_to.g - _from.g) * time),
                              clampChannel(_from.b + (_to.b - _from.b) * time)));
}

TintBy* TintBy::create(float duration, short r, short g, short b) {
    ENGINE_CREATE_WITH(TintBy, initWithDuration(duration, r, g, b))
}

bool TintBy::initWithDuration(float duration, short r, short g, short b) {
    ActionInterval::initWithDuration(duration);
    _deltaR = r;
    _deltaG = g;
    _deltaB = b;
    return true;
}

TintBy* TintBy::clone() const { return create(_duration, _deltaR, _deltaG, _deltaB); }

TintBy* TintBy::reverse() const {
    return create(_duration, static_cast<short>(-_deltaR), static_cast<short>(-_deltaG), static_cast<short>(-_deltaB));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    Color3B c = target->getColor();
    _fromR = c.r;
    _fromG = c.g;
    _fromB = c.b;
}

void TintBy::update(float time) {
    if (!_target) return;
    // Deltas may be negative or large, so the sum is clamped: 200 with a delta of 100 reaches 255
    // and stays there, while 100 with a delta of -50 is at 75 halfway.
    auto channel = [time](short from, short delta) { return clampChannel(from + delta * time); };
    _target->setColor(Color3B(channel(_fromR, _deltaR), channel(_fromG, _deltaG), channel(_fromB, _deltaB)));
}

// ---- DelayTime ----

DelayTime* DelayTime::create(float d) { ENGINE_CREATE_WITH(DelayTime, initWithDuration(d)) }

DelayTime* DelayTime::clone() const { return create(_duration); }

// Waiting is the same in both directions.
DelayTime* DelayTime::reverse() const { return create(_duration); }

// ---- ReverseTime ----

ReverseTime* ReverseTime::create(FiniteTimeAction* action) { ENGINE_CREATE_WITH(ReverseTime, initWithAction(action)) }

ReverseTime::~ReverseTime() {
    if (_other) _other->release();
}

bool ReverseTime::initWithAction(FiniteTimeAction* action) {
    // The action already held is refused as well, so a second call needs a different one.
    if (!action || action == _other) {
        log("ReverseTime::initWithAction: invalid action");
        return false;
    }
    if (refusesSelf(this, action, "ReverseTime::initWithAction")) return false;
    ActionInterval::initWithDuration(action->getDuration());
    action->retain();
    if (_other) _other->release();
    _other = action;
    return true;
}

ReverseTime* ReverseTime::clone() const {
    FiniteTimeAction* inner = _other ? _other->clone() : nullptr;
    return inner ? create(inner) : nullptr;
}

ReverseTime* ReverseTime::reverse() const {
    FiniteTimeAction* inner = _other ? _other->clone() : nullptr;
    return inner ? create(inner) : nullptr;
}

bool ReverseTime::contains(const Action* action) const {
    return action == this || (_other && _other->contains(action));
}

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_other) _other->startWithTarget(target);
}

void ReverseTime::stop() {
    if (_other) _other->stop();
    ActionInterval::stop();
}

void ReverseTime::update(float time) {
    // The child runs from 1 down to 0: at 0.25 it gets 0.75. Its step is not called, so its own
    // clock plays no part.
    if (_other) _other->update(1 - time);
}

// ---- Animate ----

Animate* Animate::create(Animation* animation) { ENGINE_CREATE_WITH(Animate, initWithAnimation(animation)) }

Animate::Animate() = default;

Animate::~Animate() {
    if (_animation) _animation->release();
    if (_origFrame) _origFrame->release();
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("Animate::initWithAnimation: the animation is null");
        return false;
    }
    float singleDuration = animation->getDuration();
    // Length of one pass times the number of loops; update multiplies t by the loops again to find
    // the pass it is in.
    ActionInterval::initWithDuration(singleDuration * animation->getLoops());
    _nextFrame = 0;
    setAnimation(animation);
    _executedLoops = 0;
    _splitTimes.clear();
    float accumUnits = 0.0f;
    float newUnitOfTimeValue =
        animation->getTotalDelayUnits() > 0 ? singleDuration / animation->getTotalDelayUnits() : 0.0f;
    for (AnimationFrame* frame : animation->getFrames()) {
        // Start of the frame as a fraction of one pass, taken before its own delay is added.
        // Delays of 1, 2 and 1 units give 0, 0.25 and 0.75.
        float value = singleDuration > 0 ? (accumUnits * newUnitOfTimeValue) / singleDuration : 0.0f;
        accumUnits += frame->getDelayUnits();
        _splitTimes.push_back(value);
    }
    return true;
}

// Does not rebuild _splitTimes or the duration, which belong to the animation given to
// initWithAnimation.
void Animate::setAnimation(Animation* animation) {
    if (animation == _animation) return;
    if (animation) animation->retain();
    if (_animation) _animation->release();
    _animation = animation;
}

Animate* Animate::clone() const {
    Animation* copy = _animation ? _animation->clone() : nullptr;
    return copy ? create(copy) : nullptr;
}

Animate* Animate::reverse() const {
    if (!_animation) return nullptr;
    Vector<AnimationFrame*> frames;
    const auto& old = _animation->getFrames();
    // Counts down with i - 1 as the index, because a size_t cannot go below 0 and a test for i >=
    // 0 would not end the loop.
    for (size_t i = old.size(); i > 0; --i) {
        AnimationFrame* f = old.at(i - 1)->clone();
        if (f) frames.pushBack(f);
    }
    Animation* newAnim = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!newAnim) return nullptr;
    // The create call above does not take this flag, so it is carried over separately.
    newAnim->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(newAnim);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    Sprite* sprite = dynamic_cast<Sprite*>(target);
    // A restart drops the frame remembered by the run before.
    if (_origFrame) {
        _origFrame->release();
        _origFrame = nullptr;
    }
    if (sprite && _animation && _animation->getRestoreOriginalFrame()) {
        _origFrame = sprite->getSpriteFrame();
        // Retained because the sprite changes frames during the run and may have held the last
        // reference to this one.
        if (_origFrame) _origFrame->retain();
    }
    _nextFrame = 0;
    _executedLoops = 0;
}

void Animate::stop() {
    Sprite* sprite = dynamic_cast<Sprite*>(_target);
    // Has to come before the base stop, which lets go of _target.
    if (_animation && _animation->getRestoreOriginalFrame() && sprite && _origFrame) sprite->setSpriteFrame(_origFrame);
    ActionInterval::stop();
}

void Animate::update(float t) {
    // NaN changes nothing; a time before the start is the start.
    if (!_animation || std::isnan(t)) return;
    if (t < 1.0f) {
        // With 3 loops, t = 0.5 becomes 1.5: loop number 1, halfway through. Entering a new loop
        // sets _nextFrame back to 0. A t of 1 skips this block, since it would wrap to 0 and
        // frames still waiting at the end would not be shown.
        t = std::max(t, 0.0f) * static_cast<float>(_animation->getLoops());
        // Converting a float beyond the range of unsigned int is undefined, so large values are
        // capped first.
        unsigned int loopNumber = t >= 4294967295.0f ? UINT_MAX : static_cast<unsigned int>(t);
        if (loopNumber > _executedLoops) {
            _nextFrame = 0;
            ++_executedLoops;
        }
        t = std::fmod(t, 1.0f);
    }
    const auto& frames = _animation->getFrames();
    size_t numberOfFrames = frames.size();
    Sprite* sprite = dynamic_cast<Sprite*>(_target);
    // Starts at the first frame not yet shown, so the sprite is not given the same frame again on
    // each update, and goes on through the frames already due, so a long step ends on the latest
    // one. Both sizes are checked because setAnimation can change the frames without changing
    // _splitTimes.
    for (size_t i = static_cast<size_t>(_nextFrame); i < numberOfFrames && i < _splitTimes.size(); ++i) {
        if (_splitTimes[i] <= t) {
            _currFrameIndex = static_cast<int>(i);
            AnimationFrame* frame = frames.at(i);
            if (sprite && frame->getSpriteFrame()) sprite->setSpriteFrame(frame->getSpriteFrame());
            _nextFrame = static_cast<int>(i) + 1;
        } else {
            // With delays that are not negative the split times do not fall from frame to frame,
            // so the first one still ahead ends the search.
            break;
        }
    }
}

// ---- TargetedAction ----

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    ENGINE_CREATE_WITH(TargetedAction, initWithTarget(target, action))
}

TargetedAction::~TargetedAction() {
    if (_forcedTarget) _forcedTarget->release();
    if (_action) _action->release();
}

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
    if (!action) {
        log("TargetedAction::initWithTarget: the action is null");
        return false;
    }
    if (refusesSelf(this, action, "TargetedAction::initWithTarget")) return false;
    // The wrapper takes the length of the inner action, so both share one progress and update can
    // pass it on unchanged.
    ActionInterval::initWithDuration(action->getDuration());
    setForcedTarget(target);
    action->retain();
    if (_action) _action->release();
    _action = action;
    return true;
}

void TargetedAction::setForcedTarget(Node* forcedTarget) {
    if (forcedTarget == _forcedTarget) return;
    if (forcedTarget) forcedTarget->retain();
    if (_forcedTarget) _forcedTarget->release();
    _forcedTarget = forcedTarget;
}

TargetedAction* TargetedAction::clone() const {
    FiniteTimeAction* inner = _action ? _action->clone() : nullptr;
    // The copy acts on the same node; the inner action is what gets cloned.
    return inner ? create(_forcedTarget, inner) : nullptr;
}

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* inner = _action ? _action->reverse() : nullptr;
    return inner ? create(_forcedTarget, inner) : nullptr;
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action is started on the forced target and not on the node this wrapper runs on.
    if (_action) _action->startWithTarget(_forcedTarget);
}

void TargetedAction::stop() {
    if (_action) _action->stop();
    // Its own target goes too, as every action's does when it stops.
    ActionInterval::stop();
}

void TargetedAction::update(float time) {
    if (_action) _action->update(time);
}

bool TargetedAction::isDone() const { return ActionInterval::isDone(); }

bool TargetedAction::contains(const Action* action) const {
    return action == this || (_action && _action->contains(action));
}

// ---- ActionFloat ----

ActionFloat* ActionFloat::create(float duration, float from, float to, ActionFloatCallback callback) {
    ENGINE_CREATE_WITH(ActionFloat, initWithDuration(duration, from, to, callback))
}

bool ActionFloat::initWithDuration(float duration, float from, float to, ActionFloatCallback callback) {
    ActionInterval::initWithDuration(duration);
    _from = from;
    _to = to;
    _callback = std::move(callback);
    return true;
}

ActionFloat* ActionFloat::clone() const { return create(_duration, _from, _to, _callback); }

// Swaps the ends and keeps the callback, so the same receiver sees the values run back.
ActionFloat* ActionFloat::reverse() const { return create(_duration, _to, _from, _callback); }

void ActionFloat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _delta = _to - _from;
}

void ActionFloat::update(float delta) {
    // From 10 to 20, a progress of 0.25 calls back with 12.5. The result goes to the callback
    // alone; the target is not used.
    if (_callback) _callback(_from + _delta * delta);
}

}  // namespace engine
