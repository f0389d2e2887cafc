#pragma once
// The game's icon: its logo (content/scenes/GameLogo) at any size. `lanesplit icon DIR` writes it
// as DIR/NxN/apps/lanesplit.png in the sizes a desktop's icon theme (hicolor) asks for; the
// build runs it for the install.

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class App;

class AppIcon {
  public:
    /// The sizes of the hicolor theme's fixed-size folders, px.
    static constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
    /// Subsamples per pixel along each axis: edges are smooth at 16 px as at 256.
    static constexpr int kSamples = 4;

    /// The icon as RGBA (size x size x 4, top row first, straight alpha); size >= 1.
    static std::vector<uint8_t> Render(int size);
    /// Writes every size under `themeDir` (created when missing). False, with `error` naming the
    /// file, when one cannot be written.
    static bool WriteTheme(const std::string& themeDir, std::string& error);
    static void Register(App& app);
};

}  // namespace app
