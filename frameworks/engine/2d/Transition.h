/*
 * Declares a base scene that carries two others through a timed change, and the effects built on
 * it. The base keeps the scenes, the timing and the hand-over; an effect adds its look mainly in
 * onEnter() and picks the drawing order in sceneOrder(). Families of effects share one onEnter()
 * and differ in small virtual steps such as initScenes(), action(), actionWithSize() or
 * makeWipe(). Macros declare the classes that have nothing more than a create() and a few
 * overrides.
 */
#pragma once
// Scene transitions. A transition holds the incoming scene and the scene that was running; it
// lasts its duration, then the director replaces it with the incoming scene.
#include "2d/Scene.h"
#include "base/Types.h"

namespace engine {
// Pointers are all this header needs of these types, so their headers are not included.
class ActionInterval;
class NodeGrid;
class ProgressTimer;
class Sprite;

// The easing part that several transitions share. Not reference counted: it is a second base of
// those transitions.
class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() = default;
    // Returns the action to run in place of the given one: a wrapper around it, or the same action
    // when no easing is wanted. Callers check the result for null.
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) = 0;
};

// The order of a full run is initWithDuration(), onEnter(), finish(), setNewScene(), onExit() and
// cleanup(). The director can also end it early by replacing it, so onExit() must work without
// finish() having run.
class TransitionScene : public Scene {
public:
    // The values come in equal pairs: LEFT_OVER and UP_OVER are both 0, RIGHT_OVER and DOWN_OVER
    // both 1. A stored orientation therefore has no axis of its own; the flip that reads it
    // supplies one.
    enum class Orientation { LEFT_OVER = 0, RIGHT_OVER = 1, UP_OVER = 0, DOWN_OVER = 1 };

    static TransitionScene* create(float t, Scene* scene);
    TransitionScene();
    ~TransitionScene() override;
    virtual bool initWithDuration(float t, Scene* scene);

    // Ends the transition: the incoming scene replaces it at the next frame.
    void finish();
    void hideOutShowIn();
    // Both getters lend the pointer; the transition holds the reference, so a caller who keeps the
    // scene longer has to retain it.
    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    // True from the call of finish(), which is slightly before the director actually changes
    // scenes.
    bool isFinished() const { return _finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Needed because the two scenes are not children and the usual visit would not draw them.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    // Called once from initWithDuration(). An override sets _isInSceneOnTop and must not count on
    // members that are set after the base init.
    virtual void sceneOrder() { _isInSceneOnTop = true; }
    // False for a transition that was never initialised with its scenes.
    bool hasScenes() const { return _inScene && _outScene; }
    // Scheduled by finish(); the time step is not used.
    void setNewScene(float dt);
    // A grid node over one of the scenes (a child while the transition runs), for the grid actions
    // of the tile, split, fade-tile and page transitions.
    NodeGrid* gridOver(Scene* scene);
    // The grid size of a tile effect over the window: `rows` rows of square tiles.
    Size tileGridSize(float rows) const;

    // Owned as a child, so it is not retained here. Null until gridOver() is first called and
    // again after onExit().
    NodeGrid* _grid = nullptr;
    Scene* _inScene = nullptr;   // retained
    Scene* _outScene = nullptr;  // retained
    // Also the delay before finish(), so effects have to fit their actions into this length.
    float _duration = 0.0f;
    bool _isInSceneOnTop = true;
    // Copied from the director in setNewScene(); decides whether cleanup() reaches the outgoing
    // scene.
    bool _isSendCleanupToScene = false;
    bool _finished = false;
};

// Adds a direction for the flips, which compare it with the value that means forwards on their
// axis.
class TransitionSceneOriented : public TransitionScene {
public:
    static TransitionSceneOriented* create(float t, Scene* scene, Orientation orientation);
    TransitionSceneOriented() = default;
    virtual bool initWithDuration(float t, Scene* scene, Orientation orientation);
    // Declaring the longer init hides the base overload of the same name; this brings the
    // two-argument form back, with the orientation left at its default.
    bool initWithDuration(float t, Scene* scene) override { return TransitionScene::initWithDuration(t, scene); }
    Orientation getOrientation() const { return _orientation; }

protected:
    Orientation _orientation = Orientation::LEFT_OVER;
};

// For effects that share nothing with others: the class gets its own create() and onEnter(), both
// defined in the source file.
#define ENGINE_TRANSITION(Name, Base)               \
    class Name : public Base {                      \
    public:                                         \
        static Name* create(float t, Scene* scene); \
        Name() = default;                           \
        void onEnter() override;                    \
    };

ENGINE_TRANSITION(TransitionRotoZoom, TransitionScene)
ENGINE_TRANSITION(TransitionJumpZoom, TransitionScene)
ENGINE_TRANSITION(TransitionCrossFade, TransitionScene)

class TransitionMoveInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionMoveInL* create(float t, Scene* scene);
    TransitionMoveInL() = default;
    // Ends at 0, 0 wherever the scene starts, so the other directions do not override it.
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    void onEnter() override;

protected:
    // Puts the incoming scene outside the window before the move starts.
    virtual void initScenes();
};

