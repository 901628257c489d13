/*
 * Implements the parts of the armature data classes that need more than a field: pose copying and
 * differencing, colour conversion, bounds-checked lookups and the keyed adds. A loader fills the
 * containers top down through the add methods, and playback code reads them back by name or index.
 * Lookups answer null for something absent, so callers test the result instead of checking
 * beforehand.
 */
#include "studio/ArmatureData.h"

#include <cmath>

#include "2d/ActionCreate.h"
#include "base/Log.h"

namespace studio {

BaseData* BaseData::create() { ENGINE_CREATE_PLAIN(BaseData) }
DisplayData* DisplayData::create() { ENGINE_CREATE_PLAIN(DisplayData) }
BoneData* BoneData::create() { ENGINE_CREATE_PLAIN(BoneData) }
ArmatureData* ArmatureData::create() { ENGINE_CREATE_PLAIN(ArmatureData) }
FrameData* FrameData::create() { ENGINE_CREATE_PLAIN(FrameData) }
MovementBoneData* MovementBoneData::create() { ENGINE_CREATE_PLAIN(MovementBoneData) }
MovementData* MovementData::create() { ENGINE_CREATE_PLAIN(MovementData) }
AnimationData* AnimationData::create() { ENGINE_CREATE_PLAIN(AnimationData) }
ContourData* ContourData::create() { ENGINE_CREATE_PLAIN(ContourData) }
TextureData* TextureData::create() { ENGINE_CREATE_PLAIN(TextureData) }

// Takes over the shared pose fields only; called on a BoneData or FrameData it leaves names,
// displays, durations and events as they were. A null source changes nothing.
void BaseData::copy(const BaseData* o) {
    if (!o) return;
    x = o->x;
    y = o->y;
    zOrder = o->zOrder;
    skewX = o->skewX;
    skewY = o->skewY;
    scaleX = o->scaleX;
    scaleY = o->scaleY;
    tweenRotate = o->tweenRotate;
    isUseColorInfo = o->isUseColorInfo;
    a = o->a;
    r = o->r;
    g = o->g;
    b = o->b;
}

// Leaves zOrder and tweenRotate of this object untouched, and with either end null leaves the
// whole object as it was.
void BaseData::subtract(const BaseData* from, const BaseData* to, bool limit) {
    if (!from || !to) return;
    x = to->x - from->x;
    y = to->y - from->y;
    scaleX = to->scaleX - from->scaleX;
    scaleY = to->scaleY - from->scaleY;
    skewX = to->skewX - from->skewX;
    skewY = to->skewY - from->skewY;
    // This object's own flag counts too, so once a reused delta has carried colour it keeps
    // computing it.
    if (isUseColorInfo || from->isUseColorInfo || to->isUseColorInfo) {
        a = to->a - from->a;
        r = to->r - from->r;
        g = to->g - from->g;
        b = to->b - from->b;
        isUseColorInfo = true;
    } else {
        a = r = g = b = 0;
        isUseColorInfo = false;
    }
    if (limit) {
        // Brings an angle into -180..180 by whole turns: 190 gives ceil(10 / 360) = 1 turn off, so
        // -170; exactly 180 or -180 stays as it is.
        auto shortest = [](float d) {
            if (d > 180) d -= 360 * std::ceil((d - 180) / 360);
            if (d < -180) d += 360 * std::ceil((-d - 180) / 360);
            return d;
        };
        skewX = shortest(skewX);
        skewY = shortest(skewY);
    }
    // Added after the limit, which would otherwise strip the extra turns again. From 350 to 10
    // with tweenRotate 1: -340 is shortened to 20, then becomes 380.
    if (to->tweenRotate != 0) {
        skewX += to->tweenRotate * 360;
        skewY += to->tweenRotate * 360;
    }
}

void BaseData::setColor(const engine::Color4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

engine::Color4B BaseData::getColor() const {
    // Channels are plain ints and may leave the byte range; without the clamp the cast would wrap,
    // turning 300 into 44.
    auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return engine::Color4B(clamp(r), clamp(g), clamp(b), clamp(a));
}

DisplayData* BoneData::getDisplayData(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= displayDataList.size()) return nullptr;
    return displayDataList.at(static_cast<size_t>(index));
}

void ArmatureData::addBoneData(BoneData* boneData) {
    if (!boneData) {
        engine::log("studio: ArmatureData::addBoneData: no bone data");
        return;
    }
    // Must run before the insert, since afterwards the name is always found. A second bone of the
    // same name replaces the data but keeps its first place in the order.
    if (!boneDataDic.at(boneData->name)) boneOrder.push_back(boneData->name);
    boneDataDic.insert(boneData->name, boneData);
}

FrameData* MovementBoneData::getFrameData(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= frameList.size()) return nullptr;
    return frameList.at(static_cast<size_t>(index));
}

void MovementData::addMovementBoneData(MovementBoneData* data) {
    if (!data) {
        engine::log("studio: MovementData::addMovementBoneData: no bone data");
        return;
    }
    movBoneDataDic.insert(data->name, data);
}

void AnimationData::addMovement(MovementData* movementData) {
    if (!movementData) {
        engine::log("studio: AnimationData::addMovement: no movement");
        return;
    }
    // Tested before the insert for the same reason as in addBoneData, so replacing a movement does
    // not list its name twice.
    if (!movementDataDic.at(movementData->name)) movementNames.push_back(movementData->name);
    movementDataDic.insert(movementData->name, movementData);
}

ContourData* TextureData::getContourData(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= contourDataList.size()) {
        engine::log("studio: TextureData::getContourData: index %d outside 0..%zu", index, contourDataList.size());
        return nullptr;
    }
    return contourDataList.at(static_cast<size_t>(index));
}

}  // namespace studio
