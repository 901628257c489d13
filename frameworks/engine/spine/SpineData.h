#pragma once
// The skeletal runtime's records: what a skeleton file holds (bone, slot, skin, event and animation
// data, shared by every skeleton made from it) and the pose of one skeleton (bones, slots, draw
// order). Field names are those the script snapshots show. Angles are in degrees, counterclockwise,
// with y up; a bone's world transform is the matrix [m00 m01; m10 m11] and the point (worldX, worldY)
// in the skeleton node's space.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "spine/SpineTypes.h"

namespace spine {

struct spAtlasRegion;
struct spBone;
struct spSkeleton;
struct spSlot;

struct spColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

struct spBoneData {
    int index = 0;
    std::string name;
    spBoneData* parent = nullptr;
    float length = 0.0f;
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f, shearX = 0.0f, shearY = 0.0f;
    TransformMode transformMode = TransformMode::Normal;
};

struct spSlotData {
    int index = 0;
    std::string name;
    spBoneData* boneData = nullptr;
    spColor color;
    std::unique_ptr<spColor> darkColor;  // null: the slot has no dark colour
    std::string attachmentName;          // empty: no attachment in the setup pose
    BlendMode blendMode = BlendMode::Normal;
};

struct spAttachment {
    std::string name;
    AttachmentType type;

    virtual ~spAttachment() = default;

protected:
    explicit spAttachment(AttachmentType t) : type(t) {}
};

// A textured rectangle placed on its slot's bone.
struct spRegionAttachment : spAttachment {
    spRegionAttachment() : spAttachment(AttachmentType::Region) {}

    std::string path;  // region name in the atlas
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f, width = 0.0f, height = 0.0f;
    spColor color;
    const spAtlasRegion* region = nullptr;
    // Corners in the bone's space (bottom-left, top-left, top-right, bottom-right; x, y each) and
    // their texture coordinates, made from the fields above by update().
    float offset[8] = {};
    float uvs[8] = {};

    void update();
    // The four corners in skeleton space.
    void computeWorldVertices(const spBone& bone, float out[8]) const;
};

// A textured triangle mesh: vertices on the slot's bone, or each weighted over several bones.
struct spMeshAttachment : spAttachment {
    spMeshAttachment() : spAttachment(AttachmentType::Mesh) {}

    std::string path;
    spColor color;
    float width = 0.0f, height = 0.0f;
    int vertexCount = 0;
    // Unweighted: x, y per vertex. Weighted: per vertex a bone count n, then n times (x, y, weight),
    // with the bone indices in `bones` (n, then n indices, per vertex).
    std::vector<float> vertices;
    std::vector<int> bones;
    std::vector<float> regionUVs;  // 0..1 over the region
    std::vector<float> uvs;        // in the page, made by update()
    std::vector<unsigned short> triangles;
    int hullLength = 0;
    const spAtlasRegion* region = nullptr;

    bool weighted() const { return !bones.empty(); }
    void update();
    // vertexCount points in skeleton space; the slot's deform vertices replace the file's when the
    // slot has as many.
    void computeWorldVertices(const spSlot& slot, float* out) const;
};

struct spSkin {
    std::string name;
    std::map<std::pair<int, std::string>, std::unique_ptr<spAttachment>> attachments;  // (slot index, name)

    spAttachment* getAttachment(int slotIndex, const std::string& name) const;
};

struct spEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::optional<std::string> stringValue;
};

// An event key of an animation: its data and the values of this key.
struct spEvent {
    const spEventData* data = nullptr;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::optional<std::string> stringValue;
};

// A timeline changes one property of a skeleton over an animation's time.
struct spTimeline {
    TimelineType type;

