/*
 * Simulates particle emitters on the CPU and turns their live particles into textured quads.
 * Settings come from a plist, a dictionary or direct setters; initialisation sizes the arrays, and
 * applySettings then fills the emitter fields. While the node is in a running scene, update emits,
 * ages, removes and moves particles, then calls updateParticleQuads. Live particles always occupy
 * slots 0 to _particleCount - 1, and the loops rely on that packing. ParticleSystemQuad writes its
 * quads either to its own buffer, which draw submits, or into the atlas of a batch node, which
 * then does the drawing.
 */
#include "2d/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "2d/ParticleBatchNode.h"
#include "2d/SpriteFrame.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace engine {
namespace {
// Angles and spins are set in degrees while the trigonometric functions take radians; 180 degrees
// becomes about 3.14159.
constexpr float kDegToRad = 0.01745329252f;
// Gives a value from -1 to 1, both ends included, so base + variance * randomM11() spreads evenly
// around the base: speed 100 with variance 20 yields 80 to 120. It draws on the shared std::rand
// sequence.
float randomM11() { return (static_cast<float>(std::rand()) / RAND_MAX) * 2.0f - 1.0f; }

// The running emitters (held while they are in a running scene).
Vector<ParticleSystem*>& allSystems() {
    // Allocated on first use and never deleted, so the list remains valid even while other static
    // objects are being destroyed at exit.
    static Vector<ParticleSystem*>* systems = new Vector<ParticleSystem*>();
    return *systems;
}
}  // namespace

// ---- ParticleData ----

namespace {
// Tracks containers, not particles: an emitter with room for 500 particles adds 1.
int g_particleDataLive = 0;
}

ParticleData::ParticleData() { ++g_particleDataLive; }
ParticleData::~ParticleData() { --g_particleDataLive; }
int ParticleData::liveCount() { return g_particleDataLive; }

// The one list that init, release and copyParticle walk. A new float field must be added here and
// the array size raised with it; otherwise it is neither sized nor moved along with its particle.
// Raising the size alone would leave a null pointer at the end. atlasIndex is not a float array,
// so those three methods handle it separately.
std::array<std::vector<float>*, 25> ParticleData::floatArrays() {
    return {&posx,
            &posy,
            &startPosX,
            &startPosY,
            &colorR,
            &colorG,
            &colorB,
            &colorA,
            &deltaColorR,
            &deltaColorG,
            &deltaColorB,
            &deltaColorA,
            &size,
            &deltaSize,
            &rotation,
            &deltaRotation,
            &timeToLive,
            &modeA.dirX,
            &modeA.dirY,
            &modeA.radialAccel,
            &modeA.tangentialAccel,
            &modeB.angle,
            &modeB.degreesPerSecond,
            &modeB.radius,
            &modeB.deltaRadius};
}

// Calling this again discards the previous particles, as assign overwrites every element with
// zero. A refused count also frees the old arrays, so after a failure maxCount is 0 and not the
// former size.
bool ParticleData::init(int count) {
    if (count <= 0 || count > kParticleMaxCount) {
        log("ParticleData::init: %d particles is outside 1..%d", count, kParticleMaxCount);
        release();
        return false;
    }
    size_t n = static_cast<size_t>(count);
    for (std::vector<float>* v : floatArrays()) v->assign(n, 0.0f);
    atlasIndex.assign(n, 0);
    maxCount = static_cast<unsigned int>(count);
    return true;
}

void ParticleData::release() {
    for (std::vector<float>* v : floatArrays()) {
        v->clear();
        // clear keeps the capacity; this call asks the vector to give the memory back.
        v->shrink_to_fit();
    }
    atlasIndex.clear();
    // With a limit of 0, copyParticle rejects every index.
    maxCount = 0;
}

// The destination comes first: particle p2 overwrites p1, and p2 itself is unchanged. Both indexes
// are checked against the allocated size, not against the number of live particles.
void ParticleData::copyParticle(int p1, int p2) {
    if (p1 < 0 || p2 < 0 || static_cast<unsigned int>(p1) >= maxCount || static_cast<unsigned int>(p2) >= maxCount) {
        log("ParticleData::copyParticle: index out of range");
        return;
    }
    size_t a = static_cast<size_t>(p1), b = static_cast<size_t>(p2);
    for (std::vector<float>* v : floatArrays()) (*v)[a] = (*v)[b];
    atlasIndex[a] = atlasIndex[b];
}

