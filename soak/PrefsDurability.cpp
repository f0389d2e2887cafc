// Kills the game's preference writes at random moments and checks that nothing committed is lost.
//
// A worker process plays a long, fixed sequence of the game's own preference operations (earning
// coins and diamonds, buying and upgrading bikes, new best scores, settings), each through
// PrefsManager's setters, which write and flush. After each setter returns it reports the
// operation's number to the controller. The controller kills it with SIGKILL after a random
// delay (in the middle of opening the store, of a write, of a commit, of a checkpoint), then
// checks the file: SQLite's integrity check passes, no store was moved aside, and every value the
// reported operations committed is there (the one operation in flight may or may not be). Then a
// new worker carries on from where the last one was stopped, as a restarted game would.
//
//   prefs_durability [--kills N] [--seed S] [--max-delay-ms D] [--dir DIR]
//
// Prints one summary line; exits 1 when a value was lost or a check failed.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/Prefs.h"
#include "game/core/GameConstants.h"
#include "game/core/PrefsManager.h"

namespace {

namespace fs = std::filesystem;
using game::GameConstants;
using game::PrefsManager;

// ---- the operations: one setter call each, the unit the game commits ----

struct Operation {
    enum class Kind {
        Coins,
        Diamonds,
        Unlock,
        Upgrade,
        HighScore,
        Sound,
        Music,
        Mode,
        Bike,
        AdRevenue
    };
    Kind kind = Kind::Coins;
    int bike = 0;    ///< Unlock, Upgrade
    int value = 0;   ///< every integer setter
    float real = 0;  ///< AdRevenue
};

struct StoredValue {
    int type = 0;  // the store's type tag: 0 integer, 1 float
    double value = 0;
    bool operator==(const StoredValue&) const = default;
};

std::string KeyOf(const Operation& op) {
    using K = Operation::Kind;
    switch (op.kind) {
        case K::Coins:
            return std::string(GameConstants::numOfCoinsKey);
        case K::Diamonds:
            return std::string(GameConstants::numOfDiamondsKey);
        case K::Unlock:
            return PrefsManager::UnlockKey(op.bike);
        case K::Upgrade:
            return PrefsManager::UpgradeLevelKey(op.bike);
        case K::HighScore:
            return std::string(GameConstants::endlessHighScoreKey);
        case K::Sound:
            return std::string(GameConstants::soundKey);
        case K::Music:
            return std::string(GameConstants::musicKey);
        case K::Mode:
            return std::string(GameConstants::currentModeKey);
        case K::Bike:
            return std::string(GameConstants::selectedBikeKey);
        case K::AdRevenue:
            return std::string(GameConstants::adRevenueKey);
    }
    return {};
}

StoredValue ValueOf(const Operation& op) {
    if (op.kind == Operation::Kind::AdRevenue) return {1, static_cast<double>(op.real)};
    return {0, static_cast<double>(op.value)};
}

void Apply(const Operation& op) {
    using K = Operation::Kind;
    switch (op.kind) {
        case K::Coins:
            PrefsManager::numOfCoins(op.value);
            break;
        case K::Diamonds:
            PrefsManager::numOfDiamonds(op.value);
            break;
        case K::Unlock:
            PrefsManager::UnlockBike(op.bike);
            break;
        case K::Upgrade:
            PrefsManager::SetBikesCurrentUpgradeLevel(op.bike, op.value);
            break;
        case K::HighScore:
            PrefsManager::endlessHighScore(op.value);
            break;
        case K::Sound:
            PrefsManager::sound(op.value);
            break;
        case K::Music:
            PrefsManager::music(op.value);
            break;
        case K::Mode:
            PrefsManager::currentMode(op.value);
            break;
        case K::Bike:
            PrefsManager::selectedBike(op.value);
            break;
        case K::AdRevenue:
            PrefsManager::adRevenue(op.real);
            break;
    }
}

// A player who rides, earns, buys and upgrades bikes 1..5 (bike 0 is the game's own first-start
// write) and changes settings; the same seed gives the same operations.
class Player {
  public:
    explicit Player(uint64_t seed) : random(seed) {}

