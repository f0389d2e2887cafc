#pragma once
// A copy of the last 3D view, for frames whose view would come out the same: when everything the
// 3D pass draws from stands still (a crash's camera at rest under a results panel), copying the
// picture back costs a fraction of drawing it again. The copy is made of whatever framebuffer is
// bound for drawing, and given back into it. The context must be current for every call, and the
// object destroyed while it still is.

#include <epoxy/gl.h>

namespace engine {

class GlViewCache {
  public:
    GlViewCache() = default;
    ~GlViewCache();
    GlViewCache(const GlViewCache&) = delete;
    GlViewCache& operator=(const GlViewCache&) = delete;

    /// Copies rows and columns [0, width) x [0, height) of the framebuffer bound for drawing
    /// (the scissor test off).
    /// False, with a log line the first time, when the driver refuses a framebuffer that size.
    bool Store(int width, int height);
    /// Whether a copy of that size is held.
    bool Holds(int width, int height) const;
    /// Copies rows and columns [x0, x1) x [y0, y1) of the held picture back into the
    /// framebuffer bound for drawing (the scissor test off).
    void Restore(int x0, int y0, int x1, int y1);
    /// The held picture no longer counts; its memory stays for the next Store.
    void Forget() { stored = false; }
    /// Gives the copy's memory back.
    void Release();

  private:
    bool Make(int width, int height);

    GLuint framebuffer = 0, colour = 0;
    int width = 0, height = 0;
    bool stored = false;
    bool refused = false;  // the driver said why, once
};

}  // namespace engine
