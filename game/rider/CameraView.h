#pragma once

namespace game {

/// Where the gameplay camera rides: behind the bike, in the rider's own seat, or beside the
/// bike looking back at the rider (pictures only; the view key never picks it).
enum class CameraView { Chase = 0, Seat = 1, CloseUp = 2 };

}  // namespace game