    void Next(std::vector<Operation>& out) {
        using K = Operation::Kind;
        const int bike = 1 + Draw(5);
        switch (Draw(10)) {
            case 0:
            case 1:
            case 2: {  // a run: coins, sometimes a best score
                coins += 50 + Draw(400);
                out.push_back({K::Coins, 0, coins, 0});
                if (Draw(3) == 0) out.push_back({K::HighScore, 0, best += 1 + Draw(900), 0});
                break;
            }
            case 3:  // buy: pay, then own
                if (owned[bike] || coins < 1000) break;
                coins -= 1000;
                owned[bike] = true;
                out.push_back({K::Coins, 0, coins, 0});
                out.push_back({K::Unlock, bike, 1, 0});
                break;
            case 4:  // upgrade: pay, then raise the level
                if (!owned[bike] || level[bike] >= 5 || coins < 300) break;
                coins -= 300;
                out.push_back({K::Coins, 0, coins, 0});
                out.push_back({K::Upgrade, bike, ++level[bike], 0});
                break;
            case 5:
                out.push_back({K::Diamonds, 0, diamonds += 1, 0});
                break;
            case 6:
                out.push_back({Draw(2) ? K::Sound : K::Music, 0, Draw(2), 0});
                break;
            case 7:
                out.push_back({K::Mode, 0, Draw(3), 0});
                break;
            case 8:
                out.push_back({K::Bike, 0, owned[bike] ? bike : 0, 0});
                break;
            default:
                out.push_back({K::AdRevenue, 0, 0, revenue += 0.001f * (1 + Draw(50))});
                break;
        }
        if (coins > 1'000'000) coins = 0;  // a long soak never nears the integer range
    }

  private:
    int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    std::mt19937_64 random;
    int coins = 0, diamonds = 0, best = 0;
    float revenue = 0;
    bool owned[6] = {true};
    int level[6] = {};
};

std::vector<Operation> Plan(uint64_t seed, size_t count) {
    std::vector<Operation> plan;
    plan.reserve(count + 2);
    Player player(seed);
    while (plan.size() < count) player.Next(plan);
    return plan;
}

// ---- the worker: the game's store, written until killed ----

[[noreturn]] void Work(const fs::path& dir, const std::vector<Operation>& plan, size_t from,
                       int ack) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view, std::string_view) {});
    auto store = engine::PrefStore::Open(dir);
    engine::Prefs::SetStore(store.get());
    PrefsManager::MakePrefs();  // as the splash scene does at every start
    for (size_t n = from; n < plan.size(); ++n) {
        Apply(plan[n]);
        const uint32_t done = static_cast<uint32_t>(n);
        if (::write(ack, &done, sizeof done) != sizeof done) ::_exit(3);
    }
    ::_exit(0);  // the plan ran out before the kill
}

// ---- the checks ----

struct Tally {
    int kills = 0;
    size_t valuesChecked = 0;
    size_t lost = 0;
    int integrityFailures = 0;
    int movedAside = 0;
    int notKilled = 0;
    size_t operations = 0;  // committed and reported
};