// ---- ParticleSystem ----

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ENGINE_CREATE_WITH(ParticleSystem, initWithFile(plistFile))
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleSystem, initWithTotalParticles(numberOfParticles))
}

// Hands out the list itself. onEnter and onExit change it, so code that adds or removes emitters
// while looping should loop over a copy.
Vector<ParticleSystem*>& ParticleSystem::getAllParticleSystems() { return allSystems(); }

ParticleSystem::ParticleSystem() = default;

// Leaves the batch first, so that the batch node does not keep a pointer to a destroyed emitter,
// then gives up the reference taken in setTexture.
ParticleSystem::~ParticleSystem() {
    if (_batchNode) _batchNode->detachSystem(this);
    if (_texture) _texture->release();
}

// The call is virtual: for a ParticleSystemQuad it reaches the override that also allocates the
// quads.
bool ParticleSystem::init() { return initWithTotalParticles(150); }

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (full.empty()) {
        log("ParticleSystem: %s not found", plistFile.c_str());
        return false;
    }
    // Stored before the settings are applied, because applySettings builds the cache key of an
    // embedded image from it.
    _plistFile = full;
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(full);
    if (dict.empty()) {
        log("ParticleSystem: cannot read %s", plistFile.c_str());
        return false;
    }
    // Keeps the trailing slash: "/res/fx/fire.plist" gives "/res/fx/". Without a slash,
    // find_last_of returns npos, npos + 1 wraps to 0 and the directory is empty.
    std::string dir = full.substr(0, full.find_last_of('/') + 1);
    return initWithDictionary(dict, dir);
}

// With an empty directory, a relative texture name is looked up just as it is written.
bool ParticleSystem::initWithDictionary(const ValueMap& dictionary) { return initWithDictionary(dictionary, ""); }

bool ParticleSystem::initWithDictionary(const ValueMap& dict, const std::string& dirname) {
    EmitterSettings settings;
    std::string error;
    // Settings are read into a local object first, so a dictionary that is refused leaves the
    // emitter's fields untouched.
    if (!readEmitterSettings(dict, &settings, &error)) {
        log("ParticleSystem: the emitter cannot be used: %s", error.c_str());
        return false;
    }
    return applySettings(settings, dirname);
}

