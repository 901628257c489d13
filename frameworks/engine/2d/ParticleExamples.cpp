/*
 * Builds eleven ready-made emitters from one table of settings. Each class passes its Preset value
 * to applyPreset from initWithTotalParticles, and init takes the same path with the count from the
 * table. applyPreset copies the row into an EmitterSettings, has the system apply it and then
 * places the system by the window size. The classes keep no settings of their own here, so
 * changing how one looks means editing its row.
 */
#include "2d/ParticleExamples.h"

#include "2d/ActionCreate.h"
#include "2d/Director.h"

namespace engine {
namespace {

// Each value is the index of a row in kPresets, so the two orders must match. PRESET_COUNT stays
// last because it sizes the table: a new value without a row would compile and get a zeroed one.
enum Preset { FIRE, FIREWORKS, SUN, GALAXY, FLOWER, METEOR, SPIRAL, EXPLOSION, SMOKE, SNOW, RAIN, PRESET_COUNT };

// Every preset's settings, in one place: its default particle count and how it emits. Values are
// this engine's own; the emission rate is always the count over the life, the position the middle
// of the window (rain and snow start at its top edge).
struct PresetRow {
    // Used by init only; initWithTotalParticles takes the caller's number instead.
    int count;
    // -1 emits without end; EXPLOSION is the only row with a limit.
    float duration;
    int mode;  // 0 gravity, 1 radius
    Vec2 gravity;
    // These and the gravity belong to gravity mode. SPIRAL, the one row in radius mode, leaves
    // them at zero.
    float speed, speedVar, radialAccel, radialAccelVar, tangentialAccel, tangentialAccelVar;
    // For radius mode. The gravity rows hold zeros here and an endRadius of -1.
    float startRadius, startRadiusVar, endRadius, rotatePerSecond, rotatePerSecondVar;
    // In degrees: 90 points up and -90 down. An angleVar of 360 covers every direction.
    float angle, angleVar;
    // How far from the emitter's position particles may start: 600 sideways for rain and snow, so
    // that they fall over a wide strip.
    Vec2 posVar;
    float life, lifeVar;
    // An endSize of -1 keeps the start size. SPIRAL alone names an end size, and it equals its
    // start of 18.
    float startSize, startSizeVar, endSize, endSizeVar;
    float startSpin, startSpinVar, endSpin, endSpinVar;
    Color4F startColor, startColorVar, endColor, endColorVar;
    // Adds the particle's colour to what lies behind it. The five rows that set this end in black,
    // which adds nothing, so their particles fade out although the end alpha is 1.
    bool additive;
    bool atTop;
};

// clang-format off
const PresetRow kPresets[PRESET_COUNT] = {
    // FIRE: a flickering column rising from a wide base.
    {240, -1, 0, {0, 0}, 64, 18, 0, 0, 0, 0,  0, 0, -1, 0, 0,  90, 12, {36, 16}, 2.8f, 0.3f,
     50, 12, -1, 0,  0, 0, 0, 0,
     {0.8f, 0.3f, 0.1f, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, true, false},
    // FIREWORKS: sparks thrown up and falling back.
    {1400, -1, 0, {0, -96}, 176, 48, 0, 0, 0, 0,  0, 0, -1, 0, 0,  90, 22, {0, 0}, 3.4f, 0.9f,
     9, 2, -1, 0,  0, 0, 0, 0,
     {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.1f}, {0.1f, 0.1f, 0.1f, 0.2f}, {0.1f, 0.1f, 0.1f, 0.2f}, false, false},
    // SUN: a glowing disc.
    {330, -1, 0, {0, 0}, 22, 6, 0, 0, 0, 0,  0, 0, -1, 0, 0,  90, 360, {0, 0}, 1.1f, 0.5f,
     32, 9, -1, 0,  0, 0, 0, 0,
     {0.8f, 0.3f, 0.1f, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, true, false},
    // GALAXY: particles pulled in while they circle.
    {220, -1, 0, {0, 0}, 58, 12, -76, 0, 84, 0,  0, 0, -1, 0, 0,  90, 360, {0, 0}, 4.2f, 1.1f,
     38, 10, -1, 0,  0, 0, 0, 0,
     {0.1f, 0.3f, 0.8f, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, true, false},
    // FLOWER: petals drawn out along a curve.
    {260, -1, 0, {0, 0}, 82, 12, -60, 0, 14, 0,  0, 0, -1, 0, 0,  90, 360, {0, 0}, 4.0f, 1.0f,
     28, 9, -1, 0,  0, 0, 0, 0,
     {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 1}, {0, 0, 0, 0}, true, false},
    // METEOR: a head trailing a tail down and to the left.
    {160, -1, 0, {-190, 190}, 16, 6, 0, 0, 0, 0,  0, 0, -1, 0, 0,  90, 360, {0, 0}, 1.9f, 0.2f,
     58, 10, -1, 0,  0, 0, 0, 0,
     {0.2f, 0.4f, 0.7f, 1}, {0, 0, 0.2f, 0.1f}, {0, 0, 0, 1}, {0, 0, 0, 0}, true, false},
    // SPIRAL: a turning arm in radius mode.
    {480, -1, 1, {0, 0}, 0, 0, 0, 0, 0, 0,  0, 40, 0, 80, 0,  90, 0, {0, 0}, 11.0f, 0,
     18, 0, 18, 0,  0, 0, 0, 0,
     {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0}, false, false},
    // EXPLOSION: one burst in every direction.
    {680, 0.12f, 0, {0, 0}, 72, 38, 0, 0, 0, 0,  0, 0, -1, 0, 0,  90, 360, {0, 0}, 4.8f, 1.8f,
     14, 6, -1, 0,  0, 0, 0, 0,
     {0.7f, 0.1f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0}, false, false},
    // SMOKE: slow grey puffs rising.
    {190, -1, 0, {0, 0}, 24, 9, 0, 0, 0, 0,  0, 0, -1, 0, 0,  90, 6, {22, 0}, 3.8f, 1.1f,
     56, 11, -1, 0,  0, 0, 0, 0,
     {0.8f, 0.8f, 0.8f, 1}, {0.02f, 0.02f, 0.02f, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, false, false},
    // SNOW: flakes drifting down from the top.
    {680, -1, 0, {0, -1}, 6, 1, 0, 1, 0, 1,  0, 0, -1, 0, 0,  -90, 6, {600, 0}, 42.0f, 14.0f,
     9, 5, -1, 0,  0, 0, 0, 0,
     {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}, false, true},
    // RAIN: fast streaks falling from the top.
    {960, -1, 0, {10, -10}, 125, 32, 0, 1, 0, 1,  0, 0, -1, 0, 0,  -90, 6, {600, 0}, 4.6f, 0,
     4, 2, -1, 0,  0, 0, 0, 0,
     {0.7f, 0.8f, 1, 1}, {0, 0, 0, 0}, {0.7f, 0.8f, 1, 0.5f}, {0, 0, 0, 0}, false, true},
};
// clang-format on

// The preset's row on an emitter made ready for count particles.
bool applyPreset(ParticleSystemQuad* system, Preset preset, int count) {
    // The preset is used as an index without a check, so PRESET_COUNT, one past the last row, must
    // not be passed.
    const PresetRow& p = kPresets[preset];
    // Fields not copied below keep their defaults. emissionRate thus stays -1, which stands for
    // the count over the life: 240 / 2.8, or about 86 a second, for FIRE. A larger count therefore
    // also means denser emission.
    EmitterSettings s;
    s.maxParticles = count;
    s.duration = p.duration;
    s.emitterMode = p.mode;
    s.gravity = p.gravity;
    s.speed = p.speed;
    s.speedVar = p.speedVar;
    s.radialAccel = p.radialAccel;
    s.radialAccelVar = p.radialAccelVar;
    s.tangentialAccel = p.tangentialAccel;
    s.tangentialAccelVar = p.tangentialAccelVar;
    s.startRadius = p.startRadius;
    s.startRadiusVar = p.startRadiusVar;
    s.endRadius = p.endRadius;
    s.rotatePerSecond = p.rotatePerSecond;
    s.rotatePerSecondVar = p.rotatePerSecondVar;
    s.angle = p.angle;
    s.angleVar = p.angleVar;
    s.posVar = p.posVar;
    s.life = p.life;
    s.lifeVar = p.lifeVar;
    s.startSize = p.startSize;
    s.startSizeVar = p.startSizeVar;
    s.endSize = p.endSize;
    s.endSizeVar = p.endSizeVar;
    s.startSpin = p.startSpin;
    s.startSpinVar = p.startSpinVar;
    s.endSpin = p.endSpin;
    s.endSpinVar = p.endSpinVar;
    s.startColor = p.startColor;
    s.startColorVar = p.startColorVar;
    s.endColor = p.endColor;
    s.endColorVar = p.endColorVar;
    s.blendAdditive = p.additive;
    // The system is placed only once the settings are accepted; a refusal, for instance of the
    // count, becomes the result of the class's init.
    if (!system->applySettings(s, "")) return false;
    Size win = Director::getInstance()->getWinSize();
    // In a window of 960 by 640, snow and rain sit at (480, 650) and the others at (480, 320). The
    // extra 10 starts them above the visible edge. The position is relative to the parent, so this
    // fits a parent placed at the origin.
    system->setPosition(win.width / 2, p.atTop ? win.height + 10 : win.height / 2);
    return true;
}

}  // namespace

ParticleFire* ParticleFire::create() { ENGINE_CREATE_WITH(ParticleFire, init()) }

ParticleFire* ParticleFire::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleFire, initWithTotalParticles(numberOfParticles))
}

// Goes through initWithTotalParticles like the create function that takes a count, so the two
// differ in the number of particles alone. The other classes follow the same pattern.
bool ParticleFire::init() { return initWithTotalParticles(kPresets[FIRE].count); }

bool ParticleFire::initWithTotalParticles(int numberOfParticles) { return applyPreset(this, FIRE, numberOfParticles); }

ParticleFireworks* ParticleFireworks::create() { ENGINE_CREATE_WITH(ParticleFireworks, init()) }

ParticleFireworks* ParticleFireworks::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleFireworks, initWithTotalParticles(numberOfParticles))
}

bool ParticleFireworks::init() { return initWithTotalParticles(kPresets[FIREWORKS].count); }

// Sparks leave at about 176 upwards against a gravity of -96, so they climb for roughly 176 / 96 =
// 1.8 of their 3.4 life and fall for the rest.
bool ParticleFireworks::initWithTotalParticles(int numberOfParticles) {
    return applyPreset(this, FIREWORKS, numberOfParticles);
}

ParticleSun* ParticleSun::create() { ENGINE_CREATE_WITH(ParticleSun, init()) }

ParticleSun* ParticleSun::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleSun, initWithTotalParticles(numberOfParticles))
}

