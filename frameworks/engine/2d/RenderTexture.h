#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "renderer/Texture2D.h"

namespace engine {
class Image;
class RenderTarget;
class Sprite;

// A node that owns an off-screen texture and the sprite that shows it. Between begin() and end()
// whatever is visited draws into the texture (its own queue in the renderer, drawn into the
// texture's frame buffer at end()); clear() and the clear of beginWithClear() fill it. newImage()
// reads the pixels back. Without a GL context the pixels live in memory: clearing fills them,
// drawing leaves them as they are.
class RenderTexture : public Node {
public:
    // GL clear flags, as setClearFlags takes them.
    static constexpr unsigned int CLEAR_COLOR = 0x4000;
    static constexpr unsigned int CLEAR_DEPTH = 0x0100;
    static constexpr unsigned int CLEAR_STENCIL = 0x0400;

    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format, unsigned int depthStencilFormat);
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format);
    static RenderTexture* create(int w, int h);

    RenderTexture();
    ~RenderTexture() override;
    // Sides of 1 up to the maximum texture size; colour formats RGBA8888, BGRA8888, RGB888,
    // RGB565, RGBA4444, RGB5A1; depth-stencil 0 or a GL depth/stencil format. Anything else is
    // refused (false, log line).
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format);
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, unsigned int depthStencilFormat);

    virtual void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depthValue);
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    virtual void end();
    bool isDrawing() const { return _drawing; }
    // Colour values 0 to 1. Between begin and end the clear takes its place among what is drawn.
    void clear(float r, float g, float b, float a);
    virtual void clearDepth(float depthValue);
    virtual void clearStencil(int stencilValue);
    // A new image of the pixels (rows top to bottom when flipImage, as the texture shows them);
    // the caller owns it.
    Image* newImage(bool flipImage = true);
    // Called on the engine thread after a save wrote its file, with the texture and the file's path.
    using SaveCallback = std::function<void(RenderTexture*, const std::string&)>;
    // PNG or JPEG by the name's extension, in the writable folder unless absolute.
    bool saveToFile(const std::string& fileName, bool isRGBA = true);
    bool saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback);
    // PNG or JPEG (Image::Format) whatever the extension; other formats are refused (log line).
    bool saveToFile(const std::string& fileName, int format, bool isRGBA = true, SaveCallback callback = nullptr);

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
    // Draws with the projection already in use instead of one over the texture.
    void setKeepMatrix(bool keepMatrix) { _keepMatrix = keepMatrix; }
    // Draws the part of a larger screen (fullRect, shown in fullViewport pixels) that starts at
    // rtBegin.
    void setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport);
    Texture2D* getTexture() const { return _texture; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    struct Clear {
        unsigned int flags = 0;
        Color4F color;
        float depth = 1.0f;
        int stencil = 0;
    };
    // Clears now: the bound frame buffer with GL, the pixels in memory without.
    void clearNow(const Clear& clear);
    Renderer* renderer() const;

    int _width = 0;
    int _height = 0;
    Texture2D::PixelFormat _pixelFormat = Texture2D::PixelFormat::RGBA8888;
    unsigned int _depthStencilFormat = 0;
    Texture2D* _texture = nullptr;  // retained
    Sprite* _sprite = nullptr;      // retained
    std::unique_ptr<RenderTarget> _target;
    Color4F _clearColor;
    float _clearDepth = 1.0f;
    int _clearStencil = 0;
    unsigned int _clearFlags = 0;
    bool _autoDraw = false;
    bool _keepMatrix = false;
    bool _drawing = false;
    Clear _pendingClear;
    Rect _rtTextureRect;
    Rect _fullRect;
    Rect _fullviewPort;
    bool _virtualViewport = false;
};

}  // namespace engine
