// Scenes by build index: switching, background loads with held activation, reloading, objects
// kept across scene changes.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/testing/LogCapture.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

using test::CallLog;
using test::Filter;
using test::Recorder;

// One simulated frame: 60 of these steps make one second of world time.
constexpr float kFrame = 1.0f / 60;

// Looks for its partner object when created: finds it only if the whole scene exists by then.
class Looker : public Component {
public:
    SceneObject* partner = nullptr;
    void OnCreate() override { partner = GetWorld().Find("partner"); }
};

// Registers two small scenes and starts each test in scene 0 with an empty log. The builders only
// create objects and count their runs; components get their callbacks when the scene comes to
// life, and these reach the shared log.
class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        world.AddSubsystem(subsystem);
        world.Scenes().Register(0, "menu", [this](World& w) {
            ++builds[0];
            w.CreateObject("menuObject").AddComponent<Recorder>(log, "menu");
        });
        world.Scenes().Register(1, "ride", [this](World& w) {
            ++builds[1];
            // The looker is created before its partner on purpose: if OnCreate ran while the scene
            // was still being built, Find would return null.
            w.CreateObject("looker").AddComponent<Looker>();
            SceneObject& partner = w.CreateObject("partner");
            partner.AddComponent<Recorder>(log, "ride");
            w.CreateObject("child", &partner).AddComponent<Recorder>(log, "rideChild");
        });
        // This load already runs the menu builder, so builds[0] is 1 when a test body begins.
        world.Scenes().LoadScene(0);
        // Drops the entries of that first load, so tests can compare the whole log with what they
        // cause themselves.
        log.clear();
    }

    // Declared before the subsystem and the world, which are given it: members are destroyed in
    // reverse order, so the log outlives both.
    CallLog log;
    test::RecordingSubsystem subsystem{log};
    World world;
    int builds[2] = {0, 0};
};

TEST_F(SceneTest, TheWholeSceneExistsBeforeAnyOfItComesToLife) {
    world.Scenes().LoadScene(1);
    Looker* looker = world.FindObjectOfType<Looker>();
    ASSERT_NE(looker, nullptr);
    EXPECT_EQ(looker->partner, world.Find("partner"));
    EXPECT_NE(looker->partner, nullptr);
    // The old scene is fully taken down before anything of the new one wakes. Within the new scene
    // the child is created and enabled before its parent, and the subsystem hears of the load
    // last, with the build index.
    EXPECT_EQ(log, (CallLog{"subsystem.OnSceneUnloading", "menu.OnDisable", "menu.OnDestroy",
                            "rideChild.OnCreate", "rideChild.OnEnable", "ride.OnCreate",
                            "ride.OnEnable", "subsystem.OnSceneLoaded 1"}));
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 1);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "ride");
    EXPECT_EQ(world.Find("partner")->SceneIndex(), 1);
}

TEST_F(SceneTest, HeldActivationStopsAtNineTenthsAndFinishesAfterRelease) {
    std::shared_ptr<SceneLoad> load = world.Scenes().LoadSceneAsync(1);
    // The hold must be set before the first step, because an allowed load takes over within a
    // single step.
    load->SetAllowSceneActivation(false);
    EXPECT_EQ(load->Progress(), 0.0f);
    // Far more frames than preparation needs, so progress resting at 0.9 shows the hold and not
    // slow work.
    for (int i = 0; i < 30; ++i) world.Step(kFrame);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 0);
    EXPECT_EQ(builds[1], 1);  // prepared once, in the background
    EXPECT_EQ(world.Find("partner"), nullptr);
    EXPECT_TRUE(Filter(log, "ride").empty());  // nothing of it is alive yet
    // The old scene stays alive and findable for as long as the new one is held.
    EXPECT_NE(world.Find("menuObject"), nullptr);

    load->SetAllowSceneActivation(true);
    world.Step(kFrame);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 1);
    // Still 1: activation brings the prepared objects to life and does not run the builder again.
    EXPECT_EQ(builds[1], 1);
    EXPECT_EQ(world.Find("menuObject"), nullptr);
    // The looker searched the world at activation. While the scene was held, the same search for
    // the partner gave null.
    EXPECT_EQ(world.FindObjectOfType<Looker>()->partner, world.Find("partner"));
}

TEST_F(SceneTest, AnAllowedBackgroundLoadTakesOverAfterOneFrameOfPreparation) {
    std::shared_ptr<SceneLoad> load = world.Scenes().LoadSceneAsync(1);
    world.Step(kFrame);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 1);
}

