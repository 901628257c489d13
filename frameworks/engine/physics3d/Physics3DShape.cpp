/*
 * Builds Bullet collision shapes from plain sizes, points or heights, and owns the data that
 * Bullet only points to. Each create function runs its init through one helper, which returns an
 * autoreleased shape or null. Each init works in a fixed order: check the input, refuse if a body
 * uses the shape, release the old form, build the new one and hand it to replace. Input that fails
 * a check, or a shape in use, therefore leaves the present form untouched.
 */
#include "physics3d/Physics3DShape.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "base/Log.h"

namespace engine {
namespace {

// NaN and infinity both fail; a bare v > 0 would let infinity through.
bool finitePositive(float v) { return std::isfinite(v) && v > 0.0f; }

// Takes the init as a member pointer, so all the create functions share one rule: a failed init
// deletes the new shape and gives null.
template <typename Init, typename... Args>
Physics3DShape* make(Init init, Args&&... args) {
    auto* shape = new Physics3DShape();
    if ((shape->*init)(std::forward<Args>(args)...)) {
        shape->autorelease();
        return shape;
    }
    delete shape;
    return nullptr;
}

}  // namespace

Physics3DShape* Physics3DShape::createBox(const Vec3& extent) { return make(&Physics3DShape::initBox, extent); }
Physics3DShape* Physics3DShape::createSphere(float radius) { return make(&Physics3DShape::initSphere, radius); }
Physics3DShape* Physics3DShape::createCylinder(float radius, float height) {
    return make(&Physics3DShape::initCylinder, radius, height);
}
Physics3DShape* Physics3DShape::createCapsule(float radius, float height) {
    return make(&Physics3DShape::initCapsule, radius, height);
}
Physics3DShape* Physics3DShape::createConvexHull(const Vec3* points, int numPoints) {
    return make(&Physics3DShape::initConvexHull, points, numPoints);
}
Physics3DShape* Physics3DShape::createMesh(const Vec3* triangles, int numTriangles) {
    return make(&Physics3DShape::initMesh, triangles, numTriangles);
}
Physics3DShape* Physics3DShape::createHeightfield(int heightStickWidth, int heightStickLength,
                                                  const void* heightfieldData, float heightScale, float minHeight,
                                                  float maxHeight, bool useFloatDatas, bool flipQuadEdges,
                                                  bool useDiamondSubdivision) {
    return make(&Physics3DShape::initHeightfield, heightStickWidth, heightStickLength, heightfieldData, heightScale,
                minHeight, maxHeight, useFloatDatas, flipQuadEdges, useDiamondSubdivision);
}

Physics3DShape::Physics3DShape() = default;

Physics3DShape::~Physics3DShape() { releaseShape(); }

// The Bullet shape goes before the mesh and the heights, because it holds pointers into them.
void Physics3DShape::releaseShape() {
    delete _btShape;
    _btShape = nullptr;
    _mesh.reset();
    _heightFloats.clear();
    _heightBytes.clear();
    _shapeType = ShapeType::UNKNOWN;
}

// Owns the passed shape from here on, deleting it when it refuses. The inits also call it with
// null while bodies use the shape, just for the log line and the false; deleting null does
// nothing.
bool Physics3DShape::replace(btCollisionShape* shape, ShapeType type, const char* what) {
    if (_users > 0) {
        log("Physics3DShape::%s: a body uses this shape; it keeps its form", what);
        delete shape;
        return false;
    }
    // The mesh and height data of the new shape were set up by the caller after releasing.
    delete _btShape;
    _btShape = shape;
    _shapeType = type;
    return true;
}

bool Physics3DShape::initBox(const Vec3& extent) {
    if (!finitePositive(extent.x) || !finitePositive(extent.y) || !finitePositive(extent.z)) {
        log("Physics3DShape::initBox: the extent must be positive and finite");
        return false;
    }
    // This test must come before releaseShape, which would free the Bullet shape that a body still
    // points at.
    if (_users > 0) return replace(nullptr, _shapeType, "initBox");
    releaseShape();
    // Bullet wants half extents: a full extent of (2, 4, 6) becomes (1, 2, 3).
    return replace(new btBoxShape(btVector3(extent.x, extent.y, extent.z) * 0.5f), ShapeType::BOX, "initBox");
}

bool Physics3DShape::initSphere(float radius) {
    if (!finitePositive(radius)) {
        log("Physics3DShape::initSphere: the radius must be positive and finite");
        return false;
    }
    if (_users > 0) return replace(nullptr, _shapeType, "initSphere");
    releaseShape();
    return replace(new btSphereShape(radius), ShapeType::SPHERE, "initSphere");
}

bool Physics3DShape::initCylinder(float radius, float height) {
    if (!finitePositive(radius) || !finitePositive(height)) {
        log("Physics3DShape::initCylinder: the radius and height must be positive and finite");
        return false;
    }
    if (_users > 0) return replace(nullptr, _shapeType, "initCylinder");
    releaseShape();
    // Half extents again, with the axis along Y: radius 1 and height 4 give (1, 2, 1).
    return replace(new btCylinderShape(btVector3(radius, height * 0.5f, radius)), ShapeType::CYLINDER, "initCylinder");
}

bool Physics3DShape::initCapsule(float radius, float height) {
    if (!finitePositive(radius) || !std::isfinite(height) || height < 0.0f) {
        log("Physics3DShape::initCapsule: the radius must be positive and the height not negative");
        return false;
    }
    if (_users > 0) return replace(nullptr, _shapeType, "initCapsule");
    releaseShape();
    // Bullet's height is the distance between the centres of the two end spheres, so radius 0.5
    // and height 1 stand 2 tall. That is why a height of 0 is accepted: it leaves a plain sphere.
    return replace(new btCapsuleShape(radius, height), ShapeType::CAPSULE, "initCapsule");
}

bool Physics3DShape::initConvexHull(const Vec3* points, int numPoints) {
    if (numPoints <= 0 || !points) {
        log("Physics3DShape::initConvexHull: %s", numPoints <= 0 ? "no points" : "a count without points");
        return false;
    }
    for (int i = 0; i < numPoints; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z)) {
            log("Physics3DShape::initConvexHull: point %d is not finite", i);
            return false;
        }
    }
    if (_users > 0) return replace(nullptr, _shapeType, "initConvexHull");
    releaseShape();
    auto* hull = new btConvexHullShape();
    // Passing false skips working out the bounds after every point; the single recalcLocalAabb
    // below does it once. Without that call the bounds would not cover the points.
    for (int i = 0; i < numPoints; ++i) hull->addPoint(btVector3(points[i].x, points[i].y, points[i].z), false);
    hull->recalcLocalAabb();
    return replace(hull, ShapeType::CONVEX, "initConvexHull");
}

