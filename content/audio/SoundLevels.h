#pragma once
// The mix of the sound manager's sources, as resources/sounds.json authors it. The values here
// are the mix the game falls back to when the asset cannot be read.

#include <string>
#include <string_view>

namespace content {

struct SoundLevels {
    struct Source {
        float volume = 1;  ///< 0 to 1
        bool loop = false;
    };
    Source music{.volume = 0.45f, .loop = true};
    Source effects{.volume = 0.9f};
    Source bike{.volume = 1.0f, .loop = true};
    Source camFlash{.volume = 0.8f};
    Source ticking{.volume = 0.5f};
    Source horn{.volume = 1.0f};
    Source scrape{.volume = 0.7f};
    float engineMixVolume = 0.55f;   ///< level of the engine's group, 0 to 1
    float soundtrackVolume = 0.35f;  ///< the gameplay soundtrack, 0 to 1
    /// Gain under the whole mix, 0.1 to 1, so that cues sounding together stay below full scale.
    float headroom = 0.7f;
    /// How the running loop's pitch follows the engine speed (see SoundManager::SetBikeRpm).
    struct EngineLoop {
        float rpm = 9000;           ///< engine speed at which the loop plays as recorded
        float rpmPerOctave = 4000;  ///< rpm that double the loop's rate
        float minPitch = 0.5f;
        float maxPitch = 2.0f;
    };
    EngineLoop engineLoop;

    static constexpr std::string_view assetName = "sounds";

    /// Reads the asset; false, with an error naming file and field, when it is malformed (a
    /// source missing or unknown, a volume outside 0 to 1, a pitch range out of order).
    static bool Load(std::string_view name, SoundLevels& out, std::string& error);
    /// The game's mix, loaded once; the fallback above (with a log line) when the asset is bad.
    static const SoundLevels& Get();
};

}  // namespace content
