#include "engine/core/TaskScheduler.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void Delay::await_suspend(std::coroutine_handle<> h) {
    World& world = World::Current();
    world.Tasks().Add(*this, h, world.GetTime());
}

TaskScheduler::~TaskScheduler() { Clear(); }

void TaskScheduler::Add(Delay& delay, std::coroutine_handle<> h, const TimeState& time) {
    pending.push_back({time.realTime + delay.milliseconds / 1000.0, time.frameCount, &delay, h});
}

void TaskScheduler::RunContinuations(const TimeState& time) {
    ready.clear();
    std::erase_if(pending, [&](const Pending& p) {
        if (p.sinceFrame >= time.frameCount) return false;  // never in the frame it started
        if (!p.delay->token.IsCancelled() && p.due > time.realTime) return false;
        ready.push_back(p);
        return true;
    });
    // resuming may start new delays; they land in `pending` for a later frame
    for (size_t i = 0; i < ready.size(); ++i) {
        Pending p = ready[i];
        p.delay->cancelled = p.delay->token.IsCancelled();
        p.handle.resume();
    }
    ready.clear();
}

void TaskScheduler::Clear() {
    auto waiting = std::move(pending);
    pending.clear();
    for (auto& p : waiting) p.handle.destroy();
}

}  // namespace engine

// ---------------------------------------------------------------- cancellation flags

namespace engine {
namespace {

// Flags live in one table so tokens can be plain numbers; a slot's generation moves on when its
// source goes, which turns every outstanding token of it into "cancelled".
struct CancelSlot {
    uint32_t generation = 1;
    bool cancelled = false;
    bool inUse = false;
};

std::vector<CancelSlot>& Slots() {
    static std::vector<CancelSlot> slots(1);  // slot 0 is "no source"
    return slots;
}

}  // namespace

bool CancellationToken::IsCancelled() const {
    if (slot == 0) return false;
    const CancelSlot& s = Slots()[slot];
    return s.generation != generation || s.cancelled;
}

CancellationSource::CancellationSource() {
    auto& slots = Slots();
    for (uint32_t i = 1; i < slots.size(); ++i)
        if (!slots[i].inUse) {
            slot = i;
            break;
        }
    if (slot == 0) {
        slot = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    CancelSlot& s = slots[slot];
    s.inUse = true;
    s.cancelled = false;
    generation = s.generation;
}

CancellationSource::~CancellationSource() { Release(); }

CancellationSource::CancellationSource(CancellationSource&& other) noexcept
    : slot(other.slot), generation(other.generation) {
    other.slot = 0;
}

CancellationSource& CancellationSource::operator=(CancellationSource&& other) noexcept {
    if (this != &other) {
        Release();
        slot = other.slot;
        generation = other.generation;
        other.slot = 0;
    }
    return *this;
}

void CancellationSource::Cancel() {
    if (slot != 0) Slots()[slot].cancelled = true;
}

void CancellationSource::Release() {
    if (slot == 0) return;
    CancelSlot& s = Slots()[slot];
    ++s.generation;
    s.inUse = false;
    s.cancelled = false;
    slot = 0;
}

}  // namespace engine
