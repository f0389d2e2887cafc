/*
 * Keeps one offscreen framebuffer with colour and depth renderbuffers and remakes it only when the
 * asked size changes. Bind stores the size once the framebuffer is complete, and Present reads
 * that size as the source of its stretch, so Present has to follow a Bind that returned true.
 * After a refusal the handles and sizes are zero again, and the next Bind makes a fresh attempt.
 */
#include "engine/backends/sdl_gl/GlScaledTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

GlScaledTarget::~GlScaledTarget() {
    Release();
}

void GlScaledTarget::ScaledSize(int w, int h, float scale, int& outWidth, int& outHeight) {
    // Halves round away from zero: 1366 x 768 at 0.75 is 1024.5 x 576 and becomes 1025 x 576. A
    // scale of 0 gives 1 x 1.
    scale = std::clamp(scale, 0.0f, 1.0f);
    outWidth = std::max(1, static_cast<int>(std::lround(float(w) * scale)));
    outHeight = std::max(1, static_cast<int>(std::lround(float(h) * scale)));
}

void GlScaledTarget::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colour) glDeleteRenderbuffers(1, &colour);
    if (depth) glDeleteRenderbuffers(1, &depth);
    // Bind takes a zero framebuffer to mean there is nothing to reuse.
    framebuffer = colour = depth = 0;
    width = height = 0;
}

bool GlScaledTarget::Bind(int w, int h) {
    if (framebuffer && w == width && h == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return true;
    }
    Release();
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("render",
                     "The driver refused a {}x{} framebuffer for the resolution scale (status "
                     "0x{:x}); the view is drawn at the window's full size.",
                     w, h, status);
        // Leaves the window's framebuffer bound, so the caller can draw there directly after
        // false.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Release();
        return false;
    }
    width = w;
    height = h;
    return true;
}

void GlScaledTarget::Present(int screenWidth, int screenHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Colour only, because GL does not allow linear filtering in a depth blit.
    glBlitFramebuffer(0, 0, width, height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
}

}  // namespace engine
