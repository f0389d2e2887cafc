#pragma once
// A row of seven-segment digit cells that shows what a text holds: the digital readouts of a
// bike's instruments. The controller writes its readouts as texts; this turns each change of the
// text into the glyphs of its cells, right-aligned, and does nothing while the text stands still.
//
// Glyphs lie flat in the cell's x-z plane (x right, z up the face) and face +y.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Mesh;
class MeshRenderer;
class Text;
}  // namespace engine

namespace content {

class SegmentDisplay {
  public:
    /// The glyphs 0 to 9 and '-', `height` m tall.
    using Glyphs = std::vector<std::shared_ptr<engine::Mesh>>;
    static std::shared_ptr<const Glyphs> MakeGlyphs(float height);

    engine::Ref<engine::Text> source;
    std::vector<engine::Ref<engine::MeshRenderer>> cells;  ///< left to right
    std::shared_ptr<const Glyphs> glyphs;

    /// Shows the source's text when it changed since the last call.
    void Refresh();
    /// What the cells show, one character a cell: a digit, '-', or ' ' for an empty cell.
    std::string Shown() const;

  private:
    uint64_t shownVersion = 0;
};

}  // namespace content
