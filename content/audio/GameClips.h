#pragma once
// Every clip the game plays, synthesized by our own code on first use and kept for the rest of
// the process. A clip is built in a few milliseconds (a music loop, which streams and keeps only
// its score, in the tens: it is played through once for its level); the window has them made on
// a thread of their own while it opens, so that the first scene finds them ready.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

enum class GameClip : uint8_t {
    ButtonTap,
    PoliceFail,
    MissionComplete,
    CameraFlash,
    Ticking,
    Countdown,
    Radio,
    Crash,
    CashCount,
    SlowHit,
    CoinsAttract,
    EngineIdle,
    EngineUpShift,
    EngineRunning,
    Horn1,
    Horn2,
    Horn3,
    TrafficEngine,
    NearMiss,
    Music,
    // The soundtracks of a run last: only the gameplay scene plays them, so the window has them
    // made after its first frame instead of beside it.
    GameplayThemeA,
    GameplayThemeB,
    Count
};

class GameClips {
  public:
    /// The clip, synthesized on the first call (or waited for, while another thread makes it);
    /// the same object afterwards. Any thread may call it.
    static engine::ClipPtr Get(GameClip clip);
    /// Has a worker thread of its own (one per process) make the clips before `end`, in the order
    /// above; a later call with a later `end` has it go on to that one, an earlier one changes
    /// nothing. A clip somebody asks for meanwhile is made once all the same (see Get).
    static void MakeInBackground(GameClip end = GameClip::Count);
    /// Whether the clip is made, so that Get returns it at once.
    static bool IsMade(GameClip clip);
    /// The latest `end` the worker was given; GameClip(0) before the first call.
    static GameClip BackgroundEnd();
    /// Returns once the worker has made every clip it was given.
    static void WaitForBackground();
    /// The clip's name, as its AudioClip carries it ("button_tap", ...).
    static const char* Name(GameClip clip);
    /// The clip of this name ("music", "crash", ...), or nullptr when there is none.
    static engine::ClipPtr Find(std::string_view name);
    /// The three horn variants.
    static std::vector<engine::ClipPtr> Horns();
    /// Builds a clip afresh, bypassing the cache (for tests and benchmarks).
    static engine::ClipPtr Synthesize(GameClip clip);
};

}  // namespace content
