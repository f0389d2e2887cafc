#pragma once
// Every clip the game plays, synthesized by our own code on first use and kept for the rest of
// the process. A clip is built in a few milliseconds (the music loop in the tens), so nothing is
// synthesized at start-up that is not played.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string_view>
#include <vector>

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
    GameplayThemeA,
    GameplayThemeB,
    Count
};

class GameClips {
public:
    /// The clip, synthesized on the first call; the same object afterwards.
    static engine::ClipPtr Get(GameClip clip);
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
