/*
 * Shows and edits the riding controls kept in the settings file. Run separates --config-dir from
 * the other words, takes the first of those as the verb and leaves the rest to Bind or Reset;
 * without a verb it prints the current table. Both edits load the settings, change them in memory
 * and end in Save, which writes them and prints the result. A wrong argument returns before Save,
 * so a rejected command stores nothing.
 */
#include "app/ControlsCommand.h"

#include <fmt/format.h>

#include <ostream>

#include "app/App.h"
#include "app/SettingsFile.h"

namespace app {
namespace {

// The parsed command line. An empty `dir` means that no --config-dir was given.
struct Line {
    std::string dir;
    std::vector<std::string> words;  // after the subcommand's own
};

// Splits --config-dir DIR from the rest; false, with a message, when it lacks its value.
bool ReadLine(App& app, const std::vector<std::string>& args, Line& line) {
    for (size_t i = 0; i < args.size(); ++i) {
        // The option may stand anywhere among the words: bind gas --config-dir D Up leaves bind,
        // gas and Up.
        if (args[i] != "--config-dir") {
            line.words.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) {
            app.Err() << "controls: --config-dir needs a value\n";
            return false;
        }
        line.dir = args[++i];
    }
    return true;
}

// Shared ending of Bind and Reset. The table is printed only after the file was written, so it
// never shows controls that were not kept.
int Save(App& app, SettingsFile& file, const GameSettings& settings) {
    std::string error;
    if (!file.Save(settings, error)) {
        app.Err() << "controls: " << error << "\n";
        return 1;
    }
    ControlsCommand::PrintTable(app.Out(), settings);
    app.Out() << "(kept in " << file.Path().string() << ")\n";
    return 0;
}

int Bind(App& app, const Line& line) {
    // The verb is already gone from the words, so two are needed at least: the action and one
    // control.
    if (line.words.size() < 2) {
        app.Err() << "controls bind: give an action and its controls: lanesplit controls bind "
                     "gas Up W pad:RightTrigger\n";
        return App::kUsageError;
    }
    SettingsFile file(line.dir);
    GameSettings settings = file.Load();
    const int index = settings.controls.IndexOf(line.words[0]);
    if (index < 0) {
        app.Err() << "controls bind: '" << line.words[0]
                  << "' is not an action; see lanesplit controls\n";
        return App::kUsageError;
    }
    // Every control is parsed before the first change is made, so one bad word among several
    // leaves the settings as they were.
    std::vector<engine::InputBinding> controls;
    for (size_t i = 1; i < line.words.size(); ++i) {
        engine::InputBinding b;
        std::string error;
        if (!engine::InputBinding::Parse(line.words[i], b, error)) {
            app.Err() << "controls bind: " << error << "\n";
            return App::kUsageError;
        }
        controls.push_back(b);
    }
    std::vector<std::string> takenFrom;
    // Collects the names of the other actions that lost a control to this one, so the user is told
    // about them. These lines are printed before Save and appear even if saving then fails.
    settings.controls.Bind(size_t(index), controls, &takenFrom);
    for (const std::string& other : takenFrom) app.Out() << "(taken from " << other << ")\n";
    return Save(app, file, settings);
}

// Without names the whole set is replaced by the defaults; with names only those actions are, and
// the others keep what the user chose.
int Reset(App& app, const Line& line) {
    SettingsFile file(line.dir);
    GameSettings settings = file.Load();
    const engine::ActionBindings defaults = game::RideControls::Defaults();
    if (line.words.empty()) {
        settings.controls = defaults;
        return Save(app, file, settings);
    }
    for (const std::string& name : line.words) {
        // The index is looked up in the defaults but also used on the loaded settings, so both
        // must list the actions in the same order.
        const int index = defaults.IndexOf(name);
        if (index < 0) {
            app.Err() << "controls reset: '" << name
                      << "' is not an action; see lanesplit controls\n";
            // Names handled before the unknown one were changed only in memory, so nothing of the
            // command is kept.
            return App::kUsageError;
        }
        settings.controls.Bind(size_t(index), defaults.Actions()[size_t(index)].controls);
    }
    return Save(app, file, settings);
}

int Run(App& app, const std::vector<std::string>& args) {
    Line line;
    if (!ReadLine(app, args, line)) return App::kUsageError;
    // The verb is copied before it is erased from the words: bind gas Up becomes the verb bind
    // with gas and Up left, so Bind finds its action at words[0].
    const std::string verb = line.words.empty() ? "" : line.words[0];
    if (!line.words.empty()) line.words.erase(line.words.begin());
    if (verb == "bind") return Bind(app, line);
    if (verb == "reset") return Reset(app, line);
    if (!verb.empty()) {
        app.Err() << "controls: unknown word '" << verb << "'; try bind or reset\n";
        return App::kUsageError;
    }
    SettingsFile file(line.dir);
    const GameSettings settings = file.Inspect();
    ControlsCommand::PrintTable(app.Out(), settings);
    // Problems found in the file go to the error stream, but the status stays 0 because the table
    // was still shown.
    for (const std::string& e : file.Errors()) app.Err() << "controls: " << e << "\n";
    return 0;
}

}  // namespace

// Prints two lines per action: its name, label and description, then below them its controls in
// brackets, joined by spaces, or none when the list is empty.
void ControlsCommand::PrintTable(std::ostream& out, const GameSettings& settings) {
    for (const engine::ActionBindings::Action& a : settings.controls.Actions()) {
        const size_t index = size_t(settings.controls.IndexOf(a.name));
        std::string text;
        for (const engine::InputBinding& b : a.controls) {
            if (!text.empty()) text += ' ';
            text += b.ToString();
        }
        out << fmt::format("  {:<8} {:<12} {}\n", a.name, a.label,
                           settings.controls.Describe(index));
        out << fmt::format("  {:<8} {:<12} ({})\n", "", "", text.empty() ? "none" : text);
    }
    out << "  L switches the headlight at night; F11 switches fullscreen; closing the window "
           "quits.\n";
}

// The registered name is a single word, so App passes bind and reset on as arguments and Run tells
// them apart.
void ControlsCommand::Register(App& app) {
    app.AddCommand({"controls", "[bind ACTION CONTROL... | reset [ACTION]] [--config-dir DIR]",
                    "shows the riding controls (keys, controller buttons and axes) and changes "
                    "them: bind gives an action its controls, e.g. `lanesplit controls bind gas "
                    "I pad:RightTrigger`; reset brings back the defaults",
                    Run});
}

}  // namespace app
