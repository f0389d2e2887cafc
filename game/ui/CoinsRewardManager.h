#pragma once
// The free coins panel of the main menu: 5000 coins for a watched rewarded ad (see
// FreeCurrencyPanel for how it runs).

#include "game/ui/FreeCurrencyPanel.h"

namespace game {

class CoinsRewardManager : public FreeCurrencyPanel {
  public:
    static const Reward reward;

    // ---- authored ----
    engine::Ref<engine::SceneObject> coinsRewardCanvas;

    CoinsRewardManager() : FreeCurrencyPanel(reward) {}

    void OpenFreeCoinsPanel() { Open(); }
    void CloseFreeCoinsPanel() { Close(); }

  protected:
    engine::Ref<engine::SceneObject> Panel() const override { return coinsRewardCanvas; }
    engine::Ref<engine::Button> OpenButton() const override { return openFreeCoinsPanelButton; }
};

}  // namespace game
