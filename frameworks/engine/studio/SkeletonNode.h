#pragma once
// Skeletons of editor timelines: bone nodes carrying skins (display nodes) and child bones, and the
// skeleton node at the root that finds bones by name and switches skins by group.
#include <map>
#include <string>

#include "2d/Node.h"
#include "studio/ArmatureData.h"

namespace studio {
namespace timeline {

class SkeletonNode;

class BoneNode : public engine::Node {
public:
    static BoneNode* create();
    static BoneNode* create(int length);
    using Node::init;
    virtual bool init(int length);

    // A skin is a child node shown or hidden by the bone; null is refused with a log line.
    void addSkin(engine::Node* skin, bool display);
    void addSkin(engine::Node* skin, bool display, bool hideOthers);
    // Shows the skin (one of this bone's); hideOthers hides the rest.
    void displaySkin(engine::Node* skin, bool hideOthers);
    // Shows the skins named so; an empty name shows none of them.
    void displaySkin(const std::string& skinName, bool hideOthers);
    engine::Vector<engine::Node*> getVisibleSkins() const;
    const engine::Vector<engine::Node*>& getSkins() const { return _skins; }
    const engine::Vector<BoneNode*>& getChildBones() const { return _childBones; }
    engine::Vector<BoneNode*> getAllSubBones() const;
    engine::Vector<engine::Node*> getAllSubSkins() const;
    // The box of the visible skins in this bone's space.
    engine::Rect getVisibleSkinsRect() const;
    SkeletonNode* getRootSkeletonNode() const;

    void setBlendFunc(const engine::BlendFunc& blendFunc);
    const engine::BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setDebugDrawEnabled(bool enabled) { _isRackShow = enabled; }
    bool isDebugDrawEnabled() const { return _isRackShow; }
    void setDebugDrawLength(float length) { _rackLength = length; }
    float getDebugDrawLength() const { return _rackLength; }
    void setDebugDrawWidth(float width) { _rackWidth = width; }
    float getDebugDrawWidth() const { return _rackWidth; }
    void setDebugDrawColor(const engine::Color4F& color) { _rackColor = color; }
    const engine::Color4F& getDebugDrawColor() const { return _rackColor; }

    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    using Node::addChild;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    // Draws the bone's rack (a diamond along its length) when debug drawing is on.
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

protected:
    void childAdded(engine::Node* child);

    engine::Vector<engine::Node*> _skins;
    engine::Vector<BoneNode*> _childBones;
    engine::BlendFunc _blendFunc = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool _isRackShow = false;
    float _rackLength = 50;
    float _rackWidth = 20;
    engine::Color4F _rackColor = engine::Color4F::WHITE;
};

class SkeletonNode : public BoneNode {
public:
    static SkeletonNode* create();
    // The bone of that name anywhere below, or null.
    BoneNode* getBoneNode(const std::string& boneName);
    RefMap<BoneNode*> getAllSubBonesMap() const;
    // For each bone name the skin name to show (hiding the bone's others); unknown bones are skipped
    // with a log line.
    void changeSkins(const std::map<std::string, std::string>& boneSkinNameMap);
    // A group added with addSkinGroup; an unknown group logs and changes nothing.
    void changeSkins(const std::string& skinGroupName);
    void addSkinGroup(const std::string& groupName, const std::map<std::string, std::string>& boneSkinNameMap);

private:
    std::map<std::string, std::map<std::string, std::string>> _skinGroupMap;
};

}  // namespace timeline
}  // namespace studio
