#pragma once
// One button of the garage's row of bikes: the bike's name and picture over a background that
// tells selected, owned and locked apart, and an outline around the bike on show. A click shows
// the button's bike model (the garage's own selection listener runs first).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class BikeSelectionButton : public engine::Component {
  public:
    // ---- authored ----
    engine::Ref<engine::Text> bikeName;
    engine::Ref<engine::Image> bttnImage;    ///< the background, one of the three pictures below
    engine::Ref<engine::Image> renderImage;  ///< the bike's picture
    int bikeIndex = 0;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::SceneObject> bike;  ///< the model this button shows
    engine::Ref<engine::SceneObject> selectedBttnOutline;
    std::string selectedBttnSprite;
    std::string unselectedBttnSprite;
    std::string lockedBttnSprite;

    void OnButtonClicked();
    /// The background for the bike on show (`selected`), another owned bike, or a locked one.
    void ShowState(bool selected, bool unlocked);
    void ShowOutline(bool shown);

    void OnStart() override;
};

}  // namespace game