// Initialisation has to come first, since it resets the blend function, position type and emitter
// mode that are assigned further down. A texture that fails to load is logged but does not make
// the result false.
bool ParticleSystem::applySettings(const EmitterSettings& s, const std::string& dirname) {
    // Not the virtual one: presets apply their settings from it.
    if (!ParticleSystem::initWithTotalParticles(s.maxParticles)) return false;
    _angle = s.angle;
    _angleVar = s.angleVar;
    _duration = s.duration;
    _startColor = s.startColor;
    _startColorVar = s.startColorVar;
    _endColor = s.endColor;
    _endColorVar = s.endColorVar;
    _startSize = s.startSize;
    _startSizeVar = s.startSizeVar;
    _endSize = s.endSize;
    _endSizeVar = s.endSizeVar;
    _sourcePosition = s.sourcePosition;
    _posVar = s.posVar;
    _startSpin = s.startSpin;
    _startSpinVar = s.startSpinVar;
    _endSpin = s.endSpin;
    _endSpinVar = s.endSpinVar;
    _emitterMode = s.emitterMode == 1 ? Mode::RADIUS : Mode::GRAVITY;
    _positionType = static_cast<PositionType>(s.positionType);
    _modeA.gravity = s.gravity;
    _modeA.speed = s.speed;
    _modeA.speedVar = s.speedVar;
    _modeA.radialAccel = s.radialAccel;
    _modeA.radialAccelVar = s.radialAccelVar;
    _modeA.tangentialAccel = s.tangentialAccel;
    _modeA.tangentialAccelVar = s.tangentialAccelVar;
    _modeA.rotationIsDir = s.rotationIsDir;
    _modeB.startRadius = s.startRadius;
    _modeB.startRadiusVar = s.startRadiusVar;
    _modeB.endRadius = s.endRadius;
    _modeB.endRadiusVar = s.endRadiusVar;
    _modeB.rotatePerSecond = s.rotatePerSecond;
    _modeB.rotatePerSecondVar = s.rotatePerSecondVar;
    _life = s.life;
    _lifeVar = s.lifeVar;
    // A negative rate means that it is derived so that the pool is refilled once per lifetime: 200
    // particles living 4 seconds give 50 per second. With no lifetime the rate is 0, and update
    // then emits nothing.
    if (s.emissionRate >= 0)
        _emissionRate = s.emissionRate;
    else
        _emissionRate = _life > 0 ? _totalParticles / _life : 0.0f;
    // Set before the texture, because setTexture calls updateBlendFunc, which examines the current
    // blend function.
    if (s.blendAdditive)
        _blendFunc = BlendFunc::ADDITIVE;
    else
        _blendFunc = s.blendFunc;
    // Without any texture setting the emitter is still valid and keeps the texture it has.
    if (s.textureFileName.empty() && s.textureImage.empty()) return true;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    std::string path = s.textureFileName;
    if (!path.empty() && !FileUtils::getInstance()->isAbsolutePath(path)) path = dirname + path;
    Texture2D* tex = nullptr;
    // A file of that name comes first; the embedded image is the fallback (and its key).
    if (!path.empty() && FileUtils::getInstance()->isFileExist(path)) tex = cache->addImage(path);
    if (!tex && !s.textureImage.empty()) {
        // Emitters loaded from the same plist share this key, so the embedded image is decoded
        // once and later found in the cache.
        std::string key = path.empty() ? _plistFile + "#textureImageData" : path;
        tex = cache->getTextureForKey(key);
        if (!tex) {
            Image* image = new Image();
            if (image->initWithImageData(s.textureImage.data(), static_cast<ssize_t>(s.textureImage.size()))) {
                tex = cache->addImage(image, key);
                if (tex && tex->getPath().empty()) tex->setPath(key);
            } else {
                log("ParticleSystem: the embedded image of %s is no image", key.c_str());
            }
            // Gives back the reference that came with new, whether or not the decoding worked.
            image->release();
        }
    }
    if (tex)
        setTexture(tex);
    else
        log("ParticleSystem: texture %s not loaded", path.c_str());
    // setTexture may have switched a standard alpha blend to suit the texture; the explicitly
    // configured function takes precedence and is put back.
    if (!s.blendAdditive && tex) _blendFunc = s.blendFunc;
    return true;
}

// The range is checked before anything is written, so a refused count leaves the emitter as it
// was. Success empties the emitter and restores default modes, so custom modes and blending must
// be set afterwards. The texture and the emission rate are not reset.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (numberOfParticles <= 0 || numberOfParticles > kParticleMaxCount) {
        log("ParticleSystem: %d particles is outside 1..%d", numberOfParticles, kParticleMaxCount);
        return false;
    }
    _totalParticles = numberOfParticles;
    if (!_particleData.init(numberOfParticles)) return false;
    // Remembers the real array size. setTotalParticles may lower _totalParticles later and raise
    // it again, but never beyond this.
    _allocatedParticles = numberOfParticles;
    for (int i = 0; i < numberOfParticles; ++i)
        _particleData.atlasIndex[static_cast<size_t>(i)] = static_cast<unsigned>(i);
    _isActive = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = PositionType::FREE;
    _emitterMode = Mode::GRAVITY;
    _isAutoRemoveOnFinish = false;
    _particleCount = 0;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
    return true;
}

// The mode applies to live particles at once, while addParticles fills only the fields of the mode
// current at birth. Choose it before particles exist, or those already alive move by zeros or by
// values left in their slots.
void ParticleSystem::setEmitterMode(Mode mode) {
    if (mode != Mode::GRAVITY && mode != Mode::RADIUS) {
        log("ParticleSystem::setEmitterMode: unknown mode %d", static_cast<int>(mode));
        return;
    }
    _emitterMode = mode;
}

