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

void ParticleSystem3D::setRender(Particle3DRender* render) {
    if (render == _render) return;
    if (render) render->retain();
    if (_render) _render->release();
    _render = render;
}

// ---- particle scripts ----

namespace {

struct Token {
    std::string text;
    size_t line;
};

struct Statement {
    std::vector<std::string> words;
    size_t line = 0;
    bool block = false;
    std::vector<Statement> children;
};

std::vector<Token> tokenize(const std::string& text) {
    std::vector<Token> out;
    std::istringstream lines(text);
    std::string line;
    size_t n = 0;
    while (std::getline(lines, line)) {
        ++n;
        const size_t comment = line.find("//");
        if (comment != std::string::npos) line.erase(comment);
        std::string word;
        auto flush = [&]() {
            if (!word.empty()) out.push_back({word, n});
            word.clear();
        };
        for (char c : line) {
            if (c == '{' || c == '}') {
                flush();
                out.push_back({std::string(1, c), n});
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                flush();
            } else {
                word += c;
            }
        }
        flush();
    }
    return out;
}

// Statements up to the closing brace (or the end at depth 0).
bool parseStatements(const std::vector<Token>& tokens, size_t& pos, size_t depth, std::vector<Statement>* out,
                     size_t* blocks, std::string* error) {
    if (depth > kPUMaxDepth) {
        *error = "blocks nested too deep";
        return false;
    }
    while (pos < tokens.size()) {
        if (tokens[pos].text == "}") {
            if (depth == 0) {
                *error = "a closing brace without its block at line " + std::to_string(tokens[pos].line);
                return false;
            }
            ++pos;
            return true;
        }
        Statement s;
        s.line = tokens[pos].line;
        if (tokens[pos].text == "{") {
            *error = "a block without a name at line " + std::to_string(tokens[pos].line);
            return false;
        }
        while (pos < tokens.size() && tokens[pos].line == s.line && tokens[pos].text != "{" && tokens[pos].text != "}")
            s.words.push_back(tokens[pos++].text);
        if (pos < tokens.size() && tokens[pos].text == "{") {
            ++pos;
            if (++*blocks > kPUMaxBlocks) {
                *error = "too many blocks";
                return false;
            }
            s.block = true;
            if (!parseStatements(tokens, pos, depth + 1, &s.children, blocks, error)) return false;
        }
        out->push_back(std::move(s));
    }
    if (depth > 0) {
        *error = "a block is not closed";
        return false;
    }
    return true;
}

bool number(const Statement& s, size_t index, float* out, std::string* error) {
    if (index >= s.words.size()) {
        *error = s.words[0] + " needs a value at line " + std::to_string(s.line);
        return false;
    }
    const std::string& w = s.words[index];
    char* end = nullptr;
    const float f = std::strtof(w.c_str(), &end);
    if (end == w.c_str() || *end != '\0' || !std::isfinite(f)) {
        *error = s.words[0] + " takes numbers (\"" + w + "\") at line " + std::to_string(s.line);
        return false;
    }
    *out = f;
    return true;
}

bool vec3(const Statement& s, Vec3* out, std::string* error) {
    return number(s, 1, &out->x, error) && number(s, 2, &out->y, error) && number(s, 3, &out->z, error);
}

void skipped(const Statement& s, const char* where) {
    log("PUParticleSystem3D: %s \"%s\" at line %zu is not read; skipped", where, s.words[0].c_str(), s.line);
}

bool readEmitter(const Statement& block, PUEmitterConfig* e, std::string* error) {
    e->type = block.words.size() > 1 ? block.words[1] : "Point";
    for (const Statement& s : block.children) {
        const std::string& k = s.words[0];
        if (s.block) {
            skipped(s, "block");
        } else if (k == "emission_rate") {
            if (!number(s, 1, &e->emissionRate, error)) return false;
            if (e->emissionRate < 0.0f) e->emissionRate = 0.0f;
        } else if (k == "time_to_live") {
            if (!number(s, 1, &e->timeToLive, error)) return false;
            if (e->timeToLive < 0.0f) e->timeToLive = 0.0f;
        } else if (k == "velocity") {
            if (!number(s, 1, &e->velocity, error)) return false;
        } else if (k == "direction") {
            if (!vec3(s, &e->direction, error)) return false;
        } else if (k == "position") {
            if (!vec3(s, &e->position, error)) return false;
        } else if (k == "angle") {
            if (!number(s, 1, &e->angle, error)) return false;
        } else if (k == "colour") {
            float c[4] = {1, 1, 1, 1};
            for (int i = 0; i < 4 && i + 1 < static_cast<int>(s.words.size()); ++i)
                if (!number(s, static_cast<size_t>(i) + 1, &c[i], error)) return false;
            e->colour = Color4F(c[0], c[1], c[2], c[3]);
        } else {
            skipped(s, "emitter property");
        }
    }
    return true;
}

bool readAffector(const Statement& block, PUAffectorConfig* a, std::string* error) {
    a->type = block.words.size() > 1 ? block.words[1] : "";
    for (const Statement& s : block.children) {
        const std::string& k = s.words[0];
        if (!s.block && k == "force_vector") {
            if (!vec3(s, &a->force, error)) return false;
        } else if (!s.block && k == "xyz_scale") {
            if (!number(s, 1, &a->scaleRate, error)) return false;
        } else {
            skipped(s, "affector property");
        }
    }
    return true;
}

bool readTechnique(const Statement& block, PUTechniqueConfig* t, std::string* error) {
    t->name = block.words.size() > 1 ? block.words[1] : "";
    for (const Statement& s : block.children) {
        const std::string& k = s.words[0];
        float f = 0.0f;
        if (s.block && k == "emitter") {
            PUEmitterConfig e;
            if (!readEmitter(s, &e, error)) return false;
            t->emitters.push_back(e);
        } else if (s.block && k == "affector") {
            const std::string type = s.words.size() > 1 ? s.words[1] : "";
            if (type != "LinearForce" && type != "Scale") {
                skipped(s, "affector");
                continue;
            }
            PUAffectorConfig a;
            if (!readAffector(s, &a, error)) return false;
            t->affectors.push_back(a);
        } else if (k == "renderer") {
            if (s.words.size() > 1 && s.words[1] == "Billboard") {
                t->billboard = true;
                for (const Statement& r : s.children) skipped(r, "renderer property");
            } else {
                skipped(s, "renderer");
            }
        } else if (s.block) {
            skipped(s, "block");
        } else if (k == "visual_particle_quota") {
            if (!number(s, 1, &f, error)) return false;
            if (f < 0.0f || f > kPUMaxQuota) {
                *error = "visual_particle_quota out of range at line " + std::to_string(s.line);
                return false;
            }
            t->quota = static_cast<unsigned int>(f);
        } else if (k == "material") {
            t->material = s.words.size() > 1 ? s.words[1] : "";
        } else if (k == "default_particle_width") {
            if (!number(s, 1, &t->defaultWidth, error)) return false;
        } else if (k == "default_particle_height") {
            if (!number(s, 1, &t->defaultHeight, error)) return false;
        } else if (k == "default_particle_depth") {
            if (!number(s, 1, &t->defaultDepth, error)) return false;
        } else {
            skipped(s, "technique property");
        }
    }
    return true;
}

void findMaterialProps(const std::vector<Statement>& list, const std::string& base, PUMaterialConfig* m) {
    for (const Statement& s : list) {
        if (s.block) {
            findMaterialProps(s.children, base, m);
            continue;
        }
        if (s.words[0] == "texture" && s.words.size() > 1) {
            m->texture = s.words[1][0] == '/' ? s.words[1] : base + s.words[1];
        } else if (s.words[0] == "scene_blend" && s.words.size() > 1) {
            if (s.words[1] == "add")
                m->blend = BlendFunc::ADDITIVE;
            else if (s.words[1] == "alpha_blend")
                m->blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
            else
                log("PUParticleSystem3D: scene_blend %s is not read", s.words[1].c_str());
        }
    }
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool readFile(const std::string& path, std::string* out) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    if (full.empty() || !files->isFileExist(full)) return false;
    *out = files->getStringFromFile(full);
    return true;
}

}  // namespace

