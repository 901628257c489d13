#pragma once
// 3D particle systems. The base holds the play state (stopped, running, paused), the quota of
// live particles, the blend function and the renderer; the particle-universe system reads its
// techniques, emitters, affectors and billboard renderer from a script file (a documented subset,
// docs/formats/particle3d.md) and its textures and blending from a material file.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/Types.h"
#include "math/Quaternion.h"
#include "math/Vec3.h"

namespace engine {
class Texture2D;

// How the particles are drawn: camera-facing quads of a texture (or of the colour alone).
class Particle3DRender : public Ref {
public:
    static Particle3DRender* create(const std::string& texturePath);
    Particle3DRender() = default;
    ~Particle3DRender() override;
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    bool isVisible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }

private:
    Texture2D* _texture = nullptr;  // retained
    bool _visible = true;
};

struct Particle3D {
    Vec3 position;
    Vec3 velocity;
    float timeToLive = 1.0f;
    float age = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    Color4F color{1.0f, 1.0f, 1.0f, 1.0f};
};

class ParticleSystem3D : public Node {
public:
    enum class State { STOP = 0, RUNNING = 1, PAUSE = 2 };

    ParticleSystem3D();
    ~ParticleSystem3D() override;

    virtual void startParticleSystem();
    // Stops emitting and clears the live particles.
    virtual void stopParticleSystem();
    // Freezes the particles where they are until resumed.
    virtual void pauseParticleSystem();
    virtual void resumeParticleSystem();
    int getState() const { return static_cast<int>(_state); }
    bool isEnabled() const { return _isEnabled; }
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isKeepLocal() const { return _keepLocal; }
    void setKeepLocal(bool keepLocal) { _keepLocal = keepLocal; }
    unsigned int getParticleQuota() const { return _particleQuota; }
    // Live particles above a lower quota go at once.
    void setParticleQuota(unsigned int quota);
    virtual int getAliveParticleCount() const { return 0; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    Particle3DRender* getRender() const { return _render; }
    void setRender(Particle3DRender* render);

protected:
    State _state = State::STOP;
    bool _isEnabled = true;
    bool _keepLocal = false;
    unsigned int _particleQuota = 500;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Particle3DRender* _render = nullptr;  // retained
};

// What a particle script says, after reading (every value checked).
struct PUEmitterConfig {
    std::string type = "Point";
    float emissionRate = 10.0f;
    float timeToLive = 3.0f;
    float velocity = 1.0f;
    Vec3 direction{0.0f, 1.0f, 0.0f};
    Vec3 position;
    float angle = 0.0f;  // degrees around the direction
    Color4F colour{1.0f, 1.0f, 1.0f, 1.0f};
};

struct PUAffectorConfig {
    std::string type;
    Vec3 force;           // LinearForce
    float scaleRate = 0;  // Scale (size change per second)
};

struct PUTechniqueConfig {
    std::string name;
    unsigned int quota = 500;
    std::string material;
    float defaultWidth = 1.0f;
    float defaultHeight = 1.0f;
    float defaultDepth = 1.0f;
    bool billboard = false;
    std::vector<PUEmitterConfig> emitters;
    std::vector<PUAffectorConfig> affectors;
};

struct PUSystemConfig {
    std::string name;
    std::vector<PUTechniqueConfig> techniques;
};

struct PUMaterialConfig {
    std::string texture;
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

// Limits of a particle script (larger counts are refused as a broken file).
constexpr size_t kPUMaxBlocks = 256;
constexpr size_t kPUMaxDepth = 32;
constexpr size_t kPUMaxFileSize = 1u << 20;
constexpr unsigned int kPUMaxQuota = 100000;

class PUParticleSystem3D : public ParticleSystem3D {
public:
    static PUParticleSystem3D* create();
    static PUParticleSystem3D* create(const std::string& filePath);
    static PUParticleSystem3D* create(const std::string& filePath, const std::string& materialPath);
    // Readers of the two file forms; false with the reason for a file that does not check out.
    static bool parseScript(const std::string& text, PUSystemConfig* out, std::string* error);
    static bool parseMaterials(const std::string& text, const std::string& base,
                               std::map<std::string, PUMaterialConfig>* out, std::string* error);

