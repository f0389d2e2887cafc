#pragma once
// A state machine over animation clips with named parameters (bools, floats, triggers). Each state
// may play a clip on the animator's object tree; transitions leave a state (or any state) when
// all their conditions hold, or when its clip reaches the exit time. A trigger stays set until a
// transition uses it (or ResetTrigger). Parameters must be added before use; setting an unknown
// parameter logs a line naming the animator and the parameter.
//
//   animator.AddBool("throttle");
//   animator.AddState("Idle", idleClip);
//   animator.AddState("Gas", gasClip);
//   animator.AddTransition({"Idle", "Gas", {{"throttle", AnimatorCondition::Mode::If}}});
//   animator.AddTransition({"Gas", "Idle", {{"throttle", AnimatorCondition::Mode::IfNot}}});
//
// Conditions are checked when a parameter changes and when a clip passes its exit time, so an
// animator whose state has finished costs nothing per frame.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimationClip.h"

namespace engine {

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;  ///< Greater and Less only
};

struct AnimatorTransition {
    std::string from;  ///< empty: from any state (except the target itself)
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  ///< fraction of the state's clip after which the transition may run
};

class Animator : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

    // ---- Authored ----
    bool useUnscaledTime = false;

    void AddBool(std::string name, bool initial = false);
    void AddFloat(std::string name, float initial = 0);
    void AddTrigger(std::string name);
    /// The first state added is the default, entered when the animator is enabled.
    void AddState(std::string name, AnimationClip clip = AnimationClip{});
    void AddTransition(AnimatorTransition transition);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    /// Enters a state at once, from its start. Returns false, with a log line, for an unknown
    /// state.
    bool Play(std::string_view state);
    /// The state the animator is in (empty before the first one is entered).
    const std::string& CurrentState() const;
    /// Time in the current state as a fraction of its clip (0 for a state without one).
    float NormalizedTime() const;

  private:
    enum class ParamType { Bool, Float, Trigger };
    struct Parameter {
        std::string name;
        ParamType type;
        float value;
    };
    struct State {
        std::string name;
        AnimationClip clip;
    };

    Parameter* FindParameter(std::string_view name, ParamType type);
    const Parameter* FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    void Enter(int state);
    void EnterChained(int state, int depth);
    /// Takes the first transition whose conditions (and exit time) hold; `depth` counts the
    /// transitions already taken in a row.
    bool Evaluate(int depth);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    Routine Run();

    std::vector<Parameter> parameters;
    std::deque<State> states;
    std::vector<AnimatorTransition> transitions;
    int currentState = -1;
    float stateTime = 0;
    RoutineHandle routine;
};

}  // namespace engine
