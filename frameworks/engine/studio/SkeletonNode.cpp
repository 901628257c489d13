/*
 * Implements bones that carry skins and child bones, and the skeleton that looks bones up by name
 * and switches their skins. Each bone keeps two lists beside the node's ordinary children, _skins
 * and _childBones; the add and remove methods here keep them in step with the node tree. Searches
 * and skin changes go through those lists: a skeleton walks its sub-bones to find a name, then
 * asks that bone to display the skin. Skin groups are stored maps from bone name to skin name,
 * applied through the same path.
 */
#include "studio/SkeletonNode.h"

#include <algorithm>

#include "2d/ActionCreate.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "renderer/Renderer.h"

namespace studio {
namespace timeline {

using engine::Node;

BoneNode* BoneNode::create() { ENGINE_CREATE_WITH(BoneNode, init()) }
BoneNode* BoneNode::create(int length) { ENGINE_CREATE_WITH(BoneNode, init(length)) }

// A negative length is logged and treated as 0 rather than failing, so creation goes on.
bool BoneNode::init(int length) {
    if (length < 0) {
        engine::log("studio: BoneNode: length %d clamped to 0", length);
        length = 0;
    }
    _rackLength = static_cast<float>(length);
    return true;
}

void BoneNode::addSkin(Node* skin, bool display) { addSkin(skin, display, false); }

// Adding a skin the bone already has changes only its visibility. hideOthers counts only when
// display is true; with display false the skin itself is hidden and the others stay as they are.
void BoneNode::addSkin(Node* skin, bool display, bool hideOthers) {
    if (!skin) {
        engine::log("studio: BoneNode::addSkin: no skin");
        return;
    }
    if (!_skins.contains(skin)) {
        _skins.pushBack(skin);
        // A skin under another parent is detached first. The call to Node::addChild bypasses this
        // class's override, so a skin that is itself a bone is not entered in _childBones here.
        if (skin->getParent() != this) {
            if (skin->getParent()) skin->removeFromParentAndCleanup(false);
            Node::addChild(skin, skin->getLocalZOrder(), skin->getName());
        }
        // Gives a new sprite skin the bone's current blend function, which setBlendFunc may have
        // set before the skin arrived.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(skin)) sprite->setBlendFunc(_blendFunc);
    }
    if (display)
        displaySkin(skin, hideOthers);
    else
        skin->setVisible(false);
}

void BoneNode::displaySkin(Node* skin, bool hideOthers) {
    if (!skin || !_skins.contains(skin)) {
        engine::log("studio: BoneNode::displaySkin: not a skin of this bone");
        return;
    }
    for (Node* s : _skins) {
        if (s == skin)
            s->setVisible(true);
        else if (hideOthers)
            s->setVisible(false);
    }
}

// Shows each skin with this name, so duplicates appear together. Unlike the overload taking a
// node, it does not log a miss: with hideOthers, an empty or unknown name hides all skins of the
// bone.
void BoneNode::displaySkin(const std::string& skinName, bool hideOthers) {
    for (Node* s : _skins) {
        if (!skinName.empty() && s->getName() == skinName)
            s->setVisible(true);
        else if (hideOthers)
            s->setVisible(false);
    }
}

engine::Vector<Node*> BoneNode::getVisibleSkins() const {
    engine::Vector<Node*> out;
    for (Node* s : _skins)
        if (s->isVisible()) out.pushBack(s);
    return out;
}

// Walks the bones below this one depth first with an explicit stack, parents before their
// children, leaving out this bone itself.
engine::Vector<BoneNode*> BoneNode::getAllSubBones() const {
    engine::Vector<BoneNode*> out;
    std::vector<const BoneNode*> stack{this};
    while (!stack.empty()) {
        const BoneNode* b = stack.back();
        stack.pop_back();
        // Children are pushed last to first so that the first is popped first. For children A and
        // B, where A has a child A1, the result is A, A1, B.
        for (auto it = b->_childBones.end(); it != b->_childBones.begin();) {
            --it;
            stack.push_back(*it);
        }
        if (b != this) out.pushBack(const_cast<BoneNode*>(b));
    }
    return out;
}

// Unlike getAllSubBones, this includes the bone's own skins, and they come first.
engine::Vector<Node*> BoneNode::getAllSubSkins() const {
    engine::Vector<Node*> out;
    for (Node* s : _skins) out.pushBack(s);
    for (BoneNode* b : getAllSubBones())
        for (Node* s : b->_skins) out.pushBack(s);
    return out;
}

// Joins the bounding boxes of this bone's visible skins, not those of its sub-bones. Boxes
// spanning (0, 0) to (10, 10) and (5, -5) to (15, 10) give origin (0, -5) and size 15 by 15. With
// no visible skin the result is a zero rectangle.
engine::Rect BoneNode::getVisibleSkinsRect() const {
    bool first = true;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (Node* s : _skins) {
        if (!s->isVisible()) continue;
        const engine::Rect r = s->getBoundingBox();
        // The first box sets the bounds directly; starting from the zeros would wrongly draw the
        // origin into the result.
        if (first) {
            minX = r.getMinX();
            minY = r.getMinY();
            maxX = r.getMaxX();
            maxY = r.getMaxY();
            first = false;
        } else {
            minX = std::min(minX, r.getMinX());
            minY = std::min(minY, r.getMinY());
            maxX = std::max(maxX, r.getMaxX());
            maxY = std::max(maxY, r.getMaxY());
        }
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

// Goes on to the top of the tree instead of stopping at the first match, so nested skeletons yield
// the outermost one. Null if the bone is under no skeleton.
SkeletonNode* BoneNode::getRootSkeletonNode() const {
    SkeletonNode* root = nullptr;
    for (Node* n = const_cast<BoneNode*>(this); n; n = n->getParent())
        if (auto* s = dynamic_cast<SkeletonNode*>(n)) root = s;
    return root;
}

void BoneNode::setBlendFunc(const engine::BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    for (Node* s : _skins)
        if (auto* sprite = dynamic_cast<engine::Sprite*>(s)) sprite->setBlendFunc(blendFunc);
}

void BoneNode::childAdded(Node* child) {
    if (auto* bone = dynamic_cast<BoneNode*>(child))
        if (!_childBones.contains(bone)) _childBones.pushBack(bone);
}

// The bone is listed only after the base class has really made it a child, which the parent check
// confirms.
void BoneNode::addChild(Node* child, int localZOrder, const std::string& name) {
    Node::addChild(child, localZOrder, name);
    if (child && child->getParent() == this) childAdded(child);
}

void BoneNode::addChild(Node* child, int localZOrder, int tag) {
    Node::addChild(child, localZOrder, tag);
    if (child && child->getParent() == this) childAdded(child);
}

// Takes the child out of both lists as well as the node tree, so no search finds it afterwards.
void BoneNode::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    engine::Ref* hold = child;
    // Holds a reference for the duration, as the removals below may release the last one while
    // child is still in use.
    hold->retain();
    if (auto* bone = dynamic_cast<BoneNode*>(child)) _childBones.eraseObject(bone);
    _skins.eraseObject(child);
    Node::removeChild(child, cleanup);
    hold->release();
}

void BoneNode::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) {
    Node::draw(renderer, transform, flags);
    if (!_isRackShow || !renderer) return;
    // Each channel is clamped to 0..1 before scaling, so the result fits a byte; 0.5 becomes 127.
    const engine::Color4B c(static_cast<uint8_t>(std::clamp(_rackColor.r, 0.0f, 1.0f) * 255),
                            static_cast<uint8_t>(std::clamp(_rackColor.g, 0.0f, 1.0f) * 255),
                            static_cast<uint8_t>(std::clamp(_rackColor.b, 0.0f, 1.0f) * 255),
                            static_cast<uint8_t>(std::clamp(_rackColor.a, 0.0f, 1.0f) * 255));
    const float w = _rackWidth * 0.5f, l = _rackLength;
    // The rack is a kite along the x axis, widest at a quarter of its length. Length 100 and width
    // 20 give (0, 0), (25, 10), (100, 0) and (25, -10).
    const float points[4][2] = {{0, 0}, {l * 0.25f, w}, {l, 0}, {l * 0.25f, -w}};
    engine::V3F_C4B_T2F vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].vertices = engine::Vec3(points[i][0], points[i][1], 0);
        vertices[i].colors = c;
    }
    // Two triangles that share the edge from the bone's origin to its tip.
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    engine::DrawState state;
    state.blend = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    renderer->addTriangles(state, transform, vertices, 4, indices, 6, getGlobalZOrder());
}

