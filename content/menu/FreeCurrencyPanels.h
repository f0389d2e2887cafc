#pragma once

namespace engine {
class SceneObject;
}

namespace game {
class FreeCurrencyPanel;
class MainMenuManager;
}  // namespace game

namespace content {

/// The free coins and free diamonds pop-ups of the main menu, opened by the top bar's "+"
/// buttons: each a card with its offer, a get-now button ("CoinsGetNowButton",
/// "DiamondsGetNowButton"), a close button ("CoinsCloseButton", "DiamondsCloseButton") and the
/// coin-attract effect that flies to its top-bar count. Built over the top bar.
class FreeCurrencyPanels {
  public:
    static void Build(engine::SceneObject& screen, game::MainMenuManager& menu);

  private:
    static void BuildPanel(engine::SceneObject& screen, game::MainMenuManager& menu,
                           game::FreeCurrencyPanel& manager, bool diamonds);
};

}  // namespace content
