#pragma once
// One running game per data folder. The game holds an exclusive lock on `lanesplit.lock` in its
// data folder for as long as it runs, taken before the preference store is opened; a second copy
// started on the same folder finds the lock held and stops before it touches the store.
//
// The lock is an advisory flock on an open file: the kernel drops it when the process ends in any
// way, a kill included, so a stale lock file never keeps the game from starting. The holder's
// process id is written into the file for the message a second copy prints.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataDirLock {
  public:
    static constexpr const char* kFileName = "lanesplit.lock";

    enum class Outcome {
        Held,           ///< the lock is ours until the object is destroyed
        HeldElsewhere,  ///< another process holds it: the game is already running on the folder
        Unavailable,    ///< no lock file can be made (a read-only folder): nothing can write there
    };

    /// Tries to take the lock on `dataDir` (created when missing) without waiting. `lock` is set
    /// when Held; `detail` says why for the other outcomes (the holder's process id, the error).
    static Outcome Acquire(const std::filesystem::path& dataDir, std::unique_ptr<DataDirLock>& lock,
                           std::string& detail);

    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    const std::filesystem::path& FilePath() const { return filePath; }

  private:
    DataDirLock(int fd, std::filesystem::path filePath) : fd(fd), filePath(std::move(filePath)) {}

    int fd;
    std::filesystem::path filePath;
};

}  // namespace engine
