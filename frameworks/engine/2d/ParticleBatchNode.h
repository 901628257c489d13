#pragma once
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/Types.h"

namespace engine {
class ParticleSystem;
class Texture2D;
class TextureAtlas;

// Draws its particle-system children with one texture, in one draw: each child writes its quads
// into the shared atlas from its atlas index on.
class ParticleBatchNode : public Node {
public:
    static constexpr int DEFAULT_CAPACITY = 500;
    // The most quads a batch holds, its children together: 262,144 (24 MiB of quads).
    static constexpr int MAX_CAPACITY = 1 << 18;

    static ParticleBatchNode* createWithTexture(Texture2D* tex, int capacity = DEFAULT_CAPACITY);
    static ParticleBatchNode* create(const std::string& fileImage, int capacity = DEFAULT_CAPACITY);

    ParticleBatchNode() = default;
    ~ParticleBatchNode() override;
    bool initWithTexture(Texture2D* tex, int capacity);
    bool initWithFile(const std::string& fileImage, int capacity);

    // Places a child's quads at an atlas index: refused (with a log line) when the index is
    // negative, past the quads in use, or when the quads would not fit within MAX_CAPACITY.
    void insertChild(ParticleSystem* system, int index);
    void removeChildAtIndex(int index, bool doCleanup);
    void removeAllChildrenWithCleanup(bool doCleanup) override;
    // Zeroes the quad of one particle.
    void disableParticle(int particleIndex);
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* atlas);
    Texture2D* getTexture() const;
    void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Kept by the emitters' setBatchNode: every emitter that writes into this batch's atlas, so
    // that none keeps the batch's address after the batch is gone.
    void attachSystem(ParticleSystem* system);
    void detachSystem(ParticleSystem* system);

private:
    bool acceptChild(Node* child) const;
    // Every child's quads one after the other, in child order; false when they do not fit.
    bool updateAllAtlasIndexes();

    TextureAtlas* _textureAtlas = nullptr;  // retained
    std::vector<ParticleSystem*> _systems;  // not retained: each leaves when it goes
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
