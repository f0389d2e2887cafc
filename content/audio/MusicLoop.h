#pragma once
// The music: loops of sixteen bars with pad chords, a bass line, a kick-snare-hat beat and a
// plucked arpeggio, written so that each end runs into its start (notes ringing past the end wrap
// round), for a loop without a seam. Three themes: the calm one of the menu and two driving ones
// for the ride.

#include <vector>

namespace content {

class MusicLoop {
public:
    enum class Theme { Menu, GameplayA, GameplayB };
    static constexpr int kBars = 16;

    static float BeatsPerMinute(Theme theme);
    /// Length of one beat and of the whole loop, s.
    static float BeatSeconds(Theme theme) { return 60.0f / BeatsPerMinute(theme); }
    static float Seconds(Theme theme) { return kBars * 4 * BeatSeconds(theme); }
    /// Renders the loop at `sampleRate`, peak 0.8.
    static std::vector<float> Render(Theme theme, int sampleRate);
};

}  // namespace content
