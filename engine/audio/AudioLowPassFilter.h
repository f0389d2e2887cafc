#pragma once
// Muffles the sound of the AudioSource on the same object: frequencies above the cutoff fade.

#include "engine/audio/AudioFilter.h"

namespace engine {

class AudioLowPassFilter : public AudioFilter {};

}  // namespace engine
