/*
 * Holds the bone tree of a 3D sprite and computes its poses. Skeleton3D builds one bone for each
 * model node and updates the tree from its roots; each Bone3D blends the values set by animations
 * over the model's pose into a local matrix, then multiplies it by its parent's world matrix.
 * Animation values therefore have to be set before updateBoneMatrix for the world matrices to show
 * them. The matrix and quaternion helpers at the top take poses apart, mix them and put them
 * together again.
 */
#include "3d/Skeleton3D.h"

#include <cmath>

#include "3d/Bundle3D.h"
#include "base/Log.h"

namespace engine {

void decomposeMat4(const Mat4& m, Vec3* translation, Quaternion* rotation, Vec3* scale) {
    *translation = Vec3(m.m[12], m.m[13], m.m[14]);
    Vec3 cols[3] = {Vec3(m.m[0], m.m[1], m.m[2]), Vec3(m.m[4], m.m[5], m.m[6]), Vec3(m.m[8], m.m[9], m.m[10])};
    Vec3 s(cols[0].length(), cols[1].length(), cols[2].length());
    // A negative determinant means the matrix mirrors, which no rotation can express, so the
    // mirror goes into the x scale. With columns (-1,0,0), (0,1,0), (0,0,1) the determinant is -1,
    // s.x becomes -1 and the remaining rotation is the identity.
    if (cols[0].cross(cols[1]).dot(cols[2]) < 0.0f) s.x = -s.x;
    *scale = s;
    // A column scaled to zero is divided by 1 instead, so the rotation gets zeros and not NaN.
    const float sx = s.x != 0.0f ? s.x : 1.0f, sy = s.y != 0.0f ? s.y : 1.0f, sz = s.z != 0.0f ? s.z : 1.0f;
    const float r00 = cols[0].x / sx, r10 = cols[0].y / sx, r20 = cols[0].z / sx;
    const float r01 = cols[1].x / sy, r11 = cols[1].y / sy, r21 = cols[1].z / sy;
    const float r02 = cols[2].x / sz, r12 = cols[2].y / sz, r22 = cols[2].z / sz;
    Quaternion q;
    const float trace = r00 + r11 + r22;
    // The branch is chosen so that the square root is taken of a number well above zero, which
    // keeps the divisions stable. For the identity the trace is 3, k is 0.25 and w is 0.25 / 0.25
    // = 1.
    if (trace > 0.0f) {
        const float k = 0.5f / std::sqrt(trace + 1.0f);
        q = Quaternion((r21 - r12) * k, (r02 - r20) * k, (r10 - r01) * k, 0.25f / k);
    } else if (r00 > r11 && r00 > r22) {
        const float k = 2.0f * std::sqrt(1.0f + r00 - r11 - r22);
        q = Quaternion(0.25f * k, (r01 + r10) / k, (r02 + r20) / k, (r21 - r12) / k);
    } else if (r11 > r22) {
        const float k = 2.0f * std::sqrt(1.0f + r11 - r00 - r22);
        q = Quaternion((r01 + r10) / k, 0.25f * k, (r12 + r21) / k, (r02 - r20) / k);
    } else {
        const float k = 2.0f * std::sqrt(1.0f + r22 - r00 - r11);
        q = Quaternion((r02 + r20) / k, (r12 + r21) / k, 0.25f * k, (r10 - r01) / k);
    }
    *rotation = q.getNormalized();
}

Mat4 composeMat4(const Vec3& t, const Quaternion& r, const Vec3& s) {
    Mat4 m = Mat4::createRotation(r);
    // Scaling the columns of the rotation applies the scale first, then the rotation, then the
    // translation; decomposeMat4 relies on the same order.
    for (int i = 0; i < 3; ++i) {
        m.m[i] *= s.x;
        m.m[4 + i] *= s.y;
        m.m[8 + i] *= s.z;
    }
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

Quaternion slerpQuaternion(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation, so flipping b changes only the path
    // taken.
    if (cosom < 0.0f) {  // the short way round
        cosom = -cosom;
        b = Quaternion(-b.x, -b.y, -b.z, -b.w);
    }
    float k0, k1;
    // For nearly equal rotations sin(omega) gets close to zero, so a linear mix is used; the
    // normalization at the end restores unit length.
    if (cosom > 0.9995f) {
        k0 = 1.0f - t;
        k1 = t;
    } else {
        const float omega = std::acos(cosom);
        const float sinom = std::sin(omega);
        k0 = std::sin((1.0f - t) * omega) / sinom;
        k1 = std::sin(t * omega) / sinom;
    }
    return Quaternion(a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1)
        .getNormalized();
}

// ---- Bone3D ----

Bone3D* Bone3D::create(const std::string& id) {
    auto* bone = new Bone3D();
    bone->_name = id;
    bone->autorelease();
    return bone;
}

Bone3D::~Bone3D() {
    // Children can outlive this bone, and their parent pointer is not retained, so it must not be
    // left pointing here.
    for (Bone3D* child : _children) child->_parent = nullptr;
}

void Bone3D::setOriPose(const Mat4& pose) {
    _oriPose = pose;
    decomposeMat4(pose, &_oriT, &_oriR, &_oriS);
    // Gives the bone a usable local pose before the first update.
    _local = pose;
}

void Bone3D::setAnimationValue(const void* source, const Vec3* translation, const Quaternion* rotation,
                               const Vec3* scale, float weight) {
    // Each source has one entry, which a later call overwrites. The flags are reset every time, so
    // a part passed as null falls back to the model's pose and not to an older value.
    Blend& b = _blend[source];
    b.hasT = translation != nullptr;
    b.hasR = rotation != nullptr;
    b.hasS = scale != nullptr;
    if (translation) b.t = *translation;
    if (rotation) b.r = *rotation;
    if (scale) b.s = *scale;
    // Negative, NaN and infinite weights become 0, and updateLocalMat skips those entries.
    b.weight = std::isfinite(weight) ? std::max(0.0f, weight) : 0.0f;
}

void Bone3D::removeAnimationValue(const void* source) { _blend.erase(source); }

Bone3D* Bone3D::getChildBoneByIndex(int index) const {
    return index >= 0 ? _children.at(static_cast<size_t>(index)) : nullptr;
}

void Bone3D::addChildBone(Bone3D* bone) {
    if (!bone || bone == this || _children.contains(bone)) return;
    // Walks up from this bone to the root: finding the new child there would close a loop, and
    // updateWorldMat would recurse without end.
    for (Bone3D* p = this; p; p = p->_parent)
        if (p == bone) {
            log("Bone3D: %s cannot be a child of its own descendant", bone->_name.c_str());
            return;
        }
    if (bone->_parent) bone->_parent->removeChildBone(bone);
    _children.pushBack(bone);
    bone->_parent = this;
}

void Bone3D::removeChildBone(Bone3D* bone) {
    if (!bone || !_children.contains(bone)) return;
    // The link is cleared first, because erasing may drop the last reference to the bone.
    bone->_parent = nullptr;
    _children.eraseObject(bone);
}

void Bone3D::removeAllChildBone() {
    for (Bone3D* child : _children) child->_parent = nullptr;
    _children.clear();
}

void Bone3D::updateLocalMat() {
    if (_blend.empty()) {
        _local = _oriPose;
        return;
    }
    // Weighted blend of the animations over the model's pose: translation and scale linear,
    // rotation by slerp, each animation taking its share of the weight seen so far.
    Vec3 t = _oriT, s = _oriS;
    Quaternion r = _oriR;
    float total = 0.0f;
    bool first = true;
    for (const auto& entry : _blend) {
        const Blend& b = entry.second;
        if (b.weight <= 0.0f) continue;
        const Vec3 bt = b.hasT ? b.t : _oriT, bs = b.hasS ? b.s : _oriS;
        const Quaternion br = b.hasR ? b.r : _oriR;
        if (first) {
            t = bt;
            s = bs;
            r = br;
            total = b.weight;
            first = false;
            continue;
        }
        total += b.weight;
        // This keeps a running weighted average. Values 0, 10 and 20 with weights 1, 1 and 2 give
        // 5 after the second (k = 1/2) and 12.5 after the third (k = 2/4).
        const float k = b.weight / total;
        t = t + (bt - t) * k;
        s = s + (bs - s) * k;
        r = slerpQuaternion(r, br, k);
    }
    // A total below one leaves the rest to the model's pose.
    if (!first && total < 1.0f) {
        t = _oriT + (t - _oriT) * total;
        s = _oriS + (s - _oriS) * total;
        r = slerpQuaternion(_oriR, r, total);
    }
    _local = composeMat4(t, r, s);
}

void Bone3D::updateWorldMat() {
    updateLocalMat();
    // The parent's world matrix must be current already, which holds when the update starts at a
    // root.
    _world = _parent ? _parent->_world * _local : _local;
    for (Bone3D* child : _children) child->updateWorldMat();
}

// ---- Skeleton3D ----

Skeleton3D* Skeleton3D::create(const std::vector<const NodeData*>& roots) {
    auto* skeleton = new Skeleton3D();
    for (const NodeData* node : roots) skeleton->addTree(node, nullptr);
    // World matrices are valid from the start, even if no animation ever plays.
    skeleton->updateBoneMatrix();
    skeleton->autorelease();
    return skeleton;
}

Skeleton3D::~Skeleton3D() { removeAllBones(); }

void Skeleton3D::addTree(const NodeData* node, Bone3D* parent) {
    if (!node) return;
    Bone3D* bone = Bone3D::create(node->id);
    bone->setOriPose(node->transform);
    _bones.pushBack(bone);
    if (parent)
        parent->addChildBone(bone);
    else
        _roots.pushBack(bone);
    for (const auto& child : node->children) addTree(child.get(), bone);
}

void Skeleton3D::removeAllBones() {
    // The links go before the lists, so a bone still retained elsewhere is left without a parent
    // or children.
    for (Bone3D* bone : _bones) bone->removeAllChildBone();
    _bones.clear();
    _roots.clear();
}

void Skeleton3D::addBone(Bone3D* bone) {
    if (!bone || _bones.contains(bone)) {
        log("Skeleton3D::addBone: %s", bone ? "the bone is here already" : "no bone");
        return;
    }
    _bones.pushBack(bone);
    // A bone with a parent is updated through that parent and must not be a root as well.
    if (!bone->getParentBone()) _roots.pushBack(bone);
}

Bone3D* Skeleton3D::getBoneByName(const std::string& id) const {
    for (Bone3D* bone : _bones)
        if (bone->getName() == id) return bone;
    return nullptr;
}

Bone3D* Skeleton3D::getRootBone(int index) const {
    return index >= 0 ? _roots.at(static_cast<size_t>(index)) : nullptr;
}

Bone3D* Skeleton3D::getBoneByIndex(unsigned int index) const { return _bones.at(index); }

int Skeleton3D::getBoneIndex(Bone3D* bone) const { return static_cast<int>(_bones.getIndex(bone)); }

void Skeleton3D::updateBoneMatrix() {
    for (Bone3D* root : _roots) root->updateWorldMat();
}

}  // namespace engine