bool PUParticleSystem3D::parseScript(const std::string& text, PUSystemConfig* out, std::string* error) {
    if (text.size() > kPUMaxFileSize) {
        *error = "the file is too large";
        return false;
    }
    std::vector<Token> tokens = tokenize(text);
    std::vector<Statement> top;
    size_t pos = 0, blocks = 0;
    if (!parseStatements(tokens, pos, 0, &top, &blocks, error)) return false;
    bool found = false;
    for (const Statement& s : top) {
        if (!s.block || s.words[0] != "system" || found) {
            skipped(s, "top-level statement");
            continue;
        }
        found = true;
        out->name = s.words.size() > 1 ? s.words[1] : "";
        for (const Statement& c : s.children) {
            if (c.block && c.words[0] == "technique") {
                PUTechniqueConfig t;
                if (!readTechnique(c, &t, error)) return false;
                out->techniques.push_back(std::move(t));
            } else {
                skipped(c, "system statement");
            }
        }
    }
    if (!found) {
        *error = "no system block";
        return false;
    }
    return true;
}

bool PUParticleSystem3D::parseMaterials(const std::string& text, const std::string& base,
                                        std::map<std::string, PUMaterialConfig>* out, std::string* error) {
    if (text.size() > kPUMaxFileSize) {
        *error = "the file is too large";
        return false;
    }
    std::vector<Token> tokens = tokenize(text);
    std::vector<Statement> top;
    size_t pos = 0, blocks = 0;
    if (!parseStatements(tokens, pos, 0, &top, &blocks, error)) return false;
    for (const Statement& s : top) {
        if (!s.block || s.words[0] != "material" || s.words.size() < 2) {
            skipped(s, "material statement");
            continue;
        }
        PUMaterialConfig m;
        findMaterialProps(s.children, base, &m);
        (*out)[s.words[1]] = m;
    }
    return true;
}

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
    const size_t dot = materialPath.find_last_of('.');
    if (dot != std::string::npos && materialPath.find('/', dot) == std::string::npos) materialPath.erase(dot);
    materialPath += ".material";
    std::string text;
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