// Reads a copy of the store and its journals, as the next start of the game would find them:
// opening the copy replays or rolls back what the kill left, and the original stays exactly as
// it was for the next worker to open.
bool ReadStore(const fs::path& file, std::map<std::string, StoredValue>& rows,
               std::string& integrity) {
    const fs::path copy =
        file.parent_path().parent_path() / (file.parent_path().filename().string() + ".check");
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path side = file.string() + suffix;
        if (fs::exists(side)) fs::copy_file(side, copy / (file.filename().string() + suffix));
    }
    sqlite3* db = nullptr;
    const fs::path copied = copy / file.filename();
    bool ok = sqlite3_open_v2(copied.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    if (ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    stmt = nullptr;
    if (ok && sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) ==
                  SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = {
                sqlite3_column_int(stmt, 1), sqlite3_column_double(stmt, 2)};
    } else if (ok) {
        integrity = std::string("cannot read the values: ") + sqlite3_errmsg(db);
        ok = false;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    fs::remove_all(copy);
    return ok;
}

// `committed`: each key's value after the last reported operation; `inFlight`: the operation
// after it, which may have committed before the kill cut its report.
void Check(const fs::path& dir, const std::map<std::string, StoredValue>& committed,
           const Operation* inFlight, Tally& tally) {
    const fs::path file = dir / engine::PrefStore::kFileName;
    std::map<std::string, StoredValue> rows;
    std::string integrity;
    // killed while the very first start was still making the store: nothing was committed yet
    if (committed.empty() && !fs::exists(file)) return;
    const bool read = ReadStore(file, rows, integrity);
    if (!read && committed.empty() && integrity.find("no such table") != std::string::npos) return;
    if (!read || integrity != "ok") {
        ++tally.integrityFailures;
        std::fprintf(stderr, "prefs_durability: after kill %d the store fails its check: %s\n",
                     tally.kills, integrity.c_str());
    }
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.db.broken-")) {
            ++tally.movedAside;
            fs::remove(entry.path());
        }
    for (const auto& [key, want] : committed) {
        ++tally.valuesChecked;
        auto it = rows.find(key);
        const bool newer = inFlight && KeyOf(*inFlight) == key && it != rows.end() &&
                           it->second == ValueOf(*inFlight);
        if (it != rows.end() && (it->second == want || newer)) continue;
        ++tally.lost;
        std::fprintf(stderr, "prefs_durability: after kill %d \"%s\" is %s, committed %g\n",
                     tally.kills, key.c_str(),
                     it == rows.end() ? "missing" : std::to_string(it->second.value).c_str(),
                     want.value);
    }
}

struct Options {
    int kills = 200;
    uint64_t seed = 1;
    int maxDelayMs = 25;
    fs::path dir;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--kills")
            o.kills = std::stoi(value);
        else if (flag == "--seed")
            o.seed = std::stoull(value);
        else if (flag == "--max-delay-ms")
            o.maxDelayMs = std::stoi(value);
        else if (flag == "--dir")
            o.dir = value;
        else
            return false;
    }
    return argc % 2 == 1 && o.kills > 0 && o.maxDelayMs > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(
            stderr,
            "usage: prefs_durability [--kills N] [--seed S] [--max-delay-ms D] [--dir DIR]\n");
        return 2;
    }
    const bool ownDir = o.dir.empty();
    if (ownDir)
        o.dir = fs::temp_directory_path() / ("lanesplit-durability-" + std::to_string(::getpid()));
    fs::remove_all(o.dir);
    fs::create_directories(o.dir);

    const std::vector<Operation> plan = Plan(o.seed, 2'000'000);
    std::map<std::string, StoredValue> committed;
    std::mt19937_64 timing(o.seed * 7919 + 1);
    Tally tally;
    size_t next = 0;  // the first operation not reported yet
    while (tally.kills < o.kills) {
        int ack[2];
        if (::pipe(ack) != 0) return 1;
        const pid_t worker = ::fork();
        if (worker == 0) {
            ::close(ack[0]);
            Work(o.dir, plan, next, ack[1]);
        }
        ::close(ack[1]);
        const int delayUs = std::uniform_int_distribution<int>(0, o.maxDelayMs * 1000)(timing);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ::kill(worker, SIGKILL);
        int status = 0;
        ::waitpid(worker, &status, 0);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) ++tally.notKilled;
        ++tally.kills;
        uint32_t done = 0;
        while (::read(ack[0], &done, sizeof done) == sizeof done) {
            committed[KeyOf(plan[done])] = ValueOf(plan[done]);
            next = done + 1;
            ++tally.operations;
        }
        ::close(ack[0]);
        Check(o.dir, committed, next < plan.size() ? &plan[next] : nullptr, tally);
    }
    if (ownDir) fs::remove_all(o.dir);
    const bool clean = tally.lost == 0 && tally.integrityFailures == 0 && tally.movedAside == 0;
    std::printf(
        "prefs_durability: %d kills, %zu operations committed, %zu values checked, %zu lost, "
        "%d integrity failures, %d stores moved aside%s\n",
        tally.kills, tally.operations, tally.valuesChecked, tally.lost, tally.integrityFailures,
        tally.movedAside, clean ? "" : " -- FAILED");
    return clean ? 0 : 1;
}
