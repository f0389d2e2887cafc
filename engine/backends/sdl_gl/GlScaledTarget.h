#pragma once
// A framebuffer of fewer pixels than the window, for drawing the 3D view at a resolution scale:
// draw into it at its size, then Present stretches it over the window's framebuffer (linear
// filtering), where the interface is drawn at full size on top. The context must be current
// for every call, and the object destroyed while it still is.

#include <epoxy/gl.h>

namespace engine {

class GlScaledTarget {
  public:
    GlScaledTarget() = default;
    ~GlScaledTarget();
    GlScaledTarget(const GlScaledTarget&) = delete;
    GlScaledTarget& operator=(const GlScaledTarget&) = delete;

    /// The size of `width` x `height` at `scale` (0 to 1], at least 1 x 1 px.
    static void ScaledSize(int width, int height, float scale, int& outWidth, int& outHeight);

    /// Makes (or remakes, when the size changed) the framebuffer of `width` x `height` with a
    /// depth buffer, and binds it for drawing. False, with a log line, when the driver refuses.
    bool Bind(int width, int height);
    /// Stretches what was drawn over the window's framebuffer of `screenWidth` x
    /// `screenHeight`, which is bound afterwards.
    void Present(int screenWidth, int screenHeight);

    int Width() const { return width; }
    int Height() const { return height; }

  private:
    void Release();

    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
};

}  // namespace engine
