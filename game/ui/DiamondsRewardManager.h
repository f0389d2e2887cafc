#pragma once
// The free diamonds panel of the main menu: 1 diamond for a watched rewarded ad (see
// FreeCurrencyPanel for how it runs).

#include "game/ui/FreeCurrencyPanel.h"

namespace game {

class DiamondsRewardManager : public FreeCurrencyPanel {
  public:
    static const Reward reward;

    // ---- authored ----
    engine::Ref<engine::SceneObject> diamondsRewardCanvas;

    DiamondsRewardManager() : FreeCurrencyPanel(reward) {}

    void OpenFreeDiamondsPanel() { Open(); }
    void CloseFreeDiamondsPanel() { Close(); }

  protected:
    engine::Ref<engine::SceneObject> Panel() const override { return diamondsRewardCanvas; }
    engine::Ref<engine::Button> OpenButton() const override { return openFreeDiamondsPanelButton; }
};

}  // namespace game
