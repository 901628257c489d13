#pragma once
#include <string>

#include "2d/Node.h"
#include "base/Types.h"

namespace engine {
class ParticleSystem;
class Texture2D;
class TextureAtlas;

// Draws its particle-system children with one texture.
class ParticleBatchNode : public Node {
public:
    static constexpr int DEFAULT_CAPACITY = 500;

    static ParticleBatchNode* createWithTexture(Texture2D* tex, int capacity = DEFAULT_CAPACITY);
    static ParticleBatchNode* create(const std::string& fileImage, int capacity = DEFAULT_CAPACITY);

    ParticleBatchNode() = default;
    ~ParticleBatchNode() override;
    bool initWithTexture(Texture2D* tex, int capacity);
    bool initWithFile(const std::string& fileImage, int capacity);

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

private:
    bool acceptChild(Node* child) const;

    TextureAtlas* _textureAtlas = nullptr;  // retained
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
