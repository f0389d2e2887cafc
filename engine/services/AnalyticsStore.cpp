/*
 * Writes analytics events to an SQLite database and reads them back. Connect opens the handle,
 * checks or creates the tables and, for a writable store, prepares the insert statement as its
 * last step, so a non-null insert marks a store that can record. OpenFile falls back from the
 * given file to a new one in its place, then to memory. Record reuses the prepared statement and
 * begins a session if none exists, while the readers prepare a statement per call and copy the
 * rows out, so results outlive the store.
 */
#include "engine/services/AnalyticsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/FileAside.h"
#include "engine/core/World.h"

// Sections: opening | recording | reading

namespace engine {
namespace {

constexpr const char* kCategory = "services";
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 200;

int64_t SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// SQLite hands back a null handle only when it could not allocate one, hence the fixed text.
std::string SqliteError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// SQLite returns a null pointer for a NULL value, which must not reach the std::string
// constructor.
std::string Column(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? text : "";
}

}  // namespace

// ---- opening ----

std::unique_ptr<AnalyticsStore> AnalyticsStore::Open(const std::filesystem::path& dataDir) {
    return OpenFile(dataDir / kFileName);
}

std::unique_ptr<AnalyticsStore> AnalyticsStore::InMemory() {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<AnalyticsStore> store(new AnalyticsStore());
    std::string error;
    // On failure the store is still returned: insert stays null, so Record and BeginSession do
    // nothing and callers need no null check.
    if (!store->Connect(":memory:", true, error))
        Log::Error(kCategory, "The in-memory analytics store cannot be made ({}); nothing is kept.",
                   error);
    // Connect stored ":memory:" as the path; an empty FilePath() tells that no file is behind the
    // store.
    store->filePath.clear();
    return store;
}

std::unique_ptr<AnalyticsStore> AnalyticsStore::OpenFile(const std::filesystem::path& file) {
    std::unique_ptr<AnalyticsStore> store(new AnalyticsStore());
    std::error_code ec;
    // An error here is not examined, because Connect then fails on the missing directory and
    // reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (store->Connect(file, true, error)) return store;
    // Connect can fail with the handle already open. It has to be closed before the file is moved,
    // and before the second Connect overwrites db.
    store->Disconnect();
    // When no file exists there is nothing to move, as with a directory that cannot be written,
    // and the store goes straight to memory.
    if (std::filesystem::exists(file, ec)) {
        const std::filesystem::path aside = FileAside::Move(file, "broken", ec);
        if (!ec) {
            Log::Error(kCategory,
                       "The analytics store {} could not be read ({}); it was moved to {}.",
                       file.string(), error, aside.string());
            if (store->Connect(file, true, error)) return store;
            store->Disconnect();
        }
    }
    Log::Error(kCategory,
               "The analytics store {} cannot be created ({}); analytics are kept in memory for "
               "this session only.",
               file.string(), error);
    return InMemory();
}

std::unique_ptr<AnalyticsStore> AnalyticsStore::OpenForReading(const std::filesystem::path& file,
                                                               std::string& error) {
    std::error_code ec;
    // Checked first so that a missing file gets a clear message instead of SQLite's general open
    // error.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "there is no analytics store at " + file.string();
        return nullptr;
    }
    std::unique_ptr<AnalyticsStore> store(new AnalyticsStore());
    // Opened without create, the store has no insert statement, so it never records and its
    // current session stays 0.
    if (store->Connect(file, false, error)) return store;
    error = file.string() + " is not an analytics store of this game (" + error + ")";
    return nullptr;
}

AnalyticsStore::~AnalyticsStore() {
    Disconnect();
}

// Leaves whatever it opened in place on failure; the caller's Disconnect or the destructor
// releases it. filePath is set only on success.
bool AnalyticsStore::Connect(const std::filesystem::path& file, bool create, std::string& error) {
    const int flags = create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = SqliteError(db);
        return false;
    }
    // Another process may hold a lock on the shared file; SQLite retries for up to this long
    // before a call fails as busy.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!CreateOrCheckSchema(create, error)) return false;
    // as the preference store: a record is an append to the log, no disk sync in the frame
    if (create && (!Exec("PRAGMA journal_mode = WAL") || !Exec("PRAGMA synchronous = NORMAL"))) {
        error = SqliteError(db);
        return false;
    }
    if (create &&
        sqlite3_prepare_v2(db,
                           "INSERT INTO events (session, at_ms, real_time, service, name, params) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                           -1, &insert, nullptr) != SQLITE_OK) {
        error = SqliteError(db);
        return false;
    }
    filePath = file;
    return true;
}

