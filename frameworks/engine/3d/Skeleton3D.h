#pragma once
// Bones of a 3D sprite: a tree whose local poses come from the model's nodes, changed by the
// animations that play on the sprite. A bone's world matrix is relative to its sprite.
#include <map>
#include <string>

#include "base/Ref.h"
#include "base/Vector.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Vec3.h"

namespace engine {
struct NodeData;

class Bone3D : public Ref {
public:
    static Bone3D* create(const std::string& id);

    Bone3D() = default;
    ~Bone3D() override;

    const std::string& getName() const { return _name; }
    // The model's pose of the bone, and its translation, rotation and scale taken apart.
    void setOriPose(const Mat4& pose);
    const Mat4& getOriPose() const { return _oriPose; }
    void setInverseBindPose(const Mat4& m) { _invBindPose = m; }
    const Mat4& getInverseBindPose() const { return _invBindPose; }

    // What one playing animation (keyed by the animation's address) makes of the bone this frame.
    // Missing parts keep the bone's own pose. Weights blend the animations that play at once.
    void setAnimationValue(const void* source, const Vec3* translation, const Quaternion* rotation, const Vec3* scale,
                           float weight);
    void removeAnimationValue(const void* source);
    bool hasAnimationValues() const { return !_blend.empty(); }

    Bone3D* getParentBone() const { return _parent; }
    ssize_t getChildBoneCount() const { return static_cast<ssize_t>(_children.size()); }
    Bone3D* getChildBoneByIndex(int index) const;
    void addChildBone(Bone3D* bone);
    void removeChildBone(Bone3D* bone);
    void removeAllChildBone();

    // Local pose (the animations blended over the model's pose) and world pose (parents first).
    const Mat4& getLocalMat() const { return _local; }
    const Mat4& getWorldMat() const { return _world; }
    // The matrix that takes a bind-pose vertex to the posed skin: world times inverse bind pose.
    Mat4 getSkinMatrix() const { return _world * _invBindPose; }
    void updateWorldMat();

private:
    friend class Skeleton3D;
    struct Blend {
        bool hasT = false, hasR = false, hasS = false;
        Vec3 t;
        Quaternion r;
        Vec3 s{1.0f, 1.0f, 1.0f};
        float weight = 1.0f;
    };
    void updateLocalMat();

    std::string _name;
    Mat4 _oriPose;
    Vec3 _oriT;
    Quaternion _oriR;
    Vec3 _oriS{1.0f, 1.0f, 1.0f};
    Mat4 _invBindPose;
    Mat4 _local;
    Mat4 _world;
    Bone3D* _parent = nullptr;  // not retained: the skeleton holds every bone
    Vector<Bone3D*> _children;
    std::map<const void*, Blend> _blend;
};

class Skeleton3D : public Ref {
public:
    // The bones of a model's node tree (every node is a bone, with its children).
    static Skeleton3D* create(const std::vector<const NodeData*>& roots);
    Skeleton3D() = default;
    ~Skeleton3D() override;

    void removeAllBones();
    // A bone without a parent becomes a root; a null bone or one already here is refused.
    void addBone(Bone3D* bone);
    Bone3D* getBoneByName(const std::string& id) const;
    Bone3D* getRootBone(int index) const;
    void updateBoneMatrix();
    Bone3D* getBoneByIndex(unsigned int index) const;
    int getRootCount() const { return static_cast<int>(_roots.size()); }
    int getBoneIndex(Bone3D* bone) const;
    int getBoneCount() const { return static_cast<int>(_bones.size()); }

private:
    void addTree(const NodeData* node, Bone3D* parent);

    Vector<Bone3D*> _bones;
    Vector<Bone3D*> _roots;
};

// Translation, rotation and scale of a matrix without shear.
void decomposeMat4(const Mat4& m, Vec3* translation, Quaternion* rotation, Vec3* scale);
Mat4 composeMat4(const Vec3& translation, const Quaternion& rotation, const Vec3& scale);
Quaternion slerpQuaternion(const Quaternion& a, const Quaternion& b, float t);

}  // namespace engine
