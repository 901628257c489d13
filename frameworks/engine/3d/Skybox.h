/*
 * Declares a node that owns a reference to one cube texture and queues it for drawing with the
 * visiting camera's matrices.
 */
#pragma once
// A sky box: a cube texture drawn around the camera behind everything else.
#include <string>

#include "2d/Node.h"

namespace engine {
class TextureCube;

class Skybox : public Node {
public:
    static Skybox* create();
    static Skybox* create(const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
                          const std::string& negativeY, const std::string& positiveZ, const std::string& negativeZ);
    Skybox() = default;
    ~Skybox() override;
    bool init() override;
    bool init(const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
              const std::string& negativeY, const std::string& positiveZ, const std::string& negativeZ);
    // Null is allowed and leaves the node drawing nothing until another texture is set.
    void setTexture(TextureCube* texture);
    TextureCube* getTexture() const { return _texture; }
    void reload();
    // The node's transform is not used: moving, turning or scaling the node does not change the
    // picture.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    TextureCube* _texture = nullptr;  // retained
};

}  // namespace engine
