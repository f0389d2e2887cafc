#pragma once
// Drives every running tween once per frame, in the tween stage (see World.h), each on game or
// real time. Tweens made during the stage (from a completion callback, say) start on the next
// frame. Reached through the Tweens facade.

#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/tween/Easing.h"

namespace engine {

class Tween;

class TweenSystem : public Subsystem {
public:
    // ---- Settings ----
    /// The ease a new tween gets unless it sets its own. Sequences start linear.
    Ease defaultEase = Ease::OutQuad;

    TweenSystem();
    ~TweenSystem() override;

    void OnTweens(World& world, float dt, float unscaledDt) override;

    /// Starts driving `tween` from the next tween stage on.
    void Add(std::shared_ptr<Tween> tween);
    /// Kills every tween (not those inside sequences) whose target is `target`; with `complete`
    /// they first jump to their end values and call their completion. Returns how many.
    int Kill(const void* target, bool complete = false);
    /// Kills every tween without completing it. Returns how many.
    int KillAll();
    bool IsTweening(const void* target) const;
    /// Tweens running or waiting to start.
    size_t ActiveCount() const;

private:
    void Compact();

    std::vector<std::shared_ptr<Tween>> running;
    std::vector<std::shared_ptr<Tween>> added;  // since the last tween stage
};

}  // namespace engine
