#pragma once
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"

namespace engine {

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static const AffineTransform IDENTITY;
};

AffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
inline AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return __CCAffineTransformMake(a, b, c, d, tx, ty);
}
AffineTransform AffineTransformMakeIdentity();

Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t);
Size SizeApplyAffineTransform(const Size& size, const AffineTransform& t);
// The bounding box of the transformed rectangle.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t);

AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty);
AffineTransform AffineTransformRotate(const AffineTransform& t, float radians);
AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy);
// t1 followed by t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2);
// A singular transform is returned unchanged.
AffineTransform AffineTransformInvert(const AffineTransform& t);

}  // namespace engine
