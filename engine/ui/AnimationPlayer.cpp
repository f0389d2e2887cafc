/*
 * Plays one clip at a time on the component's object, advanced by a per-frame routine. Play
 * applies the clip at time 0, fires the events due there and starts Run, which calls Advance each
 * frame until the clip ends. Events and onFinished can call back into the player, so Play and Run
 * compare playSerial to tell whether their playback is still the current one.
 */
#include "engine/ui/AnimationPlayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Fires the events in (from, to]; a clip's events at time 0 fire when it starts.
void FireEvents(const AnimationClip& clip, float from, float to) {
    // The lower bound is excluded so that adjoining frames don't fire an event twice: one at 0.2 s
    // fires in the step from 0.1 to 0.2, not in the step from 0.2 to 0.3.
    for (const auto& e : clip.Events())
        if (e.time > from && e.time <= to && e.call) e.call();
}
}  // namespace

void AnimationPlayer::OnEnable() {
    if (playOnEnable) Play();
}

void AnimationPlayer::OnDisable() {
    StopRoutine(routine);
    // Raising the serial makes a Run that is still inside Advance leave without reporting a
    // finish.
    ++playSerial;
    playing = false;
    playingClip = nullptr;
}

AnimationClip& AnimationPlayer::AddClip(AnimationClip clip) {
    if (defaultClip.empty()) defaultClip = clip.Name();
    // Replacement assigns into the existing element, so its address stays the same and a
    // playingClip pointing at it remains valid.
    for (auto& existing : clips)
        if (existing.Name() == clip.Name()) return existing = std::move(clip);
    return clips.emplace_back(std::move(clip));
}

const AnimationClip* AnimationPlayer::FindClip(std::string_view name) const {
    for (const auto& clip : clips)
        if (clip.Name() == name) return &clip;
    return nullptr;
}

bool AnimationPlayer::HasClip(std::string_view name) const {
    return FindClip(name) != nullptr;
}

bool AnimationPlayer::Play(std::string_view name) {
    const AnimationClip* clip = FindClip(name);
    if (!clip) {
        Log::Warning("ui",
                     "AnimationPlayer on '{}' has no clip named '{}'; add it with AddClip before "
                     "playing it.",
                     GetObject().Name(), name);
        return false;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("ui",
                     "AnimationPlayer on '{}' cannot play '{}' while its object is inactive or it "
                     "is disabled.",
                     GetObject().Name(), name);
        return false;
    }
    StopRoutine(routine);
    ++playSerial;
    current = clip->Name();
    playingClip = clip;
    clipTime = 0;
    playing = true;
    clip->Sample(GetObject(), 0.0f);
    const uint64_t serial = playSerial;
    // The bound of -1 lets events at exactly 0 pass the strict lower comparison.
    FireEvents(*clip, -1.0f, 0.0f);
    // An event at 0 may have called Play or Stop. Starting a routine then would overwrite the
    // newer playback's handle or run on after the stop.
    if (serial == playSerial) routine = StartRoutine(Run());
    return true;
}

bool AnimationPlayer::Play() {
    if (defaultClip.empty()) {
        Log::Warning("ui", "AnimationPlayer on '{}' has no default clip to play.",
                     GetObject().Name());
        return false;
    }
    return Play(defaultClip);
}

void AnimationPlayer::Stop() {
    StopRoutine(routine);
    ++playSerial;
    playing = false;
    playingClip = nullptr;
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    return playing && current == name;
}

Routine AnimationPlayer::Run() {
    // An event or listener may start another clip from inside Advance; that playback owns the
    // state from then on, so this one leaves without touching it.
    const uint64_t serial = playSerial;
    while (true) {
        co_await NextFrame{};
        const float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        const bool more = Advance(dt);
        if (serial != playSerial) co_return;
        if (!more) break;
    }
    // The state is cleared before the callback, so a Play made from onFinished isn't undone here.
    playing = false;
    playingClip = nullptr;
    if (onFinished) onFinished(current);
}

bool AnimationPlayer::Advance(float dt) {
    const AnimationClip* clip = playingClip;
    if (!clip) return false;
    const float length = clip->Length();
    const float from = clipTime;
    clipTime += dt;
    if (clip->Loop() && length > 0) {
        // On a wrap the step is split in two. With length 1, going from 0.9 by 0.2 fires events
        // after 0.9 up to 1, then those from 0 to 0.1.
        if (clipTime >= length) {
            FireEvents(*clip, from, length);
            clipTime = std::fmod(clipTime, length);
            FireEvents(*clip, -1.0f, clipTime);
        } else {
            FireEvents(*clip, from, clipTime);
        }
        clip->Sample(GetObject(), clipTime);
        return true;
    }
    const bool ended = clipTime >= length;
    // Clamping makes the final sample land exactly on the end. A looping clip of length 0 also
    // comes here and ends on its first step.
    if (ended) clipTime = length;
    clip->Sample(GetObject(), clipTime);
    FireEvents(*clip, from, clipTime);
    return !ended;
}

}  // namespace engine
