/*
 * Wraps a GL frame buffer object around a texture. init() records the texture and format, and
 * ensure() builds the GL objects, either there or when begin() or readPixels() first finds a
 * context. The context generation kept with the names tells whether they still count, so a new
 * context leads to a rebuild. begin() saves the bound frame buffer and viewport, end() puts them
 * back, and clear() acts only between the two.
 */
#include "renderer/RenderTarget.h"

#include <GL/glew.h>

#include "base/Log.h"
#include "platform/GLContext.h"
#include "renderer/GLStateCache.h"
#include "renderer/Texture2D.h"

namespace engine {

bool RenderTarget::isDepthStencilFormat(unsigned int format) {
    return format == 0 || format == GL_DEPTH24_STENCIL8 || format == GL_DEPTH_COMPONENT16 ||
           format == GL_DEPTH_COMPONENT24 || format == GL_STENCIL_INDEX8;
}

RenderTarget::~RenderTarget() {
    // Ending first puts the saved frame buffer and viewport back before the bound one is deleted.
    if (_bound) end();
    destroy();
    if (_color) _color->release();
}

bool RenderTarget::init(Texture2D* color, unsigned int depthStencilFormat) {
    if (!color || !isDepthStencilFormat(depthStencilFormat)) return false;
    destroy();
    // Retained before the old texture is released, so passing the same texture again cannot free
    // it in between.
    color->retain();
    if (_color) _color->release();
    _color = color;
    _depthStencilFormat = depthStencilFormat;
    return !GLContext::isCurrent() || ensure();
}

void RenderTarget::destroy() {
    // Names of an earlier context are only forgotten: in the current one the same numbers may
    // belong to other objects.
    if (GLContext::isCurrent() && _generation == GLContext::getGeneration()) {
        if (_fbo) glDeleteFramebuffers(1, &_fbo);
        if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    }
    _fbo = _depthStencil = 0;
}

bool RenderTarget::ensure() {
    if (!GLContext::isCurrent() || !_color) return false;
    if (_fbo && _generation == GLContext::getGeneration()) return true;
    _fbo = _depthStencil = 0;  // names of an earlier context
    // Set before anything is created, so that destroy() on the failure path below sees a matching
    // generation and deletes the new names.
    _generation = GLContext::getGeneration();
    if (!_color->bind(0)) return false;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color->getName(), 0);
    if (_depthStencilFormat) {
        glGenRenderbuffers(1, &_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, _depthStencilFormat, _color->getPixelsWide(), _color->getPixelsHigh());
        // Both depth-only formats end in the last case.
        const GLenum attachment = _depthStencilFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT
                                  : _depthStencilFormat == GL_STENCIL_INDEX8 ? GL_STENCIL_ATTACHMENT
                                                                             : GL_DEPTH_ATTACHMENT;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, _depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RenderTarget: the frame buffer is incomplete (0x%x)", status);
        destroy();
        return false;
    }
    return true;
}

bool RenderTarget::begin(int x, int y, int width, int height) {
    // A second begin() would overwrite the saved frame buffer with this target's own, and end()
    // could not get back.
    if (_bound || !ensure()) return false;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_savedFramebuffer);
    glGetIntegerv(GL_VIEWPORT, _savedViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    if (width <= 0 || height <= 0) {
        x = y = 0;
        width = _color->getPixelsWide();
        height = _color->getPixelsHigh();
    }
    glViewport(x, y, width, height);
    _bound = true;
    return true;
}

void RenderTarget::end() {
    if (!_bound) return;
    _bound = false;
    if (!GLContext::isCurrent()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_savedFramebuffer));
    glViewport(_savedViewport[0], _savedViewport[1], _savedViewport[2], _savedViewport[3]);
}

void RenderTarget::clear(unsigned int flags, const Color4F& color, float depth, int stencil) {
    if (!_bound || !GLContext::isCurrent()) return;
    // glClear stops at the scissor box, so the test is off for the clear and comes back only if it
    // was on.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    if (flags & GL_COLOR_BUFFER_BIT) glClearColor(color.r, color.g, color.b, color.a);
    if (flags & GL_DEPTH_BUFFER_BIT) {
        glClearDepth(depth);
        glDepthMask(GL_TRUE);
    }
    if (flags & GL_STENCIL_BUFFER_BIT) glClearStencil(stencil);
    // Other bits would make glClear fail with GL_INVALID_VALUE and clear nothing.
    glClear(flags & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

bool RenderTarget::readPixels(std::vector<unsigned char>* rgba) {
    if (!rgba || !ensure()) return false;
    const int w = _color->getPixelsWide(), h = _color->getPixelsHigh();
    rgba->resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    // No padding between rows, as the size above assumes: an alignment of 8 would stretch a 3
    // pixel row from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
