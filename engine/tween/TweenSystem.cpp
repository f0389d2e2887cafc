#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <iterator>

#include "engine/tween/Tween.h"

namespace engine {

TweenSystem::TweenSystem() {
    running.reserve(64);
    added.reserve(16);
}

TweenSystem::~TweenSystem() = default;

void TweenSystem::Add(std::shared_ptr<Tween> tween) {
    if (tween) added.push_back(std::move(tween));
}

void TweenSystem::OnTweens(World& /*world*/, float dt, float unscaledDt) {
    running.insert(running.end(), std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    added.clear();
    // Callbacks may kill tweens or make new ones; new ones land in `added`, so `running` holds
    // still while it is walked.
    for (size_t i = 0, n = running.size(); i < n; ++i) {
        Tween& t = *running[i];
        if (t.IsActive() && !t.IsNested()) t.Advance(t.realTime ? unscaledDt : dt);
    }
    Compact();
}

void TweenSystem::Compact() {
    std::erase_if(running,
                  [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); });
}

int TweenSystem::Kill(const void* target, bool complete) {
    if (!target) return 0;
    int count = 0;
    // Only the tweens present now: a completion may start a new tween on the same target, which
    // must survive (and must not be completed in turn, for ever).
    const size_t runningCount = running.size();
    const size_t addedCount = added.size();
    auto killIn = [&](std::vector<std::shared_ptr<Tween>>& list, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            Tween& t = *list[i];
            if (t.target != target || !t.IsActive() || t.IsNested()) continue;
            t.Kill(complete);
            ++count;
        }
    };
    killIn(running, runningCount);
    killIn(added, addedCount);
    return count;
}

int TweenSystem::KillAll() {
    int count = 0;
    for (auto* list : {&running, &added})
        for (const auto& t : *list)
            if (t->IsActive() && !t->IsNested()) {
                t->Kill(false);
                ++count;
            }
    return count;
}

bool TweenSystem::IsTweening(const void* target) const {
    auto matches = [target](const std::shared_ptr<Tween>& t) {
        return t->target == target && t->IsActive() && !t->IsNested() && !t->TargetDestroyed();
    };
    return target && (std::any_of(running.begin(), running.end(), matches) ||
                      std::any_of(added.begin(), added.end(), matches));
}

size_t TweenSystem::ActiveCount() const {
    auto live = [](const std::shared_ptr<Tween>& t) { return t->IsActive() && !t->IsNested(); };
    return static_cast<size_t>(std::count_if(running.begin(), running.end(), live) +
                               std::count_if(added.begin(), added.end(), live));
}

}  // namespace engine
