#pragma once
// A banner ad of an outside network as the player sees it here: a strip of advert at an edge of
// the screen, above the game's own canvases and below full-screen ads, kept across scene changes.
// Its size is in screen pixels, as the networks give it; a width of 0 spans the screen. While a
// banner at the top shows, the game's canvases keep clear of its band (Canvas::SetTopInset), as
// a phone app's layout does of a banner.

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Image;
class RectTransform;
class Text;
class World;

enum class AdBannerPlacement { TopLeft, TopCenter, BottomLeft, BottomCenter };

class AdBannerView : public Component {
  public:
    /// Above the game and its panels, below full-screen ads.
    static constexpr int sortOrder = Canvas::topInsetBelowSortOrder;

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
    void OnDestroy() override;

  private:
    void Build(const std::string& servedBy);
    void Layout();
    bool AtTop() const;
    void HoldBand();

    AdBannerPlacement placement = AdBannerPlacement::TopLeft;
    glm::vec2 sizePixels{0.0f, 50.0f};
    glm::ivec2 laidOutFor{0, 0};
    Ref<RectTransform> strip;
    Ref<Image> background;
    Ref<Text> text;
    Ref<Text> creditText;
};

}  // namespace engine