    virtual ~spTimeline() = default;
    // Moves the property toward its value at `time` by alpha (1 sets it). Attachment and draw-order
    // timelines set their value whatever the alpha; event timelines do nothing here.
    virtual void apply(spSkeleton& skeleton, float time, float alpha) const = 0;
    // Moves the property back toward the setup pose by alpha (mixing out of the animation).
    virtual void blendToSetup(spSkeleton& skeleton, float alpha) const {}
    // The property the timeline keys: equal for two timelines of the same property.
    virtual long propertyId() const = 0;

protected:
    explicit spTimeline(TimelineType t) : type(t) {}
};

// Keyed frames with a curve from each frame to the next.
struct spCurveTimeline : spTimeline {
    std::vector<float> times;
    std::vector<CurveType> curves;  // one per frame (the last is not used)
    std::vector<float> beziers;     // four control values per frame (cx1, cy1, cx2, cy2)
    int valuesPerFrame = 1;         // values per frame in `values`
    std::vector<float> values;      // frame after frame
    int index = 0;                  // bone or slot index

    // The values at `time` (valuesPerFrame of them), interpolated along the curves.
    void valuesAt(float time, float* out) const;
    // The percent along the curve leaving `frame` at a linear percent.
    float curvePercent(size_t frame, float percent) const;

protected:
    spCurveTimeline(TimelineType t, int perFrame) : spTimeline(t), valuesPerFrame(perFrame) {}
};

struct spRotateTimeline : spCurveTimeline {
    spRotateTimeline() : spCurveTimeline(TimelineType::Rotate, 1) {}
    void apply(spSkeleton& skeleton, float time, float alpha) const override;
    // The same, giving the turn it made (degrees, the short way).
    float applyRotation(spSkeleton& skeleton, float time, float alpha) const;
    void blendToSetup(spSkeleton& skeleton, float alpha) const override;
    long propertyId() const override { return (0L << 24) + index; }
};

struct spTranslateTimeline : spCurveTimeline {
    spTranslateTimeline() : spCurveTimeline(TimelineType::Translate, 2) {}
    void apply(spSkeleton& skeleton, float time, float alpha) const override;
    void blendToSetup(spSkeleton& skeleton, float alpha) const override;
    long propertyId() const override { return (1L << 24) + index; }
};

struct spScaleTimeline : spCurveTimeline {
    spScaleTimeline() : spCurveTimeline(TimelineType::Scale, 2) {}
    void apply(spSkeleton& skeleton, float time, float alpha) const override;
    void blendToSetup(spSkeleton& skeleton, float alpha) const override;
    long propertyId() const override { return (2L << 24) + index; }
};

struct spShearTimeline : spCurveTimeline {
    spShearTimeline() : spCurveTimeline(TimelineType::Shear, 2) {}
    void apply(spSkeleton& skeleton, float time, float alpha) const override;
    void blendToSetup(spSkeleton& skeleton, float alpha) const override;
    long propertyId() const override { return (3L << 24) + index; }
};

struct spColorTimeline : spCurveTimeline {
    spColorTimeline() : spCurveTimeline(TimelineType::Color, 4) {}
    void apply(spSkeleton& skeleton, float time, float alpha) const override;
    void blendToSetup(spSkeleton& skeleton, float alpha) const override;
    long propertyId() const override { return (5L << 24) + index; }
};

// Stepped: the slot shows the named attachment (none for an empty name) from each frame on.
struct spAttachmentTimeline : spTimeline {
    spAttachmentTimeline() : spTimeline(TimelineType::Attachment) {}
    int slotIndex = 0;
    std::vector<float> times;
    std::vector<std::string> names;
    void apply(spSkeleton& skeleton, float time, float alpha) const override;
    long propertyId() const override { return (4L << 24) + slotIndex; }
};

// Stepped: the draw order from each frame on (an empty order is the setup order).
struct spDrawOrderTimeline : spTimeline {
    spDrawOrderTimeline() : spTimeline(TimelineType::DrawOrder) {}
    std::vector<float> times;
    std::vector<std::vector<int>> orders;  // slot indices in drawing order
    void apply(spSkeleton& skeleton, float time, float alpha) const override;
    long propertyId() const override { return 7L << 24; }
};

