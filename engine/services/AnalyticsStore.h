#pragma once
// The local analytics store: every event, revenue record and attribution report the outside
// services would receive, kept in an SQLite file in the data directory (analytics.db) with the
// service, the name and the parameters (a JSON text). `lanesplit analytics` reads it back.
//
// Each process that records opens a session; a record goes to disk at once (a write-ahead log
// without a disk sync, as the preference store does). The file is shared, not locked, so the
// summary can read it while a game is running. A file that is not ours is moved aside and a new
// one made, as the preference store does; when none can be made the store runs in memory.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct StoredSession {
    int64_t id = 0;
    int64_t startedMs = 0;  ///< ms since 1970 (UTC)
};

struct StoredEvent {
    int64_t id = 0;
    int64_t session = 0;
    int64_t atMs = 0;     ///< ms since 1970 (UTC)
    double realTime = 0;  ///< s since the game's world started, when one was running
    std::string service;  ///< "analytics", "game_analytics", "ad_revenue", "attribution", ...
    std::string name;
    std::string params;  ///< a JSON object or value; "{}" for none
};

class AnalyticsStore {
  public:
    static constexpr const char* kFileName = "analytics.db";

    /// `dataDir`/analytics.db, created when missing. Never fails (see above).
    static std::unique_ptr<AnalyticsStore> Open(const std::filesystem::path& dataDir);
    static std::unique_ptr<AnalyticsStore> OpenFile(const std::filesystem::path& file);
    static std::unique_ptr<AnalyticsStore> InMemory();
    /// An existing store, to read; nullptr with `error` when it is missing or not a store.
    static std::unique_ptr<AnalyticsStore> OpenForReading(const std::filesystem::path& file,
                                                          std::string& error);

    ~AnalyticsStore();
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    /// Starts a new session; records before the first call go to a session begun for them.
    int64_t BeginSession();
    int64_t CurrentSession() const { return session; }
    /// Records one event of the current session. `params` must be JSON.
    void Record(std::string_view service, std::string_view name, std::string_view params = "{}");

    std::vector<StoredSession> Sessions() const;
    /// Every event in the order recorded.
    std::vector<StoredEvent> Events() const;
    /// The current session's events of `service` (and `name`, when given), in order.
    std::vector<StoredEvent> Find(std::string_view service, std::string_view name = {}) const;

    /// The clock for new records and sessions, ms since 1970; the system clock by default.
    void SetClock(std::function<int64_t()> clock);
    const std::filesystem::path& FilePath() const { return filePath; }

  private:
    AnalyticsStore() = default;
    bool Connect(const std::filesystem::path& file, bool create, std::string& error);
    bool CreateOrCheckSchema(bool create, std::string& error);
    void Disconnect();
    bool Exec(const char* sql);
    std::vector<StoredEvent> Select(const char* sql,
                                    const std::function<void(sqlite3_stmt*)>& bind) const;

    std::filesystem::path filePath;
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    int64_t session = 0;
    std::function<int64_t()> clock;
    bool writeErrorLogged = false;
};

}  // namespace engine
