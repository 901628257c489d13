#pragma once
#include "platform/ViewHost.h"

namespace engine {
class Renderer;
class TextureCache;

// The frame host as the renderer sees it: it owns the texture cache and the renderer that frames
// are drawn with (the director implements it).
class RenderHost : public ViewHost {
public:
    // The installed frame host, when it is a render host.
    static RenderHost* get();

    virtual TextureCache* getTextureCache() = 0;
    virtual Renderer* getRenderer() const = 0;
};

}  // namespace engine