void ParticleSystem::setPositionType(PositionType type) {
    if (type != PositionType::FREE && type != PositionType::RELATIVE && type != PositionType::GROUPED) {
        log("ParticleSystem::setPositionType: unknown position type %d", static_cast<int>(type));
        return;
    }
    _positionType = type;
}

// The index is the first quad of this emitter's block in the batch atlas. The whole pool must fit,
// not just the live particles: with 500 quads and 200 particles, 300 is the highest index
// accepted. Without a batch node only the sign is checked.
void ParticleSystem::setAtlasIndex(int index) {
    if (index < 0) {
        log("ParticleSystem::setAtlasIndex: negative index %d", index);
        return;
    }
    if (_batchNode) {
        TextureAtlas* atlas = _batchNode->getTextureAtlas();
        ssize_t capacity = atlas ? atlas->getCapacity() : 0;
        if (static_cast<ssize_t>(index) + _totalParticles > capacity) {
            log("ParticleSystem::setAtlasIndex: %d particles from %d do not fit the atlas of %zd quads",
                _totalParticles, index, static_cast<size_t>(capacity));
            return;
        }
    }
    _atlasIndex = index;
}

// Gives the reference point stored at birth and compared again when quads are built. FREE uses
// world space, so particles ignore movement of the emitter and its parents. RELATIVE uses the
// position within the parent, so they ignore the emitter's own movement but follow the parent.
// GROUPED needs no reference, as its particles follow the emitter.
Vec2 ParticleSystem::emitterPosition() const {
    switch (_positionType) {
    case PositionType::FREE:
        return convertToWorldSpace(Vec2::ZERO);
    case PositionType::RELATIVE:
        return _position;
    default:
        return Vec2::ZERO;
    }
}

void ParticleSystem::setTotalParticles(int totalParticles) {
    if (totalParticles < 0 || totalParticles > _allocatedParticles) {
        log("ParticleSystem::setTotalParticles: %d outside 0..%d", totalParticles, _allocatedParticles);
        return;
    }
    _totalParticles = totalParticles;
    // Live particles beyond the new limit are dropped immediately, from the end of the packed
    // range.
    _particleCount = std::min(_particleCount, _totalParticles);
}

