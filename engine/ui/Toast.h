#pragma once
// A short message at the bottom of the screen for three seconds of real time (so it also shows
// while the game is paused). A new message replaces the one showing and restarts the clock. The
// toast builds its own top-most canvas in the current world on first use.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Text;

class Toast : public Component {
  public:
    static constexpr float duration = 3.0f;  ///< seconds of real time
    static constexpr int sortOrder = 1000;   ///< above every game canvas

    /// Shows `message` in the current world.
    static void Show(std::string_view message);
    /// The toast object's component in the current world, or nullptr before the first Show.
    static Toast* Instance();

    bool IsShowing() const;
    const std::string& Message() const;

  private:
    void Display(std::string_view message);
    Routine HideLater();

    Ref<Text> label;
};

}  // namespace engine
