#pragma once
// The tile-cache set file (docs/formats/navmesh.md): its reader and writer, the compressor of its
// tiles, and the builder that makes one from triangles (the navmesh_build tool uses it).
#include <cstdint>
#include <string>
#include <vector>

#include "math/Vec3.h"

struct dtTileCacheParams;
struct dtNavMeshParams;

namespace engine {

// Run-length compression of tile-cache layers: a control byte c < 128 is followed by c + 1 bytes
// as they are; c >= 128 by one byte repeated c - 125 times (3 to 130).
size_t navMeshCompressBound(size_t bufferSize);
bool navMeshCompress(const unsigned char* buffer, size_t bufferSize, unsigned char* compressed, size_t maxCompressed,
                     size_t* compressedSize);
// False, writing nothing beyond maxBufferSize, when the data does not decode within it.
bool navMeshDecompress(const unsigned char* compressed, size_t compressedSize, unsigned char* buffer,
                       size_t maxBufferSize, size_t* bufferSize);

struct NavMeshSet {
    float orig[3] = {0, 0, 0};
    float tileWidth = 0, tileHeight = 0;
    int maxTiles = 0, maxPolys = 0;
    // Tile cache.
    float cs = 0, ch = 0;
    int width = 0, height = 0;
    float walkableHeight = 0, walkableRadius = 0, walkableClimb = 0, maxSimplificationError = 0;
    int cacheMaxTiles = 0, maxObstacles = 0;
    // Compressed layers, each starting with its layer header.
    std::vector<std::vector<unsigned char>> tiles;
};

constexpr size_t kNavMeshMaxTiles = 4096;
constexpr size_t kNavMeshMaxTileBytes = 1u << 20;

// Reads a set; every count, size and layer header is checked against the file and the set's own
// bounds, and every tile is decoded once to make sure it decodes to its layer's size.
bool readNavMeshSet(const unsigned char* data, size_t size, NavMeshSet* out, std::string* error);
std::vector<unsigned char> writeNavMeshSet(const NavMeshSet& set);

struct NavMeshBuildConfig {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.6f;
    float agentMaxClimb = 0.9f;
    float agentMaxSlope = 45.0f;
    int tileSize = 48;
    int maxObstacles = 128;
};

// Builds a set from triangles (three positions each).
bool buildNavMeshSet(const std::vector<Vec3>& triangles, const NavMeshBuildConfig& config, NavMeshSet* out,
                     std::string* error);

}  // namespace engine
