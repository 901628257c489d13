// TMX parser on any text: never crashes, never allocates past the documented maximum, and a map
// it accepts is whole (every layer holds exactly its width times height GIDs, or none).
#include <cstddef>
#include <cstdint>
#include <string>

#include "2d/TMXObjectGroup.h"
#include "2d/TMXXMLParser.h"
#include "base/AutoreleasePool.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    if (size > 1 << 20) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    // A resource folder that does not exist: external tilesets are never found.
    engine::TMXMapInfo* info = engine::TMXMapInfo::createWithXML(text, "/nonexistent-tvm-fuzz");
    if (info) {
        size_t total = 0;
        for (engine::TMXLayerInfo* layer : info->getLayers()) {
            const engine::Size& s = layer->_layerSize;
            fuzz::check(s.width >= 0 && s.height >= 0, "a layer of negative size");
            size_t count = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
            fuzz::check(layer->_tiles.empty() || layer->_tiles.size() == count, "a layer half read");
            total += count;
        }
        fuzz::check(total <= engine::kTMXMaxTiles, "more tiles than the maximum");
        for (engine::TMXTilesetInfo* tileset : info->getTilesets())
            for (uint32_t gid : {0u, 1u, 7u, 0x1FFFFFFFu, 0xFFFFFFFFu}) tileset->getRectForGID(gid);
    }
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
