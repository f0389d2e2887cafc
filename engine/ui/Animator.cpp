/*
 * Moves an object tree between named states, each with its own clip, when conditions on parameters
 * hold. The parameter setters evaluate the transitions at once while the component is active, and
 * Run does so each frame after sampling. Evaluate takes the first transition that qualifies and
 * calls EnterChained, which stops the old routine, applies the new clip at 0 and evaluates again.
 * One call can therefore pass through several states, limited by a depth count that the two
 * methods hand to each other.
 */
#include "engine/ui/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr int maxChainedTransitions = 8;  // a cycle of always-true transitions stops here
}

void Animator::OnEnable() {
    // The first state added is the entry state, and each enable starts over from it while the
    // parameters keep their values.
    if (!states.empty()) Enter(0);
}

void Animator::OnDisable() {
    StopRoutine(routine);
}

void Animator::AddBool(std::string name, bool initial) {
    // All parameter types share one float: a bool is 1 or 0, and a trigger is 1 while it is set.
    parameters.push_back({std::move(name), ParamType::Bool, initial ? 1.0f : 0.0f});
}

void Animator::AddFloat(std::string name, float initial) {
    parameters.push_back({std::move(name), ParamType::Float, initial});
}

void Animator::AddTrigger(std::string name) {
    parameters.push_back({std::move(name), ParamType::Trigger, 0.0f});
}

void Animator::AddState(std::string name, AnimationClip clip) {
    states.push_back({std::move(name), std::move(clip)});
}

void Animator::AddTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
}

// Needs both name and type to match and logs a miss. The overload without a type stays silent, as
// it serves queries and the repeated condition checks.
Animator::Parameter* Animator::FindParameter(std::string_view name, ParamType type) {
    for (auto& p : parameters)
        if (p.name == name && p.type == type) return &p;
    Log::Warning("ui", "Animator on '{}' has no {} parameter '{}'; add it before setting it.",
                 GetObject().Name(),
                 type == ParamType::Bool    ? "bool"
                 : type == ParamType::Float ? "float"
                                            : "trigger",
                 name);
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

bool Animator::HasParameter(std::string_view name) const {
    return FindParameter(name) != nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    Parameter* p = FindParameter(name, ParamType::Bool);
    if (!p || p->value == (value ? 1.0f : 0.0f)) return;
    p->value = value ? 1.0f : 0.0f;
    // While inactive the value is only stored; it takes effect on the next enable, when entering
    // the first state evaluates the transitions.
    if (IsActiveAndEnabled()) Evaluate(0);
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->value != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    Parameter* p = FindParameter(name, ParamType::Float);
    if (!p || p->value == value) return;
    p->value = value;
    if (IsActiveAndEnabled()) Evaluate(0);
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p ? p->value : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    Parameter* p = FindParameter(name, ParamType::Trigger);
    if (!p) return;
    // The trigger stays set until a transition that names it is taken or ResetTrigger clears it,
    // so it can wait for a state that uses it.
    p->value = 1.0f;
    if (IsActiveAndEnabled()) Evaluate(0);
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, ParamType::Trigger)) p->value = 0.0f;
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::Play(std::string_view state) {
    const int index = FindState(state);
    if (index < 0) {
        Log::Warning("ui", "Animator on '{}' has no state named '{}'.", GetObject().Name(), state);
        return false;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning(
            "ui",
            "Animator on '{}' cannot play '{}' while its object is inactive or it is disabled.",
            GetObject().Name(), state);
        return false;
    }
    Enter(index);
    return true;
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return currentState >= 0 ? states[currentState].name : none;
}

float Animator::NormalizedTime() const {
    if (currentState < 0) return 0.0f;
    const float length = states[currentState].clip.Length();
    // A looping state's time isn't wrapped, so 2.5 s into a 1 s loop gives 2.5 and an exit time of
    // 2 means two full rounds. A clip without length counts as finished.
    return length > 0 ? stateTime / length : 1.0f;
}

void Animator::Enter(int state) {
    EnterChained(state, 0);
}

void Animator::EnterChained(int state, int depth) {
    // The former state's routine must stop first, or it would go on advancing the time of the new
    // state.
    StopRoutine(routine);
    currentState = state;
    stateTime = 0;
    const AnimationClip& clip = states[state].clip;
    clip.Sample(GetObject(), 0.0f);
    // True means a further state was entered and has set up its own playback, so starting a
    // routine here would leave two running.
    if (Evaluate(depth + 1)) return;
    // A clip without length is complete after the sample at 0. No routine runs for it, so from
    // here on its transitions are evaluated only by the parameter setters.
    if (clip.Length() > 0) routine = StartRoutine(Run());
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // Every condition must hold. An empty list passes, and an unknown parameter blocks the
    // transition.
    for (const auto& c : t.conditions) {
        const Parameter* p = FindParameter(c.parameter);
        if (!p) return false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                if (p->value == 0.0f) return false;
                break;
            case AnimatorCondition::Mode::IfNot:
                if (p->value != 0.0f) return false;
                break;
            case AnimatorCondition::Mode::Greater:
                // Equality fails, and so does NaN, because the comparison is negated.
                if (!(p->value > c.threshold)) return false;
                break;
            case AnimatorCondition::Mode::Less:
                if (!(p->value < c.threshold)) return false;
                break;
        }
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions)
        for (auto& p : parameters)
            if (p.name == c.parameter && p.type == ParamType::Trigger) p.value = 0.0f;
}

bool Animator::Evaluate(int depth) {
    // Depth 0 is a fresh call and 1 to 8 follow an entry. At 9 the chain ends and the state
    // entered last stays current.
    if (currentState < 0 || depth > maxChainedTransitions) return false;
    const std::string& here = states[currentState].name;
    // Order matters: the transition added first wins when several qualify.
    for (const auto& t : transitions) {
        if (!t.from.empty() && t.from != here) continue;
        // An empty source matches any state except the target itself, which would otherwise
        // restart again and again. A transition that names the same state as source and target
        // does re-enter it.
        if (t.from.empty() && t.to == here) continue;
        if (t.hasExitTime && NormalizedTime() < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        const int target = FindState(t.to);
        if (target < 0) {
            Log::Warning("ui", "Animator on '{}' has a transition to the unknown state '{}'.",
                         GetObject().Name(), t.to);
            continue;
        }
        // Triggers are cleared before entering, since the entry evaluates again and a trigger
        // still set could cause a second transition.
        ConsumeTriggers(t);
        EnterChained(target, depth);
        return true;
    }
    return false;
}

Routine Animator::Run() {
    while (true) {
        co_await NextFrame{};
        const AnimationClip& clip = states[currentState].clip;
        const float length = clip.Length();
        stateTime += useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        const bool ended = !clip.Loop() && stateTime >= length;
        // Clamping brings the normalized time to exactly 1, so an exit time of 1 passes on this
        // frame. A non-looping clip never gets beyond 1.
        if (ended) stateTime = length;
        clip.Sample(GetObject(),
                    clip.Loop() && length > 0 ? std::fmod(stateTime, length) : stateTime);
        // Entering a new state stops this routine and starts another: leave at once.
        if (Evaluate(0)) co_return;
        // The last values stay applied, and later parameter changes can still leave this state
        // through the setters.
        if (ended) co_return;
    }
}

}  // namespace engine
