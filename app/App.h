#pragma once
// The `lanesplit` command line: the windowed game by default, and named subcommands ("sim",
// "bench render", "analytics", ...) that each mode registers in RegisterCommands (Commands.cpp).

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

class App {
public:
    /// Runs with the arguments after the command's own words; returns the exit status.
    using Handler = std::function<int(App& app, const std::vector<std::string>& args)>;
    struct Command {
        std::string name;     ///< one or two words: "sim", "bench render"
        std::string usage;    ///< arguments, for --help: "SCENARIO.json [--trace OUT.jsonl]"
        std::string summary;  ///< one line, for --help
        Handler run;
    };

    App(std::ostream& out, std::ostream& err);

    void AddCommand(Command command);
    /// Without a command word, runs the windowed game with the arguments.
    void SetDefault(Command command);
    int Run(int argc, const char* const* argv);
    int Run(const std::vector<std::string>& args);

    std::ostream& Out() { return out; }
    std::ostream& Err() { return err; }
    void PrintHelp() const;

    /// Exit status for a command line that cannot be understood.
    static constexpr int kUsageError = 2;

private:
    const Command* Find(const std::vector<std::string>& args, size_t& words) const;

    std::ostream& out;
    std::ostream& err;
    std::vector<Command> commands;
    Command defaultCommand;
};

/// Registers every subcommand; each mode adds one line here.
void RegisterCommands(App& app);
const char* AppVersion();

}  // namespace app
