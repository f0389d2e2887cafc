#pragma once
// A banner ad of an outside network as the player sees it here: a strip of advert at an edge of
// the screen, above the game's own canvases and below full-screen ads, kept across scene changes.
// Its size is in screen pixels, as the networks give it; a width of 0 spans the screen.

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Image;
class RectTransform;
class World;

enum class AdBannerPlacement { TopLeft, TopCenter, BottomLeft, BottomCenter };

class AdBannerView : public Component {
  public:
    static constexpr int sortOrder = 180;  ///< above the game and its panels, below full-screen ads

    /// Builds a hidden banner; Show puts it on screen.
    static AdBannerView& Create(World& world, AdBannerPlacement placement, glm::vec2 sizePixels,
                                const std::string& servedBy);

    void Show();
    void Hide();
    bool Showing() const;
    /// Width and height in screen pixels; a width of 0 spans the screen.
    void SetSizePixels(glm::vec2 size);
    glm::vec2 SizePixels() const { return sizePixels; }
    /// The colour behind the advert.
    void SetBackgroundColor(glm::vec4 color);
    void Destroy();

    void OnFrame() override;

  private:
    void Build(const std::string& servedBy);
    void Layout();

    AdBannerPlacement placement = AdBannerPlacement::TopLeft;
    glm::vec2 sizePixels{0.0f, 50.0f};
    glm::ivec2 laidOutFor{0, 0};
    Ref<RectTransform> strip;
    Ref<Image> background;
};

}  // namespace engine
