/*
 * Decides what the player sees between the start of the mediation SDK and the loading panel. The
 * SDK's event triggers the check, which goes straight to loading, starts the consent flow or shows
 * the privacy panel. The flow's callback and the accept button each record their answer and then
 * bring up the loading panel. The stored PolicyShown value links these paths across launches.
 */
#include "game/services/SplashController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefsManager.h"
#include "game/services/FirebaseCall.h"

namespace game {
namespace {

engine::MediationService& Mediation() {
    return engine::Services::Current().Mediation();
}

void RaisePanel(std::string_view panel, std::string_view action) {
    GameEvents::Raise("consent_panel", {{"panel", panel}, {"action", action}});
}

}  // namespace

void SplashController::OnEnable() {
    AdsManager::OnMaxSdkInitilize.Add(this, [this] { CheckShowPrivacyPolicyPanel(); });
}

void SplashController::OnDisable() {
    // Removal goes by the same owner pointer that OnEnable registered, so the handler that
    // captured this cannot be called while the component is disabled.
    AdsManager::OnMaxSdkInitilize.Remove(this);
}

void SplashController::SendDebug(std::string_view text) const {
    if (isDebug) engine::Log::Error("services", "GDPR: {}", text);
}

void SplashController::CheckShowPrivacyPolicyPanel() {
    // The key's presence alone marks a later launch, whether it holds 1 or 2; passing false shows
    // loading without recording a consent.
    if (engine::Prefs::HasKey(policyShownKey)) {
        OnPolicyAcceptPressed(false);
        return;
    }
    // Written and flushed before anything is shown, so closing the game with the panel still open
    // does not bring it back at the next launch.
    engine::Prefs::SetInt(policyShownKey, 1);
    engine::Prefs::Flush();
    if (Mediation().IsInGdprRegion()) {
        LoadAndShowCmpFlow();
        SendDebug(">>ConsentPrivacy In GDPR Countries");
        return;
    }
    if (PrivacyPolicyPanel) PrivacyPolicyPanel->SetActive(true);
    RaisePanel("privacy", "shown");
    SendDebug(">>ConsentPrivacy NOT in GDPR Countries");
}

void SplashController::LoadAndShowCmpFlow() {
    RaisePanel("consent_flow", "shown");
    const engine::Ref<SplashController> self(this);
    // The answer may come after the scene has gone; the Ref then tests false and the result is
    // dropped.
    Mediation().ShowConsentFlow([self](const engine::ConsentFlowResult& result) {
        if (self) self->OnCmpFlowCompleted(result);
    });
}

// The flow's answer is what is recorded and passed on: a player who declined has not consented.
void SplashController::OnCmpFlowCompleted(const engine::ConsentFlowResult& result) {
    // A failed flow leaves the stored consent as it was and sends nothing to analytics, yet
    // loading still follows below.
    if (result.Ok()) {
        Mediation().SetHasUserConsent(result.consented);
        PrefsManager::hasUserConsent(result.consented ? 1 : 0);
        if (FirebaseCall* firebase = FirebaseCall::Instance())
            firebase->SendFirebaseConsentDetail(result.consented ? '1' : '0');
        SendDebug(">>ConsentPrivacy Showing cmp");
        RaisePanel("consent_flow", result.consented ? "accepted" : "declined");
    } else {
        engine::Log::Warning("services", "The consent flow ended with an error: {}.", result.error);
        RaisePanel("consent_flow", "failed");
    }
    if (PrivacyPolicyPanel) PrivacyPolicyPanel->SetActive(false);
    GameConstants::isComingFromSplash = true;
    if (LoadingPanel) LoadingPanel->SetActive(true);
}

void SplashController::OnPolicyAcceptPressed(bool fromUser) {
    ShowLoading();
    // Only a press by the player while the value is still 1 counts as consent. A second press
    // finds 2 and stops here, so the acceptance event is raised once.
    if (engine::Prefs::GetInt(policyShownKey) != 1 || !fromUser) return;
    Mediation().SetHasUserConsent(true);
    PrefsManager::hasUserConsent(1);
    engine::Prefs::SetInt(policyShownKey, 2);
    engine::Prefs::Flush();
    RaisePanel("privacy", "accepted");
}

void SplashController::ShowLoading() {
    if (PrivacyPolicyPanel) PrivacyPolicyPanel->SetActive(false);
    if (LoadingPanel) LoadingPanel->SetActive(true);
}

void SplashController::OnPrivacyPolicyClicked() {
    engine::Services::Current().Links().Open(privacyPolicyLink);
}

}  // namespace game
