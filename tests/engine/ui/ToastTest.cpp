/*
 * Checks the on-screen message and the particle burst by stepping the world and reading their
 * state between steps. The toast tests reach the one toast through Toast::Instance() after Show,
 * and time its three seconds against the frames stepped by the fixture. The particle test follows
 * one burst from scatter to arrival and then switches the emitter to manual play.
 */
#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiParticleEmitter.h"
#include "engine/ui/UiRaycaster.h"

using namespace engine;

class ToastTest : public UiFixture {};

TEST_F(ToastTest, ShowsForThreeSecondsOfRealTimeEvenWhenPaused) {
    EXPECT_EQ(Toast::Instance(), nullptr);
    // A scale of 0 stops scaled time, so the toast can expire only if it counts unscaled time. The
    // scale is set by a static call, not on this test's world, so it is put back to 1 at the end.
    Time::SetTimeScale(0.0f);
    Toast::Show("Not Enough Coins!.");
    Toast* toast = Toast::Instance();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsShowing());
    EXPECT_EQ(toast->Message(), "Not Enough Coins!.");
    StepSeconds(2.9f);
    EXPECT_TRUE(toast->IsShowing());
    StepSeconds(0.2f);
    EXPECT_FALSE(toast->IsShowing());
    Time::SetTimeScale(1.0f);
}

TEST_F(ToastTest, ANewMessageReplacesTheOldAndRestartsTheClock) {
    Toast::Show("Not Enough Coins!.");
    StepSeconds(2.0f);
    Toast::Show("Not Enough Diamonds!");
    Toast* toast = Toast::Instance();
    EXPECT_EQ(toast->Message(), "Not Enough Diamonds!");
    // Four seconds after the first message but two after the second, so only a restarted clock
    // keeps the toast up.
    StepSeconds(2.0f);
    EXPECT_TRUE(toast->IsShowing());
    StepSeconds(1.1f);
    EXPECT_FALSE(toast->IsShowing());
    EXPECT_EQ(world.FindObjectsOfType<Toast>(true).size(), 1u);  // one toast object, reused
}

TEST_F(ToastTest, SitsAtTheBottomCentreAboveGameCanvasesAndLetsClicksThrough) {
    Toast::Show("No Ad Available, Please Check Your Internet!");
    SceneObject* panel = Toast::Instance()->GetObject().FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    const UiRect r = panel->GetComponent<RectTransform>()->WorldRect();
    EXPECT_NEAR(r.Center().x, 640.0f, 1e-3f);
    EXPECT_LT(r.max.y, 720.0f * 0.25f);
    EXPECT_FALSE(UiRaycaster::IsPointerOverUi(world, r.Center()));
}

class Particles : public UiFixture {};

TEST_F(Particles, ABurstScattersThenReachesItsTargetAndEnds) {
    RectTransform& counter =
        UiFactory::CreateRect(Root(), "Counter", {1.0f, 1.0f}, {50.0f, 50.0f}, {-60.0f, -40.0f});
    RectTransform& origin = UiFactory::CreateRect(Root(), "Origin");
    // The object is inactive while the emitter is added, so target and burstCount are in place
    // before activation starts the burst.
    origin.GetObject().SetActive(false);
    auto& emitter = origin.GetObject().AddComponent<UiParticleEmitter>();
    emitter.target = counter;
    emitter.burstCount = 10;
    origin.GetObject().SetActive(true);  // plays on enable
    ASSERT_EQ(emitter.AliveCount(), 10);

    StepSeconds(emitter.scatterTime);
    float spread = 0;
    for (const auto& p : emitter.Particles())
        if (p.alive)
            spread = std::max(spread, glm::distance(p.position, glm::vec2(640.0f, 360.0f)));
    EXPECT_GT(spread, emitter.scatterRadius * 0.3f);

    // the last one sets off after 9 staggers and flies for flyTime
    const float rest = 9 * emitter.stagger + emitter.flyTime;
    // At 97% of the rest, particles still alive must be near the counter. The next step brings the
    // total to 107% plus 0.05 s, which leaves room for rounding to whole frames.
    StepSeconds(rest * 0.97f);
    for (const auto& p : emitter.Particles()) {
        if (p.alive) {
            EXPECT_LT(glm::distance(p.position, counter.WorldPosition()), emitter.scatterRadius);
        }
    }
    StepSeconds(rest * 0.1f + 0.05f);
    EXPECT_FALSE(emitter.IsPlaying());

    emitter.SetPlayMode(EmitterPlayMode::Manual);
    origin.GetObject().SetActive(false);
    origin.GetObject().SetActive(true);
    EXPECT_FALSE(emitter.IsPlaying());
}
