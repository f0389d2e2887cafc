#pragma once
// The persisted preference store: integer and float values by text key, kept in an SQLite file.
//
// Durability: a set is written inside an open transaction and reaches the file on the next
// Flush (a commit) or when the store is closed cleanly (Close or the destructor). A process that
// is killed in between loses only the sets since the last flush; the file itself stays intact.
// A commit goes to a write-ahead log without waiting for the disk (tens of microseconds, not
// milliseconds), so a power cut, unlike a kill, may also lose the last flushes, never the file.
//
// Every value is also held in memory, so reads never touch the file and cost no allocation.
//
// A key has one type, that of its last set. Reading an integer key as a float (or the reverse)
// returns the default and logs once per key, as a typed store would.
//
// A file that cannot be opened or read (not a database, another schema) is moved aside under a
// timestamped name, never deleted, and the store starts empty with one log line naming both
// paths. Two cases are not broken files and are never moved:
// - a file (or folder) that may not be written: the store reads the stored values and keeps
//   later sets in memory only (read-only), saying once that progress will not be saved; when
//   such a file cannot be read either, the store starts empty and says so;
// - a file locked by another program: it is left as it is and the store starts empty, in
//   memory. (The game itself never gets here twice: DataDirLock stops a second copy first.)

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PrefType { None, Int, Float };

class PrefStore {
  public:
    /// The store file inside `dataDir` (created when missing).
    static constexpr const char* kFileName = "prefs.db";

    /// $XDG_DATA_HOME/lanesplit, or ~/.local/share/lanesplit when XDG_DATA_HOME is unset or not
    /// an absolute path.
    static std::filesystem::path DefaultDataDir();

    /// Opens `dataDir`/prefs.db (DefaultDataDir() when `dataDir` is empty). Never fails: a broken
    /// file is moved aside and a fresh one made; when no file can be made at all the store runs
    /// in memory and says so in the log.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& dataDir = {});
    /// Opens exactly this file (see Open).
    static std::unique_ptr<PrefStore> OpenFile(const std::filesystem::path& file);
    /// A store that lives in memory only (tests, the headless harness).
    static std::unique_ptr<PrefStore> InMemory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    /// The stored type of `key`; None when absent.
    PrefType TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Commits the sets made since the last flush. Returns false (and logs) when the file
    /// refused the commit (a full disk, say); the values still read back from memory for the
    /// rest of the session.
    bool Flush();
    /// Flushes and closes the file; later sets stay in memory only. Called by the destructor.
    void Close();

    /// Every key, sorted, for traces and diagnostics.
    std::vector<std::string> Keys() const;
    /// The file this store writes; empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return filePath; }
    bool IsInMemory() const { return filePath.empty(); }
    /// Where a broken file was moved to when this store was opened; empty when nothing was moved.
    const std::filesystem::path& MovedAsidePath() const { return movedAside; }
    /// The file could be read but not written: sets stay in memory for this session.
    bool IsReadOnly() const { return readOnly; }
    /// Sets made since the last flush.
    bool HasUnflushedSets() const { return inTransaction; }

  private:
    struct Value {
        PrefType type = PrefType::None;
        int64_t intValue = 0;
        double floatValue = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    PrefStore() = default;
    static bool Writable(const std::filesystem::path& file);
    static bool IsBusy(int sqliteCode);
    void OpenReadOnly(const std::filesystem::path& file);
    bool LoadPrivateCopy(const std::filesystem::path& file, std::string& error);
    bool Connect(const std::filesystem::path& file, std::string& error);
    bool LoadAll(std::string& error);
    bool PrepareStatements(std::string& error);
    void Disconnect();
    void MoveAside(const std::filesystem::path& file, const std::string& reason);
    void Write(std::string_view key, const Value& value);
    bool Exec(const char* sql);
    bool BeginIfNeeded();
    void ReportWriteError(const char* what);
    const Value* Find(std::string_view key) const;
    void WarnWrongType(std::string_view key, PrefType wanted, PrefType stored) const;

    std::filesystem::path filePath;
    std::filesystem::path movedAside;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    bool inTransaction = false;
    bool readOnly = false;
    ValueMap values;
    mutable std::unordered_set<std::string> warnedKeys;
    bool writeErrorLogged = false;
};

}  // namespace engine
