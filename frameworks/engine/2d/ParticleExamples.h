/*
 * Declares eleven effect classes of one shape, each usable wherever a ParticleSystemQuad is
 * expected. They declare no fields of their own, so what sets one effect apart lives in the
 * inherited emitter state. The static factories create an object of the concrete class, and the
 * two virtual init methods prepare it, either with a default particle count or with the caller's.
 */
#pragma once
// Ready-made emitters with the parameters of common effects.
#include "2d/ParticleSystem.h"

namespace engine {

class ParticleFire : public ParticleSystemQuad {
public:
    // This name hides the create overloads of ParticleSystemQuad, so ParticleFire::create cannot
    // be called with a plist name or a dictionary.
    static ParticleFire* create();
    static ParticleFire* createWithTotalParticles(int numberOfParticles);
    // Construction alone sizes no particle storage; an object made by hand needs a successful init
    // call before it can emit.
    ParticleFire() = default;
    // The inherited init would pass 150 to the virtual initWithTotalParticles; the override lets
    // the effect decide for itself.
    bool init() override;
    // An override may hand its settings to applySettings without being entered again, because that
    // method calls the ParticleSystem version by its qualified name.
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleFireworks : public ParticleSystemQuad {
public:
    static ParticleFireworks* create();
    static ParticleFireworks* createWithTotalParticles(int numberOfParticles);
    ParticleFireworks() = default;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleSun : public ParticleSystemQuad {
public:
    static ParticleSun* create();
    static ParticleSun* createWithTotalParticles(int numberOfParticles);
    ParticleSun() = default;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleGalaxy : public ParticleSystemQuad {
public:
    static ParticleGalaxy* create();
    static ParticleGalaxy* createWithTotalParticles(int numberOfParticles);
    ParticleGalaxy() = default;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleFlower : public ParticleSystemQuad {
public:
    static ParticleFlower* create();
    static ParticleFlower* createWithTotalParticles(int numberOfParticles);
    ParticleFlower() = default;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleMeteor : public ParticleSystemQuad {
public:
    static ParticleMeteor* create();
    static ParticleMeteor* createWithTotalParticles(int numberOfParticles);
    ParticleMeteor() = default;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleSpiral : public ParticleSystemQuad {
public:
    static ParticleSpiral* create();
    static ParticleSpiral* createWithTotalParticles(int numberOfParticles);
    ParticleSpiral() = default;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleExplosion : public ParticleSystemQuad {
public:
    static ParticleExplosion* create();
    static ParticleExplosion* createWithTotalParticles(int numberOfParticles);
    ParticleExplosion() = default;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleSmoke : public ParticleSystemQuad {
public:
    static ParticleSmoke* create();
    static ParticleSmoke* createWithTotalParticles(int numberOfParticles);
    ParticleSmoke() = default;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleSnow : public ParticleSystemQuad {
public:
    static ParticleSnow* create();
    static ParticleSnow* createWithTotalParticles(int numberOfParticles);
    ParticleSnow() = default;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

// A further effect has to repeat the factories as well: the inherited ones would build a plain
// ParticleSystemQuad.
class ParticleRain : public ParticleSystemQuad {
public:
    static ParticleRain* create();
    static ParticleRain* createWithTotalParticles(int numberOfParticles);
    ParticleRain() = default;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

}  // namespace engine
