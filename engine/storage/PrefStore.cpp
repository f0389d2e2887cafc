#include "engine/storage/PrefStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/FileAside.h"

// Sections: opening, read-only and moving aside | reading | writing and flushing | closing

namespace engine {
namespace {

constexpr const char* kCategory = "storage";
// Marks a file as ours; a database without it (or with another number) is another schema.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 100;
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;

std::string SqliteError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

}  // namespace

// ---- opening, read-only and moving aside ----

std::filesystem::path PrefStore::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "lanesplit";
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home && *home) ? home : ".";
    return base / ".local" / "share" / "lanesplit";
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& dataDir) {
    return OpenFile((dataDir.empty() ? DefaultDataDir() : dataDir) / kFileName);
}

std::unique_ptr<PrefStore> PrefStore::InMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore());
}

std::unique_ptr<PrefStore> PrefStore::OpenFile(const std::filesystem::path& file) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (std::filesystem::exists(file, ec) && !Writable(file)) {
        store->OpenReadOnly(file);
        return store;
    }

    std::string error;
    if (store->Connect(file, error)) return store;
    const bool inUse = store->db && IsBusy(sqlite3_errcode(store->db));
    store->Disconnect();
    if (inUse) {
        // Another program has the file open and locked: it is not broken, and moving it aside
        // would take the player's values from under that program.
        Log::Error(kCategory,
                   "The preference store {} is in use by another program ({}); it is left as it "
                   "is and preferences are kept in memory for this session only.",
                   file.string(), error);
        return store;
    }

    if (std::filesystem::exists(file, ec)) {
        store->MoveAside(file, error);
        if (!store->movedAside.empty() && store->Connect(file, error)) return store;
        store->Disconnect();
    }
    Log::Error(kCategory,
               "The preference store {} cannot be created ({}); preferences are kept in memory "
               "for this session only.",
               file.string(), error);
    return store;
}

bool PrefStore::Writable(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    return ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

bool PrefStore::IsBusy(int sqliteCode) {
    return (sqliteCode & 0xff) == SQLITE_BUSY || (sqliteCode & 0xff) == SQLITE_LOCKED;
}

void PrefStore::OpenReadOnly(const std::filesystem::path& file) {
    std::string error;
    if (!LoadPrivateCopy(file, error)) {
        values.clear();
        Log::Error(kCategory,
                   "The preference store {} is read-only and cannot be read ({}); it is left as "
                   "it is, the game starts with default preferences and saves none this session.",
                   file.string(), error);
        return;
    }
    filePath = file;
    readOnly = true;
    Log::Warning(kCategory,
                 "The preference store {} is read-only; the game plays from its values, but "
                 "progress will not be saved this session.",
                 file.string());
}

// SQLite cannot read a write-ahead-logged file in a folder it may not write to (it needs its
// index file beside it), and opening it read-only in a writable folder still leaves files
// there. A copy of the file and its journals in a private folder reads exactly what was
// committed, and the player's folder is never touched.
bool PrefStore::LoadPrivateCopy(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    std::string pattern = (temp / "lanesplit-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = std::string("no private folder to read a copy in: ") + std::strerror(errno);
        return false;
    }
    const std::filesystem::path folder = pattern;
    const std::filesystem::path copy = folder / kFileName;
    bool ok = std::filesystem::copy_file(file, copy, ec);
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::filesystem::path side = file.string() + suffix;
        if (ok && std::filesystem::exists(side, ec))
            ok = std::filesystem::copy_file(side, copy.string() + suffix, ec);
    }
    if (!ok) {
        error = ec.message();
    } else if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
               !Exec("BEGIN")) {
        error = SqliteError(db);
        ok = false;
    } else {
        ok = LoadAll(error);
    }
    if (db) sqlite3_close(db);
    db = nullptr;
    std::filesystem::remove_all(folder, ec);
    return ok;
}

bool PrefStore::Connect(const std::filesystem::path& file, std::string& error) {
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = SqliteError(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Exclusive locking keeps a second running game from writing the same file under us; the
    // user_version write below takes that lock at once. Nothing is written before the file has
    // been read and found to be ours, so a file that is moved aside is moved as it was.
    if (!Exec("PRAGMA locking_mode = EXCLUSIVE") || !Exec("BEGIN IMMEDIATE")) {
        error = SqliteError(db);
        return false;
    }
    inTransaction = true;
    if (!LoadAll(error) || !Exec("PRAGMA user_version = 1") || !Flush()) {
        if (error.empty()) error = SqliteError(db);
        return false;
    }
    // A write-ahead log with normal syncing makes a flush an append without a disk sync: a
    // committed flush survives the game being killed (the log is replayed on the next open), and
    // a power cut can cost at most the last flushes, never the file. A synced commit stalls the
    // frame for milliseconds, and the game flushes on every named setter.
    if (!Exec("PRAGMA journal_mode = WAL") || !Exec("PRAGMA synchronous = NORMAL")) {
        error = SqliteError(db);
        return false;
    }
    filePath = file;
    return PrepareStatements(error);
}

bool PrefStore::LoadAll(std::string& error) {
    sqlite3_stmt* stmt = nullptr;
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
    if (version == 0 && tables == 0) {
        // A new or empty file. The value column has no declared type so that SQLite keeps
        // integers and floats exactly as bound.
        if (Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                 "value NOT NULL)"))
            return true;
        error = SqliteError(db);
        return false;
    }
    if (version != kSchemaVersion) {
        error =
            "not a preference store of this game (schema version " + std::to_string(version) + ")";
        return false;
    }

    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        error = "unexpected schema: " + SqliteError(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const int type = sqlite3_column_int(stmt, 1);
        const int storage = sqlite3_column_type(stmt, 2);
        Value v;
        if (type == kTypeInt && storage == SQLITE_INTEGER) {
            v.type = PrefType::Int;
            v.intValue = sqlite3_column_int64(stmt, 2);
        } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            v.type = PrefType::Float;
            v.floatValue = sqlite3_column_double(stmt, 2);
        } else {
            error = "a value of unexpected type under key \"" + std::string(key ? key : "") + "\"";
            sqlite3_finalize(stmt);
            return false;
        }
        values[key ? key : ""] = v;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        error = SqliteError(db);
        return false;
    }
    return true;
}

