#pragma once
// A node that shows one skeleton: its slots' attachments drawn in draw order through the renderer,
// and, when asked, its bones, slots and meshes as lines in a draw node.
#include <memory>
#include <string>

#include "2d/Node.h"
#include "base/Types.h"
#include "spine/SpineAtlas.h"
#include "spine/SpineData.h"

namespace engine {
class DrawNode;
}

namespace spine {

class SkeletonRenderer : public engine::Node {
public:
    // A node that has loaded nothing yet (initialised, autoreleased).
    static SkeletonRenderer* create();
    // Null when the files cannot be loaded.
    static SkeletonRenderer* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                            float scale = 1.0f);

    SkeletonRenderer();
    // Load the files (a log line, and nothing loaded, when they cannot be).
    SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile);
    SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile, float scale);
    ~SkeletonRenderer() override;

    // Schedules the node's update; made by every constructor.
    virtual void initialize();
    // Loads an atlas and a skeleton file. A file that cannot be read, or is not a whole valid
    // atlas or skeleton, leaves the node as it was (a log line). There is no binary skeleton
    // form: initWithBinaryFile reads the same JSON form.
    void initWithJsonFile(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1.0f);
    void initWithBinaryFile(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1.0f);
    // Whether a skeleton is loaded.
    bool isLoaded() const { return static_cast<bool>(_skeleton); }

    void update(float delta) override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    // Draws what the DebugDraw flags name (bones, slots, meshes) into the debug draw node and queues
    // that node with the renderer (a null renderer only makes the lines).
    void drawDebug(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t debugFlags);
    engine::Rect getBoundingBox() const override;

    const engine::BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const engine::BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    bool getDebugBonesEnabled() const { return _debugBones; }
    void setDebugBonesEnabled(bool enabled) { _debugBones = enabled; }
    bool getDebugSlotsEnabled() const { return _debugSlots; }
    void setDebugSlotsEnabled(bool enabled) { _debugSlots = enabled; }
    bool getDebugMeshesEnabled() const { return _debugMeshes; }
    void setDebugMeshesEnabled(bool enabled) { _debugMeshes = enabled; }
    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale);
    // Two-colour tint: the slots' dark colours are kept with the pose; the renderer's vertex form
    // carries one colour, so drawing uses the light colour either way.
    bool isTwoColorTint() const { return _twoColorTint; }
    void setTwoColorTint(bool enabled) { _twoColorTint = enabled; }

    // Null before anything is loaded.
    spSkeleton* getSkeleton() const { return _skeleton.get(); }
    const spAtlas* getAtlas() const { return _atlas.get(); }
    // False (nothing changed) without a skeleton, or for an unknown slot or attachment name; a null
    // attachment name empties the slot.
    bool setAttachment(const std::string& slotName, const char* attachmentName);
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    bool setSkin(const char* skinName);
    bool setSkin(const std::string& skinName);
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void setToSetupPose();
    void updateWorldTransform();
    spBone* findBone(const std::string& boneName) const;
    spSlot* findSlot(const std::string& slotName) const;
    spAttachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;

    // The draw node the debug lines go to (tests read it).
    engine::DrawNode* getDebugDrawNode() const { return _debugDrawNode; }

protected:
    // Called after a skeleton was loaded (the animation node makes its state here).
    virtual void onSkeletonLoaded() {}
    // Whether loading must wait (the animation node delivering its notices).
    virtual bool isBusy() const { return false; }
    bool load(const std::string& skeletonDataFile, const std::string& atlasFile, float scale, const char* what);

    std::shared_ptr<spSkeletonData> _skeletonData;
    std::unique_ptr<spAtlas> _atlas;
    std::unique_ptr<spSkeleton> _skeleton;
    engine::BlendFunc _blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    float _timeScale = 1.0f;
    bool _debugBones = false, _debugSlots = false, _debugMeshes = false;
    bool _twoColorTint = false;
    engine::DrawNode* _debugDrawNode = nullptr;
};

}  // namespace spine