bool ParticleSun::init() { return initWithTotalParticles(kPresets[SUN].count); }

// Nothing pulls on the particles: at speed 22 over a life of 1.1 they get about 24 from the
// centre, which keeps the disc small.
bool ParticleSun::initWithTotalParticles(int numberOfParticles) { return applyPreset(this, SUN, numberOfParticles); }

ParticleGalaxy* ParticleGalaxy::create() { ENGINE_CREATE_WITH(ParticleGalaxy, init()) }

ParticleGalaxy* ParticleGalaxy::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleGalaxy, initWithTotalParticles(numberOfParticles))
}

bool ParticleGalaxy::init() { return initWithTotalParticles(kPresets[GALAXY].count); }

// The radial acceleration of -76 pulls inwards while the tangential 84 pushes sideways, and
// together they bend the paths into circling arms.
bool ParticleGalaxy::initWithTotalParticles(int numberOfParticles) {
    return applyPreset(this, GALAXY, numberOfParticles);
}

ParticleFlower* ParticleFlower::create() { ENGINE_CREATE_WITH(ParticleFlower, init()) }

ParticleFlower* ParticleFlower::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleFlower, initWithTotalParticles(numberOfParticles))
}

bool ParticleFlower::init() { return initWithTotalParticles(kPresets[FLOWER].count); }

