#pragma once
// Collision shapes of the 3D physics world. A shape made by its default constructor has no
// collision shape until one of its init functions succeeds; a second init replaces the first
// only while no body uses the shape.
#include <memory>
#include <vector>

#include "base/Ref.h"
#include "math/Vec3.h"

class btCollisionShape;
class btTriangleMesh;

namespace engine {

class Physics3DShape : public Ref {
public:
    enum class ShapeType { UNKNOWN = 0, BOX, SPHERE, CYLINDER, CAPSULE, CONVEX, MESH, HEIGHT_FIELD, COMPOUND };

    // The box's full extent along each axis.
    static Physics3DShape* createBox(const Vec3& extent);
    static Physics3DShape* createSphere(float radius);
    static Physics3DShape* createCylinder(float radius, float height);
    // The height of the part between the two half spheres.
    static Physics3DShape* createCapsule(float radius, float height);
    static Physics3DShape* createConvexHull(const Vec3* points, int numPoints);
    // Three points per triangle; the points are copied.
    static Physics3DShape* createMesh(const Vec3* triangles, int numTriangles);
    // width x length heights (floats, or bytes when useFloatDatas is false); the heights are
    // copied, so the caller's buffer may go when this returns.
    static Physics3DShape* createHeightfield(int heightStickWidth, int heightStickLength, const void* heightfieldData,
                                             float heightScale, float minHeight, float maxHeight, bool useFloatDatas,
                                             bool flipQuadEdges, bool useDiamondSubdivision = false);

    Physics3DShape();
    ~Physics3DShape() override;

    bool initBox(const Vec3& extent);
    bool initSphere(float radius);
    bool initCylinder(float radius, float height);
    bool initCapsule(float radius, float height);
    bool initConvexHull(const Vec3* points, int numPoints);
    bool initMesh(const Vec3* triangles, int numTriangles);
    bool initHeightfield(int heightStickWidth, int heightStickLength, const void* heightfieldData, float heightScale,
                         float minHeight, float maxHeight, bool useFloatDatas, bool flipQuadEdges,
                         bool useDiamondSubdivision = false);

    ShapeType getShapeType() const { return _shapeType; }
    btCollisionShape* getbtShape() const { return _btShape; }
    // Concave shapes (meshes, heightfields) only serve static bodies.
    bool isConcave() const { return _shapeType == ShapeType::MESH || _shapeType == ShapeType::HEIGHT_FIELD; }

private:
    friend class Physics3DRigidBody;
    bool replace(btCollisionShape* shape, ShapeType type, const char* what);
    void releaseShape();

    ShapeType _shapeType = ShapeType::UNKNOWN;
    btCollisionShape* _btShape = nullptr;
    std::unique_ptr<btTriangleMesh> _mesh;
    std::vector<float> _heightFloats;
    std::vector<unsigned char> _heightBytes;
    int _users = 0;  // bodies made over the shape
};

}  // namespace engine
