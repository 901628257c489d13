#pragma once
// Height-map terrain: a grid of vertices whose heights are the image's gray / 255 times the map
// height, spaced by the map scale and centred on the node; drawn in chunks, each at a level of
// detail chosen by its distance from the camera, with skirts or raised lower levels against cracks.
#include <string>
#include <vector>

#include "2d/Node.h"
#include "3d/Draw3D.h"
#include "math/AABB.h"
#include "math/Ray.h"
#include "math/Size.h"
#include "math/Vec2.h"

namespace engine {
class Texture2D;

class Terrain : public Node {
public:
    enum class CrackFixedType { SKIRT = 0, INCREASE_LOWER = 1 };

    struct DetailMap {
        std::string _detailMapSrc;
        float _detailMapSize = 35.0f;
        DetailMap() = default;
        DetailMap(const std::string& src, float size = 35.0f) : _detailMapSrc(src), _detailMapSize(size) {}
    };

    struct TerrainData {
        std::string _heightMapSrc;
        std::string _alphaMapSrc;
        DetailMap _detailMaps[4];
        Size _chunkSize{32.0f, 32.0f};
        float _mapHeight = 2.0f;
        float _mapScale = 0.1f;
        int _detailMapAmount = 0;
        float _skirtHeightRatio = 1.0f;
    };

    static constexpr int kMaxLOD = 4;

    // Null (with a log line) for a height map that does not load, a chunk size below 1 or sizes
    // that are not finite positive numbers.
    static Terrain* create(TerrainData& data, CrackFixedType fixedType = CrackFixedType::INCREASE_LOWER);

    Terrain() = default;
    ~Terrain() override;

    bool initWithTerrainData(TerrainData& data, CrackFixedType fixedType);
    bool initHeightMap(const std::string& heightMap);
    bool initProperties();
    bool initTextures();
    void resetHeightMap(const std::string& heightMap);
    void reload();

    void setMaxDetailMapAmount(int maxValue);
    void setDrawWire(bool draw) { _drawWire = draw; }
    void setDetailMap(unsigned int index, const DetailMap& detailMap);
    void setLightDir(const Vec3& dir);
    void setAlphaMap(Texture2D* texture);
    void setSkirtHeightRatio(float ratio);
    void setLODDistance(float lod1, float lod2, float lod3);
    void setLightMap(const std::string& path);
    void setIsEnableFrustumCull(bool enabled) { _frustumCull = enabled; }

    // Height of the surface at a point of the node's x-z plane (world space): bilinear between
    // the grid's vertices; 0 outside the terrain. The normal there, when asked for.
    float getHeight(float x, float z, Vec3* normal = nullptr) const;
    float getHeight(const Vec2& pos, Vec3* normal = nullptr) const { return getHeight(pos.x, pos.y, normal); }
    // The first point where the ray meets the surface; (0, 0, 0) when it does not.
    Vec3 getIntersectionPoint(const Ray& ray) const;
    bool getIntersectionPoint(const Ray& ray, Vec3& intersectionPoint) const;
    Vec2 convertToTerrainSpace(const Vec2& worldSpace) const;
    // Image-space values: gray / 255 of pixel (x, y) and the normal of its vertex (clamped to the image).
    float getImageHeight(int pixelX, int pixelY) const;
    Vec3 getNormal(int pixelX, int pixelY) const;
    Size getTerrainSize() const;
    float getMinHeight() const { return _minHeight; }
    float getMaxHeight() const { return _maxHeight; }
    std::vector<float> getHeightData() const;
    const TerrainData& getTerrainData() const { return _data; }
    CrackFixedType getCrackFixedType() const { return _crackFixedType; }
    int getChunkCount() const { return static_cast<int>(_chunks.size()); }
    // The level of detail each chunk was drawn with last.
    int getChunkLOD(int chunk) const;
    float getLODDistance(int level) const { return level >= 0 && level < 3 ? _lodDistance[level] : 0.0f; }
    float getSkirtHeightRatio() const { return _data._skirtHeightRatio; }
    int getMaxDetailMapAmount() const { return _maxDetailMapAmount; }
    AABB getAABB() const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    struct Chunk {
        int x0, z0, x1, z1;  // vertex ranges (inclusive)
        AABB box;            // local
        std::vector<uint32_t> indices[kMaxLOD];
        int lod = 0;
    };
    bool buildGeometry();
    void buildChunk(Chunk& c);
    float localHeight(float x, float z, Vec3* normal) const;
    const Vec3& vertexPos(int i, int j) const;

    TerrainData _data;
    CrackFixedType _crackFixedType = CrackFixedType::INCREASE_LOWER;
    int _imageWidth = 0;
    int _imageHeight = 0;
    std::vector<float> _gray;      // gray / 255 per pixel
    std::vector<float> _vertices;  // position, normal, texcoord (8 floats) per vertex
    std::vector<Chunk> _chunks;
    float _minHeight = 0.0f;
    float _maxHeight = 0.0f;
    float _lodDistance[3] = {64.0f, 128.0f, 196.0f};
    bool _drawWire = false;
    bool _frustumCull = true;
    int _maxDetailMapAmount = 4;
    Vec3 _lightDir{-1.0f, -1.0f, 0.0f};
    Texture2D* _alphaMap = nullptr;       // retained
    Texture2D* _detailTexture = nullptr;  // retained
    std::string _lightMapPath;
    size_t _skirtStart = 0;  // first skirt vertex
    std::shared_ptr<draw3d::Buffer> _vbo;
};

}  // namespace engine