class TransitionMoveInR : public TransitionMoveInL {
public:
    static TransitionMoveInR* create(float t, Scene* scene);
    TransitionMoveInR() = default;

protected:
    void initScenes() override;
};

class TransitionMoveInT : public TransitionMoveInL {
public:
    static TransitionMoveInT* create(float t, Scene* scene);
    TransitionMoveInT() = default;

protected:
    void initScenes() override;
};

class TransitionMoveInB : public TransitionMoveInL {
public:
    static TransitionMoveInB* create(float t, Scene* scene);
    TransitionMoveInB() = default;

protected:
    void initScenes() override;
};

// Moves both scenes together, so one seems to push the other out. A subclass overrides
// initScenes() and action() as a pair, since the start offset and the distance must cancel out.
class TransitionSlideInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSlideInL* create(float t, Scene* scene);
    TransitionSlideInL() = default;
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    void onEnter() override;

protected:
    virtual void initScenes();
    // The order matters just for the half unit by which the scenes overlap: from the left and the
    // top the old scene covers that strip, from the right and the bottom the new one does.
    void sceneOrder() override { _isInSceneOnTop = false; }
};

class TransitionSlideInR : public TransitionSlideInL {
public:
    static TransitionSlideInR* create(float t, Scene* scene);
    TransitionSlideInR() = default;
    ActionInterval* action() override;

protected:
    void initScenes() override;
    void sceneOrder() override { _isInSceneOnTop = true; }
};

class TransitionSlideInB : public TransitionSlideInL {
public:
    static TransitionSlideInB* create(float t, Scene* scene);
    TransitionSlideInB() = default;
    ActionInterval* action() override;

protected:
    void initScenes() override;
    void sceneOrder() override { _isInSceneOnTop = true; }
};

class TransitionSlideInT : public TransitionSlideInL {
public:
    static TransitionSlideInT* create(float t, Scene* scene);
    TransitionSlideInT() = default;
    ActionInterval* action() override;

protected:
    void initScenes() override;
    void sceneOrder() override { _isInSceneOnTop = false; }
};

class TransitionShrinkGrow : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionShrinkGrow* create(float t, Scene* scene);
    TransitionShrinkGrow() = default;
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    void onEnter() override;
};

// Like the macro above, with a second create() that takes a direction; the short form passes
// RIGHT_OVER.
#define ENGINE_ORIENTED_TRANSITION(Name)                       \
    class Name : public TransitionSceneOriented {              \
    public:                                                    \
        static Name* create(float t, Scene* s, Orientation o); \
        static Name* create(float t, Scene* s);                \
        Name() = default;                                      \
        void onEnter() override;                               \
    };

ENGINE_ORIENTED_TRANSITION(TransitionFlipX)
ENGINE_ORIENTED_TRANSITION(TransitionFlipY)
ENGINE_ORIENTED_TRANSITION(TransitionFlipAngular)
ENGINE_ORIENTED_TRANSITION(TransitionZoomFlipX)
ENGINE_ORIENTED_TRANSITION(TransitionZoomFlipY)
ENGINE_ORIENTED_TRANSITION(TransitionZoomFlipAngular)
#undef ENGINE_ORIENTED_TRANSITION

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    static TransitionFade* create(float duration, Scene* scene);
    TransitionFade() = default;
    // Not virtual; the two-argument override below calls it with black.
    bool initWithDuration(float t, Scene* scene, const Color3B& color);
    bool initWithDuration(float t, Scene* scene) override;
    // The alpha of this colour is 0, because it describes the layer at its start; the red, green
    // and blue are those asked for.
    const Color4B& getFadeColor() const { return _color; }
    void onEnter() override;
    void onExit() override;

protected:
    Color4B _color;
};

class TransitionTurnOffTiles : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionTurnOffTiles* create(float t, Scene* scene);
    TransitionTurnOffTiles() = default;
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    void onEnter() override;

protected:
    // The new scene lies underneath, so a tile that goes dark in the old one uncovers it.
    void sceneOrder() override { _isInSceneOnTop = false; }
};

// Uses the grid on both scenes in turn: the old one opens, the target changes halfway, the new one
// closes.
class TransitionSplitCols : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSplitCols* create(float t, Scene* scene);
    TransitionSplitCols() = default;
    // Has to be reversible and last half the duration, as it is played once forwards and once
    // back.
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    void onEnter() override;
};

