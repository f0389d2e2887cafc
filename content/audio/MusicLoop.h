#pragma once
// The background music: 32 s at 120 beats a minute, sixteen bars of pad chords, a bass line, a
// kick-snare-hat beat and a plucked arpeggio, written so that its end runs into its start (notes
// ringing past the end wrap round), for a loop without a seam.

#include <vector>

namespace content {

class MusicLoop {
public:
    static constexpr float kBeatsPerMinute = 120;
    static constexpr int kBars = 16;
    /// Length of the loop, s.
    static constexpr float Seconds() { return kBars * 4 * 60.0f / kBeatsPerMinute; }
    /// Renders the loop at `sampleRate`, peak 0.8.
    static std::vector<float> Render(int sampleRate);
};

}  // namespace content
