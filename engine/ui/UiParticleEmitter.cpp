/*
 * Burst gives each pooled particle a start point, a scatter point and a delay, then starts a
 * routine that calls Step once per frame with the total time elapsed. Step works out every
 * position from that time alone, so frame length does not change the paths. The routine ends when
 * Step finds no particle alive; Stop ends it early, both on disable and before a new burst.
 */
#include "engine/ui/UiParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Fast at first, then slowing: 0.5 gives 0.75.
float EaseOut(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}
// Slow at first, then speeding up: 0.5 gives 0.25.
float EaseIn(float t) {
    return t * t;
}
}  // namespace

void UiParticleEmitter::OnCreate() {
    particles.resize(maxParticles);
    flights.resize(maxParticles);
    // Cosmetic scatter with its own generator, so effects never shift the game's random draws.
    seed ^= static_cast<uint32_t>(InstanceId() * 2654435761u);
}

void UiParticleEmitter::OnEnable() {
    if (playMode == EmitterPlayMode::OnEnable) Burst();
}

void UiParticleEmitter::OnDisable() {
    Stop();
}

// A xorshift step. The upper 24 bits divided by 2^24 give a value from 0 up to but not including
// 1, and 24 bits fit a float exactly, so rounding never yields 1.
float UiParticleEmitter::NextRandom() {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

void UiParticleEmitter::Burst() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("ui",
                     "UiParticleEmitter on '{}' cannot burst while its object is inactive or it is "
                     "disabled.",
                     GetObject().Name());
        return;
    }
    // The old routine must end before the pool is refilled, or it would step the new particles
    // with its own elapsed time.
    Stop();
    const RectTransform* rect = GetObject().GetComponentInParent<RectTransform>();
    const glm::vec2 origin = rect ? rect->WorldPosition() : glm::vec2(0.0f);
    const int count = std::clamp(burstCount, 0, maxParticles);
    for (int i = 0; i < count; ++i) {
        const float angle = NextRandom() * 6.2831853f;
        // Between 0.35 and 1 times the radius, 49 to 140 units by default, so no particle stays at
        // the centre.
        const float radius = scatterRadius * (0.35f + 0.65f * NextRandom());
        flights[i] = {origin, origin + radius * glm::vec2(std::cos(angle), std::sin(angle)),
                      i * stagger};
        particles[i] = {origin, 0.0f, 1.0f, true};
    }
    alive = count;
    if (alive > 0) routine = StartRoutine(Run());
}

void UiParticleEmitter::Stop() {
    StopRoutine(routine);
    for (auto& p : particles) p.alive = false;
    alive = 0;
}

bool UiParticleEmitter::Step(float t) {
    // Read at each step, so the particles follow a target that moves during the flight.
    const RectTransform* to = target.Get();
    const glm::vec2 goal = to ? to->WorldPosition() : glm::vec2(0.0f);
    alive = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
        UiParticle& p = particles[i];
        if (!p.alive) continue;
        const Flight& f = flights[i];
        if (t < scatterTime) {
            const float s = EaseOut(scatterTime > 0 ? t / scatterTime : 1.0f);
            p.position = f.start + (f.scatter - f.start) * s;
            p.size = size * (0.4f + 0.6f * s);
            ++alive;
            continue;
        }
        // Negative before the particle's delay is over, so the clamp holds it at its scatter
        // point. With the defaults, particle 5 waits 0.2 s: it leaves at 0.55 s, is at u = 0.5 at
        // 0.85 s and ends at 1.15 s.
        const float u =
            flyTime > 0 ? std::clamp((t - scatterTime - f.delay) / flyTime, 0.0f, 1.0f) : 1.0f;
        if (to) {
            p.position = f.scatter + (goal - f.scatter) * EaseIn(u);
            // Opaque for the first 85% of the flight, then fading: u = 0.925 gives about 0.5.
            p.alpha = u < 0.85f ? 1.0f : (1.0f - u) / 0.15f;
            p.size = size * (1.0f - 0.4f * u);
        } else {
            p.position = f.scatter;
            p.alpha = 1.0f - u;
        }
        p.alive = u < 1.0f;
        if (p.alive) ++alive;
    }
    return alive > 0;
}

Routine UiParticleEmitter::Run() {
    float elapsed = 0;
    Step(0.0f);
    while (true) {
        co_await NextFrame{};
        elapsed += useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        if (!Step(elapsed)) break;
    }
}

}  // namespace engine