// Appends particles behind the live ones, up to _totalParticles; a negative count adds none. Slots
// are reused, so each value that update reads in the current mode is written here, including zero
// deltas.
void ParticleSystem::addParticles(int count) {
    if (_paused) return;
    Vec2 origin = emitterPosition();
    int start = _particleCount;
    _particleCount = std::min(_totalParticles, _particleCount + std::max(0, count));
    ParticleData& d = _particleData;
    for (int i = start; i < _particleCount; ++i) {
        size_t k = static_cast<size_t>(i);
        d.timeToLive[k] = std::max(0.0f, _life + _lifeVar * randomM11());
        d.posx[k] = _sourcePosition.x + _posVar.x * randomM11();
        d.posy[k] = _sourcePosition.y + _posVar.y * randomM11();
        auto clamp01 = [](float v) { return std::max(0.0f, std::min(1.0f, v)); };
        d.colorR[k] = clamp01(_startColor.r + _startColorVar.r * randomM11());
        d.colorG[k] = clamp01(_startColor.g + _startColorVar.g * randomM11());
        d.colorB[k] = clamp01(_startColor.b + _startColorVar.b * randomM11());
        d.colorA[k] = clamp01(_startColor.a + _startColorVar.a * randomM11());
        // Guards the divisions below against a zero lifetime. Such a particle still has timeToLive
        // 0 and is removed in the same update that emitted it.
        float ttl = d.timeToLive[k] > 0 ? d.timeToLive[k] : 1.0f;
        // Deltas are changes per second: alpha going from 1 to 0 over 2 seconds gives -0.5. Start
        // and end are clamped first, so the channel moves between two valid values.
        d.deltaColorR[k] = (clamp01(_endColor.r + _endColorVar.r * randomM11()) - d.colorR[k]) / ttl;
        d.deltaColorG[k] = (clamp01(_endColor.g + _endColorVar.g * randomM11()) - d.colorG[k]) / ttl;
        d.deltaColorB[k] = (clamp01(_endColor.b + _endColorVar.b * randomM11()) - d.colorB[k]) / ttl;
        d.deltaColorA[k] = (clamp01(_endColor.a + _endColorVar.a * randomM11()) - d.colorA[k]) / ttl;
        d.size[k] = std::max(0.0f, _startSize + _startSizeVar * randomM11());
        // The special end size means no change at all; the end variance is then ignored too.
        if (_endSize != START_SIZE_EQUAL_TO_END_SIZE)
            d.deltaSize[k] = (std::max(0.0f, _endSize + _endSizeVar * randomM11()) - d.size[k]) / ttl;
        else
            d.deltaSize[k] = 0.0f;
        d.rotation[k] = _startSpin + _startSpinVar * randomM11();
        d.deltaRotation[k] = (_endSpin + _endSpinVar * randomM11() - d.rotation[k]) / ttl;
        d.startPosX[k] = origin.x;
        d.startPosY[k] = origin.y;
        float a = (_angle + _angleVar * randomM11()) * kDegToRad;
        if (_emitterMode == Mode::GRAVITY) {
            float s = _modeA.speed + _modeA.speedVar * randomM11();
            d.modeA.dirX[k] = std::cos(a) * s;
            d.modeA.dirY[k] = std::sin(a) * s;
            d.modeA.radialAccel[k] = _modeA.radialAccel + _modeA.radialAccelVar * randomM11();
            d.modeA.tangentialAccel[k] = _modeA.tangentialAccel + _modeA.tangentialAccelVar * randomM11();
            // Points the particle along its initial velocity and replaces the start spin. The sign
            // is flipped because quadOf negates rotation again. deltaRotation was computed from
            // the former value and stays as it is.
            if (_modeA.rotationIsDir) d.rotation[k] = -std::atan2(d.modeA.dirY[k], d.modeA.dirX[k]) / kDegToRad;
        } else {
            d.modeB.radius[k] = _modeB.startRadius + _modeB.startRadiusVar * randomM11();
            d.modeB.angle[k] = a;
            // Despite its name, this field holds radians per second from here on, matching
            // modeB.angle.
            d.modeB.degreesPerSecond[k] =
                (_modeB.rotatePerSecond + _modeB.rotatePerSecondVar * randomM11()) * kDegToRad;
            if (_modeB.endRadius == START_RADIUS_EQUAL_TO_END_RADIUS)
                d.modeB.deltaRadius[k] = 0.0f;
            else
                d.modeB.deltaRadius[k] =
                    (_modeB.endRadius + _modeB.endRadiusVar * randomM11() - d.modeB.radius[k]) / ttl;
        }
    }
}

// Ends emission only: particles already alive keep moving until their lifetime runs out. Clearing
// the counter drops the fraction of a particle that was still pending.
void ParticleSystem::stopSystem() {
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _isActive = true;
    _elapsed = 0;
    // Live particles are only marked as expired; the next update removes them.
    for (int i = 0; i < _particleCount; ++i) _particleData.timeToLive[static_cast<size_t>(i)] = 0.0f;
}