TEST_F(SceneTest, LoadingFromAFrameSwitchesAtTheFrameEnd) {
    struct Switcher : Component {
        // Neither scene index, so a 0 read later proves that OnFrame ran.
        int seenIndex = -1;
        void OnFrame() override {
            GetWorld().Scenes().LoadScene(1);
            // Read straight after the request: inside a frame the switch is put off, so this still
            // gives 0. Outside a step, as in the other tests, LoadScene has switched by the time
            // it returns.
            seenIndex = GetWorld().Scenes().ActiveSceneIndex();
        }
    };
    Switcher& s = world.CreateObject("switcher").AddComponent<Switcher>();
    // The switch destroys the menu scene's objects; without this, s would dangle when seenIndex is
    // read after the step.
    world.KeepAcrossScenes(s.GetObject());
    world.Step(kFrame);
    EXPECT_EQ(s.seenIndex, 0);
    EXPECT_EQ(Filter(log, "menu.").back(), "menu.OnDestroy");
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 1);
}

TEST_F(SceneTest, ReloadingBuildsTheActiveSceneAfresh) {
    Recorder* before = world.FindObjectOfType<Recorder>();
    // The raw pointer dangles after the reload and is not used again; the Ref can still be asked,
    // and turns false once its target is destroyed.
    Ref<Recorder> beforeRef(before);
    world.Scenes().ReloadActiveScene();
    // One build from the fixture and one from the reload.
    EXPECT_EQ(builds[0], 2);
    EXPECT_FALSE(beforeRef);
    EXPECT_EQ(log, (CallLog{"subsystem.OnSceneUnloading", "menu.OnDisable", "menu.OnDestroy",
                            "menu.OnCreate", "menu.OnEnable", "subsystem.OnSceneLoaded 0"}));
    // Only the new menuObject is left as a root; a leftover of the old scene would make this 2.
    EXPECT_EQ(world.RootCount(), 1u);
}

TEST_F(SceneTest, KeptObjectsLiveOnAcrossSceneChanges) {
    SceneObject& keeper = world.CreateObject("keeper");
    keeper.AddComponent<Recorder>(log, "keeper");
    SceneObject& keptChild = world.CreateObject("keptChild", &keeper);
    world.KeepAcrossScenes(keptChild);  // a child: its root is kept instead, with a log line
    world.Step(kFrame);
    // Clears the keeper's own creation entries, so whatever appears below comes from the scene
    // changes.
    log.clear();
    world.Scenes().LoadScene(1);
    world.Scenes().LoadScene(0);
    // No disable, destroy or second create reaches a kept object across both loads.
    EXPECT_TRUE(Filter(log, "keeper.").empty());
    ASSERT_NE(world.Find("keeper"), nullptr);
    EXPECT_TRUE(world.Find("keeper")->SurvivesSceneChange());
    EXPECT_NE(world.Find("keeper")->FindChild("keptChild"), nullptr);
    world.Step(kFrame);
    // Exactly one call in the frame: two scene changes must neither drop the keeper from the frame
    // list nor enter it twice.
    EXPECT_EQ(Filter(log, "keeper.OnFrame").size(), 1u);
}

TEST_F(SceneTest, SceneLoadedEventIsRaisedWithTheBuildIndex) {
    std::vector<int> loaded;
    // The event is static and outlives this test, while the handler refers to a local vector. It
    // is added under this as its key, so that the same key can remove it.
    SceneManager::SceneLoaded().Add(this, [&](int index) { loaded.push_back(index); });
    world.Scenes().LoadScene(1);
    world.Scenes().ReloadActiveScene();
    SceneManager::SceneLoaded().Remove(this);
    // Loaded after the removal, so index 0 must not show up; the two 1s are the load and the
    // reload.
    world.Scenes().LoadScene(0);
    EXPECT_EQ(loaded, (std::vector<int>{1, 1}));
}

TEST_F(SceneTest, AnUnknownBuildIndexChangesNothingAndSaysSo) {
    // Hides the fixture's log of calls: here log holds the text lines the engine writes.
    LogCapture log;
    world.Scenes().LoadScene(7);
    std::shared_ptr<SceneLoad> load = world.Scenes().LoadSceneAsync(8);
    const std::vector<std::string> lines = log.Texts();
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 0);
    // A refused load still gives a usable handle that is already done, so code polling IsDone does
    // not wait forever.
    EXPECT_TRUE(load->IsDone());
    // Must stop the test on a mismatch, since the next checks index both lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("scene 7"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("scene 8"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace engine
