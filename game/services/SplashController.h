#pragma once
// The splash scene's privacy step, run once the mediation SDK has started. On the first launch
// a player in a GDPR region gets the mediation network's consent flow, anyone else the privacy
// panel with its accept button and policy link; from the second launch on the loading panel
// starts at once. The preference "PolicyShown" is absent before the first launch, 1 once the
// panel or the flow has been shown, 2 once the player accepted on the panel.
//
// What the player sees is a `consent_panel` game event: `panel` (privacy, consent_flow) and
// `action` (shown, accepted, declined, failed).

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
struct ConsentFlowResult;
}  // namespace engine

namespace game {

class SplashController : public engine::Component {
  public:
    static constexpr std::string_view policyShownKey = "PolicyShown";

    // ---- authored ----
    bool isDebug = false;
    engine::Ref<engine::SceneObject> PrivacyPolicyPanel;
    std::string privacyPolicyLink;  ///< https only
    engine::Ref<engine::SceneObject> LoadingPanel;

    /// Waits for the ads manager's word that the mediation SDK has started.
    void OnEnable() override;
    void OnDisable() override;

    void CheckShowPrivacyPolicyPanel();
    void LoadAndShowCmpFlow();
    void OnPolicyAcceptPressed(bool fromUser);
    /// The panel's accept button.
    void OnPolicyAcceptPressedBtn() { OnPolicyAcceptPressed(true); }
    /// The panel's policy button: opens the link in the system browser.
    void OnPrivacyPolicyClicked();
    void SendDebug(std::string_view text) const;

  private:
    void OnCmpFlowCompleted(const engine::ConsentFlowResult& result);
    void ShowLoading();
};

}  // namespace game
