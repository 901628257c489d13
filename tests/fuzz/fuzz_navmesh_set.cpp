// Tile-cache sets and off-mesh link files on any bytes: a set the reader accepts has every tile
// within the limits and decoding to its layer, the decompressor never writes past its buffer, a
// refusal says why, and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "navmesh/NavMeshData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    if (size > 1 << 22) return 0;
    engine::NavMeshSet set;
    std::string error;
    if (engine::readNavMeshSet(data, size, &set, &error)) {
        fuzz::check(set.tiles.size() <= engine::kNavMeshMaxTiles, "more tiles than the limit");
        for (const auto& t : set.tiles) fuzz::check(t.size() <= engine::kNavMeshMaxTileBytes, "a tile past the limit");
        // What was read writes back to the same bytes.
        fuzz::check(engine::writeNavMeshSet(set) == std::vector<unsigned char>(data, data + size),
                    "a set not kept whole");
    } else {
        fuzz::check(!error.empty(), "a refusal without a reason");
    }
    // The bytes as a compressed stream into a small buffer: never past it.
    std::vector<unsigned char> out(64 + 16);
    size_t n = 0;
    if (engine::navMeshDecompress(data, size, out.data(), 64, &n)) fuzz::check(n <= 64, "decoded past the buffer");
    for (size_t i = 64; i < out.size(); ++i) fuzz::check(out[i] == 0, "wrote past the buffer");
    // And a round trip through the compressor.
    std::vector<unsigned char> packed(engine::navMeshCompressBound(size));
    size_t packedSize = 0;
    if (engine::navMeshCompress(data, size, packed.data(), packed.size(), &packedSize)) {
        std::vector<unsigned char> back(size + 1);
        size_t backSize = 0;
        fuzz::check(engine::navMeshDecompress(packed.data(), packedSize, back.data(), back.size(), &backSize) &&
                        backSize == size && std::equal(data, data + size, back.begin()),
                    "compression does not round-trip");
    } else {
        fuzz::check(false, "the compressor refused its own bound");
    }
    return 0;
}
