/*
 * Turns the words of a command line into one handler call and returns the handler's result as the
 * exit status. Commands have to be added before Run, which tries help and version first, then the
 * registered names, then the default command. Handlers get the App itself and write to the streams
 * passed to the constructor; those are held by reference and must outlive it.
 */
#include "app/App.h"

#include <ostream>

namespace app {

App::App(std::ostream& out, std::ostream& err) : out(out), err(err) {}

void App::AddCommand(Command command) { commands.push_back(std::move(command)); }
void App::SetDefault(Command command) { defaultCommand = std::move(command); }

// Sets `words` only on a match. The pointer leads into the command list, so it holds only until
// the next AddCommand. Of two commands with the same name, the one added first is found.
const App::Command* App::Find(const std::vector<std::string>& args, size_t& words) const {
    // Two-word commands ("bench render") win over one-word ones ("bench").
    for (size_t n : {size_t(2), size_t(1)}) {
        if (args.size() < n) continue;
        std::string name = args[0];
        if (n == 2) name += " " + args[1];
        for (const Command& c : commands) {
            if (c.name != name) continue;
            words = n;
            return &c;
        }
    }
    return nullptr;
}

int App::Run(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Run(args);
}

int App::Run(const std::vector<std::string>& args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        PrintHelp();
        return 0;
    }
    if (!args.empty() && args[0] == "--version") {
        out << "lanesplit " << AppVersion() << "\n";
        return 0;
    }
    size_t words = 0;
    // The handler sees only what follows the name: for bench render a.json, `words` is 2 and the
    // handler gets a.json alone.
    if (const Command* c = Find(args, words))
        return c->run(*this, std::vector<std::string>(args.begin() + static_cast<long>(words), args.end()));
    // A first word starting with two dashes is taken as an option of the default command; any
    // other unmatched word is an error. Searching backwards from position 0 tests the prefix only.
    if (!args.empty() && args[0].rfind("--", 0) != 0) {
        err << "lanesplit: unknown command '" << args[0] << "'; see lanesplit --help\n";
        return kUsageError;
    }
    // Calling an empty std::function would throw, so a missing default is reported here instead.
    if (!defaultCommand.run) {
        err << "lanesplit: nothing to run\n";
        return kUsageError;
    }
    return defaultCommand.run(*this, args);
}

void App::PrintHelp() const {
    out << "Lanesplit " << AppVersion() << ": a motorbike traffic game.\n\nUsage:\n";
    out << "  lanesplit " << defaultCommand.usage << "\n      " << defaultCommand.summary << "\n";
    for (const Command& c : commands)
        out << "  lanesplit " << c.name << (c.usage.empty() ? "" : " ") << c.usage << "\n      "
            << c.summary << "\n";
    out << "  lanesplit --help | --version\n";
}

}  // namespace app
