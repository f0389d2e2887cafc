// The police pursuit run on the gameplay scene: placement of the police car, the chase and its
// effects, the escape, the capture by the meter or by a crash, and the failure panel's exits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "content/Scenes.h"
#include "content/scenes/GameplayScene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputCodes.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/Pell_Loading.h"
#include "game/core/PrefsManager.h"
#include "game/core/ReferencesManager.h"
#include "game/modes/PoliceCarMotion.h"
#include "game/modes/PolicePursuitModeController.h"
#include "game/rider/BikeController.h"
#include "game/rider/PlayerCollider.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "game/traffic/Krel_TrafficPooling.h"
#include "tests/game/core/SentDesignEvents.h"

namespace game {
namespace {

using Events = std::vector<std::string>;

// One recorded cue or game event. Times are game time, so cases can measure the gaps between them
// and compare these with `started`.
struct Moment {
    std::string name;
    double t;  // s of game time
};

/// A police run on a road without traffic cars (the pool is there, with none to place), with the
/// design events, the ad requests, the sound cues and the police moments recorded.
class PoliceRun : public ::testing::Test {
  protected:
    // The handlers added in Start() capture `this`, and they hang on static lists that outlive the
    // fixture. They are removed here, before the members they write to are destroyed.
    ~PoliceRun() override {
        SoundManager::OnCue.Remove(this);
        GameEvents::Raised().Remove(this);
    }
    // The order matters: the mode and the replaced scene must be in place before the load, and the
    // recorders are attached before it too, so that nothing raised during the start is missed.
    void Start(int mode = 0) {
        PrefsManager::currentMode(mode);
        // Builds the usual gameplay scene under the same index and then empties the list of cars.
        // The pool itself stays, because the cases read its gap difficulty and spike chance.
        h.RegisterScene(2, "gameplay", [](engine::World& w) {
            content::GameplayScene::Build(w, [](content::GameplaySceneParts& scene) {
                scene.registry->trafficPoolingManager->trafficCars.clear();
            });
        });
        SoundManager::OnCue.Add(this, [this](std::string_view cue) {
            cues.push_back({std::string(cue), engine::Time::GameTime()});
        });
        GameEvents::Raised().Add(this, [this](std::string_view name, GameEvents::Fields) {
            moments.push_back({std::string(name), engine::Time::GameTime()});
        });
        ASSERT_TRUE(h.LoadScene(2));
        h.StepFrames(2);  // the flow controller spawns the bike, then the mode controller starts
        police = PolicePursuitModeController::Instance();
        bike = h.Find<BikeController>();
        pool = Krel_TrafficPooling::Instance();
        // Taken after the two start frames; the attempt times at 10 s and every 5 s after are
        // measured from here.
        started = engine::Time::GameTime();
        designEvents.clear();  // the flow controller's own start event
    }
    /// Full throttle until the bike is at its top speed, and on.
    void ReachTopSpeed() {
        // The key stays down after the return, so the bike holds its speed in the steps that
        // follow. 99% of the top speed counts as reached, and the wait gives up after 2400 frames,
        // 40 s.
        h.PressKey(engine::Key::Up);
        ASSERT_TRUE(h.StepUntil([&] { return bike->GetSpeedMs() >= 0.99f * bike->GetMaxSpeed(); },
                                60 * 40));
    }
    /// The rider rode into the police car's volume.
    void TouchPoliceCar() { PlayerCollider::onPlayerEnteredPolicePursuitTrigger.Raise(); }
    /// Full throttle until the chase with the first police car has started on its own.
    void SpeedIntoTheFirstPoliceCar() {
        // Here the police car has to be placed and ridden into, unlike TouchPoliceCar(), which
        // only raises the contact event. The key stays down, so the chase begins at speed.
        h.PressKey(engine::Key::Up);
        ASSERT_TRUE(h.StepUntil([&] { return police->IsChaseActive(); }, 60 * 60));
    }
    // Returns the times in the order they were recorded, so the size of the result also tells how
    // often the name came up.
    std::vector<double> TimesOf(std::string_view name, const std::vector<Moment>& from) const {
        std::vector<double> times;
        for (const Moment& m : from)
            if (m.name == name) times.push_back(m.t);
        return times;
    }
    /// Interstitials asked for: with no ads manager in the game each is one log line.
    int Interstitials() const {
        int n = 0;
        for (const std::string& text : log.Texts("ads"))
            if (text.find("interstitial") != std::string::npos) ++n;
        return n;
    }
    bool Shown(std::string_view name) const {
        const engine::SceneObject* o = h.FindObject(name);
        return o && o->ActiveInHierarchy();
    }
    // The marker text keeps a missing label apart from an empty one and makes a failed comparison
    // easy to read.
    std::string Label(std::string_view name) const {
        const engine::SceneObject* o = h.FindObject(name);
        const engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->GetText() : "<hidden>";
    }
    // -1 means that the slider was not found, which is how a case can tell a hidden chase overlay
    // from a meter at zero.
    float Meter() const {
        const engine::SceneObject* o = h.FindObject("sirenSlider");
        return o ? o->GetComponent<engine::Slider>()->Value() : -1.0f;
    }

