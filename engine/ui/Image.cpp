#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::SetFillAmount(float value) {
    fillAmount = value > 0 ? std::min(value, 1.0f) : 0.0f;  // NaN compares false: it becomes 0
}

}  // namespace engine
