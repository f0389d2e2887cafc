#pragma once
// The colours the menu scene's panels share, so that the main menu, the garage, the settings and
// the free-currency panels read as one interface.

#include <glm/vec4.hpp>

namespace content::menu_colours {

inline constexpr glm::vec4 kNight{0.04f, 0.05f, 0.09f, 1.0f};  ///< the backdrop
inline constexpr glm::vec4 kCard{0.13f, 0.15f, 0.2f, 1.0f};    ///< a panel's card
inline constexpr glm::vec4 kButton{0.2f, 0.23f, 0.3f, 1.0f};   ///< a plain button
inline constexpr glm::vec4 kAmber{1.0f, 0.62f, 0.1f, 1.0f};    ///< the main action, coins
inline constexpr glm::vec4 kIce{0.35f, 0.8f, 1.0f, 1.0f};      ///< diamonds
inline constexpr glm::vec4 kMuted{0.3f, 0.33f, 0.4f, 1.0f};    ///< a button that is off
inline constexpr glm::vec4 kSoft{0.75f, 0.78f, 0.86f, 1.0f};   ///< secondary text

}  // namespace content::menu_colours
