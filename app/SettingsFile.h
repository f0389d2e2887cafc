#pragma once
// The player's settings file, $XDG_CONFIG_HOME/lanesplit/settings.json (normally
// ~/.config/lanesplit/settings.json), kept apart from the save data so that a machine's window
// and sound choices never mix with the game's progress. JSON with one object per part:
//
//   {"display": {"width": 1280, "height": 720, "x": null, "y": null, "fullscreen": false,
//                "vsync": true, "frameRateCap": 0, "resolutionScale": 1.0},
//    "audio": {"master": 1.0, "music": 1.0, "effects": 1.0},
//    "controls": {"gas": ["Up", "W", "pad:RightTrigger"], "brake": [...], "left": [...],
//                 "right": [...], "wheelie": [...]}}
//
// (controls in InputBinding's text form; an action listed replaces its default controls).
// Every field may be left out (it keeps its default). A field of the wrong type, out of its range
// or unknown is an error that names the file and the field, and that field keeps its default;
// the rest of the file still counts. A file with any error is moved aside, never deleted, so
// nothing the player wrote is lost and the next save writes a clean one.

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSettings.h"

namespace app {

class SettingsFile {
  public:
    static constexpr const char* kFileName = "settings.json";

    /// $XDG_CONFIG_HOME/lanesplit, or ~/.config/lanesplit when XDG_CONFIG_HOME is unset or not an
    /// absolute path.
    static std::filesystem::path DefaultDir();

    /// The settings file in `dir`; in DefaultDir() when `dir` is empty.
    explicit SettingsFile(const std::filesystem::path& dir = {});
    const std::filesystem::path& Path() const { return path; }

    /// Reads the file (see above), moving it aside when it has errors. A missing file gives the
    /// defaults without an error.
    GameSettings Load();
    /// Reads the file as Load does, but leaves it where it is (for showing it).
    GameSettings Inspect();
    /// Whether the file is there.
    bool Exists() const;
    /// The errors of the last Load, each naming the file and the field.
    const std::vector<std::string>& Errors() const { return errors; }
    /// Where the last Load moved a file with errors; empty when it moved nothing.
    const std::filesystem::path& MovedAsidePath() const { return movedAside; }

    /// Writes every setting, making the folder when missing, through a temporary file renamed
    /// over the old one, so that a crash mid-write never leaves half a file. False, with
    /// `error` naming the file, when it cannot.
    bool Save(const GameSettings& settings, std::string& error) const;

    /// The settings as the file's text.
    static std::string ToJson(const GameSettings& settings);
    /// Reads `text` as the file's contents; `fileName` names it in the errors.
    static GameSettings Parse(const std::string& fileName, const std::string& text,
                              std::vector<std::string>& errors);

  private:
    void MoveAside();

    std::filesystem::path path;
    std::vector<std::string> errors;
    std::filesystem::path movedAside;
};

}  // namespace app
