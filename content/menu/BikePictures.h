#pragma once
// The pictures on the garage's bike buttons: each bike seen from the side in its own paint and
// trim, drawn once into the sprite its record names (menuSelectionSprite).

#include "content/bikes/BikeCatalog.h"

namespace content {

class BikePictures {
  public:
    static constexpr int width = 128;  ///< px
    static constexpr int height = 64;  ///< px

    /// Draws the bike's picture under its menuSelectionSprite; a record without one gets none.
    static void Register(const BikeEntry& entry);
};

}  // namespace content