// Has an inward pull like GALAXY, but a tangential push of only 14, so the paths curve far less.
bool ParticleFlower::initWithTotalParticles(int numberOfParticles) {
    return applyPreset(this, FLOWER, numberOfParticles);
}

ParticleMeteor* ParticleMeteor::create() { ENGINE_CREATE_WITH(ParticleMeteor, init()) }

ParticleMeteor* ParticleMeteor::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleMeteor, initWithTotalParticles(numberOfParticles))
}

bool ParticleMeteor::init() { return initWithTotalParticles(kPresets[METEOR].count); }

// The gravity of (-190, 190) soon outweighs the start speed of 16, so the tail is drawn to the
// upper left whatever direction a particle leaves in.
bool ParticleMeteor::initWithTotalParticles(int numberOfParticles) {
    return applyPreset(this, METEOR, numberOfParticles);
}

ParticleSpiral* ParticleSpiral::create() { ENGINE_CREATE_WITH(ParticleSpiral, init()) }

ParticleSpiral* ParticleSpiral::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleSpiral, initWithTotalParticles(numberOfParticles))
}

bool ParticleSpiral::init() { return initWithTotalParticles(kPresets[SPIRAL].count); }

// Each particle turns 80 degrees a second for a life of 11, 880 degrees or nearly two and a half
// turns, while its radius shrinks to 0. Angle and life have no variance, which keeps the particles
// in one arm.
bool ParticleSpiral::initWithTotalParticles(int numberOfParticles) {
    return applyPreset(this, SPIRAL, numberOfParticles);
}

