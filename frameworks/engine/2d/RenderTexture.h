#pragma once
#include <string>
#include <vector>

#include "2d/Node.h"
#include "renderer/Texture2D.h"

namespace engine {
class Image;
class Sprite;

// An off-screen target with a sprite that shows it. Headless: the pixels are kept in memory, and
// clearing fills them; drawing between begin and end leaves them as they are.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format, unsigned int depthStencilFormat);
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format);
    static RenderTexture* create(int w, int h);

    RenderTexture() = default;
    ~RenderTexture() override;
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format);
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, unsigned int depthStencilFormat);

    virtual void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depthValue);
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    virtual void end();
    bool isDrawing() const { return _drawing; }
    void clear(float r, float g, float b, float a);
    virtual void clearDepth(float depthValue) { _clearDepth = depthValue; }
    virtual void clearStencil(int stencilValue) { _clearStencil = stencilValue; }
    // A new image of the pixels; the caller owns it (it is not autoreleased).
    Image* newImage(bool flipImage = true);

    unsigned int getClearFlags() const { return _clearFlags; }
    void setClearFlags(unsigned int clearFlags) { _clearFlags = clearFlags; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
    float getClearDepth() const { return _clearDepth; }
    void setClearDepth(float clearDepth) { _clearDepth = clearDepth; }
    int getClearStencil() const { return _clearStencil; }
    void setClearStencil(int clearStencil) { _clearStencil = clearStencil; }
    bool isAutoDraw() const { return _autoDraw; }
    void setAutoDraw(bool isAutoDraw) { _autoDraw = isAutoDraw; }
    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);
    void setKeepMatrix(bool keepMatrix) { _keepMatrix = keepMatrix; }
    void setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport);
    const std::vector<unsigned char>& getPixels() const { return _pixels; }

private:
    int _width = 0;
    int _height = 0;
    Texture2D::PixelFormat _pixelFormat = Texture2D::PixelFormat::RGBA8888;
    unsigned int _depthStencilFormat = 0;
    Texture2D* _texture = nullptr;  // retained
    Sprite* _sprite = nullptr;      // retained
    std::vector<unsigned char> _pixels;
    Color4F _clearColor;
    float _clearDepth = 1.0f;
    int _clearStencil = 0;
    unsigned int _clearFlags = 0;
    bool _autoDraw = false;
    bool _keepMatrix = false;
    bool _drawing = false;
    Rect _rtTextureRect;
    Rect _fullRect;
    Rect _fullviewPort;
};

}  // namespace engine
