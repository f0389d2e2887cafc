#pragma once
// A full-screen ad of an outside network as the player sees it here: an advert over everything,
// on a canvas of its own kept across scene changes. The game goes on running behind it, as a
// phone game does behind an ad's activity: the ad takes the application focus while it shows
// and gives it back when it closes.
//
// An interstitial (and an app-open ad) offers its close button ("AdCloseButton") only after
// `closeAfterSeconds` of real time. A rewarded ad runs for `rewardedSeconds`: its skip button
// ("AdSkipButton") closes it at once without a reward; once it has run to the end the reward is
// earned and the close button comes. The clocks are real time, so an ad runs out the same way
// whether or not the game is paused behind it.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;
class Image;
class Text;
class World;

enum class AdOverlayKind { Interstitial, Rewarded, AppOpen };

struct AdOverlayContent {
    AdOverlayKind kind = AdOverlayKind::Interstitial;
    std::string servedBy;  ///< the network's name as the advert credits it
    float closeAfterSeconds = 5.0f;
    float rewardedSeconds = 15.0f;
};

class AdOverlay : public Component {
  public:
    static constexpr int sortOrder = 300;  ///< above the game, the banner and consent

    struct Callbacks {
        std::function<void()> earned;             ///< a rewarded ad ran to its end
        std::function<void(bool earned)> closed;  ///< the ad left the screen
    };

    /// Builds the ad in `world` and puts it on screen; the focus goes to the ad.
    static AdOverlay& Show(World& world, const AdOverlayContent& content, Callbacks callbacks);

    /// The close or skip button: takes the ad off the screen (once).
    void Close();
    bool Earned() const { return earned; }
    /// s of real time the ad has been on screen.
    float Elapsed() const { return elapsed; }
    const AdOverlayContent& Content() const { return content; }

    void OnFrame() override;
    void OnDestroy() override;

  private:
    void Build();
    void BuildTimerRow();
    void Earn();
    void ShowClose();

    AdOverlayContent content;
    Callbacks callbacks;
    Ref<Text> timerText;
    Ref<Image> progress;
    Ref<Button> closeButton;
    Ref<Button> skipButton;
    float elapsed = 0;
    bool earned = false;
    bool closed = false;
    bool covering = false;
};

}  // namespace engine