bool Physics3DShape::initMesh(const Vec3* triangles, int numTriangles) {
    if (numTriangles <= 0 || !triangles) {
        log("Physics3DShape::initMesh: %s", numTriangles <= 0 ? "no triangles" : "a count without points");
        return false;
    }
    // Each triangle is three consecutive points with no index list, so 2 triangles read points 0
    // to 5.
    for (int i = 0; i < numTriangles * 3; ++i) {
        if (!std::isfinite(triangles[i].x) || !std::isfinite(triangles[i].y) || !std::isfinite(triangles[i].z)) {
            log("Physics3DShape::initMesh: point %d is not finite", i);
            return false;
        }
    }
    if (_users > 0) return replace(nullptr, _shapeType, "initMesh");
    releaseShape();
    // Bullet's mesh shape keeps only a pointer to this, so it is a member and lives as long as the
    // shape. It is set after releaseShape, which would reset it.
    _mesh = std::make_unique<btTriangleMesh>();
    for (int i = 0; i < numTriangles; ++i) {
        const Vec3* t = triangles + i * 3;
        _mesh->addTriangle(btVector3(t[0].x, t[0].y, t[0].z), btVector3(t[1].x, t[1].y, t[1].z),
                           btVector3(t[2].x, t[2].y, t[2].z));
    }
    return replace(new btBvhTriangleMeshShape(_mesh.get(), true), ShapeType::MESH, "initMesh");
}

bool Physics3DShape::initHeightfield(int heightStickWidth, int heightStickLength, const void* heightfieldData,
                                     float heightScale, float minHeight, float maxHeight, bool useFloatDatas,
                                     bool flipQuadEdges, bool useDiamondSubdivision) {
    if (heightStickWidth < 2 || heightStickLength < 2 || !heightfieldData) {
        log("Physics3DShape::initHeightfield: %s", heightfieldData ? "at least 2 x 2 heights" : "no height data");
        return false;
    }
    // Multiplied as long long, since 65536 x 65536 does not fit an int. The limit is 67108864
    // heights, so 8192 x 8192 just passes.
    if (static_cast<long long>(heightStickWidth) * heightStickLength > (1LL << 26)) {
        log("Physics3DShape::initHeightfield: %d x %d heights is too many", heightStickWidth, heightStickLength);
        return false;
    }
    if (!std::isfinite(heightScale) || !std::isfinite(minHeight) || !std::isfinite(maxHeight) ||
        minHeight > maxHeight) {
        log("Physics3DShape::initHeightfield: the height range must be finite and in order");
        return false;
    }
    if (_users > 0) return replace(nullptr, _shapeType, "initHeightfield");
    releaseShape();
    const size_t count = static_cast<size_t>(heightStickWidth) * static_cast<size_t>(heightStickLength);
    // Bullet keeps a pointer to the heights: the shape owns a copy.
    const void* data;
    if (useFloatDatas) {
        const auto* f = static_cast<const float*>(heightfieldData);
        // The caller's buffer must hold width * length values of the chosen type: a 3 x 3 field
        // reads 9 floats here, or 9 bytes in the other branch. It may be freed after the call.
        _heightFloats.assign(f, f + count);
        data = _heightFloats.data();
    } else {
        const auto* b = static_cast<const unsigned char*>(heightfieldData);
        _heightBytes.assign(b, b + count);
        data = _heightBytes.data();
    }
    // The 1 makes Y the up axis. Bullet applies heightScale to byte heights only: a byte of 200 at
    // scale 0.1 is 20 high. It also centres the field between minHeight and maxHeight, so with a
    // range of 0 to 10 a height of 5 lies at the body's origin.
    auto* field = new btHeightfieldTerrainShape(heightStickWidth, heightStickLength, data, heightScale, minHeight,
                                                maxHeight, 1, useFloatDatas ? PHY_FLOAT : PHY_UCHAR, flipQuadEdges);
    field->setUseDiamondSubdivision(useDiamondSubdivision);
    return replace(field, ShapeType::HEIGHT_FIELD, "initHeightfield");
}

}  // namespace engine
