/*
 * Holds one colour picture in an offscreen renderbuffer and blits it from and to whatever
 * framebuffer the caller has bound for drawing. Store allocates through Make when no buffer of
 * that size exists, copies, and then sets the flag that Holds and Restore go by.
 */
#include "engine/backends/sdl_gl/GlViewCache.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// The framebuffers bound for reading and drawing, put back as they were when it goes.
struct BoundFramebuffers {
    GLint read = 0, draw = 0;
    BoundFramebuffers() {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    }
    ~BoundFramebuffers() {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    }
};

}  // namespace

GlViewCache::~GlViewCache() {
    Release();
}

void GlViewCache::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colour) glDeleteRenderbuffers(1, &colour);
    framebuffer = colour = 0;
    width = height = 0;
    stored = false;
}

bool GlViewCache::Make(int w, int h) {
    Release();
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    const GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Release leaves no framebuffer, so every later Store tries to make one again; this flag
        // only keeps the warning from repeating each time.
        if (!refused)
            Log::Warning("render",
                         "The driver refused a {}x{} framebuffer for a copy of the view (status "
                         "0x{:x}); a view at rest is drawn again every frame.",
                         w, h, status);
        refused = true;
        Release();
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool GlViewCache::Store(int w, int h) {
    // Taken before Make can change the draw binding, so the caller's bindings return on the
    // failure path too.
    const BoundFramebuffers bound;
    stored = false;
    if ((!framebuffer || w != width || h != height) && !Make(w, h)) return false;
    // Reads from the draw binding saved on entry, since Make may have bound the cache's own
    // framebuffer for drawing.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(bound.draw));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    stored = true;
    return true;
}

bool GlViewCache::Holds(int w, int h) const {
    return stored && w == width && h == height;
}

void GlViewCache::Restore(int x0, int y0, int x1, int y1) {
    if (!stored) return;
    const BoundFramebuffers bound;
    // Only the read side changes, so the blit lands in the caller's framebuffer. Source and
    // destination rectangles match: rows 100 to 200 refill rows 100 to 199 in place.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace engine
