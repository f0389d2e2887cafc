/*
 * Keeps the high-pass resonance within 1 to 10 and reports each change.
 */
#include "engine/audio/AudioHighPassFilter.h"

#include <algorithm>

namespace engine {

void AudioHighPassFilter::SetResonanceQ(float q) {
    resonanceQ = std::clamp(q, 1.0f, 10.0f);
    Notify();
}

}  // namespace engine