ParticleExplosion* ParticleExplosion::create() { ENGINE_CREATE_WITH(ParticleExplosion, init()) }

ParticleExplosion* ParticleExplosion::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleExplosion, initWithTotalParticles(numberOfParticles))
}

bool ParticleExplosion::init() { return initWithTotalParticles(kPresets[EXPLOSION].count); }

// Emission lasts 0.12 but a particle lives about 4.8, so the burst stays visible long after the
// emitter has stopped.
bool ParticleExplosion::initWithTotalParticles(int numberOfParticles) {
    return applyPreset(this, EXPLOSION, numberOfParticles);
}

ParticleSmoke* ParticleSmoke::create() { ENGINE_CREATE_WITH(ParticleSmoke, init()) }

ParticleSmoke* ParticleSmoke::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleSmoke, initWithTotalParticles(numberOfParticles))
}

bool ParticleSmoke::init() { return initWithTotalParticles(kPresets[SMOKE].count); }

// The angle varies by only 6 around straight up, so the width of the column comes mainly from the
// sideways start range of 22.
bool ParticleSmoke::initWithTotalParticles(int numberOfParticles) {
    return applyPreset(this, SMOKE, numberOfParticles);
}

ParticleSnow* ParticleSnow::create() { ENGINE_CREATE_WITH(ParticleSnow, init()) }

ParticleSnow* ParticleSnow::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleSnow, initWithTotalParticles(numberOfParticles))
}

bool ParticleSnow::init() { return initWithTotalParticles(kPresets[SNOW].count); }

// The long life lets slow flakes cross the window: speed 6 and gravity -1 over 42 give about 252 +
// 882 = 1134 downwards.
bool ParticleSnow::initWithTotalParticles(int numberOfParticles) { return applyPreset(this, SNOW, numberOfParticles); }

ParticleRain* ParticleRain::create() { ENGINE_CREATE_WITH(ParticleRain, init()) }

ParticleRain* ParticleRain::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleRain, initWithTotalParticles(numberOfParticles))
}

bool ParticleRain::init() { return initWithTotalParticles(kPresets[RAIN].count); }

// Speed 125 and gravity -10 over a life of 4.6 give about 575 + 106 = 681 downwards, while the
// sideways gravity of 10 slants the fall by about 106 to the right. Shortening the life would end
// the drops higher up.
bool ParticleRain::initWithTotalParticles(int numberOfParticles) { return applyPreset(this, RAIN, numberOfParticles); }

}  // namespace engine