// ---- SkeletonNode ----

SkeletonNode* SkeletonNode::create() { ENGINE_CREATE_WITH(SkeletonNode, init()) }

// With duplicate names the first bone in getAllSubBones order wins. The skeleton itself is not
// searched.
BoneNode* SkeletonNode::getBoneNode(const std::string& boneName) {
    for (BoneNode* b : getAllSubBones())
        if (b->getName() == boneName) return b;
    return nullptr;
}

RefMap<BoneNode*> SkeletonNode::getAllSubBonesMap() const {
    RefMap<BoneNode*> map;
    for (BoneNode* b : getAllSubBones()) map.insert(b->getName(), b);
    return map;
}

// Bones missing from the map keep their skins, and an unknown bone is logged and skipped without
// stopping the rest. Each listed bone ends up showing only the named skin, or none if it has no
// skin of that name.
void SkeletonNode::changeSkins(const std::map<std::string, std::string>& boneSkinNameMap) {
    for (auto& e : boneSkinNameMap) {
        BoneNode* bone = getBoneNode(e.first);
        if (!bone) {
            engine::log("studio: SkeletonNode::changeSkins: no bone named '%s'", e.first.c_str());
            continue;
        }
        bone->displaySkin(e.second, true);
    }
}

void SkeletonNode::changeSkins(const std::string& skinGroupName) {
    auto it = _skinGroupMap.find(skinGroupName);
    if (it == _skinGroupMap.end()) {
        engine::log("studio: SkeletonNode::changeSkins: no skin group named '%s'", skinGroupName.c_str());
        return;
    }
    changeSkins(it->second);
}

// Replaces a group already stored under this name. The names are not checked here, only when the
// group is applied.
void SkeletonNode::addSkinGroup(const std::string& groupName, const std::map<std::string, std::string>& map) {
    _skinGroupMap[groupName] = map;
}

}  // namespace timeline
}  // namespace studio
