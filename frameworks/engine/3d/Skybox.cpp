/*
 * Draws a cube texture as the background of the camera being visited. The texture comes from six
 * face files through init or from setTexture, and the node keeps one reference to it. draw copies
 * the camera's matrices and the color into a command that the renderer runs later.
 */
#include "3d/Skybox.h"

#include "2d/ActionCreate.h"
#include "2d/Camera.h"
#include "3d/Draw3D.h"
#include "base/Log.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace engine {

Skybox* Skybox::create() { ENGINE_CREATE_WITH(Skybox, init()) }

Skybox* Skybox::create(const std::string& px, const std::string& nx, const std::string& py, const std::string& ny,
                       const std::string& pz, const std::string& nz) {
    ENGINE_CREATE_WITH(Skybox, init(px, nx, py, ny, pz, nz))
}

Skybox::~Skybox() {
    if (_texture) _texture->release();
}

bool Skybox::init() { return true; }

bool Skybox::init(const std::string& px, const std::string& nx, const std::string& py, const std::string& ny,
                  const std::string& pz, const std::string& nz) {
    TextureCube* texture = TextureCube::create(px, nx, py, ny, pz, nz);
    if (!texture) {
        log("Skybox: the six faces do not make a cube texture");
        return false;
    }
    setTexture(texture);
    return true;
}

void Skybox::setTexture(TextureCube* texture) {
    if (texture == _texture) return;
    // The new texture is retained before the old one is released, so a texture kept alive only
    // through the old one survives the switch.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void Skybox::reload() {
    if (_texture) _texture->reloadTexture();
}

void Skybox::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Camera* camera = Camera::getVisitingCamera();
    // Without a texture or a visiting camera nothing is queued.
    if (!renderer || !_texture || !camera) return;
    const Mat4 projection = camera->getProjectionMatrix();
    const Mat4 view = camera->getViewMatrix();
    const Vec4 color(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f, 1.0f);
    TextureCube* texture = _texture;
    texture->retain();
    // The command may run after this node has changed its texture or is gone. The extra reference
    // taken above is given back when the last copy of the lambda is destroyed.
    std::shared_ptr<TextureCube> held(texture, [](TextureCube* t) { t->release(); });
    renderer->addCustom([held, projection, view, color]() { draw3d::drawSkybox(held.get(), projection, view, color); },
                        _globalZOrder);
}

}  // namespace engine
