#pragma once
// What the free coins and free diamonds panels share: a pop-up over the main menu that asks for
// a rewarded ad of its type through the reward hub and, when one completes, adds its currency,
// shows a toast, plays the coin-attract effect and counts the top-bar number up to the new
// total. CoinsRewardManager and DiamondsRewardManager differ only in their Reward.
//
// The manager sits on an object that stays on, so that a reward still arrives after the panel
// was closed. Opening and closing are `menu_panel` game events (`panel` free_coins,
// free_diamonds); a granted reward is a `reward` event with its `type`.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/RewardedAdType.h"

namespace engine {
class AnimationPlayer;
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class FreeCurrencyPanel : public engine::Component {
  public:
    /// The values that tell the twins apart.
    struct Reward {
        RewardedAdType type;
        int amount;
        bool diamonds;                 ///< the diamonds preference and label, else the coins ones
        std::string_view panel;        ///< the `menu_panel` name
        std::string_view openEvent;    ///< design event on open
        std::string_view getNowEvent;  ///< design event on get now
        std::string_view toast;
        std::string_view placement;  ///< of the game-analytics ad event
        std::string_view eventStr;   ///< sent before and after the middle event
        std::string_view middleEvent;
    };
    static constexpr float countUpSeconds = 1.25f;  ///< s the whole total would take to count
    static constexpr float countUpDelay = 2.0f;     ///< s of real time before the count starts
    static constexpr float effectHold = 2.0f;       ///< s the effect stays after the count
    static constexpr float hideSeconds = 0.5f;      ///< s of real time the hide clip gets

    // ---- authored ----
    engine::Ref<engine::AnimationPlayer> animationComponent;
    std::string showAnimName = "CoinsRewardCanvasShowAnim";
    std::string hideAnimName = "CoinsRewardCanvasHideAnim";
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> getNowButton;
    engine::Ref<engine::Button> openFreeCoinsPanelButton;
    engine::Ref<engine::Button> openFreeDiamondsPanelButton;
    std::string eventStr;
    /// Shown while the reward is counted; its second child carries a UI particle emitter.
    engine::Ref<engine::SceneObject> coinAttractGO;

    // ---- running ----
    int currentDisplayCoins = 0;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnGetNowClicked();
    /// The reward hub's listener: grants only this panel's type.
    void GiveReward(RewardedAdType rewardedAdType);
    void DefauldPileOfCoint();
    engine::Routine IeCoinsIncrease(int targetCoins, engine::Ref<engine::Text> defaultRewardText,
                                    float delayTime);

  protected:
    explicit FreeCurrencyPanel(const Reward& reward) : reward(reward) {}
    void Open();
    void Close();
    /// The pop-up itself (coinsRewardCanvas or diamondsRewardCanvas).
    virtual engine::Ref<engine::SceneObject> Panel() const = 0;
    /// The menu button that opens this panel.
    virtual engine::Ref<engine::Button> OpenButton() const = 0;

  private:
    engine::Routine CloseAfterHide();
    void SetMenuButtonsInteractable(bool interactable);
    int Balance() const;
    engine::Ref<engine::Text> Label() const;

    const Reward& reward;
};

}  // namespace game
