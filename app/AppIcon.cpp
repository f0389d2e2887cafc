// AppIcon: the theme folder and the command; the picture is the game's logo.
#include "app/AppIcon.h"

#include <filesystem>
#include <ostream>

#include "app/App.h"
#include "content/scenes/GameLogo.h"
#include "engine/render/PngFile.h"

namespace app {

std::vector<uint8_t> AppIcon::Render(int size) {
    return content::GameLogo::Render(size, kSamples);
}

// Stops at the first failure, and the sizes written before it stay on disk. Size 16 goes to
// 16x16/apps/lanesplit.png under the theme folder.
bool AppIcon::WriteTheme(const std::string& themeDir, std::string& error) {
    for (int size : kSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(themeDir) / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string file = (dir / "lanesplit.png").string();
        // The folder's error is tested first, so nothing is drawn when the folder could not be
        // made. A folder that already exists is no error for create_directories, so the command
        // can be run again on the same theme.
        if (ec || !engine::PngFile::Write(file, size, size, Render(size))) {
            error = "cannot write the icon '" + file + "'";
            return false;
        }
    }
    return true;
}

void AppIcon::Register(App& app) {
    app.AddCommand({"icon", "DIR",
                    "draws the game's icon into DIR/NxN/apps/lanesplit.png for every size of the "
                    "hicolor icon theme",
                    [](App& a, const std::vector<std::string>& args) {
                        // A word starting with two dashes is refused, so a mistyped option does
                        // not become a folder of that name.
                        if (args.size() != 1 || args[0].starts_with("--")) {
                            a.Err() << "icon: give the theme folder: lanesplit icon DIR\n";
                            return App::kUsageError;
                        }
                        std::string error;
                        if (!WriteTheme(args[0], error)) {
                            a.Err() << "icon: " << error << "\n";
                            return 1;
                        }
                        return 0;
                    }});
}

}  // namespace app
