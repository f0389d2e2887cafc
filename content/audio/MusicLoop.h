#pragma once
// The music: loops of sixteen bars with pad chords, a bass line, a kick-snare-hat beat and a
// plucked arpeggio, written so that each end runs into its start (notes ringing past the end ring
// on into the next round), for a loop without a seam. Three themes: the calm one of the menu and
// two driving ones for the ride.
//
// A theme is half a minute of samples, so it is never held whole: its clip streams, making each
// block from the score as it plays.

#include <string>

#include "engine/audio/AudioClip.h"

namespace content {

class MusicLoop {
  public:
    enum class Theme { Menu, GameplayA, GameplayB };
    static constexpr int kBars = 16;

    static float BeatsPerMinute(Theme theme);
    /// Length of one beat and of the whole loop, s.
    static float BeatSeconds(Theme theme) { return 60.0f / BeatsPerMinute(theme); }
    static float Seconds(Theme theme) { return kBars * 4 * BeatSeconds(theme); }
    /// The theme as a looping streamed clip at `sampleRate`, peak 0.8. Making it plays the loop
    /// through once to find its level (tens of milliseconds); what it holds afterwards is the
    /// score, a few tens of kilobytes.
    static engine::ClipPtr Clip(Theme theme, std::string name, int sampleRate);
};

}  // namespace content