class TransitionSplitRows : public TransitionSplitCols {
public:
    static TransitionSplitRows* create(float t, Scene* scene);
    TransitionSplitRows() = default;
    ActionInterval* action() override;
};

// Base of the four tile waves. A subclass supplies a different action for the same grid; drawing
// order, easing and clean-up stay here.
class TransitionFadeTR : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionFadeTR* create(float t, Scene* scene);
    TransitionFadeTR() = default;
    virtual ActionInterval* actionWithSize(const Size& size);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    void onEnter() override;

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
};

class TransitionFadeBL : public TransitionFadeTR {
public:
    static TransitionFadeBL* create(float t, Scene* scene);
    TransitionFadeBL() = default;
    ActionInterval* actionWithSize(const Size& size) override;
};

class TransitionFadeUp : public TransitionFadeTR {
public:
    static TransitionFadeUp* create(float t, Scene* scene);
    TransitionFadeUp() = default;
    ActionInterval* actionWithSize(const Size& size) override;
};

class TransitionFadeDown : public TransitionFadeTR {
public:
    static TransitionFadeDown* create(float t, Scene* scene);
    TransitionFadeDown() = default;
    ActionInterval* actionWithSize(const Size& size) override;
};

// Turns the page like a book: forwards, or backwards to show the previous scene.
class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float t, Scene* scene, bool backwards);
    TransitionPageTurn() = default;
    virtual bool initWithDuration(float t, Scene* scene, bool backwards);
    bool initWithDuration(float t, Scene* scene) override { return initWithDuration(t, scene, false); }
    // Returns the turn already reversed when going backwards, so the caller just runs it.
    ActionInterval* actionWithSize(const Size& vector);
    bool isBackwards() const { return _back; }
    void onEnter() override;

protected:
    // The turning page must be on top: the new scene when going backwards, the old one otherwise.
    void sceneOrder() override { _isInSceneOnTop = _back; }
    // Both init forms overwrite this starting value; the two-argument one sets it to false.
    bool _back = true;
};

// Transitions that wipe from one scene to the other: a picture of one scene, taken when the
// transition starts, is shown by a progress timer whose percentage runs over the duration (from
// 100 to 0 over the new scene, or from 0 to 100 over the old). The base class has no wipe and
// just hands over after its duration.
class TransitionProgress : public TransitionScene {
public:
    static TransitionProgress* create(float t, Scene* scene);
    TransitionProgress() = default;
    void onEnter() override;
    void onExit() override;

protected:
    // Which scene is pictured and where the percentage runs.
    virtual void setupTransition();
    // Sets the progress timer over the picture up as the wipe (null: no wipe).
    virtual ProgressTimer* makeWipe(Sprite* picture) { return nullptr; }

    // The percentage runs from _from to _to; both are filled in by setupTransition() when the
    // transition is entered.
    float _to = 0.0f;
    float _from = 0.0f;
    // Points at one of the two scenes without a reference of its own; null again after onExit().
    Scene* _sceneToBeModified = nullptr;
};

// Declares a wipe that keeps the default range and pictures the old scene, so it supplies just its
// makeWipe().
#define ENGINE_PROGRESS_TRANSITION(Name)                   \
    class Name : public TransitionProgress {               \
    public:                                                \
        static Name* create(float t, Scene* scene);        \
        Name() = default;                                  \
        void onEnter() override;                           \
                                                           \
    protected:                                             \
        ProgressTimer* makeWipe(Sprite* picture) override; \
    };

ENGINE_PROGRESS_TRANSITION(TransitionProgressRadialCCW)
ENGINE_PROGRESS_TRANSITION(TransitionProgressRadialCW)
ENGINE_PROGRESS_TRANSITION(TransitionProgressHorizontal)
ENGINE_PROGRESS_TRANSITION(TransitionProgressVertical)
#undef ENGINE_PROGRESS_TRANSITION

class TransitionProgressInOut : public TransitionProgress {
public:
    static TransitionProgressInOut* create(float t, Scene* scene);
    TransitionProgressInOut() = default;
    void onEnter() override;

protected:
    // The live new scene is hidden while its picture grows as a child over the old scene.
    void sceneOrder() override { _isInSceneOnTop = false; }
    void setupTransition() override;
    ProgressTimer* makeWipe(Sprite* picture) override;
};

class TransitionProgressOutIn : public TransitionProgress {
public:
    static TransitionProgressOutIn* create(float t, Scene* scene);
    TransitionProgressOutIn() = default;
    void onEnter() override;

protected:
    // Uses the same centred bar as InOut, but with the default range, so the old picture shrinks
    // to the middle.
    ProgressTimer* makeWipe(Sprite* picture) override;
};
#undef ENGINE_TRANSITION

}  // namespace engine
