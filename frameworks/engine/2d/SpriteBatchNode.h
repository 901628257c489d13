#pragma once
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/Types.h"

namespace engine {
class Sprite;
class Texture2D;
class TextureAtlas;

// Draws its sprite children (and theirs) with one texture atlas in one draw call: each sprite keeps
// its quad at its atlas index, in this node's space, and the atlas is drawn whole. Only sprites of
// the atlas's texture can be added. Indices and capacities that scripts pass are checked: nothing
// is written outside the atlas.
class SpriteBatchNode : public Node {
public:
    static constexpr int DEFAULT_CAPACITY = 29;
    // The most quads an atlas may hold.
    static constexpr ssize_t MAX_CAPACITY = 1 << 20;

    static SpriteBatchNode* create(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* tex, ssize_t capacity = DEFAULT_CAPACITY);

    SpriteBatchNode();
    ~SpriteBatchNode() override;
    bool init() override;
    bool initWithTexture(Texture2D* tex, ssize_t capacity = DEFAULT_CAPACITY);
    bool initWithFile(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas);
    Texture2D* getTexture() const;
    void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }

    void increaseAtlasCapacity();
    // Grows the atlas to hold newCapacity quads; sizes below 1 or above MAX_CAPACITY are refused.
    bool reserveCapacity(ssize_t newCapacity);
    void removeChildAtIndex(ssize_t index, bool doCleanup);
    void appendChild(Sprite* sprite);
    void removeSpriteFromAtlas(Sprite* sprite);
    ssize_t rebuildIndexInOrder(Sprite* parent, ssize_t index);
    ssize_t highestAtlasIndexInChild(Sprite* sprite);
    ssize_t lowestAtlasIndexInChild(Sprite* sprite);
    ssize_t atlasIndexForChild(Sprite* sprite, int z);
    void reorderBatch(bool reorder) { _reorderChildDirty = reorder; }
    // Inserts the sprite's quad at the index (clamped to the quads in use).
    void insertQuadFromSprite(Sprite* sprite, ssize_t index);
    SpriteBatchNode* addSpriteWithoutQuad(Sprite* child, int z, int aTag);
    const Vector<Sprite*>& getDescendants() const { return _descendants; }

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    bool acceptsChild(Node* child) const;
    void appendWithChildren(Sprite* sprite);
    // Atlas indices in drawing order (children below zero first), the quads in use with them.
    void reindexDescendants();
    void collectInOrder(Node* parent, std::vector<Sprite*>& out) const;

    TextureAtlas* _textureAtlas = nullptr;  // retained
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Vector<Sprite*> _descendants;
};

}  // namespace engine
