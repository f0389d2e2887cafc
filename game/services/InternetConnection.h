/*
 * Names the two connection states, with zero standing for connected.
 */
#pragma once

namespace game {

enum class InternetConnection { Connected = 0, NotConnected = 1 };

}  // namespace game
