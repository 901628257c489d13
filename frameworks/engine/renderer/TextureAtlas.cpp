/*
 * Keeps an array of quads that share one retained texture. The array's size is the capacity, and a
 * separate count marks how many slots from the front are in use, so the count stays within the
 * array. Both ways of creating an atlas end in initWithTexture, which sets the texture, the
 * storage and a zero count. Updates and inserts raise the count, removal lowers it, and an insert
 * into full storage grows it.
 */
#include "renderer/TextureAtlas.h"

#include <algorithm>

#include "base/Log.h"
#include "renderer/RenderHost.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {

// On success the creation reference goes to the autorelease pool, so a caller that keeps the atlas
// must retain it.
TextureAtlas* TextureAtlas::create(const std::string& file, ssize_t capacity) {
    TextureAtlas* atlas = new TextureAtlas();
    if (atlas->initWithFile(file, capacity)) {
        atlas->autorelease();
        return atlas;
    }
    delete atlas;
    return nullptr;
}

TextureAtlas* TextureAtlas::createWithTexture(Texture2D* texture, ssize_t capacity) {
    TextureAtlas* atlas = new TextureAtlas();
    if (atlas->initWithTexture(texture, capacity)) {
        atlas->autorelease();
        return atlas;
    }
    delete atlas;
    return nullptr;
}

TextureAtlas::~TextureAtlas() {
    if (_texture) _texture->release();
}

bool TextureAtlas::initWithFile(const std::string& file, ssize_t capacity) {
    RenderHost* host = RenderHost::get();
    Texture2D* texture = host ? host->getTextureCache()->addImage(file) : nullptr;
    if (!texture) {
        log("TextureAtlas: could not open file %s", file.c_str());
        return false;
    }
    return initWithTexture(texture, capacity);
}

bool TextureAtlas::initWithTexture(Texture2D* texture, ssize_t capacity) {
    if (capacity < 0) capacity = 0;
    if (capacity > kMaxCapacity) {
        log("TextureAtlas: capacity %zd refused (at most %zd)", static_cast<size_t>(capacity),
            static_cast<size_t>(kMaxCapacity));
        return false;
    }
    setTexture(texture);
    _quads.assign(static_cast<size_t>(capacity), V3F_C4B_T2F_Quad());
    _totalQuads = 0;
    return true;
}

void TextureAtlas::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

// Shrinking cuts the used count too: 10 used quads resized to 4 leave 4. Storage may move, so a
// pointer from getQuads must be fetched again.
bool TextureAtlas::resizeCapacity(ssize_t capacity) {
    if (capacity < 0 || capacity > kMaxCapacity) {
        log("TextureAtlas::resizeCapacity: capacity %zd refused", static_cast<size_t>(capacity));
        return false;
    }
    _quads.resize(static_cast<size_t>(capacity));
    if (_totalQuads > _quads.size()) _totalQuads = _quads.size();
    return true;
}

void TextureAtlas::updateQuad(const V3F_C4B_T2F_Quad& quad, ssize_t index) {
    if (index < 0 || static_cast<size_t>(index) >= _quads.size()) {
        log("TextureAtlas::updateQuad: index %zd out of range", static_cast<size_t>(index));
        return;
    }
    _quads[static_cast<size_t>(index)] = quad;
    // Writing past the used range extends it over the gap: with 2 quads used, an update at index 5
    // makes the count 6.
    if (static_cast<size_t>(index) >= _totalQuads) _totalQuads = static_cast<size_t>(index) + 1;
}

void TextureAtlas::insertQuad(const V3F_C4B_T2F_Quad& quad, ssize_t index) {
    if (index < 0 || static_cast<size_t>(index) > _totalQuads) {
        log("TextureAtlas::insertQuad: index %zd out of range", static_cast<size_t>(index));
        return;
    }
    // Full storage grows to twice its size plus one: 0, 1, 3, 7. At kMaxCapacity the resize
    // succeeds without adding room, which the second test catches.
    if (_totalQuads == _quads.size()) {
        if (!resizeCapacity(std::min<ssize_t>(kMaxCapacity, static_cast<ssize_t>(_quads.size()) * 2 + 1)) ||
            _totalQuads == _quads.size())
            return;
    }
    _quads.insert(_quads.begin() + index, quad);
    // The insert made the vector one longer; dropping the last slot, unused at this point,
    // restores the capacity.
    _quads.pop_back();
    ++_totalQuads;
}

void TextureAtlas::removeQuadAtIndex(ssize_t index) {
    if (index < 0 || static_cast<size_t>(index) >= _totalQuads) {
        log("TextureAtlas::removeQuadAtIndex: index %zd out of range", static_cast<size_t>(index));
        return;
    }
    _quads.erase(_quads.begin() + index);
    _quads.push_back(V3F_C4B_T2F_Quad());
    --_totalQuads;
}

void TextureAtlas::increaseTotalQuadsWith(ssize_t amount) {
    if (amount <= 0) return;
    _totalQuads = std::min(_quads.size(), _totalQuads + static_cast<size_t>(amount));
}

}  // namespace engine
