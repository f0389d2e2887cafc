#pragma once
// The near-miss popups on the gameplay overlay: a pool of ten labels copied from a template and
// reused in turn. Each near miss shows "+" and its value left or right of a fixed point by the
// side the car was passed on; the newest label stays opaque for `lifeTime`, every other one
// fades at once; popups still in view rise a step as a newer one shows, so that they stack. A
// near-miss sound plays with each popup while sound is on.
//
// The popup only shows the value: the endless best score is written by the endless controller's
// score update alone, so it never runs ahead of a run's real score.

#include <array>
#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/OneShotSoundPool.h"
#include "game/traffic/Side.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

namespace game {

class Krel_PlayerHandler;

class Krel_UIDynamicScoreDisplayer : public engine::Component {
  public:
    static constexpr int poolSize = 10;
    static constexpr float fadeRate = 10.0f;  ///< 1/s: the share of alpha lost per second

    // ---- Authored ----
    engine::Ref<engine::Text> scoreText;  ///< template of career and endless popups
    engine::Ref<engine::Text> coinText;   ///< template of pursuit popups; first child: coin image
    float lifeTime = 1.0f;                ///< s the newest popup stays fully visible
    /// Horizontal offset of a popup from the centre point, canvas units, by side.
    float leftOffset = -75.0f;
    float rightOffset = 75.0f;
    /// Canvas units each popup still in view rises when a newer one shows, so that they stack
    /// one above the other instead of piling up on the centre point.
    float stackStep = 52.0f;
    engine::ClipPtr nearMissClip;  ///< played with each popup while sound is on

    // ---- Running state ----
    std::array<engine::Ref<engine::Text>, poolSize> scoreTexts;
    std::array<engine::Ref<engine::Image>, poolSize> coinIcons;  ///< pursuit mode only
    bool hasCoinIcons = false;
    int index = 0;           ///< pool slot of the newest popup
    float timer = 0;         ///< s left of the newest popup's full visibility
    glm::vec2 defPos{0.0f};  ///< canvas position of the popups' centre point
    engine::Ref<engine::AudioSource> nearMissSound;  ///< the last near-miss sound played

    /// The cached displayer, else the first active one of the current world (then cached).
    static Krel_UIDynamicScoreDisplayer* Instance();
    /// Canvas units for a side; 0 for Center.
    float OffsetOf(Side side) const;

    void Krel_PlayerHandler_OnNearMiss(Krel_PlayerHandler& player, float score, Side side);
    void DisplayScore(float score, float offset);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override {
        BuildPool();
        StockNearMissSounds();
    }
    void OnFrame() override { Fade(); }

  private:
    void BuildPool();
    void Fade();
    std::string PopupText(float score) const;
    /// Makes the near-miss sound objects once, so that near misses reuse them.
    void StockNearMissSounds();
    void PlayNearMissSound();
    /// Lifts every popup still in view by stackStep, clear of the one about to show.
    void LiftVisiblePopups();

    static constexpr float invisibleAlpha = 1e-4f;  // below this a fading label is left alone
    bool fading = false;                            // some label is still visible
    // Near misses come faster than the clip plays out only in a quick run of them: a few
    // objects cover it, and the pool makes another when they all still sound.
    static constexpr int nearMissVoices = 4;
    OneShotSoundPool nearMissSounds;
};

}  // namespace game
