// The preference store opening and reading a file it finds in the data folder. The first byte
// chooses the file: odd, the remaining bytes are the file as they stand (damage of any kind);
// even, they describe rows that are written with SQLite into a store of our schema (keys, type
// tags and values of every storage class, a schema version), which reaches the reads past the
// header checks. Every value is then read back under both types.

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"

namespace {

namespace fs = std::filesystem;

class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool Empty() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int64_t Int64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | Byte();
        return static_cast<int64_t>(v);
    }
    std::string Text() {
        const size_t n = Byte() % 24;
        std::string s;
        for (size_t i = 0; i < n && !Empty(); ++i) s.push_back(static_cast<char>(Byte()));
        return s;
    }
    std::string Rest() {
        std::string s(reinterpret_cast<const char*>(data + at), size - at);
        at = size;
        return s;
    }

  private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

void WriteRows(const fs::path& file, Bytes& in) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(
        db,
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)",
        nullptr, nullptr, nullptr);
    const std::string version = "PRAGMA user_version = " + std::to_string(in.Byte() % 3);
    sqlite3_exec(db, version.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3)", -1, &insert,
                       nullptr);
    while (!in.Empty()) {
        const std::string key = in.Text();
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, in.Byte() % 4);
        const std::string text = in.Text();
        int64_t bits = 0;
        double real = 0;
        switch (in.Byte() % 4) {
            case 0:
                sqlite3_bind_int64(insert, 3, in.Int64());
                break;
            case 1:
                bits = in.Int64();
                std::memcpy(&real, &bits, sizeof real);
                sqlite3_bind_double(insert, 3, real);
                break;
            case 2:
                sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_blob(insert, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
                break;
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        // a moved-aside or unreadable file is what the fuzzer makes all day: keep the log quiet
        engine::Log::SetSink([](engine::LogLevel, std::string_view, std::string_view) {});
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("lanesplit-prefs-fuzz-" + std::to_string(::getpid()));
    }();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / engine::PrefStore::kFileName;
    Bytes in(data, size);
    if (in.Byte() % 2) {
        std::ofstream(file, std::ios::binary) << in.Rest();
    } else {
        WriteRows(file, in);
    }
    auto store = engine::PrefStore::OpenFile(file);
    for (const std::string& key : store->Keys()) {
        (void)store->GetInt(key, 7);
        (void)store->GetFloat(key, 7.0f);
        (void)store->TypeOf(key);
    }
    store->SetInt("numOfCoins", 1);
    store->Flush();
    return 0;
}
