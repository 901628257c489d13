#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace engine {
class Texture2D;

// Quads drawn with one texture: the owner (a batch node) hands them to the renderer in one command.
class TextureAtlas : public Ref {
public:
    // The most quads an atlas holds (a script's capacity never allocates beyond it).
    static constexpr ssize_t kMaxCapacity = 1 << 20;

    static TextureAtlas* create(const std::string& file, ssize_t capacity);
    static TextureAtlas* createWithTexture(Texture2D* texture, ssize_t capacity);
    TextureAtlas() = default;
    ~TextureAtlas() override;
    bool initWithFile(const std::string& file, ssize_t capacity);
    bool initWithTexture(Texture2D* texture, ssize_t capacity);

    ssize_t getTotalQuads() const { return static_cast<ssize_t>(_totalQuads); }
    ssize_t getCapacity() const { return static_cast<ssize_t>(_quads.size()); }
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    V3F_C4B_T2F_Quad* getQuads() { return _quads.empty() ? nullptr : _quads.data(); }
    // Index past the end is refused (false); growing keeps the quads.
    bool resizeCapacity(ssize_t capacity);
    void updateQuad(const V3F_C4B_T2F_Quad& quad, ssize_t index);
    void insertQuad(const V3F_C4B_T2F_Quad& quad, ssize_t index);
    void removeQuadAtIndex(ssize_t index);
    void removeAllQuads() { _totalQuads = 0; }
    void increaseTotalQuadsWith(ssize_t amount);

private:
    Texture2D* _texture = nullptr;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    size_t _totalQuads = 0;
};

}  // namespace engine
