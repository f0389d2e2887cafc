#pragma once
// Plays named clips on its object tree. Play() applies the clip's first moment at once, then the
// player advances every frame (game time, or real time with useUnscaledTime) until the clip ends,
// leaving the last moment applied; a looping clip goes on until stopped. Playing another clip
// replaces the running one. An idle player costs nothing per frame. Deactivating the object
// stops playback where it is.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimationClip.h"

namespace engine {

class AnimationPlayer : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

    // ---- Authored ----
    std::string defaultClip;       ///< played by Play() and by playOnEnable
    bool playOnEnable = false;     ///< play the default clip each time the component is enabled
    bool useUnscaledTime = false;  ///< advance on real time, unaffected by the time scale

    /// Adds (or replaces, by name) a clip; the first clip added becomes the default when none is
    /// set.
    AnimationClip& AddClip(AnimationClip clip);
    bool HasClip(std::string_view name) const;
    const AnimationClip* FindClip(std::string_view name) const;

    /// Plays the named clip from its start. Returns false, with a log line, when there is no such
    /// clip or the object is inactive.
    bool Play(std::string_view name);
    /// Plays the default clip.
    bool Play();
    /// Stops where it is (the values applied so far stay).
    void Stop();
    bool IsPlaying() const { return playing; }
    bool IsPlaying(std::string_view name) const;
    /// The clip playing or last played, empty when none.
    const std::string& CurrentClip() const { return current; }
    /// Seconds into the current clip.
    float ClipTime() const { return clipTime; }

    /// Called with the clip's name when a non-looping clip reaches its end.
    std::function<void(const std::string&)> onFinished;

  private:
    Routine Run();
    bool Advance(float dt);  // false when the clip ended

    std::deque<AnimationClip> clips;  // stable addresses: AddClip hands out references
    std::string current;
    const AnimationClip* playingClip = nullptr;
    float clipTime = 0;
    bool playing = false;
    uint64_t playSerial = 0;  // rises with every Play and Stop
    RoutineHandle routine;
};

}  // namespace engine
