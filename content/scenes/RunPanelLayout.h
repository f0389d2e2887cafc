#pragma once
// Where the panels of a run's end sit on the gameplay canvas (1280 by 720 units, y up): the
// score box of a mode takes the top edge down to 105 units, the crash title's band lies under it,
// and every panel that can open over a crash (the revive offer, the results, a capture) starts
// below that band, so that none of them covers another.

#include <glm/glm.hpp>

namespace content {

struct RunPanelLayout {
    static constexpr float canvasHeight = 720;
    static constexpr float crashTitleCentre = 160;  ///< units below the top edge
    static constexpr glm::vec2 crashTitleBox{640, 90};
    static constexpr float crashTitleSize = 76;
    static constexpr float panelsTop = 215;  ///< units below the top edge: the highest panel top

    /// The anchored y, under a centre anchor, of a panel `height` tall whose top is panelsTop.
    static constexpr float PanelY(float height) {
        return canvasHeight / 2 - panelsTop - height / 2;
    }
};

}  // namespace content