// Order matters: emission comes first, then ageing, then removal, so that the movement loop and
// the quads see only live particles. Newborns do not age in this frame, but they do move by dt.
void ParticleSystem::update(float dt) {
    // Particles born in this frame start their life now: only the older ones age by dt.
    int aging = _particleCount;
    if (_isActive && _emissionRate > 0) {
        float rate = 1.0f / _emissionRate;
        // Time is not saved up while the pool is full; otherwise free slots would later be filled
        // in one burst.
        if (_particleCount < _totalParticles) _emitCounter += dt;
        if (_emitCounter < 0.0f) _emitCounter = 0.0f;
        int emitCount = std::min(_totalParticles - _particleCount, static_cast<int>(_emitCounter / rate));
        addParticles(emitCount);
        // The remainder carries over, which keeps the average rate exact. At 100 per second and dt
        // 0.016, the first frame emits 1 and keeps 0.006; the next reaches 0.022, emits 2 and
        // keeps 0.002.
        _emitCounter -= rate * emitCount;
        _elapsed += dt;
        if (_elapsed < 0.0f) _elapsed = 0.0f;
        // Tested after emitting, so the frame in which the duration runs out still contributes its
        // particles.
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }
    ParticleData& d = _particleData;
    for (int i = 0; i < aging; ++i) d.timeToLive[static_cast<size_t>(i)] -= dt;
    // Dead particles are replaced by the last live one.
    for (int i = 0; i < _particleCount;) {
        if (d.timeToLive[static_cast<size_t>(i)] <= 0.0f) {
            int last = _particleCount - 1;
            // Slot i is not advanced after the copy, since the particle moved into it has not been
            // tested yet. With 3 particles and the first one dead, slot 2 moves to slot 0, the
            // count becomes 2 and slot 0 is tested again. Particle order is therefore not kept.
            if (i != last) d.copyParticle(i, last);
            --_particleCount;
            if (_particleCount == 0 && _isAutoRemoveOnFinish && !_isActive) {
                unscheduleUpdate();
                if (_parent) _parent->removeChild(this, true);
                // Removal from the parent may destroy this emitter, so no member may be touched
                // after it.
                return;
            }
        } else {
            ++i;
        }
    }
    for (int i = 0; i < _particleCount; ++i) {
        size_t k = static_cast<size_t>(i);
        if (_emitterMode == Mode::GRAVITY) {
            float x = d.posx[k], y = d.posy[k];
            float len = std::sqrt(x * x + y * y);
            // The direction is measured from the emitter's local origin. A particle exactly there
            // has no direction and gets a zero vector instead of a division by zero.
            Vec2 radial = len > 0 ? Vec2(x / len, y / len) : Vec2();
            // The radial direction turned by 90 degrees counterclockwise: (1, 0) becomes (0, 1).
            Vec2 tangential(-radial.y, radial.x);
            radial = radial * d.modeA.radialAccel[k];
            tangential = tangential * d.modeA.tangentialAccel[k];
            // Velocity is updated before position, so the new velocity already counts: dirY 50
            // with gravity -100 and dt 0.1 becomes 40, and the particle rises by 4.
            d.modeA.dirX[k] += (radial.x + tangential.x + _modeA.gravity.x) * dt;
            d.modeA.dirY[k] += (radial.y + tangential.y + _modeA.gravity.y) * dt;
            d.posx[k] += d.modeA.dirX[k] * dt;
            d.posy[k] += d.modeA.dirY[k] * dt;
        } else {
            d.modeB.angle[k] += d.modeB.degreesPerSecond[k] * dt;
            d.modeB.radius[k] += d.modeB.deltaRadius[k] * dt;
            // The position is recomputed from angle and radius, so the one chosen at birth has no
            // effect in this mode. Angle 0 with radius 10 lies at (-10, 0).
            d.posx[k] = -std::cos(d.modeB.angle[k]) * d.modeB.radius[k];
            d.posy[k] = -std::sin(d.modeB.angle[k]) * d.modeB.radius[k];
        }
        d.colorR[k] += d.deltaColorR[k] * dt;
        d.colorG[k] += d.deltaColorG[k] * dt;
        d.colorB[k] += d.deltaColorB[k] * dt;
        d.colorA[k] += d.deltaColorA[k] * dt;
        d.size[k] = std::max(0.0f, d.size[k] + d.deltaSize[k] * dt);
        d.rotation[k] += d.deltaRotation[k] * dt;
    }
    updateParticleQuads();
    postStep();
}

// Only this exact pair counts; a blend of ONE and ONE also adds colours but gives false.
bool ParticleSystem::isBlendAdditive() const {
    return _blendFunc.src == 0x0302 && _blendFunc.dst == 1;  // SRC_ALPHA, ONE
}

void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        _blendFunc = BlendFunc::ADDITIVE;
    } else {
        // Leaving additive blending chooses the alpha function that suits the texture; with no
        // texture, the premultiplied one is used.
        _blendFunc = (_texture && !_texture->hasPremultipliedAlpha()) ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                                      : BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

// The old batch is left before the new one is joined, so the emitter is never registered with two.
// Null just detaches it. No reference to the batch node is taken here.
void ParticleSystem::setBatchNode(ParticleBatchNode* batchNode) {
    if (batchNode == _batchNode) return;
    if (_batchNode) _batchNode->detachSystem(this);
    _batchNode = batchNode;
    if (_batchNode) _batchNode->attachSystem(this);
}

// Holds one reference to the current texture, released on replacement or in the destructor. Null
// is accepted and clears the texture.
void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    updateBlendFunc();
}

void ParticleSystem::updateBlendFunc() {
    if (!_texture) return;
    bool premultiplied = _texture->hasPremultipliedAlpha();
    _opacityModifyRGB = false;
    // Only the two standard alpha functions are adapted to the texture; additive and custom ones
    // stay as chosen.
    if (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED || _blendFunc == BlendFunc::ALPHA_NON_PREMULTIPLIED) {
        if (premultiplied)
            _opacityModifyRGB = true;
        else
            _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    // The check keeps an emitter from being listed twice, since onExit is there to take out a
    // single entry.
    if (!allSystems().contains(this)) allSystems().pushBack(this);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
    // Comes last because the list holds a reference: if it is the final one, the emitter is gone
    // after this line.
    allSystems().eraseObject(this);
}

// ---- ParticleSystemQuad ----

ParticleSystemQuad* ParticleSystemQuad::create() { ENGINE_CREATE_WITH(ParticleSystemQuad, init()) }

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& filename) {
    ENGINE_CREATE_WITH(ParticleSystemQuad, initWithFile(filename))
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary) {
    ENGINE_CREATE_WITH(ParticleSystemQuad, initWithDictionary(dictionary))
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    ENGINE_CREATE_WITH(ParticleSystemQuad, initWithTotalParticles(numberOfParticles))
}

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    _quads.assign(static_cast<size_t>(numberOfParticles), V3F_C4B_T2F_Quad());
    return true;
}

// Builds one quad in the emitter's space. shift is how far the reference point has moved since the
// particle was born; subtracting it leaves the particle where it was.
V3F_C4B_T2F_Quad ParticleSystemQuad::quadOf(size_t k, const Vec2& shift) const {
    const ParticleData& d = _particleData;
    V3F_C4B_T2F_Quad q;
    auto byte = [](float v) { return static_cast<GLubyte>(std::max(0.0f, std::min(1.0f, v)) * 255.0f); };
    float a = std::max(0.0f, std::min(1.0f, d.colorA[k]));
    // Colours are premultiplied for a blend function that takes them so (source factor ONE), and
    // left as they are for one that weighs them by their alpha (additive, non-premultiplied).
    float m = _blendFunc.src == BlendFunc::ALPHA_PREMULTIPLIED.src ? a : 1.0f;
    // With source factor ONE, red 1.0 at alpha 0.5 is stored as 127 with alpha 127. Other source
    // factors keep red at 255.
    Color4B c(byte(d.colorR[k] * m), byte(d.colorG[k] * m), byte(d.colorB[k] * m), byte(a));
    q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = c;
    float x = d.posx[k] - shift.x, y = d.posy[k] - shift.y;
    float half = d.size[k] / 2;
    // Negated so that a positive rotation turns clockwise with y pointing up: at 90 degrees the
    // top right corner moves to the bottom right.
    float r = -d.rotation[k] * kDegToRad;
    float cr = std::cos(r), sr = std::sin(r);
    auto corner = [&](float dx, float dy) { return Vec3(x + dx * cr - dy * sr, y + dx * sr + dy * cr, 0.0f); };
    q.bl.vertices = corner(-half, -half);
    q.br.vertices = corner(half, -half);
    q.tl.vertices = corner(-half, half);
    q.tr.vertices = corner(half, half);
    // The whole texture is used when the rectangle is empty or there is no texture. Otherwise a
    // rectangle at (32, 0) of size 32 by 32 in a 64 by 64 texture gives u from 0.5 to 1 and v from
    // 0 to 0.5.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (_texture && _textureRect.size.width > 0 && _textureRect.size.height > 0 && _texture->getPixelsWide() > 0 &&
        _texture->getPixelsHigh() > 0) {
        float w = static_cast<float>(_texture->getPixelsWide()), h = static_cast<float>(_texture->getPixelsHigh());
        u0 = _textureRect.origin.x / w;
        v0 = _textureRect.origin.y / h;
        u1 = (_textureRect.origin.x + _textureRect.size.width) / w;
        v1 = (_textureRect.origin.y + _textureRect.size.height) / h;
    }
    // The bottom corners take the larger v because texture rows are counted from the top.
    q.bl.texCoords = Tex2F(u0, v1);
    q.br.texCoords = Tex2F(u1, v1);
    q.tl.texCoords = Tex2F(u0, v0);
    q.tr.texCoords = Tex2F(u1, v0);
    return q;
}

