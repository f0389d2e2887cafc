/*
 * Checks that a data folder has one lock holder at a time, across processes and within one. A
 * forked child takes the lock and waits; the parent is refused, kills the child and can then take
 * the lock itself.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/DataDirLock.h"

using engine::DataDirLock;
namespace fs = std::filesystem;

namespace {

// Returns a path that does not exist yet, so acquiring the lock has to create the folder.
fs::path FreshDir(const char* name) {
    const fs::path dir =
        fs::temp_directory_path() / ("lanesplit-lock-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    return dir;
}

}  // namespace

TEST(DataDirLock, OneHolderPerFolderUntilItEndsEvenByAKill) {
    const fs::path dir = FreshDir("kill");
    // The child writes its result here, and the parent's read blocks until then, so no sleep is
    // needed to get the order right.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        std::unique_ptr<DataDirLock> lock;
        std::string detail;
        const bool held = DataDirLock::Acquire(dir, lock, detail) == DataDirLock::Outcome::Held;
        if (::write(ready[1], held ? "y" : "n", 1) != 1) ::_exit(1);
        ::pause();  // until killed
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    std::unique_ptr<DataDirLock> lock;
    std::string detail;
    EXPECT_EQ(DataDirLock::Acquire(dir, lock, detail), DataDirLock::Outcome::HeldElsewhere);
    EXPECT_FALSE(lock);
    EXPECT_EQ(detail, std::to_string(holder)) << "the holder's process id, for the message";

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // waitpid has returned, so the child is fully gone and the result does not depend on timing.
    EXPECT_EQ(DataDirLock::Acquire(dir, lock, detail), DataDirLock::Outcome::Held)
        << "a killed holder leaves no stale lock";
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->FilePath(), dir / DataDirLock::kFileName);

    // within one process too: a second acquisition is refused until the first is released
    std::unique_ptr<DataDirLock> second;
    EXPECT_EQ(DataDirLock::Acquire(dir, second, detail), DataDirLock::Outcome::HeldElsewhere);
    lock.reset();
    EXPECT_EQ(DataDirLock::Acquire(dir, second, detail), DataDirLock::Outcome::Held);
    second.reset();
    ::close(ready[0]);
    ::close(ready[1]);
    fs::remove_all(dir);
}
