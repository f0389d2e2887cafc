// The order of lifecycle moments: within a frame, down a hierarchy, and for objects that come and
// go in the middle of a frame.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

using test::CallLog;
using test::Filter;
using test::Recorder;

// The physics step is 0.02 s as well, so a frame of this length always runs exactly one. The tests
// compare whole logs, and a shorter or longer frame would leave out or repeat the OnPhysicsStep
// entries they expect.
constexpr float kStep = 0.02f;  // one physics step per frame

// Starts one of each kind of waiting work in OnStart, so one frame shows every stage.
class Stager : public Recorder {
public:
    using Recorder::Recorder;
    // Set between frames and read in OnAfterFrame, so the destroy request is made while a frame is
    // running.
    bool destroySelfAfterFrame = false;

    void OnStart() override {
        // Overrides here call the base version first, because that is what writes the log entry
        // the tests look for.
        Recorder::OnStart();
        StartRoutine(EveryFrame());
        StartRoutine(EveryPhysicsStep());
        InvokeRepeating("tick", 0, kStep, [this] { Note("timedCall"); });
        // Nothing in this class stops the two routines or the timed call; they end with the
        // component. The task is different: it ends through the token, which OnDestroy cancels.
        EveryTaskStage(cancel.Token());
    }
    void OnAfterFrame() override {
        Recorder::OnAfterFrame();
        // Inside a frame this only asks for the destruction. OnPresent still runs, and OnDisable
        // and OnDestroy follow at the frame end.
        if (destroySelfAfterFrame) GetWorld().Destroy(GetObject());
    }
    void OnDestroy() override {
        Recorder::OnDestroy();
        // Makes the pending Delay report false, so the task returns before it reaches Note on a
        // component that is gone.
        cancel.Cancel();
    }

private:
    Routine EveryFrame() {
        for (;;) {
            // The wait comes before the note, so starting the routine logs nothing and each later
            // frame adds one entry.
            co_await NextFrame{};
            Note("routine.NextFrame");
        }
    }
    Routine EveryPhysicsStep() {
        for (;;) {
            co_await NextPhysicsStep{};
            Note("routine.NextPhysicsStep");
        }
    }
    Task EveryTaskStage(CancellationToken token) {
        for (;;) {
            // A delay of 0 still waits for the task stage of a frame. The endless loop therefore
            // notes once per frame instead of spinning.
            const bool waited = co_await Delay{0, token};
            if (!waited) co_return;
            Note("task");
        }
    }
    CancellationSource cancel;
};

TEST(Lifecycle, OneFrameRunsItsStagesInTheDocumentedOrder) {
    CallLog log;
    // The log and the subsystem are declared before the world, so they are destroyed after it and
    // the references it works with stay valid to the end.
    test::RecordingSubsystem subsystem(log);
    World world;
    world.AddSubsystem(subsystem);
    Stager& s = world.CreateObject("s").AddComponent<Stager>(log, "s");
    EXPECT_EQ(log, (CallLog{"s.OnCreate", "s.OnEnable"}));

    world.Step(kStep);  // first frame: starts everything
    // The first frame holds OnStart and has no physics step for the component, so only the second
    // one shows the regular order.
    log.clear();
    world.Step(kStep);
    // In the physics part and in the frame part alike, the component's own callback comes before
    // the routine that waits for that moment.
    EXPECT_EQ(log, (CallLog{
                       "s.OnPhysicsStep",
                       "subsystem.OnPhysicsStep",
                       "s.routine.NextPhysicsStep",
                       "subsystem.OnInput",
                       "s.OnFrame",
                       "s.routine.NextFrame",
                       "s.timedCall",
                       "s.task",
                       "subsystem.OnTweens",
                       "s.OnAfterFrame",
                       "subsystem.OnPresent",
                   }));

    s.destroySelfAfterFrame = true;
    log.clear();
    world.Step(kStep);
    // Needs at least three entries. This frame should log 13: the 11 above plus OnDisable and
    // OnDestroy. From here on `s` refers to a destroyed component and must not be used.
    const CallLog tail(log.end() - 3, log.end());
    EXPECT_EQ(tail, (CallLog{"subsystem.OnPresent", "s.OnDisable", "s.OnDestroy"}));
    log.clear();
    world.Step(kStep);  // nothing of it is left running: no routine, timed call or task
    EXPECT_EQ(log, (CallLog{"subsystem.OnPhysicsStep", "subsystem.OnInput", "subsystem.OnTweens",
                            "subsystem.OnPresent"}));
}