// Accepts a file at the current version and builds the tables only in an empty database. A new
// file reads version 0 with 0 tables and is filled; version 0 with 3 tables belongs to something
// else and is refused, as is an empty database opened only for reading.
bool AnalyticsStore::CreateOrCheckSchema(bool create, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    // -1 stands for "could not be read", which is what remains when the file is not a database and
    // the query fails.
    int version = -1;
    int tables = -1;
    if (sqlite3_prepare_v2(db,
                           "SELECT (SELECT user_version FROM pragma_user_version), "
                           "(SELECT COUNT(*) FROM sqlite_schema)",
                           -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        version = sqlite3_column_int(stmt, 0);
        tables = sqlite3_column_int(stmt, 1);
    }
    sqlite3_finalize(stmt);
    if (version < 0) {
        error = SqliteError(db);
        return false;
    }
    if (version == kSchemaVersion) return true;
    if (version != 0 || tables != 0 || !create) {
        error = "schema version " + std::to_string(version);
        return false;
    }
    if (Exec("CREATE TABLE sessions (id INTEGER PRIMARY KEY, started_ms INTEGER NOT NULL)") &&
        Exec("CREATE TABLE events (id INTEGER PRIMARY KEY, session INTEGER NOT NULL, "
             "at_ms INTEGER NOT NULL, real_time REAL NOT NULL, service TEXT NOT NULL, "
             "name TEXT NOT NULL, params TEXT NOT NULL)") &&
        Exec("PRAGMA user_version = 1"))
        return true;
    error = SqliteError(db);
    return false;
}

// The statement goes first, since sqlite3_close refuses to close a connection that still has
// unfinalized statements. Nulling both pointers makes a second call harmless and lets Connect run
// again.
void AnalyticsStore::Disconnect() {
    sqlite3_finalize(insert);
    insert = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
}

bool AnalyticsStore::Exec(const char* sql) {
    return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void AnalyticsStore::SetClock(std::function<int64_t()> c) {
    clock = std::move(c);
}

// ---- recording ----

int64_t AnalyticsStore::BeginSession() {
    // Without an insert statement the store cannot write, and the session id stays as it was.
    if (!insert) return session;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO sessions (started_ms) VALUES (?1)", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(stmt, 1, clock ? clock() : SystemMs());
        // Row ids in this table start at 1, which leaves 0 free to mean that no session has begun.
        // A failed insert keeps the previous id.
        if (sqlite3_step(stmt) == SQLITE_DONE) session = sqlite3_last_insert_rowid(db);
    }
    sqlite3_finalize(stmt);
    return session;
}

void AnalyticsStore::Record(std::string_view service, std::string_view name,
                            std::string_view params) {
    if (!insert) return;
    if (session == 0) BeginSession();
    const World* world = World::CurrentOrNull();
    // SQLite rejects new bindings on a statement that has been stepped and not reset.
    sqlite3_reset(insert);
    sqlite3_bind_int64(insert, 1, session);
    sqlite3_bind_int64(insert, 2, clock ? clock() : SystemMs());
    sqlite3_bind_double(insert, 3, world ? world->GetTime().realTime : 0.0);
    // Views need not end in a zero byte, so the length is passed; SQLITE_TRANSIENT makes SQLite
    // take its own copy.
    sqlite3_bind_text(insert, 4, service.data(), static_cast<int>(service.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 5, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 6, params.data(), static_cast<int>(params.size()), SQLITE_TRANSIENT);
    // Only the first refused record is logged, so a full disk does not fill the log with one line
    // per event.
    if (sqlite3_step(insert) == SQLITE_DONE || writeErrorLogged) return;
    writeErrorLogged = true;
    Log::Error(kCategory,
               "The analytics store {} refused a record ({}); later records may be lost.",
               filePath.string(), SqliteError(db));
}

// ---- reading ----

std::vector<StoredSession> AnalyticsStore::Sessions() const {
    std::vector<StoredSession> sessions;
    sqlite3_stmt* stmt = nullptr;
    if (db && sqlite3_prepare_v2(db, "SELECT id, started_ms FROM sessions ORDER BY id", -1, &stmt,
                                 nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            sessions.push_back({sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1)});
    sqlite3_finalize(stmt);
    return sessions;
}

// Runs a query over events. The SQL must select the seven columns in StoredEvent's field order,
// because they are read by position; `bind` sets the parameters before the first step.
std::vector<StoredEvent> AnalyticsStore::Select(
    const char* sql, const std::function<void(sqlite3_stmt*)>& bind) const {
    std::vector<StoredEvent> events;
    sqlite3_stmt* stmt = nullptr;
    if (db && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        bind(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            events.push_back({sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1),
                              sqlite3_column_int64(stmt, 2), sqlite3_column_double(stmt, 3),
                              Column(stmt, 4), Column(stmt, 5), Column(stmt, 6)});
    }
    sqlite3_finalize(stmt);
    return events;
}

std::vector<StoredEvent> AnalyticsStore::Events() const {
    return Select(
        "SELECT id, session, at_ms, real_time, service, name, params FROM events ORDER BY id",
        [](sqlite3_stmt*) {});
}

std::vector<StoredEvent> AnalyticsStore::Find(std::string_view service,
                                              std::string_view name) const {
    // An empty ?3 switches the name test off: Find("attribution") returns all of that service's
    // events in the current session, while adding a name keeps just the matching ones.
    return Select(
        "SELECT id, session, at_ms, real_time, service, name, params FROM events "
        "WHERE session = ?1 AND service = ?2 AND (?3 = '' OR name = ?3) ORDER BY id",
        [&](sqlite3_stmt* stmt) {
            sqlite3_bind_int64(stmt, 1, session);
            sqlite3_bind_text(stmt, 2, service.data(), static_cast<int>(service.size()),
                              SQLITE_TRANSIENT);
            // an empty view may have no data at all, which SQLite would bind as NULL
            sqlite3_bind_text(stmt, 3, name.empty() ? "" : name.data(),
                              static_cast<int>(name.size()), SQLITE_TRANSIENT);
        });
}

}  // namespace engine
