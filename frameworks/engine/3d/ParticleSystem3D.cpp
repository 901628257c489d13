/*
 * Runs scripted 3D particle systems on the CPU and hands them to the renderer as camera-facing
 * quads. Materials are loaded first, then the script is parsed into a config, and applyConfig
 * turns that into quota, carry slots and a render object. While the state is RUNNING, each update
 * ages and moves the live particles, drops the expired ones and then emits new ones into the freed
 * room. Drawing reads the same particle list and needs a render object to show anything. Play
 * state gates the simulation, while the enabled flag gates emission only.
 */
#include "3d/ParticleSystem3D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "2d/Camera.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/RenderHost.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {

// ---- Particle3DRender ----

Particle3DRender* Particle3DRender::create(const std::string& texturePath) {
    // A texture that can't be loaded is logged but doesn't fail the call: the render comes back
    // without one, and its particles are drawn in their colour alone. The result is autoreleased,
    // so a caller that keeps it must retain it, as setRender does.
    auto* r = new Particle3DRender();
    if (!texturePath.empty()) {
        RenderHost* host = RenderHost::get();
        TextureCache* cache = host ? host->getTextureCache() : nullptr;
        Texture2D* texture = cache ? cache->addImage(texturePath) : nullptr;
        if (!texture) log("Particle3DRender: no texture %s", texturePath.c_str());
        r->setTexture(texture);
    }
    r->autorelease();
    return r;
}

Particle3DRender::~Particle3DRender() {
    if (_texture) _texture->release();
}

// Holds one reference to the current texture. The new one is retained before the old one is
// released, and setting the same texture again leaves the count unchanged. Null just drops the old
// texture.
void Particle3DRender::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

// ---- ParticleSystem3D ----

ParticleSystem3D::ParticleSystem3D() = default;

ParticleSystem3D::~ParticleSystem3D() {
    if (_render) _render->release();
}

void ParticleSystem3D::startParticleSystem() { _state = State::RUNNING; }
void ParticleSystem3D::stopParticleSystem() { _state = State::STOP; }
// Pause acts only on a running system and resume only on a paused one, so neither can bring a
// stopped system to life.
void ParticleSystem3D::pauseParticleSystem() {
    if (_state == State::RUNNING) _state = State::PAUSE;
}
void ParticleSystem3D::resumeParticleSystem() {
    if (_state == State::PAUSE) _state = State::RUNNING;
}

void ParticleSystem3D::setParticleQuota(unsigned int quota) {
    if (quota > kPUMaxQuota) {
        log("ParticleSystem3D::setParticleQuota: %u clamped to %u", quota, kPUMaxQuota);
        quota = kPUMaxQuota;
    }
    _particleQuota = quota;
}

// Same ownership pattern as Particle3DRender::setTexture. Passing null removes the render, after
// which PUParticleSystem3D::draw returns early.
void ParticleSystem3D::setRender(Particle3DRender* render) {
    if (render == _render) return;
    if (render) render->retain();
    if (_render) _render->release();
    _render = render;
}

namespace {

// Keeps the trailing slash so a file name can be appended directly: "fx/fire/a.material" gives
// "fx/fire/". A path with no slash gives an empty folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Returns false, leaving the output untouched, when the path doesn't resolve or the file doesn't
// exist. An existing but empty file still counts as read, and it is left to the parser to judge
// it.
bool readFile(const std::string& path, std::string* out) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    if (full.empty() || !files->isFileExist(full)) return false;
    *out = files->getStringFromFile(full);
    return true;
}

}  // namespace

// ---- PUParticleSystem3D ----

PUParticleSystem3D* PUParticleSystem3D::create() {
    auto* s = new PUParticleSystem3D();
    s->autorelease();
    return s;
}

PUParticleSystem3D* PUParticleSystem3D::create(const std::string& filePath) {
    auto* s = new PUParticleSystem3D();
    if (s->initWithFilePath(filePath)) {
        s->autorelease();
        return s;
    }
    // A failed system was never handed to the autorelease pool, so it is deleted directly here.
    delete s;
    return nullptr;
}

PUParticleSystem3D* PUParticleSystem3D::create(const std::string& filePath, const std::string& materialPath) {
    auto* s = new PUParticleSystem3D();
    if (s->initWithFilePathAndMaterialPath(filePath, materialPath)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

PUParticleSystem3D::PUParticleSystem3D() = default;
PUParticleSystem3D::~PUParticleSystem3D() = default;

// _materials must be filled before this runs, because applyConfig looks up the texture and
// blending there. The script is parsed into a local config, so a failed read or parse leaves the
// current config and particles as they were.
bool PUParticleSystem3D::initSystem(const std::string& filePath) {
    std::string text, error;
    PUSystemConfig config;
    if (!readFile(filePath, &text)) {
        log("PUParticleSystem3D: no particle script %s", filePath.c_str());
        return false;
    }
    if (!parseScript(text, &config, &error)) {
        log("PUParticleSystem3D: %s refused: %s", filePath.c_str(), error.c_str());
        return false;
    }
    _filePath = filePath;
    return applyConfig(config, _materials);
}

bool PUParticleSystem3D::initWithFilePath(const std::string& path) {
    // The materials beside the script: <name>.material, when there is one.
    std::string materialPath = path;
    // Strips the extension only when the last dot belongs to the file name. "fx/smoke.pu" becomes
    // "fx/smoke.material", while "fx/v1.2/smoke" keeps its dot, since a slash follows it, and
    // becomes "fx/v1.2/smoke.material".
    const size_t dot = materialPath.find_last_of('.');
    if (dot != std::string::npos && materialPath.find('/', dot) == std::string::npos) materialPath.erase(dot);
    materialPath += ".material";
    std::string text;
    // The implied material file is optional: when it is absent or refused, loading goes on with
    // the materials already held. Parsing into a local map keeps a half-read file out of
    // _materials.
    if (readFile(materialPath, &text)) {
        std::string error;
        std::map<std::string, PUMaterialConfig> materials;
        if (parseMaterials(text, folderOf(FileUtils::getInstance()->fullPathForFilename(materialPath)), &materials,
                           &error))
            _materials = materials;
        else
            log("PUParticleSystem3D: %s refused: %s", materialPath.c_str(), error.c_str());
    }
    return initSystem(path);
}

// Unlike initWithFilePath, a material file named by the caller is required, so a missing or
// refused one fails the whole load before the script is read.
bool PUParticleSystem3D::initWithFilePathAndMaterialPath(const std::string& path, const std::string& materialPath) {
    std::string text, error;
    if (!readFile(materialPath, &text)) {
        log("PUParticleSystem3D: no material file %s", materialPath.c_str());
        return false;
    }
    std::map<std::string, PUMaterialConfig> materials;
    if (!parseMaterials(text, folderOf(FileUtils::getInstance()->fullPathForFilename(materialPath)), &materials,
                        &error)) {
        log("PUParticleSystem3D: %s refused: %s", materialPath.c_str(), error.c_str());
        return false;
    }
    _materials = materials;
    _materialPath = materialPath;
    return initSystem(path);
}

// Rebuilds the runtime state from a config: live particles are dropped and the quota, default
// sizes, material name and render are replaced. Emission uses every technique, but sizes, material
// and billboard come from the first one only.
bool PUParticleSystem3D::applyConfig(const PUSystemConfig& config,
                                     const std::map<std::string, PUMaterialConfig>& materials) {
    _config = config;
    _particles.clear();
    _emissionCarry.clear();
    unsigned int quota = 0;
    for (const PUTechniqueConfig& t : _config.techniques) {
        quota += t.quota;
        // One zeroed slot is added per emitter, in technique order, which is the order step walks
        // them. With techniques of 2 and 3 emitters there are 5 slots, and the second technique
        // starts at index 2.
        _emissionCarry.resize(_emissionCarry.size() + t.emitters.size(), 0.0);
    }
    setParticleQuota(std::min(quota, kPUMaxQuota));
    // Clears any earlier render first, so a config whose first technique has no billboard draws
    // nothing.
    setRender(nullptr);
    if (!_config.techniques.empty()) {
        const PUTechniqueConfig& t = _config.techniques.front();
        _defaultWidth = t.defaultWidth;
        _defaultHeight = t.defaultHeight;
        _defaultDepth = t.defaultDepth;
        _materialName = t.material;
        if (t.billboard) {
            auto it = materials.find(t.material);
            const bool known = it != materials.end();
            if (!known && !t.material.empty()) log("PUParticleSystem3D: no material %s", t.material.c_str());
            // An unknown material still gets a render, only without a texture, and the blend
            // function then stays as it was.
            setRender(Particle3DRender::create(known ? it->second.texture : std::string()));
            if (known) setBlendFunc(it->second.blend);
        }
    }
    return true;
}

void PUParticleSystem3D::startParticleSystem() {
    if (_state == State::RUNNING) return;
    // The clock restarts only from a full stop; starting a paused system carries on from its
    // elapsed time.
    if (_state == State::STOP) _timeElapsedSinceStart = 0.0f;
    ParticleSystem3D::startParticleSystem();
    scheduleUpdate();
}

// Fractions of particles still owed are cleared along with the live ones, so the next start
// doesn't inherit them.
void PUParticleSystem3D::stopParticleSystem() {
    ParticleSystem3D::stopParticleSystem();
    unscheduleUpdate();
    _particles.clear();
    std::fill(_emissionCarry.begin(), _emissionCarry.end(), 0.0);
}

// The update stays scheduled during a pause; the state check in update is what holds the particles
// still.
void PUParticleSystem3D::pauseParticleSystem() { ParticleSystem3D::pauseParticleSystem(); }

void PUParticleSystem3D::resumeParticleSystem() { ParticleSystem3D::resumeParticleSystem(); }

// Emitters and their carry slots are cleared together because step pairs them by position. Live
// particles remain and run out their lifetimes.
void PUParticleSystem3D::removeAllEmitter() {
    for (PUTechniqueConfig& t : _config.techniques) t.emitters.clear();
    _emissionCarry.clear();
}

// The scale is multiplied into a particle's velocity at emission, so a change affects only
// particles emitted afterwards.
void PUParticleSystem3D::setParticleSystemScaleVelocity(float scale) {
    if (!std::isfinite(scale)) return;
    _scaleVelocity = scale;
}

void PUParticleSystem3D::setDefaultWidth(float width) {
    if (std::isfinite(width) && width >= 0.0f) _defaultWidth = width;
}
void PUParticleSystem3D::setDefaultHeight(float height) {
    if (std::isfinite(height) && height >= 0.0f) _defaultHeight = height;
}
void PUParticleSystem3D::setDefaultDepth(float depth) {
    if (std::isfinite(depth) && depth >= 0.0f) _defaultDepth = depth;
}

// The name is stored even when no such material is loaded, but the render and blend function then
// stay as they were.
void PUParticleSystem3D::setMaterialName(const std::string& name) {
    _materialName = name;
    auto it = _materials.find(name);
    if (it == _materials.end()) return;
    setRender(Particle3DRender::create(it->second.texture));
    setBlendFunc(it->second.blend);
}

void PUParticleSystem3D::calulateRotationOffset() {
    // The offset that turns emitted directions with the system.
    _rotationOffset = getDerivedOrientation();
}

void PUParticleSystem3D::setMaxVelocity(float maxVelocity) {
    if (!std::isfinite(maxVelocity) || maxVelocity < 0.0f) {
        log("PUParticleSystem3D::setMaxVelocity: %f refused", static_cast<double>(maxVelocity));
        return;
    }
    _maxVelocity = maxVelocity;
}

// Elements 12 to 14 of the column-major world matrix hold its translation.
Vec3 PUParticleSystem3D::getDerivedPosition() const {
    const Mat4 m = getNodeToWorldTransform();
    return Vec3(m.m[12], m.m[13], m.m[14]);
}

// Each ancestor's rotation is multiplied on the left, so the node's own turn is applied first and
// the root's last. Normalizing at the end removes the rounding drift of the chain.
Quaternion PUParticleSystem3D::getDerivedOrientation() const {
    Quaternion q = getRotationQuat();
    for (Node* p = getParent(); p; p = p->getParent()) q = p->getRotationQuat() * q;
    return q.getNormalized();
}

// Multiplies scales axis by axis up the parent chain and takes no account of rotations between the
// nodes.
Vec3 PUParticleSystem3D::getDerivedScale() const {
    Vec3 s(getScaleX(), getScaleY(), getScaleZ());
    for (Node* p = getParent(); p; p = p->getParent())
        s = Vec3(s.x * p->getScaleX(), s.y * p->getScaleY(), s.z * p->getScaleZ());
    return s;
}

void PUParticleSystem3D::rotationOffset(Vec3& pos) const { pos = (getDerivedOrientation() * _rotationOffset) * pos; }

// Appends exactly count particles without looking at the quota; step has already limited the
// number.
void PUParticleSystem3D::emit(const PUTechniqueConfig& technique, const PUEmitterConfig& emitter, size_t count) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (size_t i = 0; i < count; ++i) {
        Particle3D p;
        p.position = emitter.position;
        // A zero vector has no direction to normalize, so such an emitter shoots straight up.
        Vec3 dir = emitter.direction.isZero() ? Vec3(0, 1, 0) : emitter.direction.getNormalized();
        // The angle is the largest tilt away from the direction, not the full width of the cone:
        // with 90 degrees and a random value of 0.5, the particle leaves 45 degrees off the axis.
        // Tilts are uniform in angle, so particles are denser near the axis.
        if (emitter.angle > 0.0f) {
            // A random direction within the cone.
            const float a = emitter.angle * 3.14159265f / 180.0f * unit(_random);
            const float turn = 6.2831853f * unit(_random);
            // Builds an axis perpendicular to the direction, spins it by a random turn, then tilts
            // the direction around it. Near vertical, the cross product with Y would shrink
            // towards zero, so X is used instead.
            Vec3 side = dir.cross(std::fabs(dir.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)).getNormalized();
            side = Quaternion::createFromAxisAngle(dir, turn) * side;
            dir = Quaternion::createFromAxisAngle(side, a) * dir;
        }
        float speed = emitter.velocity * _scaleVelocity;
        if (speed > _maxVelocity) speed = _maxVelocity;
        p.velocity = dir * speed;
        p.timeToLive = emitter.timeToLive;
        p.width = technique.defaultWidth;
        p.height = technique.defaultHeight;
        p.color = emitter.colour;
        _particles.push_back(p);
        ++_emitted;
    }
}

void PUParticleSystem3D::step(float delta) {
    // A NaN step would make ages NaN, and those never compare as expired, so the particles would
    // stay forever.
    if (!std::isfinite(delta) || delta <= 0.0f) return;
    _timeElapsedSinceStart += delta;
    // Age and move the live particles; the dead go.
    std::vector<const PUAffectorConfig*> affectors;
    // Particles don't record their technique, so the affectors of all techniques go into one list
    // applied to every particle. The pointers refer into _config and are valid only while it isn't
    // changed.
    for (const PUTechniqueConfig& t : _config.techniques)
        for (const PUAffectorConfig& a : t.affectors) affectors.push_back(&a);
    for (Particle3D& p : _particles) {
        p.age += delta;
        for (const PUAffectorConfig* a : affectors) {
            // The force acts as an acceleration and is applied before the move: a force of -10 on
            // Y over 0.1 s changes the velocity by -1, and the position by a further -0.1 in the
            // same step.
            if (a->type == "LinearForce") p.velocity += a->force * delta;
            if (a->type == "Scale") {
                p.width = std::max(0.0f, p.width + a->scaleRate * delta);
                p.height = std::max(0.0f, p.height + a->scaleRate * delta);
            }
        }
        // Emission caps the speed too, but affectors can push it over the limit again.
        if (p.velocity.length() > _maxVelocity) p.velocity = p.velocity.getNormalized() * _maxVelocity;
        p.position += p.velocity * delta;
    }
    // Expired particles go before emission so that their places count as free room in this same
    // step. The survivors keep their order.
    _particles.erase(
        std::remove_if(_particles.begin(), _particles.end(), [](const Particle3D& p) { return p.age >= p.timeToLive; }),
        _particles.end());
    // A disabled system still ages and moves its live particles. The carry doesn't grow meanwhile,
    // so enabling it again causes no burst.
    if (!_isEnabled) return;
    size_t k = 0;
    for (const PUTechniqueConfig& t : _config.techniques) {
        for (const PUEmitterConfig& e : t.emitters) {
            if (k >= _emissionCarry.size()) break;
            double& carry = _emissionCarry[k++];
            // The carry keeps the fraction of a particle left over between steps. At 10 per second
            // and steps of 0.016 s it gains 0.16 each time, so the seventh step reaches 1.12,
            // emits one and keeps 0.12.
            carry += static_cast<double>(e.emissionRate) * delta;
            const size_t want = static_cast<size_t>(carry);
            carry -= static_cast<double>(want);
            // The comparison guards the unsigned subtraction: with 120 live particles and a quota
            // of 100 the room is 0 rather than a huge wrapped number. Particles that don't fit are
            // dropped, not owed, and earlier emitters get the room first.
            const size_t room = _particles.size() < _particleQuota ? _particleQuota - _particles.size() : 0;
            emit(t, e, std::min(want, room));
        }
    }
}

void PUParticleSystem3D::forceUpdate(float delta) {
    if (_state != State::RUNNING) return;
    step(delta);
}

void PUParticleSystem3D::update(float delta) {
    Node::update(delta);
    if (_state == State::RUNNING) step(delta);
}

// Copies the setup, not the play state, live particles or elapsed time. The target's own live
// particles are lost, because applyConfig clears them.
void PUParticleSystem3D::copyAttributesTo(PUParticleSystem3D* system) const {
    if (!system) {
        log("PUParticleSystem3D::copyAttributesTo: no system");
        return;
    }
    if (system == this) return;
    system->_materials = _materials;
    system->_filePath = _filePath;
    system->_materialPath = _materialPath;
    // Must come before the assignments below: it resets quota, sizes, material name and blending
    // from the config, and they then restore values changed since loading. A quota lowered to 50
    // by hand would otherwise return to the script's sum.
    system->applyConfig(_config, _materials);
    system->_particleQuota = _particleQuota;
    system->_blend = _blend;
    system->_keepLocal = _keepLocal;
    system->_isEnabled = _isEnabled;
    system->_scaleVelocity = _scaleVelocity;
    system->_defaultWidth = _defaultWidth;
    system->_defaultHeight = _defaultHeight;
    system->_defaultDepth = _defaultDepth;
    system->_emittedSystemQuota = _emittedSystemQuota;
    system->_emittedEmitterQuota = _emittedEmitterQuota;
    system->_materialName = _materialName;
    system->_maxVelocity = _maxVelocity;
    system->_markedForEmission = _markedForEmission;
    // The source may have gained a render after loading, through setMaterialName for instance, so
    // the target gets one as well. The texture itself is then shared and retained by both renders.
    if (_render && !system->_render) system->setRender(Particle3DRender::create(std::string()));
    if (_render && system->_render) system->_render->setTexture(_render->getTexture());
}

PUParticleSystem3D* PUParticleSystem3D::clone() const {
    PUParticleSystem3D* copy = PUParticleSystem3D::create();
    copyAttributesTo(copy);
    return copy;
}

void PUParticleSystem3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || _particles.empty() || (_render && !_render->isVisible()) || !_render) return;
    Camera* camera = Camera::getVisitingCamera();
    // Camera axes in the system's own space: the quads face the camera.
    Vec3 right(1, 0, 0), up(0, 1, 0);
    if (camera) {
        // The columns of the inverted view matrix are the camera's right and up axes in world
        // space. Taking them into local space is needed because the vertices are passed along with
        // transform, which would otherwise turn the quads away from the camera.
        const Mat4 cam = camera->getViewMatrix().getInversed();  // its aim as it sees (lookAt included)
        const Mat4 toLocal = transform.getInversed();
        right = toLocal.transformVector(Vec3(cam.m[0], cam.m[1], cam.m[2])).getNormalized();
        up = toLocal.transformVector(Vec3(cam.m[4], cam.m[5], cam.m[6])).getNormalized();
    }
    std::vector<V3F_C4B_T2F> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(_particles.size() * 4);
    indices.reserve(_particles.size() * 6);
    for (const Particle3D& p : _particles) {
        const Vec3 r = right * (p.width * 0.5f), u = up * (p.height * 0.5f);
        // Channels are clamped to 0..1 before the cast, as a value outside the byte range wouldn't
        // convert properly; 0.5 becomes 127.
        const Color4B c(static_cast<GLubyte>(std::min(1.0f, std::max(0.0f, p.color.r)) * 255),
                        static_cast<GLubyte>(std::min(1.0f, std::max(0.0f, p.color.g)) * 255),
                        static_cast<GLubyte>(std::min(1.0f, std::max(0.0f, p.color.b)) * 255),
                        static_cast<GLubyte>(std::min(1.0f, std::max(0.0f, p.color.a)) * 255));
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.push_back({p.position - r - u, c, Tex2F(0, 1)});
        vertices.push_back({p.position + r - u, c, Tex2F(1, 1)});
        vertices.push_back({p.position - r + u, c, Tex2F(0, 0)});
        vertices.push_back({p.position + r + u, c, Tex2F(1, 0)});
        // Two triangles share the edge between the second and third corners. For the second
        // particle base is 4, giving 4, 5, 6 and 6, 5, 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    DrawState state;
    state.texture = _render->getTexture();
    state.blend = _blend;
    renderer->addTriangles(state, transform, vertices.data(), vertices.size(), indices.data(), indices.size(),
                           _globalZOrder);
}

}  // namespace engine
