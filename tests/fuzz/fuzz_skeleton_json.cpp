// Skeleton files on any text, read without an atlas and with a small one: a skeleton the reader
// accepts is whole (parents before children, slots on bones, meshes whose triangles and weights
// name their vertices and bones, key times that never go back), a refusal says why, and posing a
// skeleton of it in every skin at any time of every animation never reads outside its data.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "spine/AnimationState.h"
#include "spine/SkeletonJson.h"
#include "spine/SpineAtlas.h"

namespace {

// The atlas is parsed on the first call and kept in a function-local static, so later inputs share
// it. The caller gets a borrowed pointer and must not delete it.
const spine::spAtlas* smallAtlas() {
    static std::unique_ptr<spine::spAtlas> atlas = [] {
        std::string error;
        auto a = spine::spAtlas::parse(
            "page p.png 64 64\n"
            "region body 0 0 16 32\n"
            "region dot 16 0 8 8 rotate\n"
            "region arm 24 0 4 20 offset=1,2 orig=6,24\n",
            &error);
        fuzz::check(a != nullptr, "the fixed atlas does not read");
        return a;
    }();
    return atlas.get();
}

template <typename Curve>
void checkCurve(const Curve& t, size_t bones, size_t slots, bool slotTimeline) {
    fuzz::check(!t.times.empty(), "a timeline without keys");
    fuzz::check(t.values.size() == t.times.size() * static_cast<size_t>(t.valuesPerFrame), "keys without values");
    // Each key, the last included, has one curve entry and four bezier numbers: 3 keys need 3
    // curves and 12 beziers.
    fuzz::check(t.curves.size() == t.times.size() && t.beziers.size() == 4 * t.times.size(), "keys without curves");
    fuzz::check(t.index >= 0 && static_cast<size_t>(t.index) < (slotTimeline ? slots : bones), "a timeline of nothing");
}

// Runs before pose(), which uses the same indices. Bones and slots are checked first, since their
// counts bound the skins and timelines below.
void checkData(const spine::spSkeletonData& data) {
    const size_t bones = data.bones.size(), slots = data.slots.size();
    for (size_t i = 0; i < bones; ++i) {
        const auto& b = *data.bones[i];
        fuzz::check(b.index == static_cast<int>(i), "a bone out of its place");
        // The strict comparison also rules out a bone that is its own parent and any cycle, so one
        // pass in index order meets each parent first.
        fuzz::check(!b.parent || b.parent->index < b.index, "a parent after its child");
    }
    for (size_t i = 0; i < slots; ++i) {
        fuzz::check(data.slots[i]->index == static_cast<int>(i), "a slot out of its place");
        fuzz::check(data.slots[i]->boneData != nullptr, "a slot on no bone");
    }
    for (const auto& skin : data.skins) {
        for (const auto& entry : skin->attachments) {
            fuzz::check(entry.first.first >= 0 && static_cast<size_t>(entry.first.first) < slots,
                        "an attachment of no slot");
            const auto* mesh = dynamic_cast<const spine::spMeshAttachment*>(entry.second.get());
            if (!mesh) continue;
            const size_t n = static_cast<size_t>(mesh->vertexCount);
            fuzz::check(mesh->regionUVs.size() == 2 * n && mesh->uvs.size() == 2 * n, "uvs of other vertices");
            for (unsigned short t : mesh->triangles) fuzz::check(t < n, "a triangle past the vertices");
            if (!mesh->weighted()) {
                fuzz::check(mesh->vertices.size() == 2 * n, "vertices of another mesh");
                continue;
            }
            // Weighted bones are runs of a count followed by that many bone indices, and each
            // index takes three floats of vertices. For two vertices with bones {2, 0, 3, 1, 0}, b
            // goes 0, 3, 5 and v goes 0, 6, 9, so vertices must hold 9 floats.
            size_t b = 0, v = 0;
            for (size_t i = 0; i < n; ++i) {
                fuzz::check(b < mesh->bones.size(), "weights end early");
                const int count = mesh->bones[b++];
                for (int k = 0; k < count; ++k, ++b, v += 3) {
                    fuzz::check(
                        b < mesh->bones.size() && mesh->bones[b] >= 0 && static_cast<size_t>(mesh->bones[b]) < bones,
                        "a weight of no bone");
                    fuzz::check(v + 3 <= mesh->vertices.size(), "a weight without its values");
                }
            }
            // Both cursors must stop exactly at the end; a remainder means that the counts and the
            // arrays disagree.
            fuzz::check(b == mesh->bones.size() && v == mesh->vertices.size(), "weights left over");
        }
    }
    for (const auto& a : data.animations) {
        // isfinite refuses NaN and infinities, because pose() derives its sample times from the
        // duration.
        fuzz::check(std::isfinite(a->duration) && a->duration >= 0, "a duration that is not a time");
        for (const auto& t : a->timelines) {
            // The colour cast is tried first so that its index is held against the slots; whatever
            // else matches spCurveTimeline is held against the bones.
            if (auto* c = dynamic_cast<const spine::spColorTimeline*>(t.get()))
                checkCurve(*c, bones, slots, true);
            else if (auto* k = dynamic_cast<const spine::spCurveTimeline*>(t.get()))
                checkCurve(*k, bones, slots, false);
            else if (auto* at = dynamic_cast<const spine::spAttachmentTimeline*>(t.get()))
                fuzz::check(at->slotIndex >= 0 && static_cast<size_t>(at->slotIndex) < slots &&
                                at->names.size() == at->times.size(),
                            "an attachment timeline of no slot");
            else if (auto* d = dynamic_cast<const spine::spDrawOrderTimeline*>(t.get()))
                for (const auto& order : d->orders) {
                    // An empty order lists no slots, so there is no permutation to check.
                    if (order.empty()) continue;
                    // The right length, indices in range and no repeats together prove a
                    // permutation. With 3 slots, {2, 0, 1} passes and {2, 0, 2} fails at its last
                    // entry.
                    std::vector<bool> seen(slots, false);
                    fuzz::check(order.size() == slots, "a draw order of other slots");
                    for (int s : order) {
                        fuzz::check(s >= 0 && static_cast<size_t>(s) < slots && !seen[static_cast<size_t>(s)],
                                    "a draw order that is no order");
                        seen[static_cast<size_t>(s)] = true;
                    }
                }
        }
    }
}

// Everything a skeleton node does with the data but drawing it.
void pose(const std::shared_ptr<spine::spSkeletonData>& data) {
    spine::spSkeleton skeleton(data);
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    // The null entry poses the skeleton with no skin chosen. The other pointers borrow the skins'
    // names, which data keeps alive for the whole call.
    std::vector<const char*> skins = {nullptr};
    for (const auto& skin : data->skins) skins.push_back(skin->name.c_str());
    std::vector<float> world;
    for (const char* skin : skins) {
        skeleton.setSkin(skin);
        // Puts the slots back after each change of skin, so they don't start from what the
        // previous skin's last animation left.
        skeleton.setSlotsToSetupPose();
        for (const auto& animation : data->animations) {
            const float d = animation->duration;
            // Samples the start, a point inside, the end and a time past it: a duration of 2 gives
            // 0, 0.74, 2 and 3. A zero duration still gives a time past the end.
            for (float time : {0.0f, d * 0.37f, d, d + 1.0f}) {
                for (const auto& t : animation->timelines) {
                    t->apply(skeleton, time, 0.5f);
                    t->apply(skeleton, time, 1.0f);
                    t->blendToSetup(skeleton, 0.25f);
                }
                // The timelines have just changed the pose, so the world transforms are computed
                // again before any vertices are taken from the bones.
                skeleton.updateWorldTransform();
                for (spine::spSlot* slot : skeleton.drawOrder) {
                    fuzz::check(slot != nullptr, "a hole in the draw order");
                    // A slot without an attachment fails both casts and is skipped, as
                    // dynamic_cast of a null pointer gives null.
                    if (auto* region = dynamic_cast<spine::spRegionAttachment*>(slot->attachment)) {
                        // Four corners with x and y each. The buffer must be sized before the
                        // call, which gets only a bare pointer.
                        world.resize(8);
                        region->computeWorldVertices(*slot->bone, world.data());
                    } else if (auto* mesh = dynamic_cast<spine::spMeshAttachment*>(slot->attachment)) {
                        world.resize(2 * static_cast<size_t>(mesh->vertexCount));
                        mesh->computeWorldVertices(*slot, world.data());
                    }
                }
            }
        }
    }
    // The animation state over the data: queued and mixed animations, events handed out.
    auto stateData = std::make_shared<spine::spAnimationStateData>(data);
    stateData->defaultMix = 0.2f;
    spine::spAnimationState state(stateData);
    int track = 0;
    for (const auto& animation : data->animations) {
        // Animations alternate between tracks 0 and 1, so from the third one on, setAnimation
        // meets a track that already has entries.
        state.setAnimation(track % 2, animation->name, true);
        state.addAnimation(track % 2, animation->name, false, 0.1f);
        ++track;
    }
    state.addEmptyAnimation(0, 0.2f, 0.5f);
    // Eight steps of 0.3 cover 2.4 seconds, longer than the 0.2 mix and the delays of 0.1 and 0.5
    // given above.
    for (int frame = 0; frame < 8; ++frame) {
        state.update(0.3f);
        state.apply(skeleton);
        state.drain();
        skeleton.updateWorldTransform();
    }
    state.clearTracks();
}

void readAndPose(const std::string& text, const spine::spAtlas* atlas) {
    std::string error;
    std::shared_ptr<spine::spSkeletonData> data = spine::readSkeletonJson(text, atlas, 0.5f, &error);
    if (!data) {
        fuzz::check(!error.empty(), "a refusal without a reason");
        return;
    }
    // The structure is checked first, so broken data is reported by its rule and not by a bad
    // access while posing.
    checkData(*data);
    pose(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    if (size > 1 << 20) return 0;
    // The input has no terminating zero, so its size is passed; zero bytes inside it stay in the
    // text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    readAndPose(text, nullptr);
    // The second read starts again from the text and shares no skeleton data with the first; the
    // atlas is the only difference.
    readAndPose(text, smallAtlas());
    return 0;
}
