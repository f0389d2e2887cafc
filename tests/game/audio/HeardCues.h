#pragma once
// Listens to the sound manager's cue stream for as long as it lives: what a test hears is what
// the trace hears.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/audio/SoundManager.h"

namespace game {

class HeardCues {
  public:
    HeardCues() {
        SoundManager::OnCue.Add(this, [this](std::string_view cue) { heard.emplace_back(cue); });
    }
    ~HeardCues() { SoundManager::OnCue.Remove(this); }
    HeardCues(const HeardCues&) = delete;
    HeardCues& operator=(const HeardCues&) = delete;

    /// What was heard since the last call.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
    /// How often `cue` was heard since the last Take.
    int Count(std::string_view cue) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), cue));
    }

  private:
    std::vector<std::string> heard;
};

}  // namespace game