TEST(Lifecycle, FirstFrameStartsBeforeFrameCallbacks) {
    CallLog log;
    World world;
    world.CreateObject("a").AddComponent<Recorder>(log, "a");
    world.Step(kStep);
    // the component joins the physics loop only after its start, so the first frame has no step
    EXPECT_EQ(log,
              (CallLog{"a.OnCreate", "a.OnEnable", "a.OnStart", "a.OnFrame", "a.OnAfterFrame"}));
}

// P ─┬─ C1 ── G
//    └─ C2
Template Tree(CallLog& log, bool c2Inactive = false) {
    // The log is captured by reference and must outlive every use of the template. The flag is
    // captured by value, since the parameter is gone once Tree returns.
    return Template{"P", [&log, c2Inactive](SceneObject& p) {
                        World& w = p.GetWorld();
                        SceneObject& c1 = w.CreateObject("C1", &p);
                        SceneObject& g = w.CreateObject("G", &c1);
                        SceneObject& c2 = w.CreateObject("C2", &p);
                        // P gets its component first, yet its callbacks come last. The order
                        // follows the hierarchy, and no callback runs before this function has
                        // built the whole tree.
                        p.AddComponent<Recorder>(log, "P");
                        c1.AddComponent<Recorder>(log, "C1");
                        g.AddComponent<Recorder>(log, "G");
                        c2.AddComponent<Recorder>(log, "C2");
                        // Switched off before the tree wakes, so C2 receives not even OnCreate
                        // until it is activated.
                        if (c2Inactive) c2.SetActive(false);
                    }};
}

// Coming to life runs G, C1, C2, P, children before their parent. Leaving runs P, C1, G, C2, each
// parent before its children.
TEST(Lifecycle, ChildrenComeToLifeBeforeParentsAndLeaveAfterThem) {
    CallLog log;
    World world;
    SceneObject& p = world.Instantiate(Tree(log));
    EXPECT_EQ(log, (CallLog{"G.OnCreate", "G.OnEnable", "C1.OnCreate", "C1.OnEnable", "C2.OnCreate",
                            "C2.OnEnable", "P.OnCreate", "P.OnEnable"}));
    log.clear();
    p.SetActive(false);
    EXPECT_EQ(log, (CallLog{"P.OnDisable", "C1.OnDisable", "G.OnDisable", "C2.OnDisable"}));
    log.clear();
    p.SetActive(true);  // enabled again, not created again
    EXPECT_EQ(log, (CallLog{"G.OnEnable", "C1.OnEnable", "C2.OnEnable", "P.OnEnable"}));
    log.clear();
    world.Step(kStep);
    // Only the start entries matter here, and the rest of the frame is cut off. All four starts
    // come before any other callback of that frame.
    EXPECT_EQ(CallLog(log.begin(), log.begin() + 4),
              (CallLog{"G.OnStart", "C1.OnStart", "C2.OnStart", "P.OnStart"}));
    log.clear();
    world.Destroy(p);  // outside a frame: at once
    // Each object is disabled and destroyed before the walk goes on to the next one, so the two
    // moments come in pairs and not as two passes.
    EXPECT_EQ(log, (CallLog{"P.OnDisable", "P.OnDestroy", "C1.OnDisable", "C1.OnDestroy",
                            "G.OnDisable", "G.OnDestroy", "C2.OnDisable", "C2.OnDestroy"}));
}