struct spEventTimeline : spTimeline {
    spEventTimeline() : spTimeline(TimelineType::Event) {}
    std::vector<spEvent> events;  // in time order
    void apply(spSkeleton&, float, float) const override {}
    long propertyId() const override { return 6L << 24; }
};

struct spAnimation {
    std::string name;
    float duration = 0.0f;
    std::vector<std::unique_ptr<spTimeline>> timelines;
    const spEventTimeline* eventTimeline = nullptr;  // one of the timelines, when it has events

    int timelineCount() const { return static_cast<int>(timelines.size()); }
    bool keys(long propertyId) const;
};

struct spSkeletonData {
    std::string name;
    float width = 0.0f, height = 0.0f;
    std::vector<std::unique_ptr<spBoneData>> bones;  // every parent before its children
    std::vector<std::unique_ptr<spSlotData>> slots;  // the setup draw order
    std::vector<std::unique_ptr<spSkin>> skins;
    spSkin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<spEventData>> events;
    std::vector<std::unique_ptr<spAnimation>> animations;

    spBoneData* findBone(const std::string& name) const;
    spSlotData* findSlot(const std::string& name) const;
    spSkin* findSkin(const std::string& name) const;
    spEventData* findEvent(const std::string& name) const;
    spAnimation* findAnimation(const std::string& name) const;
};

// ---------------------------------------------------------------------------------------------
// The pose of one skeleton.

struct spBone {
    const spBoneData* data = nullptr;
    spSkeleton* skeleton = nullptr;
    spBone* parent = nullptr;
    // Local pose.
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f, shearX = 0.0f, shearY = 0.0f;
    // World transform.
    float m00 = 1.0f, m01 = 0.0f, worldX = 0.0f, m10 = 0.0f, m11 = 1.0f, worldY = 0.0f;

    void setToSetupPose();
    void updateWorldTransform();
};

struct spSlot {
    const spSlotData* data = nullptr;
    spBone* bone = nullptr;
    spColor color;
    std::unique_ptr<spColor> darkColor;  // only when the data has one
    spAttachment* attachment = nullptr;
    // Vertices that replace a mesh's own (none are keyed by the timelines read so far).
    std::vector<float> attachmentVertices;

    int attachmentVerticesCount() const { return static_cast<int>(attachmentVertices.size()); }
    int attachmentVerticesCapacity() const { return static_cast<int>(attachmentVertices.capacity()); }
    void setAttachment(spAttachment* attachment);
    void setToSetupPose();
};

struct spSkeleton {
    explicit spSkeleton(std::shared_ptr<const spSkeletonData> data);

    std::shared_ptr<const spSkeletonData> data;
    std::vector<std::unique_ptr<spBone>> bones;
    std::vector<std::unique_ptr<spSlot>> slots;
    std::vector<spSlot*> drawOrder;
    const spSkin* skin = nullptr;
    spColor color;
    float time = 0.0f;
    int flipX = 0, flipY = 0;
    float x = 0.0f, y = 0.0f;

    int boneCount() const { return static_cast<int>(bones.size()); }
    int slotCount() const { return static_cast<int>(slots.size()); }

    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    spBone* findBone(const std::string& name) const;
    spSlot* findSlot(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    // The skin's attachment, else the default skin's; null when neither has one.
    spAttachment* getAttachment(int slotIndex, const std::string& name) const;
    spAttachment* getAttachment(const std::string& slotName, const std::string& name) const;
    // Shows the named attachment in the slot; false (nothing changed) when there is no such slot
    // or attachment. A null name empties the slot.
    bool setAttachment(const std::string& slotName, const char* attachmentName);
    // Changes the skin (a null name: none); slots showing an attachment of the old skin show the
    // new skin's attachment of the same name, and without an old skin each slot's setup
    // attachment. False (nothing changed) for an unknown name.
    bool setSkin(const char* skinName);
};

}  // namespace spine
