/*
 * Holds the pose arithmetic of a skeleton: timelines change the local values of bones and slots,
 * bones combine those values with their parents into world matrices, and attachments use the
 * matrices to place their vertices. The setup data is shared and read only here, while each
 * spSkeleton owns its bones and slots, built in the data's order so that one index serves both.
 * After local values change, updateWorldTransform must run before vertices are computed, or they
 * follow the old pose. Attachments likewise need their update() after their region or size
 * changes.
 */
#include "spine/SpineData.h"

#include <algorithm>
#include <cmath>

#include "spine/SpineAtlas.h"

namespace spine {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

float lerp(float from, float to, float alpha) { return from + (to - from) * alpha; }

// The turn from one angle to another the short way, in (-180, 180].
float shortTurn(float from, float to) {
    // fmod keeps the sign, so both ends need a correction: from 350 to 10 the difference -340
    // becomes 20, and -180 becomes 180.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Index of the last frame at or before `time` (0 when time is before the first).
size_t frameAt(const std::vector<float>& times, float time) {
    // The times must ascend. With {0, 1, 2} and time 1, upper_bound stops at the 2, giving index
    // 1, so a key takes effect exactly at its own time. An empty list also gives 0, so callers
    // test for that first.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Attachments

void spRegionAttachment::update() {
    // Without a region the attachment's own size stands in for the picture, so the quad simply
    // covers width by height.
    float pictureW = region ? static_cast<float>(region->pictureWidth()) : width;
    float pictureH = region ? static_cast<float>(region->pictureHeight()) : height;
    float originalW = region ? static_cast<float>(region->originalWidth) : width;
    float originalH = region ? static_cast<float>(region->originalHeight) : height;
    float offX = region ? region->offsetX : 0.0f, offY = region ? region->offsetY : 0.0f;
    // Skeleton units per picture pixel.
    float unitX = originalW > 0 ? width / originalW * scaleX : 0.0f;
    float unitY = originalH > 0 ? height / originalH * scaleY : 0.0f;
    // The quad is centred on the untrimmed picture, then cut to the stored part. At scale 1, width
    // 100 over an original 50 gives 2 units per pixel; a 40 pixel picture at offset 5 then spans
    // -50 + 10 = -40 to 40.
    float left = -width / 2 * scaleX + offX * unitX;
    float bottom = -height / 2 * scaleY + offY * unitY;
    float right = left + pictureW * unitX;
    float top = bottom + pictureH * unitY;
    float c = std::cos(rotation * kDegToRad), s = std::sin(rotation * kDegToRad);
    // Corner order is bottom-left, top-left, top-right, bottom-right, and the uvs below must keep
    // it. Each corner is turned about the attachment's origin and then moved by x and y, leaving
    // offset in the bone's space.
    const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 8; i += 2) {
        offset[i] = corners[i] * c - corners[i + 1] * s + x;
        offset[i + 1] = corners[i] * s + corners[i + 1] * c + y;
    }
    if (!region) {
        const float plain[8] = {0, 1, 0, 0, 1, 0, 1, 1};
        std::copy(plain, plain + 8, uvs);
        return;
    }
    if (region->rotate) {
        // Stored a quarter turn clockwise: the picture's bottom-left is the stored top-left.
        const float turned[8] = {region->u,  region->v,  region->u2, region->v,
                                 region->u2, region->v2, region->u,  region->v2};
        std::copy(turned, turned + 8, uvs);
    } else {
        // Texture v runs downwards, so the bottom corners take v2 and the top ones v.
        const float plain[8] = {region->u,  region->v2, region->u,  region->v,
                                region->u2, region->v,  region->u2, region->v2};
        std::copy(plain, plain + 8, uvs);
    }
}

// Uses the offsets made by update() and the bone's current world matrix, so both must be up to
// date. The corners come out in the same order as uvs.
void spRegionAttachment::computeWorldVertices(const spBone& bone, float out[8]) const {
    for (int i = 0; i < 8; i += 2) {
        out[i] = bone.m00 * offset[i] + bone.m01 * offset[i + 1] + bone.worldX;
        out[i + 1] = bone.m10 * offset[i] + bone.m11 * offset[i + 1] + bone.worldY;
    }
}

// Maps each uv from the picture's 0..1 range into the region's rectangle on the page. It starts
// from regionUVs each time, so running it again does not compound the mapping.
void spMeshAttachment::update() {
    uvs.resize(regionUVs.size());
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        float ru = regionUVs[i], rv = regionUVs[i + 1];
        if (!region) {
            uvs[i] = ru;
            uvs[i + 1] = rv;
        } else if (region->rotate) {
            // For a rotated region the picture's u runs down the stored rectangle and its v runs
            // from right to left. The picture's bottom-left (0, 1) therefore lands on (u, v), the
            // stored top-left, as in the region attachment.
            uvs[i] = region->u2 - rv * (region->u2 - region->u);
            uvs[i + 1] = region->v + ru * (region->v2 - region->v);
        } else {
            uvs[i] = region->u + ru * (region->u2 - region->u);
            uvs[i + 1] = region->v + rv * (region->v2 - region->v);
        }
    }
}

void spMeshAttachment::computeWorldVertices(const spSlot& slot, float* out) const {
    const spSkeleton* skeleton = slot.bone ? slot.bone->skeleton : nullptr;
    // The slot's own vertices replace the mesh's only when their count fits exactly; otherwise the
    // mesh's are used. Weighted meshes ignore them. The caller must give out room for 2 *
    // vertexCount floats.
    const bool deformed = !weighted() && slot.attachmentVertices.size() == static_cast<size_t>(vertexCount) * 2;
    const std::vector<float>& local = deformed ? slot.attachmentVertices : vertices;
    if (!weighted()) {
        const spBone& bone = *slot.bone;
        for (int i = 0; i < vertexCount; ++i) {
            float vx = local[2 * i], vy = local[2 * i + 1];
            out[2 * i] = bone.m00 * vx + bone.m01 * vy + bone.worldX;
            out[2 * i + 1] = bone.m10 * vx + bone.m11 * vy + bone.worldY;
        }
        return;
    }
    // bones holds, for each vertex, a count and then that many bone indices; vertices holds x, y
    // and weight for each of those bones. If bones starts {2, 0, 3}, vertex 0 mixes bones 0 and 3
    // and uses six floats, so vertex 1 begins at bones[3] and vertices[6].
    size_t b = 0, v = 0;
    for (int i = 0; i < vertexCount; ++i) {
        int n = bones[b++];
        float wx = 0.0f, wy = 0.0f;
        for (int k = 0; k < n; ++k, ++b, v += 3) {
            const spBone& bone = *skeleton->bones[static_cast<size_t>(bones[b])];
            float vx = vertices[v], vy = vertices[v + 1], weight = vertices[v + 2];
            // Each x, y is local to its own bone. The weights are not normalised here, so a sum
            // other than 1 scales the vertex about the world origin.
            wx += (bone.m00 * vx + bone.m01 * vy + bone.worldX) * weight;
            wy += (bone.m10 * vx + bone.m11 * vy + bone.worldY) * weight;
        }
        out[2 * i] = wx;
        out[2 * i + 1] = wy;
    }
}

spAttachment* spSkin::getAttachment(int slotIndex, const std::string& name) const {
    auto it = attachments.find({slotIndex, name});
    return it == attachments.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------------------------------------
// Timelines

float spCurveTimeline::curvePercent(size_t frame, float percent) const {
    // Turns the fraction of time between two keys into the fraction of the value change, by the
    // curve of the earlier key.
    percent = std::clamp(percent, 0.0f, 1.0f);
    switch (curves[frame]) {
    case CurveType::Stepped:
        // A stepped key holds its value until the next key is reached.
        return 0.0f;
    case CurveType::Linear:
        return percent;
    case CurveType::Bezier:
        break;
    }
    // x(s) and y(s) of the cubic from (0, 0) to (1, 1); find s where x(s) = percent by halving.
    const float* c = &beziers[frame * 4];
    auto at = [](float s, float p1, float p2) {
        float r = 1.0f - s;
        return 3.0f * r * r * s * p1 + 3.0f * r * s * s * p2 + s * s * s;
    };
    float lo = 0.0f, hi = 1.0f, s = percent;
    // Halving needs x(s) to rise throughout, which holds while c[0] and c[2] lie in 0..1. After 24
    // rounds the interval is 2^-24 wide, about the precision of a float.
    for (int i = 0; i < 24; ++i) {
        s = (lo + hi) / 2;
        if (at(s, c[0], c[2]) < percent)
            lo = s;
        else
            hi = s;
    }
    return at((lo + hi) / 2, c[1], c[3]);
}

// Writes valuesPerFrame floats to out. With no keys it writes zeros; before the first key and from
// the last key on it holds that key's values.
void spCurveTimeline::valuesAt(float time, float* out) const {
    const size_t n = static_cast<size_t>(valuesPerFrame);
    if (times.empty()) {
        std::fill(out, out + n, 0.0f);
        return;
    }
    size_t f = frameAt(times, time);
    const float* a = &values[f * n];
    if (time < times[0] || f + 1 >= times.size()) {
        std::copy(a, a + n, out);
        return;
    }
    const float* b = &values[(f + 1) * n];
    float span = times[f + 1] - times[f];
    float p = span > 0 ? curvePercent(f, (time - times[f]) / span) : 1.0f;
    // Angles go the short way: halfway from 350 to 10 is 360, where a plain lerp would give 180.
    // The result is not wrapped, so callers must accept angles outside one full turn.
    if (type == TimelineType::Rotate) {
        out[0] = a[0] + shortTurn(a[0], b[0]) * p;
        return;
    }
    for (size_t i = 0; i < n; ++i) out[i] = lerp(a[i], b[i], p);
}

void spRotateTimeline::apply(spSkeleton& skeleton, float time, float alpha) const {
    applyRotation(skeleton, time, alpha);
}

float spRotateTimeline::applyRotation(spSkeleton& skeleton, float time, float alpha) const {
    spBone& bone = *skeleton.bones[static_cast<size_t>(index)];
    float value;
    valuesAt(time, &value);
    // Keys are relative to the setup rotation, so a key of 0 means the setup pose.
    float target = bone.data->rotation + value;
    float turn = shortTurn(bone.rotation, target);
    if (alpha >= 1.0f)
        bone.rotation = target;
    else
        bone.rotation += turn * alpha;
    return turn;
}

// Moves the bone from wherever it is towards its setup angle, reading no keys; alpha 1 puts it
// exactly there.
void spRotateTimeline::blendToSetup(spSkeleton& skeleton, float alpha) const {
    spBone& bone = *skeleton.bones[static_cast<size_t>(index)];
    if (alpha >= 1.0f)
        bone.rotation = bone.data->rotation;
    else
        bone.rotation += shortTurn(bone.rotation, bone.data->rotation) * alpha;
}

void spTranslateTimeline::apply(spSkeleton& skeleton, float time, float alpha) const {
    spBone& bone = *skeleton.bones[static_cast<size_t>(index)];
    float v[2];
    valuesAt(time, v);
    // Mixes from the bone's current value, so the order in which animations are applied matters.
    // With setup x 10, key 4 and the bone at 0, alpha 0.5 gives 7.
    bone.x = lerp(bone.x, bone.data->x + v[0], alpha);
    bone.y = lerp(bone.y, bone.data->y + v[1], alpha);
}

void spTranslateTimeline::blendToSetup(spSkeleton& skeleton, float alpha) const {
    spBone& bone = *skeleton.bones[static_cast<size_t>(index)];
    bone.x = lerp(bone.x, bone.data->x, alpha);
    bone.y = lerp(bone.y, bone.data->y, alpha);
}

void spScaleTimeline::apply(spSkeleton& skeleton, float time, float alpha) const {
    spBone& bone = *skeleton.bones[static_cast<size_t>(index)];
    float v[2];
    valuesAt(time, v);
    // Scale keys multiply the setup scale instead of adding to it: setup 2 and key 1.5 aim at 3,
    // and a key of 1 means the setup pose.
    bone.scaleX = lerp(bone.scaleX, bone.data->scaleX * v[0], alpha);
    bone.scaleY = lerp(bone.scaleY, bone.data->scaleY * v[1], alpha);
}

void spScaleTimeline::blendToSetup(spSkeleton& skeleton, float alpha) const {
    spBone& bone = *skeleton.bones[static_cast<size_t>(index)];
    bone.scaleX = lerp(bone.scaleX, bone.data->scaleX, alpha);
    bone.scaleY = lerp(bone.scaleY, bone.data->scaleY, alpha);
}

void spShearTimeline::apply(spSkeleton& skeleton, float time, float alpha) const {
    spBone& bone = *skeleton.bones[static_cast<size_t>(index)];
    float v[2];
    valuesAt(time, v);
    // Shear keys are degrees added to the setup shear, mixed without the short-way rule that
    // rotation uses.
    bone.shearX = lerp(bone.shearX, bone.data->shearX + v[0], alpha);
    bone.shearY = lerp(bone.shearY, bone.data->shearY + v[1], alpha);
}

void spShearTimeline::blendToSetup(spSkeleton& skeleton, float alpha) const {
    spBone& bone = *skeleton.bones[static_cast<size_t>(index)];
    bone.shearX = lerp(bone.shearX, bone.data->shearX, alpha);
    bone.shearY = lerp(bone.shearY, bone.data->shearY, alpha);
}

void spColorTimeline::apply(spSkeleton& skeleton, float time, float alpha) const {
    spSlot& slot = *skeleton.slots[static_cast<size_t>(index)];
    float v[4];
    valuesAt(time, v);
    // Colour keys are absolute: they replace the slot's setup colour and are not combined with it.
    slot.color.r = lerp(slot.color.r, v[0], alpha);
    slot.color.g = lerp(slot.color.g, v[1], alpha);
    slot.color.b = lerp(slot.color.b, v[2], alpha);
    slot.color.a = lerp(slot.color.a, v[3], alpha);
}

// Returns only the light colour towards setup; darkColor is left alone.
void spColorTimeline::blendToSetup(spSkeleton& skeleton, float alpha) const {
    spSlot& slot = *skeleton.slots[static_cast<size_t>(index)];
    const spColor& setup = slot.data->color;
    slot.color.r = lerp(slot.color.r, setup.r, alpha);
    slot.color.g = lerp(slot.color.g, setup.g, alpha);
    slot.color.b = lerp(slot.color.b, setup.b, alpha);
    slot.color.a = lerp(slot.color.a, setup.a, alpha);
}

void spAttachmentTimeline::apply(spSkeleton& skeleton, float time, float) const {
    // Before the first key the slot keeps what it shows. An attachment cannot be partly shown, so
    // alpha is ignored and the switch is immediate.
    if (times.empty() || time < times[0]) return;
    spSlot& slot = *skeleton.slots[static_cast<size_t>(slotIndex)];
    const std::string& name = names[frameAt(times, time)];
    // An empty name clears the slot, and so does a name found in neither the current skin nor the
    // default one.
    slot.setAttachment(name.empty() ? nullptr : skeleton.getAttachment(slotIndex, name));
}

void spDrawOrderTimeline::apply(spSkeleton& skeleton, float time, float) const {
    if (times.empty() || time < times[0]) return;
    const std::vector<int>& order = orders[frameAt(times, time)];
    // An empty order stands for the setup order, which is the order of the slots list.
    if (order.empty()) {
        for (size_t i = 0; i < skeleton.slots.size(); ++i) skeleton.drawOrder[i] = skeleton.slots[i].get();
        return;
    }
    // order[i] is the index of the slot drawn at place i, so {2, 0, 1} draws slot 2 first. A
    // shorter list leaves the remaining places as they were.
    for (size_t i = 0; i < order.size() && i < skeleton.drawOrder.size(); ++i)
        skeleton.drawOrder[i] = skeleton.slots[static_cast<size_t>(order[i])].get();
}

bool spAnimation::keys(long propertyId) const {
    for (const auto& t : timelines)
        if (t->propertyId() == propertyId) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Skeleton data

template <typename T>
static T* findNamed(const std::vector<std::unique_ptr<T>>& list, const std::string& name) {
    // A linear search that returns the first match; the pointer belongs to the list and must not
    // be deleted.
    for (const auto& item : list)
        if (item->name == name) return item.get();
    return nullptr;
}

spBoneData* spSkeletonData::findBone(const std::string& name) const { return findNamed(bones, name); }
spSlotData* spSkeletonData::findSlot(const std::string& name) const { return findNamed(slots, name); }
spSkin* spSkeletonData::findSkin(const std::string& name) const { return findNamed(skins, name); }
spEventData* spSkeletonData::findEvent(const std::string& name) const { return findNamed(events, name); }
spAnimation* spSkeletonData::findAnimation(const std::string& name) const { return findNamed(animations, name); }

// ---------------------------------------------------------------------------------------------
// Pose

void spBone::setToSetupPose() {
    // Resets the local values only; the world matrix keeps the old pose until updateWorldTransform
    // runs.
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

// Builds the world matrix from the local values and the parent's world matrix, so the parent must
// have been updated first in the same pass.
void spBone::updateWorldTransform() {
    // The two axes get their own angles: x points along rotation + shearX, and y a quarter turn
    // further plus shearY. Equal shears act as a plain rotation, while a difference skews the
    // bone.
    const float rx = (rotation + shearX) * kDegToRad;
    const float ry = (rotation + 90.0f + shearY) * kDegToRad;
    const float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
    const float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;
    // The flips are applied at the root bone and reach children through the parent matrix. Modes
    // below that discard the parent's axes or their signs must put the flips back themselves.
    const float fx = skeleton && skeleton->flipX ? -1.0f : 1.0f;
    const float fy = skeleton && skeleton->flipY ? -1.0f : 1.0f;
    if (!parent) {
        m00 = la * fx;
        m01 = lb * fx;
        m10 = lc * fy;
        m11 = ld * fy;
        worldX = x * fx + (skeleton ? skeleton->x : 0.0f);
        worldY = y * fy + (skeleton ? skeleton->y : 0.0f);
        return;
    }
    const float pa = parent->m00, pb = parent->m01, pc = parent->m10, pd = parent->m11;
    // The position uses the parent's full matrix in each transform mode; the mode changes only the
    // axes.
    worldX = pa * x + pb * y + parent->worldX;
    worldY = pc * x + pd * y + parent->worldY;
    // The parent's part that the bone takes, as a matrix [a b; c d] applied to the local one.
    float a = pa, b = pb, c = pc, d = pd;
    switch (data->transformMode) {
    case TransformMode::Normal:
        break;
    case TransformMode::OnlyTranslation:
        a = fx, b = 0, c = 0, d = fy;
        break;
    case TransformMode::NoRotationOrReflection: {
        // The lengths of the parent's axes, without their direction.
        a = std::sqrt(pa * pa + pc * pc) * fx, b = 0;
        c = 0, d = std::sqrt(pb * pb + pd * pd) * fy;
        break;
    }
    case TransformMode::NoScale: {
        // The parent's axes as unit vectors: its rotation and reflection.
        float lx = std::sqrt(pa * pa + pc * pc), ly = std::sqrt(pb * pb + pd * pd);
        // An axis scaled to zero has no direction, so it falls back to the matching unit axis
        // instead of dividing by zero.
        a = lx > 0 ? pa / lx : 1, c = lx > 0 ? pc / lx : 0;
        b = ly > 0 ? pb / ly : 0, d = ly > 0 ? pd / ly : 1;
        break;
    }
    case TransformMode::NoScaleOrReflection: {
        // Takes the angle of the parent's x axis alone and builds a pure rotation from it. A
        // parent mirrored in x, with axes (-1, 0) and (0, 1), therefore gives a half turn and no
        // mirroring.
        float angle = std::atan2(pc, pa);
        a = std::cos(angle), b = -std::sin(angle);
        c = std::sin(angle), d = std::cos(angle);
        break;
    }
    }
    m00 = a * la + b * lc;
    m01 = a * lb + b * ld;
    m10 = c * la + d * lc;
    m11 = c * lb + d * ld;
}

void spSlot::setAttachment(spAttachment* a) {
    // Showing the same attachment again keeps the slot's deformed vertices. A real change drops
    // them, because they were made for the old attachment's vertex list.
    if (attachment == a) return;
    attachment = a;
    attachmentVertices.clear();
}

void spSlot::setToSetupPose() {
    color = data->color;
    // The dark colour is copied only when both sides have one; a slot's darkColor is created in
    // the skeleton's constructor.
    if (darkColor && data->darkColor) *darkColor = *data->darkColor;
    if (data->attachmentName.empty()) {
        setAttachment(nullptr);
    } else {
        // Clearing the pointer first makes setAttachment see a change even when the lookup returns
        // the attachment already shown, so its deformed vertices are dropped too.
        attachment = nullptr;
        setAttachment(bone->skeleton->getAttachment(data->index, data->attachmentName));
    }
}

spSkeleton::spSkeleton(std::shared_ptr<const spSkeletonData> d) : data(std::move(d)) {
    for (const auto& bd : data->bones) {
        auto bone = std::make_unique<spBone>();
        bone->data = bd.get();
        bone->skeleton = this;
        // Parents must precede their children in the data: the parent is fetched from the bones
        // made so far. updateWorldTransform relies on the same order.
        bone->parent = bd->parent ? bones[static_cast<size_t>(bd->parent->index)].get() : nullptr;
        bones.push_back(std::move(bone));
    }
    for (const auto& sd : data->slots) {
        auto slot = std::make_unique<spSlot>();
        slot->data = sd.get();
        slot->bone = bones[static_cast<size_t>(sd->boneData->index)].get();
        if (sd->darkColor) slot->darkColor = std::make_unique<spColor>(*sd->darkColor);
        drawOrder.push_back(slot.get());
        slots.push_back(std::move(slot));
    }
    // The slots look up attachments through bone->skeleton, so this runs once bones and slots are
    // all linked. The world matrices follow, so a new skeleton can be drawn at once.
    setToSetupPose();
    updateWorldTransform();
}

void spSkeleton::updateWorldTransform() {
    for (auto& bone : bones) bone->updateWorldTransform();
}

void spSkeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void spSkeleton::setBonesToSetupPose() {
    for (auto& bone : bones) bone->setToSetupPose();
}

void spSkeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots.size(); ++i) {
        // Undoes any draw order timeline as well, putting the slots back in list order.
        drawOrder[i] = slots[i].get();
        slots[i]->setToSetupPose();
    }
}

spBone* spSkeleton::findBone(const std::string& name) const {
    for (const auto& b : bones)
        if (b->data->name == name) return b.get();
    return nullptr;
}

spSlot* spSkeleton::findSlot(const std::string& name) const {
    int i = findSlotIndex(name);
    return i < 0 ? nullptr : slots[static_cast<size_t>(i)].get();
}

int spSkeleton::findSlotIndex(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->data->name == name) return static_cast<int>(i);
    return -1;
}

spAttachment* spSkeleton::getAttachment(int slotIndex, const std::string& name) const {
    // The current skin wins, and the default skin fills in whatever it lacks. The result is null
    // when neither has the name for this slot.
    if (skin)
        if (spAttachment* a = skin->getAttachment(slotIndex, name)) return a;
    return data->defaultSkin ? data->defaultSkin->getAttachment(slotIndex, name) : nullptr;
}

spAttachment* spSkeleton::getAttachment(const std::string& slotName, const std::string& name) const {
    int i = findSlotIndex(slotName);
    return i < 0 ? nullptr : getAttachment(i, name);
}

bool spSkeleton::setAttachment(const std::string& slotName, const char* attachmentName) {
    int i = findSlotIndex(slotName);
    if (i < 0) return false;
    spAttachment* a = nullptr;
    // A null name empties the slot and succeeds, while an unknown name returns false and leaves
    // the slot as it was.
    if (attachmentName) {
        a = getAttachment(i, attachmentName);
        if (!a) return false;
    }
    slots[static_cast<size_t>(i)]->setAttachment(a);
    return true;
}

bool spSkeleton::setSkin(const char* skinName) {
    const spSkin* next = nullptr;
    if (skinName) {
        next = data->findSkin(skinName);
        if (!next) return false;
    }
    // Setting a null skin, or the same one again, swaps nothing: the slots go on showing what they
    // have.
    if (next && next != skin) {
        for (size_t i = 0; i < slots.size(); ++i) {
            spSlot& slot = *slots[i];
            const std::string* name = nullptr;
            if (skin) {
                // A slot showing the old skin's attachment shows the new skin's of the same name.
                for (const auto& entry : skin->attachments)
                    if (entry.first.first == static_cast<int>(i) && entry.second.get() == slot.attachment)
                        name = &entry.first.second;
            } else if (!slot.data->attachmentName.empty()) {
                // With no skin set before, there is no old name to match, so the slot's setup
                // attachment is looked up in the new skin, whatever the slot shows now.
                name = &slot.data->attachmentName;
            }
            // A slot changes only if the new skin has that name; otherwise it keeps its present
            // attachment, even one from the old skin.
            if (name)
                if (spAttachment* a = next->getAttachment(static_cast<int>(i), *name)) slot.setAttachment(a);
        }
    }
    // Assigned last, because the loop above still reads the old skin to find the names.
    skin = next;
    return true;
}

}  // namespace spine