void ParticleSystemQuad::updateParticleQuads() {
    // applySettings runs only the base initialisation, so the buffer may still be empty or have an
    // old size here.
    if (_quads.size() != static_cast<size_t>(_allocatedParticles))
        _quads.assign(static_cast<size_t>(_allocatedParticles), V3F_C4B_T2F_Quad());
    Vec2 current = emitterPosition();
    TextureAtlas* atlas = _batchNode ? _batchNode->getTextureAtlas() : nullptr;
    V3F_C4B_T2F_Quad* target = atlas ? atlas->getQuads() : (_quads.empty() ? nullptr : _quads.data());
    size_t room = atlas ? static_cast<size_t>(atlas->getCapacity()) : _quads.size();
    size_t base = atlas ? static_cast<size_t>(_atlasIndex) : 0;
    // The quads never leave the atlas, whatever the index was set to.
    if (!target || base > room || room - base < static_cast<size_t>(_particleCount)) {
        // The flag limits the message to once per run of failures rather than once per frame.
        if (_particleCount > 0 && !_quadsRefused)
            log("ParticleSystemQuad: %d quads do not fit from %zu", _particleCount, base);
        _quadsRefused = _particleCount > 0;
        return;
    }
    _quadsRefused = false;
    // A batch draws its atlas in its own space: a batched emitter's quads are taken there by the
    // emitter's transform, as the emitter would draw them itself.
    const bool toBatch = atlas && _parent == _batchNode;
    const Mat4 toParent = toBatch ? getNodeToParentTransform() : Mat4();
    for (int i = 0; i < _particleCount; ++i) {
        size_t k = static_cast<size_t>(i);
        Vec2 shift;
        // Free and relative particles stay where they were emitted when the emitter moves.
        if (_positionType != PositionType::GROUPED)
            shift = Vec2(current.x - _particleData.startPosX[k], current.y - _particleData.startPosY[k]);
        V3F_C4B_T2F_Quad q = quadOf(k, shift);
        if (toBatch)
            for (V3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->vertices = toParent.transformPoint(v->vertices);
        target[base + k] = q;
    }
    if (atlas) {
        // Quads of particles that died are emptied so they draw nothing.
        for (int i = _particleCount; i < _totalParticles && base + static_cast<size_t>(i) < room; ++i)
            target[base + static_cast<size_t>(i)] = V3F_C4B_T2F_Quad();
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // A batched emitter is drawn by its batch node, one draw for all of them.
    if (_batchNode || _particleCount == 0 || !renderer) return;
    const std::vector<V3F_C4B_T2F_Quad>& quads = getQuads();
    DrawState state;
    state.texture = _texture;
    state.programState = _texture ? getGLProgramState() : nullptr;
    state.blend = _blendFunc;
    // The buffer covers the whole allocation, so the count limits drawing to the live particles at
    // its front.
    renderer->addQuads(state, transform, quads.data(), std::min(quads.size(), static_cast<size_t>(_particleCount)),
                       _globalZOrder);
}

void ParticleSystemQuad::setDisplayFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        log("ParticleSystemQuad::setDisplayFrame: the frame is null");
        return;
    }
    // An offset is only reported; the frame's texture and rectangle are still applied.
    if (spriteFrame->getOffsetInPixels() != Vec2())
        log("ParticleSystemQuad: frames with an offset are drawn unshifted");
    setTextureWithRect(spriteFrame->getTexture(), spriteFrame->getRect());
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    setTexture(texture);
    // Stored even when the texture is unchanged, so switching between frames of one sheet works.
    // Existing quads keep their old coordinates until the next updateParticleQuads.
    _textureRect = rect;
}

std::string ParticleSystemQuad::getDescription() const {
    return "<ParticleSystemQuad | Tag = " + std::to_string(_tag) +
           ", Total Particles = " + std::to_string(_totalParticles) + ">";
}

}  // namespace engine