bool PrefStore::PrepareStatements(std::string& error) {
    if (sqlite3_prepare_v2(db,
                           "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                           -1, &upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) !=
            SQLITE_OK) {
        error = SqliteError(db);
        return false;
    }
    return true;
}

void PrefStore::Disconnect() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    upsert = remove = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
    inTransaction = false;
    values.clear();
    filePath.clear();
}

void PrefStore::MoveAside(const std::filesystem::path& file, const std::string& reason) {
    const std::filesystem::path aside = FileAside::FreeName(file, "broken");
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Log::Error(kCategory,
                   "The preference store {} cannot be read ({}) and could not be moved to {} ({}).",
                   file.string(), reason, aside.string(), ec.message());
        return;
    }
    // A journal left by a killed process belongs to the broken file, not to the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path side = file.string() + suffix;
        if (std::filesystem::exists(side, ec))
            std::filesystem::rename(side, aside.string() + suffix, ec);
    }
    movedAside = aside;
    Log::Warning(kCategory,
                 "The preference store {} cannot be read ({}); it was moved to {} and the game "
                 "starts with default preferences.",
                 file.string(), reason, aside.string());
}

// ---- reading ----

const PrefStore::Value* PrefStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void PrefStore::WarnWrongType(std::string_view key, PrefType wanted, PrefType stored) const {
    if (!warnedKeys.emplace(key).second) return;
    auto name = [](PrefType t) { return t == PrefType::Int ? "an integer" : "a float"; };
    Log::Warning(kCategory,
                 "Preference \"{}\" holds {} but was read as {}; the default is returned instead.",
                 key, name(stored), name(wanted));
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    if (!v) return defaultValue;
    if (v->type != PrefType::Int) {
        WarnWrongType(key, PrefType::Int, v->type);
        return defaultValue;
    }
    // A file edited by hand (or by another program) may hold any 64-bit integer; it reads as the
    // nearest int rather than wrapping into a value of the other sign.
    return static_cast<int>(std::clamp<int64_t>(v->intValue, INT32_MIN, INT32_MAX));
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    if (!v) return defaultValue;
    if (v->type != PrefType::Float) {
        WarnWrongType(key, PrefType::Float, v->type);
        return defaultValue;
    }
    return static_cast<float>(v->floatValue);
}

bool PrefStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

PrefType PrefStore::TypeOf(std::string_view key) const {
    const Value* v = Find(key);
    return v ? v->type : PrefType::None;
}

std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& [key, value] : values) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// ---- writing and flushing ----

void PrefStore::SetInt(std::string_view key, int value) {
    Write(key, Value{PrefType::Int, value, 0});
}

void PrefStore::SetFloat(std::string_view key, float value) {
    Write(key, Value{PrefType::Float, 0, value});
}

void PrefStore::Write(std::string_view key, const Value& value) {
    auto it = values.find(key);
    if (it == values.end())
        values.emplace(std::string(key), value);
    else
        it->second = value;
    if (!BeginIfNeeded()) return;
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value.type == PrefType::Int) {
        sqlite3_bind_int(upsert, 2, kTypeInt);
        sqlite3_bind_int64(upsert, 3, value.intValue);
    } else {
        sqlite3_bind_int(upsert, 2, kTypeFloat);
        sqlite3_bind_double(upsert, 3, value.floatValue);
    }
    const int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    if (rc != SQLITE_DONE) ReportWriteError("write a preference");
}

void PrefStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    if (!BeginIfNeeded()) return;
    sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(remove);
    sqlite3_reset(remove);
    sqlite3_clear_bindings(remove);
    if (rc != SQLITE_DONE) ReportWriteError("delete a preference");
}

void PrefStore::DeleteAll() {
    values.clear();
    if (BeginIfNeeded() && !Exec("DELETE FROM prefs")) ReportWriteError("delete all preferences");
}

bool PrefStore::Exec(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PrefStore::BeginIfNeeded() {
    if (!db) return false;
    if (inTransaction) return true;
    if (!Exec("BEGIN IMMEDIATE")) {
        ReportWriteError("start a transaction");
        return false;
    }
    inTransaction = true;
    return true;
}

void PrefStore::ReportWriteError(const char* what) {
    if (writeErrorLogged) return;
    writeErrorLogged = true;
    Log::Error(kCategory, "The preference store {} could not {} ({}); the value is kept in memory.",
               filePath.string(), what, SqliteError(db));
}

bool PrefStore::Flush() {
    if (!db || !inTransaction) return true;
    if (Exec("COMMIT")) {
        inTransaction = false;
        writeErrorLogged = false;
        return true;
    }
    ReportWriteError("commit");
    // A failed commit may have rolled the transaction back; SQLite tells which.
    inTransaction = sqlite3_get_autocommit(db) == 0;
    return false;
}

// ---- closing ----

void PrefStore::Close() {
    if (!db) return;
    Flush();
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    upsert = remove = nullptr;
    sqlite3_close(db);
    db = nullptr;
    inTransaction = false;
}

PrefStore::~PrefStore() {
    Close();
}

}  // namespace engine
