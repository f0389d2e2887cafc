#pragma once
// A picture or a solid colour filling its rectangle, optionally only partly (a bar, a radial
// timer). The picture is a sprite name from the Sprites registry; an empty name draws the colour.

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

/// Simple stretches the picture over the rectangle; Sliced keeps the picture's border (its
/// corners) at a fixed size and stretches only the middle, so rounded panels of any shape keep
/// round corners; Filled shows a part of the picture (see FillMethod).
enum class ImageType { Simple, Sliced, Filled };
/// How a Filled image reveals itself as the fill amount rises from 0 to 1.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    Image() = default;
    explicit Image(std::string_view spriteName) : sprite(spriteName) {}

    // ---- Authored ----
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from
    /// the top. Radial360: 0 starts at the top, 1 at the right, 2 at the bottom, 3 at the left.
    int fillOrigin = 0;
    bool fillClockwise = true;    ///< Radial360 only
    bool preserveAspect = false;  ///< fit the sprite inside the rectangle, keeping its proportions
    float sliceScale = 0.5f;      ///< Sliced: canvas units per picture pixel of the border

    const std::string& Sprite() const { return sprite; }
    void SetSprite(std::string_view name) { sprite = name; }

    /// 0..1: the revealed part of a Filled image.
    float FillAmount() const { return fillAmount; }
    /// Clamps to 0..1 (NaN counts as 0).
    void SetFillAmount(float value);

  private:
    std::string sprite;
    float fillAmount = 1.0f;
};

}  // namespace engine