bool PUParticleSystem3D::applyConfig(const PUSystemConfig& config,
                                     const std::map<std::string, PUMaterialConfig>& materials) {
    _config = config;
    _particles.clear();
    _emissionCarry.clear();
    unsigned int quota = 0;
    for (const PUTechniqueConfig& t : _config.techniques) {
        quota += t.quota;
        _emissionCarry.resize(_emissionCarry.size() + t.emitters.size(), 0.0);
    }
    setParticleQuota(std::min(quota, kPUMaxQuota));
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
            setRender(Particle3DRender::create(known ? it->second.texture : std::string()));
            if (known) setBlendFunc(it->second.blend);
        }
    }
    return true;
}

void PUParticleSystem3D::startParticleSystem() {
    if (_state == State::RUNNING) return;
    if (_state == State::STOP) _timeElapsedSinceStart = 0.0f;
    ParticleSystem3D::startParticleSystem();
    scheduleUpdate();
}

void PUParticleSystem3D::stopParticleSystem() {
    ParticleSystem3D::stopParticleSystem();
    unscheduleUpdate();
    _particles.clear();
    std::fill(_emissionCarry.begin(), _emissionCarry.end(), 0.0);
}

void PUParticleSystem3D::pauseParticleSystem() { ParticleSystem3D::pauseParticleSystem(); }

void PUParticleSystem3D::resumeParticleSystem() { ParticleSystem3D::resumeParticleSystem(); }

void PUParticleSystem3D::removeAllEmitter() {
    for (PUTechniqueConfig& t : _config.techniques) t.emitters.clear();
    _emissionCarry.clear();
}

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

Vec3 PUParticleSystem3D::getDerivedPosition() const {
    const Mat4 m = getNodeToWorldTransform();
    return Vec3(m.m[12], m.m[13], m.m[14]);
}

Quaternion PUParticleSystem3D::getDerivedOrientation() const {
    Quaternion q = getRotationQuat();
    for (Node* p = getParent(); p; p = p->getParent()) q = p->getRotationQuat() * q;
    return q.getNormalized();
}