    engine::Harness h{{.registerScenes = content::RegisterScenes}};
    PolicePursuitModeController* police = nullptr;
    BikeController* bike = nullptr;
    Krel_TrafficPooling* pool = nullptr;
    double started = 0;
    SentDesignEvents design;
    Events& designEvents = design.sent;
    // Holds the sound cues, while `moments` holds the game events. Start() does not clear either
    // list after loading, so they also contain what the start itself raised.
    std::vector<Moment> cues;
    std::vector<Moment> moments;
    engine::LogCapture log;
};

// ---- activation ----

TEST(PoliceRuns, TheControllerRunsForModeZeroOnly) {
    // 5 stands for a mode that has no controller of its own; it must not start a police run.
    for (int mode : {0, 1, 2, 5}) {
        SCOPED_TRACE(mode);
        engine::Harness fresh{{.registerScenes = content::RegisterScenes}};
        PrefsManager::currentMode(mode);
        ASSERT_TRUE(fresh.LoadScene(2));
        fresh.StepFrames(2);
        const bool police = mode == 0;
        EXPECT_EQ(PolicePursuitModeController::Instance() != nullptr, police);
        // The escape counters belong to the whole run and show from the start, while the pursuit
        // canvas appears only with a chase.
        const engine::SceneObject* counters = fresh.FindObject("escapeTimesBGGO");
        EXPECT_EQ(counters && counters->ActiveInHierarchy(), police);
        EXPECT_EQ(fresh.FindObject("policePursuitCanvas"), nullptr) << "no chase yet";
    }
}

TEST_F(PoliceRun, TheStartShowsTheStoredEscapesAndSetsItsOwnTrafficDensity) {
    PrefsManager::escapeTimes(4);
    Start();
    ASSERT_NE(police, nullptr);
    EXPECT_EQ(Label("escapeTimesText"), "4");
    EXPECT_EQ(Label("coinsText"), "0");
    ASSERT_NE(pool, nullptr);
    // The controller writes this value when it starts, so a case that wants another density has to
    // set it after Start().
    EXPECT_FLOAT_EQ(pool->trafficGapDifficulty, 0.55f);
    EXPECT_FLOAT_EQ(police->expectedMaxPlayerSpeed, bike->GetMaxSpeed());
}

// ---- placement of the police car ----

TEST_F(PoliceRun, NoPoliceCarUntilTheRiderIsPastTheMarkAndAttemptsComeEveryFiveSeconds) {
    Start();
    h.PressKey(engine::Key::Up);
    // -1 means not passed yet. The condition below runs once a frame and keeps the time of the
    // first frame beyond 1000 m.
    double passedMark = -1;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            if (passedMark < 0 && bike->GetPosZ() > 1000.0f) passedMark = engine::Time::GameTime();
            return police->IsPoliceCarSpawned();
        },
        60 * 60));
    // Proves that the attempt at 10 s was made before the mark, so it was the distance that held
    // the police car back.
    ASSERT_GT(passedMark, started + 10) << "the speed test passes from the first attempt on";
    const std::vector<double> spawned = TimesOf("police_spawned", moments);
    ASSERT_EQ(spawned.size(), 1u);
    const double sinceStart = spawned[0] - started;
    EXPECT_GT(spawned[0], passedMark);
    EXPECT_LE(spawned[0] - passedMark, 5.0 + 1e-6) << "the first attempt after the mark";
    // Takes off the first 10 s and checks that the rest is a multiple of 5: a spawn at 25.01 s
    // leaves 15.01, and so 0.01. The tolerance is one frame.
    EXPECT_NEAR(std::fmod(sinceStart - 10.0, 5.0), 0.0, 1.0 / 60 + 1e-6) << "10 s, then every 5";

    engine::SceneObject* car = police->InstPoliceCar().Get();
    ASSERT_NE(car, nullptr);
    const glm::vec3 at = car->GetTransform().Position();
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
    // The car is placed during the frame and the bike may drive on in it, hence the metre of
    // tolerance.
    EXPECT_NEAR(at.z, bike->GetPosZ() + 90.0f, 1.0f) << "90 m ahead, one frame of driving since";
    // Eleven seconds cover two more attempt times, so a second car would have appeared if attempts
    // still placed cars.
    h.StepSeconds(11);
    EXPECT_EQ(TimesOf("police_spawned", moments).size(), 1u) << "spawning is off now";
}

