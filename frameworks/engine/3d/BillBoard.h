#pragma once
// A sprite that turns to face the camera: towards the camera's position, or parallel to its view plane.
#include <string>

#include "2d/Sprite.h"

namespace engine {

class BillBoard : public Sprite {
public:
    enum class Mode { VIEW_POINT_ORIENTED = 0, VIEW_PLANE_ORIENTED = 1 };

    static BillBoard* create(Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* create(const std::string& filename, Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* create(const std::string& filename, const Rect& rect, Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* createWithTexture(Texture2D* texture, Mode mode = Mode::VIEW_POINT_ORIENTED);

    BillBoard() = default;
    ~BillBoard() override = default;

    // Values outside the enumeration are refused (log line).
    void setMode(Mode mode);
    Mode getMode() const { return _mode; }
    // The transform it was last drawn with (facing the camera).
    const Mat4& getBillboardTransform() const { return _billboardTransform; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    Mode _mode = Mode::VIEW_POINT_ORIENTED;
    Mat4 _billboardTransform;
};

}  // namespace engine