Vec3 PUParticleSystem3D::getDerivedScale() const {
    Vec3 s(getScaleX(), getScaleY(), getScaleZ());
    for (Node* p = getParent(); p; p = p->getParent())
        s = Vec3(s.x * p->getScaleX(), s.y * p->getScaleY(), s.z * p->getScaleZ());
    return s;
}

void PUParticleSystem3D::rotationOffset(Vec3& pos) const { pos = (getDerivedOrientation() * _rotationOffset) * pos; }

void PUParticleSystem3D::emit(const PUTechniqueConfig& technique, const PUEmitterConfig& emitter, size_t count) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (size_t i = 0; i < count; ++i) {
        Particle3D p;
        p.position = emitter.position;
        Vec3 dir = emitter.direction.isZero() ? Vec3(0, 1, 0) : emitter.direction.getNormalized();
        if (emitter.angle > 0.0f) {
            // A random direction within the cone.
            const float a = emitter.angle * 3.14159265f / 180.0f * unit(_random);
            const float turn = 6.2831853f * unit(_random);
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
    if (!std::isfinite(delta) || delta <= 0.0f) return;
    _timeElapsedSinceStart += delta;
    // Age and move the live particles; the dead go.
    std::vector<const PUAffectorConfig*> affectors;
    for (const PUTechniqueConfig& t : _config.techniques)
        for (const PUAffectorConfig& a : t.affectors) affectors.push_back(&a);
    for (Particle3D& p : _particles) {
        p.age += delta;
        for (const PUAffectorConfig* a : affectors) {
            if (a->type == "LinearForce") p.velocity += a->force * delta;
            if (a->type == "Scale") {
                p.width = std::max(0.0f, p.width + a->scaleRate * delta);
                p.height = std::max(0.0f, p.height + a->scaleRate * delta);
            }
        }
        if (p.velocity.length() > _maxVelocity) p.velocity = p.velocity.getNormalized() * _maxVelocity;
        p.position += p.velocity * delta;
    }
    _particles.erase(
        std::remove_if(_particles.begin(), _particles.end(), [](const Particle3D& p) { return p.age >= p.timeToLive; }),
        _particles.end());
    if (!_isEnabled) return;
    size_t k = 0;
    for (const PUTechniqueConfig& t : _config.techniques) {
        for (const PUEmitterConfig& e : t.emitters) {
            if (k >= _emissionCarry.size()) break;
            double& carry = _emissionCarry[k++];
            carry += static_cast<double>(e.emissionRate) * delta;
            const size_t want = static_cast<size_t>(carry);
            carry -= static_cast<double>(want);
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

void PUParticleSystem3D::copyAttributesTo(PUParticleSystem3D* system) const {
    if (!system) {
        log("PUParticleSystem3D::copyAttributesTo: no system");
        return;
    }
    if (system == this) return;
    system->_materials = _materials;
    system->_filePath = _filePath;
    system->_materialPath = _materialPath;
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
        const Mat4 cam = camera->getNodeToWorldTransform();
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
        const Color4B c(static_cast<GLubyte>(std::min(1.0f, std::max(0.0f, p.color.r)) * 255),
                        static_cast<GLubyte>(std::min(1.0f, std::max(0.0f, p.color.g)) * 255),
                        static_cast<GLubyte>(std::min(1.0f, std::max(0.0f, p.color.b)) * 255),
                        static_cast<GLubyte>(std::min(1.0f, std::max(0.0f, p.color.a)) * 255));
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.push_back({p.position - r - u, c, Tex2F(0, 1)});
        vertices.push_back({p.position + r - u, c, Tex2F(1, 1)});
        vertices.push_back({p.position - r + u, c, Tex2F(0, 0)});
        vertices.push_back({p.position + r + u, c, Tex2F(1, 0)});
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    DrawState state;
    state.texture = _render->getTexture();
    state.blend = _blend;
    renderer->addTriangles(state, transform, vertices.data(), vertices.size(), indices.data(), indices.size(),
                           _globalZOrder);
}

}  // namespace engine
