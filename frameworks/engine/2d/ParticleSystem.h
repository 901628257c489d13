#pragma once
#include <array>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "2d/ParticleEmitterFile.h"
#include "base/Types.h"
#include "base/Value.h"

namespace engine {
class ParticleBatchNode;
class Texture2D;

// The particles of a system, one array per attribute. Plain: not reference counted and without
// virtual functions; its owner frees it.
class ParticleData {
public:
    struct Mode {
        std::vector<float> dirX, dirY, radialAccel, tangentialAccel;      // gravity mode
        std::vector<float> angle, degreesPerSecond, radius, deltaRadius;  // radius mode
    };

    ParticleData();
    ParticleData(const ParticleData&) = delete;
    ParticleData& operator=(const ParticleData&) = delete;
    ~ParticleData();
    // Stores alive now (not reference counted: tools and tests watch their owners free them).
    static int liveCount();

    // Room for count particles; false (and nothing kept) when count is not from 1 to
    // kParticleMaxCount.
    bool init(int count);
    // Frees the arrays.
    void release();
    unsigned int getMaxCount() const { return maxCount; }
    // Copies particle p2 over p1; indices outside the arrays are ignored.
    void copyParticle(int p1, int p2);

    std::vector<float> posx, posy, startPosX, startPosY;
    std::vector<float> colorR, colorG, colorB, colorA;
    std::vector<float> deltaColorR, deltaColorG, deltaColorB, deltaColorA;
    std::vector<float> size, deltaSize, rotation, deltaRotation, timeToLive;
    std::vector<unsigned int> atlasIndex;
    Mode modeA;
    Mode modeB;
    unsigned int maxCount = 0;

private:
    // The per-particle float arrays, for what is done to each alike.
    std::array<std::vector<float>*, 25> floatArrays();
};

// Emits particles from a source position and moves them each frame, in gravity mode or radius
// mode.
class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    static constexpr int DURATION_INFINITY = -1;
    static constexpr int START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr int START_RADIUS_EQUAL_TO_END_RADIUS = -1;

    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);
    // Every emitter alive now.
    static Vector<ParticleSystem*>& getAllParticleSystems();

    ParticleSystem();
    ~ParticleSystem() override;
    bool init() override;
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const ValueMap& dictionary);
    bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname);
    virtual bool initWithTotalParticles(int numberOfParticles);

    void addParticles(int count);
    void stopSystem();
    void resetSystem();
    void start() { resetSystem(); }
    void stop() { stopSystem(); }
    bool isFull() const { return _particleCount == _totalParticles; }
    virtual void updateParticleQuads() {}
    virtual void postStep() {}
    virtual void updateWithNoTime() { update(0.0f); }
    void update(float dt) override;
    void pauseEmissions() { _paused = true; }
    void resumeEmissions() { _paused = false; }
    bool isPaused() const { return _paused; }
    bool isActive() const { return _isActive; }

    virtual bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool var) { _isAutoRemoveOnFinish = var; }
    bool isBlendAdditive() const;
    void setBlendAdditive(bool value);
    bool getRotationIsDir() const { return _modeA.rotationIsDir; }
    void setRotationIsDir(bool t) { _modeA.rotationIsDir = t; }
    bool isSourcePositionCompatible() const { return _sourcePositionCompatible; }
    void setSourcePositionCompatible(bool value) { _sourcePositionCompatible = value; }

    const Vec2& getGravity() const { return _modeA.gravity; }
    void setGravity(const Vec2& g) { _modeA.gravity = g; }
    float getSpeed() const { return _modeA.speed; }
    void setSpeed(float speed) { _modeA.speed = speed; }
    float getSpeedVar() const { return _modeA.speedVar; }
    void setSpeedVar(float speed) { _modeA.speedVar = speed; }
    float getTangentialAccel() const { return _modeA.tangentialAccel; }
    void setTangentialAccel(float t) { _modeA.tangentialAccel = t; }
    float getTangentialAccelVar() const { return _modeA.tangentialAccelVar; }
    void setTangentialAccelVar(float t) { _modeA.tangentialAccelVar = t; }
    float getRadialAccel() const { return _modeA.radialAccel; }
    void setRadialAccel(float t) { _modeA.radialAccel = t; }
    float getRadialAccelVar() const { return _modeA.radialAccelVar; }
    void setRadialAccelVar(float t) { _modeA.radialAccelVar = t; }
    float getStartRadius() const { return _modeB.startRadius; }
    void setStartRadius(float startRadius) { _modeB.startRadius = startRadius; }
    float getStartRadiusVar() const { return _modeB.startRadiusVar; }
    void setStartRadiusVar(float v) { _modeB.startRadiusVar = v; }
    float getEndRadius() const { return _modeB.endRadius; }
    void setEndRadius(float endRadius) { _modeB.endRadius = endRadius; }
    float getEndRadiusVar() const { return _modeB.endRadiusVar; }
    void setEndRadiusVar(float v) { _modeB.endRadiusVar = v; }
    float getRotatePerSecond() const { return _modeB.rotatePerSecond; }
    void setRotatePerSecond(float degrees) { _modeB.rotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return _modeB.rotatePerSecondVar; }
    void setRotatePerSecondVar(float degrees) { _modeB.rotatePerSecondVar = degrees; }

    unsigned int getParticleCount() const { return static_cast<unsigned int>(_particleCount); }
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& pos) { _sourcePosition = pos; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& pos) { _posVar = pos; }
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float lifeVar) { _lifeVar = lifeVar; }
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float angleVar) { _angleVar = angleVar; }
    Mode getEmitterMode() const { return _emitterMode; }
    // Values other than the enumeration's are refused.
    void setEmitterMode(Mode mode);
    float getStartSize() const { return _startSize; }
    void setStartSize(float startSize) { _startSize = startSize; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float sizeVar) { _startSizeVar = sizeVar; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float endSize) { _endSize = endSize; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float sizeVar) { _endSizeVar = sizeVar; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float spin) { _startSpin = spin; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float pinVar) { _startSpinVar = pinVar; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float endSpin) { _endSpin = endSpin; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float endSpinVar) { _endSpinVar = endSpinVar; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    virtual int getTotalParticles() const { return _totalParticles; }
    // Bounded by the room allocated at initialisation.
    virtual void setTotalParticles(int totalParticles);
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type);
    int getAtlasIndex() const { return _atlasIndex; }
    // Where a batched emitter writes its quads in the batch's atlas: refused when negative, or when
    // the emitter's quads would not fit the atlas from there.
    void setAtlasIndex(int index);
    virtual ParticleBatchNode* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(ParticleBatchNode* batchNode);
    // Called by a batch node that goes away while this emitter still names it.
    void forgetBatchNode(ParticleBatchNode* batchNode) {
        if (_batchNode == batchNode) _batchNode = nullptr;
    }
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const std::string& getResourceFile() const { return _plistFile; }
    const ParticleData& getParticleData() const { return _particleData; }

    void onEnter() override;
    void onExit() override;
    void setScale(float s) override { Node::setScale(s); }
    void setScale(float sx, float sy) override { Node::setScale(sx, sy); }

    // Takes the settings of an emitter file or preset (room for their particle count included).
    bool applySettings(const EmitterSettings& settings, const std::string& dirname);

