/*
 * Checks the preference store from plain typed values up to files that are damaged, locked,
 * read-only or left by a killed process. The fixture gives each test a folder and a log capture,
 * because most outcomes show in three places: what the store returns, which files lie in the
 * folder and what was logged. Cases that need a crash or an ordinary user's rights run in a forked
 * child, which reports through its files or a pipe. Damaged stores are moved aside, while busy or
 * unreadable ones are left untouched.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/storage/PrefStore.h"
#include "engine/testing/LogCapture.h"

using engine::PrefStore;
using engine::PrefType;
namespace fs = std::filesystem;

namespace {

// A fresh data directory per test and a log capture, restored afterwards.
class PrefStoreFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lanesplit-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / PrefStore::kFileName;
    }
    void TearDown() override {
        std::error_code ec;
        // A test may leave the folder read-only, and then its files could not be deleted. The
        // error code versions keep a failed clean-up from throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // The stores moved aside, without the logs that travel with them.
    std::vector<fs::path> FilesMovedAside() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            // SQLite names its side files after the database, so they share the prefix and would
            // be counted as further stores.
            const bool sideFile =
                name.ends_with("-journal") || name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with("prefs.db.broken-") && !sideFile) out.push_back(entry.path());
        }
        return out;
    }

    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs `body` in a child process that dies without any clean-up, like a killed game.
    static void RunAndKill(const std::function<void()>& body) {
        // The child has a copy of the test's memory. Changes it makes to variables or the log stay
        // there; only what it writes to files is seen afterwards. Leaving through _exit skips
        // destructors and exit handlers, so an open store is not closed.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            body();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Catches a body that crashed on a signal before reaching its end, which could otherwise
        // pass for the intended kill.
        ASSERT_TRUE(WIFEXITED(status));
    }

    // Runs `body` in a child process, as an ordinary user when this one is root (so that file
    // permissions bind), and returns what it returned.
    static std::string RunUnprivileged(const std::function<std::string()>& body) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return "no pipe";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            constexpr uid_t kNobody = 65534;
            // The groups are dropped before the user id, because after setuid the process no
            // longer has the right to change them. Without root nothing is changed, as permissions
            // already bind.
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                ::_exit(2);
            const std::string out = body();
            const ssize_t written = ::write(pipeFds[1], out.data(), out.size());
            ::_exit(written == static_cast<ssize_t>(out.size()) ? 0 : 3);
        }
        ::close(pipeFds[1]);
        // The parent has closed its own writing end; otherwise the read below would wait for ever
        // instead of seeing the end of the data.
        std::string out;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
        ::close(pipeFds[0]);
        // Waiting comes after reading, since a child with a report larger than the pipe holds
        // would block in write and not exit.
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Exit code 2 means the rights could not be dropped, 3 that the report was not written
        // whole.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
        return out;
    }

    // Every file of the data directory with its size and bytes.
    std::map<std::string, std::string> Listing() const {
        // A map sorts by name, so two listings compare equal whatever order the folder is walked
        // in.
        std::map<std::string, std::string> out;
        for (const auto& entry : fs::directory_iterator(dir))
            out[entry.path().filename().string()] = ReadFile(entry.path());
        return out;
    }

    std::vector<std::string> Logs() const { return log.Texts(); }

    fs::path dir;
    fs::path file;
    engine::LogCapture log;
};

}  // namespace

TEST(PrefStore, KeepsTypedValuesByKey) {
    auto store = PrefStore::InMemory();
    EXPECT_FALSE(store->HasKey("numOfCoins"));
    // A missing key gives the caller's default, and asking does not create it.
    EXPECT_EQ(store->GetInt("numOfCoins", 7), 7);
    EXPECT_EQ(store->GetFloat("MusicVolume", 0.35f), 0.35f);

    store->SetInt("numOfCoins", 500);
    store->SetFloat("adRevenue", 0.25f);
    EXPECT_EQ(store->GetInt("numOfCoins", 7), 500);
    EXPECT_EQ(store->GetFloat("adRevenue"), 0.25f);
    EXPECT_EQ(store->TypeOf("numOfCoins"), PrefType::Int);
    EXPECT_EQ(store->TypeOf("adRevenue"), PrefType::Float);
    // Keys come back sorted, not in the order they were set: "numOfCoins" was first.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"adRevenue", "numOfCoins"}));

    store->DeleteKey("numOfCoins");
    EXPECT_FALSE(store->HasKey("numOfCoins"));
    EXPECT_EQ(store->GetInt("numOfCoins", 3), 3);
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
}

TEST_F(PrefStoreFile, ReadingTheOtherTypeGivesTheDefaultAndLogsOncePerKey) {
    auto store = PrefStore::OpenFile(file);
    store->SetInt("sound", 1);
    store->SetFloat("MusicVolume", 0.5f);
    EXPECT_EQ(store->GetFloat("sound", 9.0f), 9.0f);
    EXPECT_EQ(store->GetFloat("sound", 9.0f), 9.0f);
    EXPECT_EQ(store->GetInt("MusicVolume", 4), 4);
    // Three wrong reads but two messages: the repeated read of "sound" adds none, and
    // "MusicVolume" is a key of its own.
    ASSERT_EQ(Logs().size(), 2u);
    EXPECT_NE(Logs()[0].find("\"sound\" holds an integer but was read as a float"),
              std::string::npos)
        << Logs()[0];

    // The last set decides the type.
    store->SetFloat("sound", 0.5f);
    EXPECT_EQ(store->GetFloat("sound"), 0.5f);
    EXPECT_EQ(store->GetInt("sound", -1), -1);
}

TEST_F(PrefStoreFile, ValuesSurviveAReopenExactly) {
    {
        auto store = PrefStore::OpenFile(file);
        ASSERT_FALSE(store->IsInMemory());
        store->SetInt("max", INT_MAX);
        store->SetInt("min", INT_MIN);
        // 0.1 has no exact binary form, so the equality below fails if storing it loses even the
        // last digit.
        store->SetFloat("tenth", 0.1f);
        store->SetFloat("tiny", 1e-30f);
        store->SetFloat("whole", 3.0f);  // must come back as a float, not an integer
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        EXPECT_TRUE(store->Flush());
    }
    auto store = PrefStore::OpenFile(file);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
    EXPECT_EQ(store->GetFloat("tiny"), 1e-30f);
    EXPECT_EQ(store->TypeOf("whole"), PrefType::Float);
    EXPECT_EQ(store->GetFloat("whole"), 3.0f);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_TRUE(Logs().empty());
}

TEST_F(PrefStoreFile, AStoredIntegerBeyondAnIntReadsAsTheNearestInt) {
    // This store is closed at the end of the statement, leaving a valid file with its table for
    // the direct SQL below.
    PrefStore::OpenFile(file)->SetInt("numOfCoins", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The rows are written past the store because SetInt takes an int. 1099511627776 is 2 to the
    // power 40, far above INT_MAX, so the read must clamp; plain truncation to 32 bits would give
    // 0.
    sqlite3_exec(db,
                 "INSERT OR REPLACE INTO prefs VALUES ('numOfCoins', 0, 1099511627776);"
                 "INSERT OR REPLACE INTO prefs VALUES ('numOfDiamonds', 0, -1099511627776)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto store = PrefStore::OpenFile(file);
    EXPECT_EQ(store->GetInt("numOfCoins"), INT_MAX);
    EXPECT_EQ(store->GetInt("numOfDiamonds"), INT_MIN);
}

TEST_F(PrefStoreFile, AKillLosesOnlyTheSetsSinceTheLastFlush) {
    RunAndKill([&] {
        auto* store = PrefStore::OpenFile(file).release();  // never closed
        store->SetInt("numOfCoins", 100);
        store->Flush();
        store->SetInt("numOfCoins", 200);
        store->SetInt("numOfDiamonds", 3);
    });
    auto store = PrefStore::OpenFile(file);
    // 100 was flushed; 200 and the diamonds were set after that and went with the process.
    EXPECT_EQ(store->GetInt("numOfCoins"), 100);
    EXPECT_FALSE(store->HasKey("numOfDiamonds"));
    // A store left by a kill is not a damaged one: it opens in place and logs nothing.
    EXPECT_TRUE(FilesMovedAside().empty());
    EXPECT_TRUE(Logs().empty());
}

TEST_F(PrefStoreFile, ACleanCloseKeepsUnflushedSets) {
    {
        auto store = PrefStore::OpenFile(file);
        store->SetInt("bike_3", 1);
        // Shows the value is still pending, so it is the close that saves it and not the set.
        EXPECT_TRUE(store->HasUnflushedSets());
    }
    EXPECT_EQ(PrefStore::OpenFile(file)->GetInt("bike_3"), 1);
}

TEST_F(PrefStoreFile, DataDirOverrideHoldsTheFile) {
    // The "nested" folder does not exist yet, so Open() creates it. The temporary store closes at
    // the end of the line and so saves the value.
    PrefStore::Open(dir / "nested")->SetInt("escapeTimes", 2);
    EXPECT_TRUE(fs::exists(dir / "nested" / "prefs.db"));
    EXPECT_EQ(PrefStore::Open(dir / "nested")->GetInt("escapeTimes"), 2);
}

TEST_F(PrefStoreFile, BrokenStoresAreMovedAsideAndTheGameStartsWithDefaults) {
    // `make` puts a broken store at the path it is given, and `reason` is the part of the log
    // message that tells this kind of damage from the others.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    // The returned function keeps only the pointer, which is enough because string literals live
    // as long as the program.
    auto withSql = [](const char* sql) {
        return [sql](const fs::path& p) {
            sqlite3* db = nullptr;
            sqlite3_open(p.c_str(), &db);
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            sqlite3_close(db);
        };
    };
    // The rows go from bytes that are no database, through a wrong or newer schema, to a correct
    // schema with one bad value. That last row shows a single unreadable entry condemns the whole
    // store, and that its key is named in the log.
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& p) { std::ofstream(p) << "this is not a database, just some text"; },
         "not a database"},
        {"another program's database", withSql("CREATE TABLE scores (name TEXT, score INT)"),
         "not a preference store"},
        {"a later schema version",
         withSql("CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
                 "PRAGMA user_version = 7"),
         "schema version 7"},
        {"our version with missing columns",
         withSql("CREATE TABLE prefs (key TEXT PRIMARY KEY); PRAGMA user_version = 1"),
         "unexpected schema"},
        {"a folder in the file's place",
         [](const fs::path& p) { fs::create_directories(p / "stray"); }, "unable to open"},
        {"a value of the wrong kind",
         withSql("CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
                 "INSERT INTO prefs VALUES ('numOfCoins', 0, 'lots'); PRAGMA user_version = 1"),
         "numOfCoins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one test folder, so files and messages are cleared; the counts of one
        // below hold per case.
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.Clear();
        c.make(file);
        const std::string original = ReadFile(file);

        auto store = PrefStore::OpenFile(file);
        // Moving the old file away makes room for a new one at the same path, so progress is saved
        // again from here on.
        EXPECT_FALSE(store->IsInMemory());
        EXPECT_TRUE(store->Keys().empty());
        const auto aside = FilesMovedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(store->MovedAsidePath(), aside[0]);
        // The copy must hold the same bytes, so that nothing a player had is lost by the move.
        EXPECT_EQ(ReadFile(aside[0]), original);
        ASSERT_EQ(Logs().size(), 1u);
        EXPECT_NE(Logs()[0].find(file.string() + " cannot be read"), std::string::npos)
            << Logs()[0];
        EXPECT_NE(Logs()[0].find("moved to " + aside[0].string()), std::string::npos) << Logs()[0];
        EXPECT_NE(Logs()[0].find(c.reason), std::string::npos) << Logs()[0];

        // The new file works.
        store->SetInt("numOfCoins", 5);
        // Closed first, so the next line reads the file and not this object's memory.
        store.reset();
        EXPECT_EQ(PrefStore::OpenFile(file)->GetInt("numOfCoins"), 5);
    }
}

TEST_F(PrefStoreFile, AStoreInUseByAnotherProgramIsLeftAsItIs) {
    PrefStore::OpenFile(file)->SetInt("numOfCoins", 10);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Holds SQLite's exclusive lock from a second connection, as another program in the middle of
    // a write would.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    {
        auto store = PrefStore::OpenFile(file);
        // A locked file may be perfectly good, so it is not moved. The game plays from memory with
        // a warning instead.
        EXPECT_TRUE(store->IsInMemory());
        store->SetInt("numOfCoins", 99);  // must not reach the file
        EXPECT_TRUE(FilesMovedAside().empty());
        ASSERT_EQ(Logs().size(), 1u);
        EXPECT_NE(Logs()[0].find("in use by another program"), std::string::npos) << Logs()[0];
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone the file still holds 10; the 99 stayed in memory.
    EXPECT_EQ(PrefStore::OpenFile(file)->GetInt("numOfCoins"), 10);
}

// A folder or file the store may not write. File permissions do not bind root, so the store is
// opened by a child process that runs as an ordinary user when the tests run as root.
TEST_F(PrefStoreFile, AReadOnlyStorePlaysFromTheStoredValuesAndSavesNothing) {
    struct Case {
        const char* name;
        bool killedWithALog;  // the last writer was killed, leaving its write-ahead log
        fs::perms filePerms, dirPerms;
    };
    // The two sets differ only in the owner's write bit. Everybody may read in both, so the child
    // can load the values even when it runs as another user.
    const fs::perms rw = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
    const fs::perms ro = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const Case cases[] = {
        {"read-only file", false, ro, rw},
        {"read-only folder", false, rw, ro},
        {"read-only folder after a kill", true, rw, ro},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left the folder read-only, which would stop remove_all.
        fs::permissions(dir, rw);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Set outright, because the mode of a newly created folder depends on the process's umask.
        fs::permissions(dir, rw);
        if (c.killedWithALog) {
            RunAndKill([&] {
                auto* store = PrefStore::OpenFile(file).release();  // never closed
                store->SetInt("numOfCoins", 10);
                store->SetFloat("MusicVolume", 0.25f);
                store->Flush();
            });
            // Makes sure the case is what it claims: the flushed values are still in the
            // write-ahead log, which must be read from a folder where nothing can be written.
            ASSERT_TRUE(fs::exists(file.string() + "-wal"));
        } else {
            auto store = PrefStore::OpenFile(file);
            store->SetInt("numOfCoins", 10);
            store->SetFloat("MusicVolume", 0.25f);
        }
        fs::permissions(file, c.filePerms);
        fs::permissions(dir, c.dirPerms);
        // Taken after the permissions are set, so any file added, removed or changed by the child
        // shows up as a difference.
        const auto before = Listing();

        // The child's log and store are its own copies, so everything to be checked is put into
        // the text: one line of values, then one line per logged message.
        const std::string report = RunUnprivileged([&] {
            log.Clear();
            auto store = PrefStore::OpenFile(file);
            std::ostringstream out;
            out << store->IsReadOnly() << " " << store->GetInt("numOfCoins") << " "
                << store->GetFloat("MusicVolume");
            // This set can go nowhere but memory, yet reading it back gives 500, so a session
            // plays on as usual.
            store->SetInt("numOfCoins", 500);
            store->Flush();
            out << " " << store->GetInt("numOfCoins");
            // Closed before the log is read, so a message given on closing would count too.
            store.reset();
            for (const auto& text : Logs()) out << "\n" << text;
            return out.str();
        });
        std::istringstream lines(report);
        std::string values, logLine, extra;
        std::getline(lines, values);
        std::getline(lines, logLine);
        EXPECT_EQ(values, "1 10 0.25 500") << "read-only, the stored values, sets kept in memory";
        EXPECT_NE(logLine.find("is read-only"), std::string::npos) << logLine;
        EXPECT_NE(logLine.find("progress will not be saved"), std::string::npos) << logLine;
        // A third line would be a second message, and set, flush and close must not repeat the
        // warning.
        EXPECT_FALSE(std::getline(lines, extra)) << "said more than once: " << extra;
        EXPECT_EQ(Listing(), before) << "the folder was touched";
        // Writable again, so that the next round or TearDown can delete the files.
        fs::permissions(dir, rw);
    }
}

TEST_F(PrefStoreFile, MovingAsideNeverOverwritesAnEarlierCopy) {
    // Three damaged files come in quick succession, so the time alone cannot be relied on to give
    // them different names.
    for (int i = 0; i < 3; ++i) {
        { std::ofstream(file) << "garbage " << i; }
        PrefStore::OpenFile(file).reset();
        // Opening made a fresh store in the file's place. It is removed so that the next round
        // starts without one.
        fs::remove(file);
    }
    auto aside = FilesMovedAside();
    std::sort(aside.begin(), aside.end());
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& p : aside) contents.push_back(ReadFile(p));
    // Sorted by content, so the check does not depend on how the names are numbered.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

TEST_F(PrefStoreFile, AnUncreatableFileFallsBackToMemory) {
    { std::ofstream(dir / "plainfile") << "x"; }
    // No folder can be made beneath a plain file, not even by root, so no child process is needed
    // here.
    auto store = PrefStore::Open(dir / "plainfile" / "sub");
    EXPECT_TRUE(store->IsInMemory());
    store->SetInt("sound", 0);
    EXPECT_EQ(store->GetInt("sound", 1), 0);
    // In memory there is nothing to write, and that counts as success, so callers need no special
    // case.
    EXPECT_TRUE(store->Flush());
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_NE(Logs()[0].find("kept in memory"), std::string::npos) << Logs()[0];
}

TEST_F(PrefStoreFile, AnUnreadableFileIsLeftAsItIs) {
    PrefStore::OpenFile(file)->SetInt("numOfCoins", 10);
    fs::permissions(file, fs::perms::none);
    // Root could read the file despite its mode, so the store is opened as an ordinary user. The
    // log is read inside the child because the parent's copy stays empty.
    const std::string report = RunUnprivileged([&] {
        auto store = PrefStore::OpenFile(file);
        return std::to_string(store->HasKey("numOfCoins")) + " " + Logs().at(0);
    });
    // to_string turns the bool into "0": the stored key is not visible to a store that could not
    // read its file.
    EXPECT_EQ(report.substr(0, 2), "0 ");
    EXPECT_NE(report.find("cannot be read"), std::string::npos) << report;
    EXPECT_NE(report.find("left as it is"), std::string::npos) << report;
    EXPECT_TRUE(FilesMovedAside().empty());
    // Readable again, the file still gives its 10, so neither the failed opening nor the fallback
    // touched it.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(PrefStore::OpenFile(file)->GetInt("numOfCoins"), 10);
}

TEST(PrefStoreDataDir, FollowsXdgDataHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* expected;
    };
    // Only an absolute path is used. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/lanesplit"},
        {nullptr, "/home/rider/.local/share/lanesplit"},
        {"", "/home/rider/.local/share/lanesplit"},
        {"relative/dir", "/home/rider/.local/share/lanesplit"},
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into strings, because the pointers getenv returns need not survive the setenv calls
    // below. After this `oldXdg` serves only to tell whether the variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/rider", 1);
    for (const Case& c : cases) {
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(PrefStore::DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "unset");
    }
    ::setenv("HOME", savedHome.c_str(), 1);
    // A variable that was unset is unset again and not left empty, so later tests in this process
    // see the environment as it was.
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}