TEST_F(PoliceRun, NoPoliceCarBelowAThirdOfTheTopSpeed) {
    Start();
    police->distanceToStartPoliceChase = 0;  // only the speed test is left
    // Covers the attempts at 10, 15, 20, 25, 30, 35 and 40 s. Throttle pressed at 40.5 s then
    // leaves 4.5 s to pass a third of the top speed before the attempt at 45 s.
    h.StepSeconds(40.5);                     // seven attempts at base speed
    ASSERT_LE(bike->GetSpeedMs(), bike->GetMaxSpeed() / 3);
    EXPECT_FALSE(police->IsPoliceCarSpawned());
    h.PressKey(engine::Key::Up);
    ASSERT_TRUE(h.StepUntil([&] { return police->IsPoliceCarSpawned(); }, 60 * 10));
    EXPECT_NEAR(engine::Time::GameTime() - started, 45.0, 1.0 / 60 + 1e-6);
    EXPECT_GT(bike->GetSpeedMs(), bike->GetMaxSpeed() / 3);
}

// ---- the chase and its effects ----

TEST_F(PoliceRun, FourFlashesAQuarterSecondApartThenTheRadioHalfASecondAfter) {
    Start();
    ReachTopSpeed();  // so the meter does not catch the rider meanwhile
    // Read before the contact, because the first flash comes at once and is expected at offset 0.
    const double t0 = engine::Time::GameTime();
    TouchPoliceCar();
    const auto* flash = h.FindObject("camCaptureEffectImage")->GetComponent<engine::Image>();
    std::vector<bool> flashOn;
    // Looks at the image at 0, 0.25, 0.5 and 0.75 s. It is on only at the first and third,
    // although the flash cue sounds at all four.
    for (int quarter = 0; quarter < 4; ++quarter) {
        flashOn.push_back(flash->Enabled());
        h.StepSeconds(0.25);
    }
    EXPECT_EQ(flashOn, (std::vector<bool>{true, false, true, false}));
    // Brings the time to 2.0 s after the contact, past the radio at 1.5 s: four quarters of
    // flashing and then the half second.
    h.StepSeconds(1.0);
    const std::vector<double> flashes = TimesOf("PlayCamFlash", cues);
    ASSERT_EQ(flashes.size(), 4u);
    for (size_t i = 0; i < flashes.size(); ++i)
        EXPECT_NEAR(flashes[i] - t0, 0.25 * static_cast<double>(i), 1.0 / 60 + 1e-6) << i;
    const std::vector<double> radio = TimesOf("PlayRadio", cues);
    ASSERT_EQ(radio.size(), 1u);
    EXPECT_NEAR(radio[0] - t0, 1.5, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(flash->Enabled());
    EXPECT_TRUE(h.FindObject("blinkImage")->GetComponent<engine::Image>()->Enabled())
        << "the alarm blinks once the flashes are over";
    EXPECT_TRUE(Shown("policePursuitCanvas"));
}

TEST_F(PoliceRun, EighteenSecondsAtTopSpeedEscapeAndTheNextCarComesTwentySecondsLater) {
    PrefsManager::numOfCoins(30);
    PrefsManager::escapeTimes(2);
    Start();
    SpeedIntoTheFirstPoliceCar();
    const double chase = engine::Time::GameTime();
    // With 2 escapes the factor is 1.06, so the density goes from 0.55 to about 0.583.
    EXPECT_GT(pool->trafficGapDifficulty, 0.55f) << "the chase raised the density";
    h.StepSeconds(17.9);
    EXPECT_TRUE(police->IsChaseActive());
    EXPECT_LT(police->DisplayedValue(), 0.1f) << "at top speed the meter stays low";
    // Only 0.1 s of the chase is left, so 30 frames are plenty, and the time check after it pins
    // the end to within a frame.
    ASSERT_TRUE(h.StepUntil([&] { return !police->IsChaseActive(); }, 30));
    EXPECT_NEAR(engine::Time::GameTime() - chase, 18.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(PrefsManager::numOfCoins(), 230);
    EXPECT_EQ(PrefsManager::escapeTimes(), 3);
    EXPECT_EQ(Label("escapeTimesText"), "3");
    // An escape sets fixed values: the density becomes 0.5, not the 0.55 of the start and not the
    // raised value of the chase.
    EXPECT_FLOAT_EQ(pool->trafficGapDifficulty, 0.5f);
    EXPECT_FLOAT_EQ(pool->spikeChanceAtMax, 0.35f);
    EXPECT_EQ(Meter(), -1.0f) << "the chase overlay is hidden";
    EXPECT_EQ(designEvents, Events{"PolicePursuit_Escape_Successful"});
    EXPECT_EQ(TimesOf("PlayMissionComplete", cues).size(), 1u);
    // The bike is still at full throttle, so the car has to have fallen back by more than 40 m by
    // the end of the chase.
    EXPECT_LT(police->InstPoliceCar()->GetTransform().Position().z, bike->GetPosZ() - 40.0f)
        << "a rider who keeps the speed up leaves the police car behind";

    EXPECT_TRUE(Shown("policePursuitSuccessfulEscapePanel"));
    // The success panel stays for three seconds while the run goes on beneath it; the police car
    // is still in the scene then, giving up.
    h.StepSeconds(2.9);
    EXPECT_TRUE(Shown("policePursuitSuccessfulEscapePanel"));
    EXPECT_EQ(police->InstPoliceCar()->GetComponent<PoliceCarMotion>()->GetPhase(),
              PoliceCarMotion::Phase::GivingUp);
    h.StepSeconds(0.2);
    EXPECT_FALSE(Shown("policePursuitSuccessfulEscapePanel")) << "three seconds of real time";

    const double escaped = chase + 18.0;
    // Distance and speed are already met, so only the pause decides when the next car comes. The
    // tolerance is two frames, as both the escape and the new car fall on frame steps.
    ASSERT_TRUE(h.StepUntil([&] { return police->IsPoliceCarSpawned(); }, 60 * 30));
    EXPECT_NEAR(engine::Time::GameTime() - escaped, 20.0, 2.0 / 60 + 1e-6);
    EXPECT_TRUE(bike->Enabled()) << "the run goes on";
}

TEST(PoliceRuns, EachChaseMultipliesTheDifficultyByAStepPerTenEscapesCappedAtOne) {
    const struct {
        int escapes;
        float gap, spike;              // before the chase
        float gapFactor, spikeFactor;  // what the chase multiplies by
    } cases[] = {
        {0, 0.5f, 0.3f, 1.06f, 1.01f},    {9, 0.5f, 0.3f, 1.06f, 1.01f},
        {10, 0.4f, 0.3f, 2.06f, 2.01f},   {25, 0.3f, 0.2f, 3.06f, 3.01f},
        {25, 0.55f, 0.35f, 3.06f, 3.01f},  // both capped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.escapes << " escapes, gap " << c.gap);
        engine::Harness fresh{{.registerScenes = content::RegisterScenes}};
        PrefsManager::currentMode(0);
        PrefsManager::escapeTimes(c.escapes);
        ASSERT_TRUE(fresh.LoadScene(2));
        fresh.StepFrames(2);
        auto* pool = Krel_TrafficPooling::Instance();
        ASSERT_NE(pool, nullptr);
        // Set after the two start frames, since the controller writes its own density when it
        // starts and would overwrite the row's value.
        pool->trafficGapDifficulty = c.gap;
        pool->spikeChanceAtMax = c.spike;
        // The event is handled inside Raise(), so the new difficulty can be read without stepping
        // a frame.
        PlayerCollider::onPlayerEnteredPolicePursuitTrigger.Raise();
        EXPECT_FLOAT_EQ(pool->trafficGapDifficulty, std::min(c.gap * c.gapFactor, 1.0f));
        EXPECT_FLOAT_EQ(pool->spikeChanceAtMax, std::min(c.spike * c.spikeFactor, 1.0f));
        // The multiplication must happen once per chase. Applied again, the first row would go
        // from 0.53 to about 0.56.
        PlayerCollider::onPlayerEnteredPolicePursuitTrigger.Raise();
        EXPECT_FLOAT_EQ(pool->trafficGapDifficulty, std::min(c.gap * c.gapFactor, 1.0f))
            << "touching the car again during the chase changes nothing";
    }
}

// ---- capture ----

TEST_F(PoliceRun, SlowingDownFillsTheMeterAndAtFourFifthsTheRiderIsCaught) {
    Start();
    SpeedIntoTheFirstPoliceCar();
    h.StepSeconds(3);
    h.ReleaseKey(engine::Key::Up);
    h.PressKey(engine::Key::Down);
    float before = 0;
    // The capture test comes first, so on the frame of the capture `before` keeps the reading of
    // the frame before. That pair of readings shows that the limit of 0.8 was crossed on this very
    // frame.
    ASSERT_TRUE(h.StepUntil(
        [&] {
            if (police->IsOnceCaught()) return true;
            before = Meter();
            return false;
        },
        60 * 10));
    EXPECT_LT(before, 0.8f) << "one frame before the capture";
    EXPECT_GE(police->DisplayedValue(), 0.8f);
    // A capture by the meter sends both events, in this order; a crash sends only the first, which
    // is how the two ways of losing can be told apart.
    EXPECT_EQ(designEvents, (Events{"PolicePursuit_Crashed", "PolicePursuit_Caught"}));
    EXPECT_FALSE(police->IsChaseActive());
    EXPECT_FALSE(bike->Enabled()) << "the bike is stopped";
    EXPECT_EQ(TimesOf("PlayPolicePursuitFailed", cues).size(), 1u);
    EXPECT_FALSE(Shown("policePursuitFailCanvas"));
    h.StepSeconds(0.9);
    EXPECT_FALSE(Shown("policePursuitFailCanvas")) << "the panel waits one second";
    // The ad is asked for together with the panel, not at the moment of capture.
    EXPECT_EQ(Interstitials(), 0);
    h.StepSeconds(0.2);
    EXPECT_TRUE(Shown("policePursuitFailCanvas"));
    EXPECT_EQ(Interstitials(), 1);

    // Runs well past the 18 s that the chase would have lasted, so a timer left running would add
    // an escape event.
    h.StepSeconds(20);
    EXPECT_EQ(designEvents.size(), 2u) << "caught once; no escape follows";
    const auto* car = police->InstPoliceCar()->GetComponent<PoliceCarMotion>();
    // Positive when the police car is behind, as the road runs towards larger z. The car's own
    // gaps set the limits, with a little room for where it comes to rest.
    const float behind = bike->GetPosZ() - police->InstPoliceCar()->GetTransform().Position().z;
    EXPECT_GT(behind, car->stopGap - 0.5f) << "the police car stops behind the bike, close up";
    EXPECT_LT(behind, car->followGap + 1.0f);
    EXPECT_EQ(car->Speed(), 0.0f);
}

TEST_F(PoliceRun, ACrashLosesTheRunInAnyStateButIsNotCaughtByTheMeter) {
    Start();
    h.StepSeconds(3);
    bike->Crash();
    // Checked without a frame after the crash, so the loss is recorded within the call, even
    // though no chase was on.
    EXPECT_TRUE(police->IsOnceCaught());
    EXPECT_EQ(designEvents, Events{"PolicePursuit_Crashed"});
    h.StepSeconds(1.1);
    EXPECT_TRUE(Shown("policePursuitFailCanvas"));
    EXPECT_EQ(Interstitials(), 1);
    // The contact event still reaches the controller after the loss, which has to ignore it; a
    // chase begun now could pay an escape to a lost run.
    TouchPoliceCar();
    EXPECT_FALSE(police->IsChaseActive()) << "a lost run starts no chase";
    h.StepSeconds(30);
    EXPECT_FALSE(police->IsPoliceCarSpawned());
    EXPECT_EQ(designEvents, Events{"PolicePursuit_Crashed"});
}

// The timer of a chase must not pay an escape to a rider caught in its last moments.
TEST(PoliceRuns, ACaptureInTheLastMomentsOfAChasePaysNothing) {
    const struct {
        const char* what;
        // Counted back from the frame on which the chase timer ends; 0 leaves the rider alone and
        // is the row that shows the timing is right.
        int framesBeforeTheEnd;  // 0: no capture
        bool paid;
    } cases[] = {
        {"no capture", 0, true},
        {"crash one frame before the end", 1, false},
        {"crash half a second before the end", 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Harness fresh{{.registerScenes = content::RegisterScenes}};
        SentDesignEvents design;
        std::vector<std::string>& sent = design.sent;
        PrefsManager::currentMode(0);
        PrefsManager::numOfCoins(0);
        PrefsManager::escapeTimes(0);
        ASSERT_TRUE(fresh.LoadScene(2));
        fresh.FindObject("Traffic Pooling")->SetActive(false);
        fresh.StepFrames(2);
        auto* police = PolicePursuitModeController::Instance();
        auto* bike = fresh.Find<BikeController>();
        police->distanceToStartPoliceChase = 1'000'000;  // no police car of its own to ride into
        fresh.PressKey(engine::Key::Up);                 // at top speed the meter stays low
        ASSERT_TRUE(fresh.StepUntil(
            [&] { return bike->GetSpeedMs() >= 0.99f * bike->GetMaxSpeed(); }, 2400));
        sent.clear();
        PlayerCollider::onPlayerEnteredPolicePursuitTrigger.Raise();
        // 18 s at 60 frames a second are 1080 frames. The crash rows stop at 1079 and 1050, the
        // other row at 1079 with one more frame to see the chase end.
        const int chaseFrames = 18 * 60;
        if (c.framesBeforeTheEnd > 0) {
            fresh.StepFrames(chaseFrames - c.framesBeforeTheEnd);
            ASSERT_TRUE(police->IsChaseActive());
            bike->Crash();
        } else {
            fresh.StepFrames(chaseFrames - 1);
            EXPECT_TRUE(police->IsChaseActive());
            fresh.StepFrames(1);
            EXPECT_FALSE(police->IsChaseActive()) << "the chase ends on this very frame";
        }
        // Goes past the planned end of the chase in the crash rows, at most half a second away, so
        // a payment still pending would show in the coins.
        fresh.StepSeconds(5);
        EXPECT_FALSE(police->IsChaseActive());
        EXPECT_EQ(PrefsManager::numOfCoins(), c.paid ? 200 : 0);
        EXPECT_EQ(PrefsManager::escapeTimes(), c.paid ? 1 : 0);
        EXPECT_EQ(sent, c.paid ? Events{"PolicePursuit_Escape_Successful"}
                               : Events{"PolicePursuit_Crashed"});
        for (const char* effect : {"blinkImage", "camCaptureEffectImage"}) {
            // A missing effect object counts as off; what must not remain is an image that is
            // still blinking or flashing.
            const engine::SceneObject* o = fresh.FindObject(effect);
            EXPECT_FALSE(o && o->GetComponent<engine::Image>()->Enabled()) << effect;
        }
    }
}

// ---- near-miss coins ----

TEST_F(PoliceRun, EveryNearMissShowsSevenMoreCoinsOfThisRun) {
    Start();
    // The label is read straight after each event, with no frame between, and shows the running
    // sum: 7, 14, 21.
    for (int i = 1; i <= 3; ++i) {
        Krel_PlayerHandler::onNearMissCoins.Raise();
        EXPECT_EQ(Label("coinsText"), std::to_string(7 * i));
    }
    EXPECT_EQ(police->SessionNearMissCount(), 3);
}

// ---- the failure panel's exits ----

TEST(PoliceRuns, ContinueOpensTheMainMenuInTheFirstTwoRunsAndModeSelectionFromTheThird) {
    // The rows sit on both sides of the limit: after 1 earlier run this is the second and opens
    // the main menu, after 2 it is the third and opens mode selection. Restart in a third run
    // loads scene 2 and leaves the flag off.
    const struct {
        const char* button;
        int earlierRuns;  // runs before this one
        int scene;
        bool modeSelection;
    } cases[] = {
        {"failContinueButton", 0, 1, false}, {"failContinueButton", 1, 1, false},
        {"failContinueButton", 2, 1, true},  {"failContinueButton", 7, 1, true},
        {"failRestartButton", 2, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " after " << c.earlierRuns << " runs");
        engine::Harness fresh{{.registerScenes = content::RegisterScenes}};
        PrefsManager::currentMode(0);
        // Stored before the load, because starting the run adds one to the count, as the check
        // below confirms.
        PrefsManager::numOfTimesUserHasPlayed(c.earlierRuns);
        ASSERT_TRUE(fresh.LoadScene(2));
        fresh.StepFrames(2);
        ASSERT_EQ(PrefsManager::numOfTimesUserHasPlayed(), c.earlierRuns + 1) << "this run counts";
        fresh.Find<BikeController>()->Crash();
        // The failure panel comes up one second after the crash, and its buttons are needed for
        // the click.
        fresh.StepSeconds(1.1);
        std::vector<int> loaded;
        // Added after the gameplay scene has loaded, so only the load caused by the button is
        // listed. The list lives for one row, so its handler is removed before the row ends.
        engine::SceneManager::SceneLoaded().Add(&loaded,
                                                [&](int index) { loaded.push_back(index); });
        ASSERT_TRUE(fresh.ClickButton(c.button));
        EXPECT_EQ(*GameConstants::isOpenModeSelection, c.modeSelection);
        // The panel's settings are read before any frame is stepped, while the old scene and its
        // panel still exist.
        auto* loading = ReferencesManager::Instance()->pell_Loading.Get();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->sceneToBeLoadedIndex, c.scene);
        EXPECT_EQ(loading->speedFactor, 3.0f);
        EXPECT_EQ(loading->Delaytime, 0.0f);
        EXPECT_TRUE(loading->GetObject().ActiveInHierarchy()) << "through the loading panel";
        EXPECT_TRUE(fresh.StepUntil([&] { return !loaded.empty(); }, 60 * 10));
        EXPECT_EQ(loaded, std::vector<int>{c.scene});
        engine::SceneManager::SceneLoaded().Remove(&loaded);
    }
}

}  // namespace
}  // namespace game
