/*
 * Loads the splash scene in a headless world and checks what its consent step leaves behind: which
 * panel is shown, what reaches the prefs, mediation and analytics, and which panel events are
 * raised. A test calls Launch, which builds a new world for the region and flow outcome it picks,
 * then clicks buttons and reads the result back through Shown, PanelActions and the prefs. A
 * stored policy value has to be put in policyShown before Launch, because Launch writes it between
 * making the world and loading the scene.
 */
#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "game/core/GameConstants.h"
#include "game/core/PrefsManager.h"
#include "game/services/FirebaseCall.h"
#include "game/services/SplashController.h"
#include "tests/game/services/ServicesFixture.h"

namespace game {
namespace {

class Splash : public ServicesFixture {
  protected:
    // The pref goes in after Make, which replaces the harness and its process-wide state, and
    // before LoadScene, so that the scene already finds it. With policyShown unset the key is not
    // written, as on a first launch.
    void Launch(bool gdpr, bool flowFails = false) {
        engine::ServiceSettings s = Settings();
        s.gdprRegion = gdpr;
        s.consentFlowFails = flowFails;
        Make(s);
        if (policyShown) engine::Prefs::SetInt(SplashController::policyShownKey, *policyShown);
        ASSERT_TRUE(h->LoadScene(0));
        ASSERT_TRUE(h->StepUntil([&] { return Services().Mediation().IsInitialized(); }, 120));
        // One more frame, so that the scene gets an update after mediation reports itself ready.
        h->StepFrames(1);
    }
    // A name that is not found counts as not shown, the same as an object that is inactive itself
    // or through a parent.
    bool Shown(std::string_view name) const {
        const engine::SceneObject* o = h->FindObject(name);
        return o && o->ActiveInHierarchy();
    }
    // Joins panel and action as in "privacy:shown", in the order raised; at() throws if an event
    // lacks either field.
    std::vector<std::string> PanelActions() const {
        std::vector<std::string> out;
        for (const RaisedEvent& e : Raised("consent_panel"))
            out.push_back(e.fields.at("panel") + ":" + e.fields.at("action"));
        return out;
    }
    std::optional<int> policyShown;
};

using Names = std::vector<std::string>;

TEST_F(Splash, AFirstLaunchOutsideAGdprRegionShowsThePanelAndAcceptStoresConsent) {
    Launch(false);
    EXPECT_TRUE(Shown("PrivacyPolicyPanel"));
    EXPECT_FALSE(Shown("ConsentFlow"));
    EXPECT_FALSE(Shown("Pell_Loading"));
    // 1 is stored while the panel is still open and becomes 2 on accept; the next test shows that
    // either value keeps the panel away.
    EXPECT_EQ(engine::Prefs::GetInt(SplashController::policyShownKey), 1);
    EXPECT_FALSE(engine::Prefs::HasKey("hasUserConsent"));

    ASSERT_TRUE(h->ClickButton("PolicyAcceptButton"));
    EXPECT_EQ(engine::Prefs::GetInt(SplashController::policyShownKey), 2);
    EXPECT_EQ(PrefsManager::hasUserConsent(), 1);
    EXPECT_TRUE(Services().Mediation().HasUserConsent());
    EXPECT_FALSE(Shown("PrivacyPolicyPanel"));
    EXPECT_TRUE(Shown("Pell_Loading"));
    EXPECT_FALSE(*GameConstants::isComingFromSplash);  // only the consent flow's road sets it
    EXPECT_EQ(PanelActions(), (Names{"privacy:shown", "privacy:accepted"}));
    ASSERT_TRUE(h->StepUntil([&] { return h->GetWorld().Scenes().ActiveSceneIndex() == 1; }));
}

TEST_F(Splash, TheSecondLaunchShowsNoPanelAndLoadsAtOnce) {
    for (int stored : {1, 2}) {
        SCOPED_TRACE(stored);
        policyShown = stored;
        Launch(false);
        EXPECT_FALSE(Shown("PrivacyPolicyPanel"));
        EXPECT_TRUE(Shown("Pell_Loading"));
        // A stored 1 must not turn into 2 without an accept, and no consent answer is made up for
        // the player.
        EXPECT_EQ(engine::Prefs::GetInt(SplashController::policyShownKey), stored);
        EXPECT_FALSE(engine::Prefs::HasKey("hasUserConsent"));
        EXPECT_TRUE(PanelActions().empty());
    }
}

TEST_F(Splash, InAGdprRegionTheConsentFlowsAnswerIsWhatIsRecorded) {
    const struct {
        const char* button;
        int consent;
        engine::ConsentStatus status;
        const char* action;
    } cases[] = {
        {"ConsentAcceptButton", 1, engine::ConsentStatus::Granted, "accepted"},
        {"ConsentDeclineButton", 0, engine::ConsentStatus::Denied, "declined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Launch(true);
        EXPECT_FALSE(Shown("PrivacyPolicyPanel"));
        EXPECT_TRUE(Shown("ConsentFlow"));
        EXPECT_EQ(engine::Prefs::GetInt(SplashController::policyShownKey), 1);

        ASSERT_TRUE(h->ClickButton(c.button));
        // The flow's answer is checked a frame after the click, while the policy panel's accept is
        // checked at once.
        h->StepFrames(1);
        EXPECT_FALSE(Shown("ConsentFlow"));
        EXPECT_EQ(PrefsManager::hasUserConsent(), c.consent);
        EXPECT_EQ(Services().Mediation().HasUserConsent(), c.consent == 1);
        const FirebaseCall* firebase = FirebaseCall::Instance();
        ASSERT_NE(firebase, nullptr);
        EXPECT_EQ(firebase->consentStatus, c.status);
        // One answer covers all four consent types and goes to analytics as a single event.
        ASSERT_EQ(firebase->consentdata.size(), 4u);
        for (const auto& [type, status] : firebase->consentdata) EXPECT_EQ(status, c.status);
        EXPECT_EQ(Services().Store().Find("analytics", "set_consent").size(), 1u);
        EXPECT_TRUE(*GameConstants::isComingFromSplash);
        EXPECT_TRUE(Shown("Pell_Loading"));
        EXPECT_EQ(PanelActions(),
                  (Names{"consent_flow:shown", std::string("consent_flow:") + c.action}));
        EXPECT_EQ(engine::Prefs::GetInt(SplashController::policyShownKey), 1);
    }
}

TEST_F(Splash, AConsentFlowThatFailsRecordsNoConsentAndStillLoads) {
    Launch(true, true);
    h->StepFrames(2);
    EXPECT_FALSE(Shown("ConsentFlow"));
    // A failure is not a refusal: declining stores 0, while here the key stays absent.
    EXPECT_FALSE(engine::Prefs::HasKey("hasUserConsent"));
    EXPECT_FALSE(Services().Mediation().HasUserConsent());
    EXPECT_TRUE(Shown("Pell_Loading"));
    EXPECT_EQ(PanelActions(), (Names{"consent_flow:shown", "consent_flow:failed"}));
}

TEST_F(Splash, ThePolicyButtonOpensTheLinkWithXdgOpen) {
    Launch(false);
    std::vector<std::vector<std::string>> launched;
    // The launcher records the command line in place of starting a program, and returning true
    // reports the launch as done.
    Services().Links().SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    ASSERT_TRUE(h->ClickButton("PrivacyPolicyButton"));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{"xdg-open", Services().Settings().privacyPolicyLink}));
    EXPECT_TRUE(Shown("PrivacyPolicyPanel"));  // the panel waits for accept
}

}  // namespace
}  // namespace game