TEST(Lifecycle, InactiveOrDisabledPartsWaitUntilSwitchedOn) {
    CallLog log;
    World world;
    SceneObject& p = world.Instantiate(Tree(log, /*c2Inactive=*/true));
    EXPECT_TRUE(Filter(log, "C2.").empty());
    world.Step(kStep);
    EXPECT_TRUE(Filter(log, "C2.").empty());

    // FindChild also finds a child that is inactive.
    SceneObject& c2 = *p.FindChild("C2");
    log.clear();
    // Both callbacks run inside this call, without a frame. OnStart is not among them, since it
    // waits for the next step.
    c2.SetActive(true);
    EXPECT_EQ(log, (CallLog{"C2.OnCreate", "C2.OnEnable"}));

    // a component disabled before its object wakes is created, but neither enabled nor started
    log.clear();
    Template off{
        "off", [&log](SceneObject& o) { o.AddComponent<Recorder>(log, "off").SetEnabled(false); }};
    SceneObject& offObject = world.Instantiate(off);
    world.Step(kStep);
    EXPECT_EQ(Filter(log, "off."), (CallLog{"off.OnCreate"}));
    offObject.GetComponent<Recorder>()->SetEnabled(true);
    world.Step(kStep);
    EXPECT_EQ(Filter(log, "off."), (CallLog{"off.OnCreate", "off.OnEnable", "off.OnStart",
                                            "off.OnFrame", "off.OnAfterFrame"}));
}

// Switches an object off from its OnEnable, the first time it is enabled.
class SwitchOffOnEnable : public Recorder {
  public:
    // The target is not owned. It has to stay alive until the first OnEnable, and null means that
    // nothing is switched off.
    SwitchOffOnEnable(CallLog& log, std::string label, SceneObject* target)
        : Recorder(log, std::move(label)), target(target) {}
    void OnEnable() override {
        Recorder::OnEnable();
        // The pointer is cleared before the call, so this happens once. Otherwise the test's
        // second SetActive(true) would switch the target off again and B would never come to life.
        if (SceneObject* t = std::exchange(target, nullptr)) t->SetActive(false);
    }
    SceneObject* target;
};

