#pragma once
// The game's logo, drawn by code at any size: the road at dusk running to the horizon, its lane
// dashes, two cars ahead and the rider from behind, on a rounded square. The title card shows it
// and the desktop icon is made of it.

#include <cstdint>
#include <vector>

namespace content {

class GameLogo {
  public:
    /// The logo as RGBA (size x size x 4, top row first, straight alpha, transparent outside the
    /// rounded square); `samples` subsamples per pixel along each axis smooth its edges.
    static std::vector<uint8_t> Render(int size, int samples);
};

}  // namespace content