protected:
    // Where particles are emitted from, in the space their positions are kept in: the world (free),
    // the parent (relative) or the emitter itself (grouped).
    Vec2 emitterPosition() const;

    struct ModeA {
        Vec2 gravity;
        float speed = 0.0f, speedVar = 0.0f;
        float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;
        float radialAccel = 0.0f, radialAccelVar = 0.0f;
        bool rotationIsDir = false;
    };
    struct ModeB {
        float startRadius = 0.0f, startRadiusVar = 0.0f;
        float endRadius = 0.0f, endRadiusVar = 0.0f;
        float rotatePerSecond = 0.0f, rotatePerSecondVar = 0.0f;
    };

    void updateBlendFunc();

    std::string _plistFile;
    float _elapsed = 0.0f;
    ModeA _modeA;
    ModeB _modeB;
    ParticleData _particleData;
    float _emitCounter = 0.0f;
    int _atlasIndex = 0;
    bool _transformSystemDirty = false;
    int _allocatedParticles = 0;
    bool _isActive = true;
    int _particleCount = 0;
    float _duration = 0.0f;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _life = 0.0f, _lifeVar = 0.0f;
    float _angle = 0.0f, _angleVar = 0.0f;
    Mode _emitterMode = Mode::GRAVITY;
    float _startSize = 0.0f, _startSizeVar = 0.0f;
    float _endSize = 0.0f, _endSizeVar = 0.0f;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;
    float _startSpin = 0.0f, _startSpinVar = 0.0f;
    float _endSpin = 0.0f, _endSpinVar = 0.0f;
    float _emissionRate = 0.0f;
    int _totalParticles = 0;
    Texture2D* _texture = nullptr;  // retained
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = false;
    bool _isBlendAdditive = false;
    PositionType _positionType = PositionType::FREE;
    bool _isAutoRemoveOnFinish = false;
    bool _sourcePositionCompatible = true;
    bool _paused = false;
    ParticleBatchNode* _batchNode = nullptr;  // not retained: the batch forgets this emitter when either goes
};

// The quad-drawn emitter that scripts create.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const std::string& filename);
    static ParticleSystemQuad* create(const ValueMap& dictionary);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    ParticleSystemQuad() = default;
    ~ParticleSystemQuad() override = default;
    bool initWithTotalParticles(int numberOfParticles) override;
    // One quad per live particle, in the emitter's space (written into the batch's atlas instead
    // when the emitter is batched).
    void updateParticleQuads() override;
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void setDisplayFrame(class SpriteFrame* spriteFrame);
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    void listenRendererRecreated(class EventCustom* event) {}
    const Rect& getTextureRect() const { return _textureRect; }
    std::string getDescription() const override;

protected:
    V3F_C4B_T2F_Quad quadOf(size_t particle, const Vec2& shift) const;

    Rect _textureRect;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    bool _quadsRefused = false;  // logged once until they fit again
};

}  // namespace engine