// A callback that switches its own object or an ancestor off while the subtree comes to life
// stops the walk there: the later parts stay off until the object is switched on again.
TEST(Lifecycle, SwitchingOffFromOnEnableStopsTheWalk) {
    struct Case {
        const char* name;
        bool targetsParent;
        CallLog expected;
    };
    // B follows A on the child, so it is skipped in both rows. With only the child off, the walk
    // still reaches the active parent and P is enabled; with the parent off, P is skipped too.
    const Case cases[] = {
        {"own object", false, {"A.OnEnable", "A.OnDisable", "P.OnEnable"}},
        {"parent", true, {"A.OnEnable", "A.OnDisable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog log;
        World world;
        SceneObject& parent = world.CreateObject("parent");
        // Off while the parts are added, so that the single SetActive(true) below wakes all three
        // in one walk.
        parent.SetActive(false);
        SceneObject& child = world.CreateObject("child", &parent);
        child.AddComponent<SwitchOffOnEnable>(log, "A", c.targetsParent ? &parent : &child);
        child.AddComponent<Recorder>(log, "B");
        parent.AddComponent<Recorder>(log, "P");
        parent.SetActive(true);
        CallLog shown;
        // The rows list enabling and disabling only, so the creation entries are dropped before
        // comparing.
        for (const auto& line : log)
            if (line.find("OnCreate") == std::string::npos) shown.push_back(line);
        EXPECT_EQ(shown, c.expected);
        // the rest come to life when switched on again
        log.clear();
        (c.targetsParent ? parent : child).SetActive(true);
        // OnCreate shows up only now, so the stopped walk had not even created B.
        EXPECT_EQ(Filter(log, "B."), (CallLog{"B.OnCreate", "B.OnEnable"}));
    }
}

// Makes another object from the given moment of its first frame.
class Spawner : public Recorder {
public:
    using Recorder::Recorder;
    // Optional hooks that run once each; an empty one is skipped.
    std::function<void()> onStart, onFrame;
    void OnStart() override {
        Recorder::OnStart();
        // The hook is taken out of the member before it is called, so it cannot run a second time.
        if (onStart) std::exchange(onStart, nullptr)();
    }
    void OnFrame() override {
        Recorder::OnFrame();
        if (onFrame) std::exchange(onFrame, nullptr)();
    }
};

TEST(Lifecycle, ObjectsMadeMidFrameStartAtTheNextFrame) {
    CallLog log;
    World world;
    Spawner& spawner = world.CreateObject("spawner").AddComponent<Spawner>(log, "spawner");
    // Made during the start stage itself, and still its OnStart waits for the next frame.
    spawner.onStart = [&] { world.CreateObject("early").AddComponent<Recorder>(log, "early"); };
    spawner.onFrame = [&] { world.CreateObject("late").AddComponent<Recorder>(log, "late"); };
    world.Step(kStep);
    EXPECT_EQ(Filter(log, "early."), (CallLog{"early.OnCreate", "early.OnEnable"}));
    EXPECT_EQ(Filter(log, "late."), (CallLog{"late.OnCreate", "late.OnEnable"}));
    log.clear();
    world.Step(kStep);
    // the physics steps come before the start stage, so their first step is a frame later
    EXPECT_EQ(Filter(log, "early."),
              (CallLog{"early.OnStart", "early.OnFrame", "early.OnAfterFrame"}));
    EXPECT_EQ(Filter(log, "late."), (CallLog{"late.OnStart", "late.OnFrame", "late.OnAfterFrame"}));
    log.clear();
    world.Step(kStep);
    EXPECT_EQ(Filter(log, "late."),
              (CallLog{"late.OnPhysicsStep", "late.OnFrame", "late.OnAfterFrame"}));
}

TEST(Lifecycle, DestroyInAFrameWaitsForTheFrameEndAndThenRefsReadEmpty) {
    CallLog log;
    World world;
    Spawner& killer = world.CreateObject("killer").AddComponent<Spawner>(log, "killer");
    SceneObject& victim = world.CreateObject("victim");
    Recorder& victimPart = victim.AddComponent<Recorder>(log, "victim");
    Ref<SceneObject> victimRef(victim);
    Ref<Recorder> partRef(victimPart);
    world.Step(kStep);

    // Both begin as the opposite of what is expected, so the test fails if the hook never runs.
    bool aliveInFrame = false, findableInFrame = true;
    killer.onFrame = [&] {
        // The request takes effect in two parts: Find stops returning the object at once, while
        // the object and its component live on until the frame ends.
        world.Destroy(victim);
        aliveInFrame = static_cast<bool>(victimRef) && static_cast<bool>(partRef);
        findableInFrame = world.Find("victim") != nullptr;
    };
    log.clear();
    world.Step(kStep);
    EXPECT_TRUE(aliveInFrame);
    EXPECT_FALSE(findableInFrame);
    // The victim still gets its OnAfterFrame in the frame that destroys it, and only then
    // OnDisable and OnDestroy.
    EXPECT_EQ(Filter(log, "victim."),
              (CallLog{"victim.OnPhysicsStep", "victim.OnFrame", "victim.OnAfterFrame",
                       "victim.OnDisable", "victim.OnDestroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(partRef);
    EXPECT_EQ(victimRef.Get(), nullptr);
    // Only the killer is left as a root.
    EXPECT_EQ(world.RootCount(), 1u);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
    CallLog log;
    World world;
    SceneObject& o = world.CreateObject("o");
    Recorder& a = o.AddComponent<Recorder>(log, "a");
    o.AddComponent<Recorder>(log, "b");
    Ref<Recorder> aRef(a);
    world.Step(kStep);
    log.clear();
    // No frame is running, so the component goes at once and `a` must not be used afterwards;
    // `aRef` can still be asked and reads empty.
    world.Destroy(a);
    EXPECT_EQ(log, (CallLog{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(aRef);
    EXPECT_EQ(o.ComponentCount(), 1u);
    EXPECT_EQ(o.GetComponent<Recorder>()->label, "b");
}

}  // namespace
}  // namespace engine
