/*
 * Checks a link, then hands it to a separate program: Open asks IsAllowed first and then calls the
 * launcher, which is Spawn unless SetLauncher replaced it. Spawn leaves a detached thread to wait
 * for the program's exit, so Open returns without waiting for the browser.
 */
#include "engine/services/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

constexpr std::string_view kScheme = "https://";

bool StartsWithScheme(std::string_view url) {
    if (url.size() < kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

}  // namespace

LinkOpener::LinkOpener() : launch(Spawn) {}

bool LinkOpener::IsAllowed(std::string_view url) {
    if (!StartsWithScheme(url)) return false;
    const std::string_view rest = url.substr(kScheme.size());
    if (rest.empty() || rest.front() == '/') return false;  // no host
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 text in a link is accepted.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool LinkOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Log::Warning("services", "The link '{}' is not an https link; it is not opened.", url);
        return false;
    }
    // True means only that the program started, not that the page opened; an empty launcher counts
    // as a failure.
    if (launch && launch({"xdg-open", std::string(url)})) return true;
    Log::Warning("services", "xdg-open could not be started to open {}.", url);
    return false;
}

bool LinkOpener::Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // the browser outlives the call; a waiting thread keeps it from lingering as a zombie
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine
