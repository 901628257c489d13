// Armature files on any text: the reader keeps a file whole or refuses it with a reason; what it
// keeps has bones after their parents, frames of positive length in order and contours of three
// points or more. Every armature it gives is then built, plays each of its movements (alone, in a
// list, from a frame) and is posed over some frames, and nothing reads outside its data.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "fuzz_common.h"
#include "studio/Armature.h"
#include "studio/ArmatureDataManager.h"

namespace {

void checkContent(const studio::ArmatureFileContent& content) {
    for (const studio::ArmatureData* armature : content.armatures) {
        for (const auto& entry : armature->boneDataDic) {
            const studio::BoneData* bone = entry.second;
            fuzz::check(bone->parentName.empty() || armature->getBoneData(bone->parentName) != nullptr,
                        "a bone of no parent");
        }
    }
    for (const studio::AnimationData* animation : content.animations) {
        for (const auto& m : animation->movementDataDic) {
            for (const auto& b : m.second->movBoneDataDic) {
                const studio::MovementBoneData* bone = b.second;
                fuzz::check(!bone->frameList.empty(), "a bone movement without frames");
                int at = 0;
                for (const studio::FrameData* frame : bone->frameList) {
                    fuzz::check(frame->duration >= 1 && frame->frameID == at, "frames out of order");
                    at += frame->duration;
                }
            }
        }
    }
    for (const studio::TextureData* texture : content.textures)
        for (const studio::ContourData* contour : texture->contourDataList)
            fuzz::check(contour->vertexList.size() >= 3, "a contour of fewer than three points");
}

void play(studio::Armature* armature) {
    studio::ArmatureAnimation* animation = armature->getAnimation();
    fuzz::check(animation != nullptr, "an armature without its animation");
    std::vector<std::string> names;
    if (studio::AnimationData* data = animation->getAnimationData()) names = data->movementNames;
    auto* director = engine::Director::getInstance();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            armature->update(1.0f / 60);
            armature->getBoundingBox();
        }
        director->mainLoop(1.0f / 60);
    };
    for (const std::string& name : names) {
        animation->play(name);
        frames(5);
        animation->play(name, 3, 1);
        frames(5);
    }
    for (int i = -1; i <= static_cast<int>(names.size()); ++i) animation->playWithIndex(i);
    if (!names.empty()) {
        animation->playWithNames(names, 2, true);
        frames(12);
        animation->gotoAndPlay(3);
        frames(3);
        animation->gotoAndPause(1 << 20);
        frames(2);
    }
    for (const auto& entry : armature->getBoneDic()) {
        studio::Bone* bone = entry.second;
        for (int i = -1; i < 3; ++i) bone->changeDisplayWithIndex(i, true);
    }
    frames(2);
    animation->stop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzz::scratch();
    if (size > 1 << 20) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    studio::ArmatureFileContent content;
    std::string error;
    if (!studio::readArmatureJson(text, &content, &error)) {
        fuzz::check(!error.empty(), "a refusal without a reason");
        return 0;
    }
    checkContent(content);

    // The file as a game loads it, then every armature it holds.
    const std::string file = dir + "armature.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    auto* manager = studio::ArmatureDataManager::getInstance();
    fuzz::check(manager->addArmatureFileInfo(file), "a file the reader took does not load");
    for (const studio::ArmatureData* armature : content.armatures) {
        studio::Armature* node = studio::Armature::create(armature->name);
        fuzz::check(node != nullptr, "an armature of the file cannot be built");
        node->retain();
        node->onEnter();
        play(node);
        node->onExit();
        node->release();
    }
    manager->removeArmatureFileInfo(file);
    studio::ArmatureDataManager::destroyInstance();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