    PUParticleSystem3D();
    ~PUParticleSystem3D() override;

    bool initSystem(const std::string& filePath);
    bool initWithFilePath(const std::string& path);
    bool initWithFilePathAndMaterialPath(const std::string& path, const std::string& materialPath);

    void startParticleSystem() override;
    void stopParticleSystem() override;
    void pauseParticleSystem() override;
    void resumeParticleSystem() override;
    int getAliveParticleCount() const override { return static_cast<int>(_particles.size()); }
    // Total particles emitted since the start.
    unsigned long getEmittedCount() const { return _emitted; }

    void forceUpdate(float delta);
    void update(float delta) override;
    void clearAllParticles() { _particles.clear(); }
    void removeAllEmitter();
    void removeAllListener() { _listenerCount = 0; }
    PUParticleSystem3D* clone() const;
    void copyAttributesTo(PUParticleSystem3D* system) const;

    float getParticleSystemScaleVelocity() const { return _scaleVelocity; }
    void setParticleSystemScaleVelocity(float scale);
    float getDefaultWidth() const { return _defaultWidth; }
    void setDefaultWidth(float width);
    float getDefaultHeight() const { return _defaultHeight; }
    void setDefaultHeight(float height);
    float getDefaultDepth() const { return _defaultDepth; }
    void setDefaultDepth(float depth);
    unsigned int getEmittedSystemQuota() const { return _emittedSystemQuota; }
    void setEmittedSystemQuota(unsigned int quota) { _emittedSystemQuota = quota; }
    unsigned int getEmittedEmitterQuota() const { return _emittedEmitterQuota; }
    void setEmittedEmitterQuota(unsigned int quota) { _emittedEmitterQuota = quota; }
    const std::string& getMaterialName() const { return _materialName; }
    void setMaterialName(const std::string& name);
    void calulateRotationOffset();
    float getMaxVelocity() const { return _maxVelocity; }
    void setMaxVelocity(float maxVelocity);
    float getTimeElapsedSinceStart() const { return _timeElapsedSinceStart; }
    bool isMarkedForEmission() const { return _markedForEmission; }
    void setMarkedForEmission(bool marked) { _markedForEmission = marked; }
    PUParticleSystem3D* getParentParticleSystem() const { return _parentSystem; }
    Vec3 getDerivedPosition() const;
    Quaternion getDerivedOrientation() const;
    Vec3 getDerivedScale() const;
    // Turns the vector by the system's orientation (and the rotation offset).
    void rotationOffset(Vec3& pos) const;
    const PUSystemConfig& getConfig() const { return _config; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    bool applyConfig(const PUSystemConfig& config, const std::map<std::string, PUMaterialConfig>& materials);
    void emit(const PUTechniqueConfig& technique, const PUEmitterConfig& emitter, size_t count);
    void step(float delta);

    PUSystemConfig _config;
    std::map<std::string, PUMaterialConfig> _materials;
    std::string _filePath;
    std::string _materialPath;
    std::vector<Particle3D> _particles;
    std::vector<double> _emissionCarry;  // per technique x emitter
    std::mt19937 _random{12345u};
    unsigned long _emitted = 0;
    float _scaleVelocity = 1.0f;
    float _defaultWidth = 1.0f;
    float _defaultHeight = 1.0f;
    float _defaultDepth = 1.0f;
    unsigned int _emittedSystemQuota = 0;
    unsigned int _emittedEmitterQuota = 0;
    std::string _materialName;
    float _maxVelocity = 1e30f;
    float _timeElapsedSinceStart = 0.0f;
    bool _markedForEmission = false;
    PUParticleSystem3D* _parentSystem = nullptr;
    Quaternion _rotationOffset;
    int _listenerCount = 0;
};

}  // namespace engine
