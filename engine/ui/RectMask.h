#pragma once
// Clips the drawing and the pointer hits of everything below this element to its rectangle
// (a scroll view's viewport carries one).

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
