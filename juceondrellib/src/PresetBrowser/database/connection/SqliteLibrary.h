#pragma once

#include "files/DynamicLibrary.h"

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_mutex;
struct sqlite3_value;
struct sqlite3_vfs;

namespace Ondrel::JuceOndrelLib {

// The entry points of the SQLite library that the program calls, with the
// library's own signatures.
struct SqliteEntryPoints {
    using Destructor = void (*)(void*);

    int (*config)(int option, ...) = nullptr;
    int (*open)(const char* path, sqlite3** connection) = nullptr;
    int (*open_v2)(const char* path, sqlite3** connection, int flags, const char* vfs) = nullptr;
    int (*close)(sqlite3* connection) = nullptr;
    int (*busy_timeout)(sqlite3* connection, int milliseconds) = nullptr;
    const char* (*errmsg)(sqlite3* connection) = nullptr;
    void (*free)(void* memory) = nullptr;
    int (*wal_checkpoint_v2)(sqlite3* connection, const char* database, int mode, int* logFrames,
                             int* checkpointedFrames) = nullptr;
    int (*prepare_v2)(sqlite3* connection, const char* sql, int bytes, sqlite3_stmt** statement,
                      const char** tail) = nullptr;
    int (*bind_parameter_count)(sqlite3_stmt* statement) = nullptr;
    int (*bind_text)(sqlite3_stmt* statement, int index, const char* text, int bytes, Destructor destructor) = nullptr;
    int (*bind_int64)(sqlite3_stmt* statement, int index, int64_t value) = nullptr;
    int (*bind_double)(sqlite3_stmt* statement, int index, double value) = nullptr;
    int (*bind_null)(sqlite3_stmt* statement, int index) = nullptr;
    int (*bind_blob)(sqlite3_stmt* statement, int index, const void* data, int bytes, Destructor destructor) = nullptr;
    int (*step)(sqlite3_stmt* statement) = nullptr;
    int (*reset)(sqlite3_stmt* statement) = nullptr;
    int (*finalize)(sqlite3_stmt* statement) = nullptr;
    int (*column_count)(sqlite3_stmt* statement) = nullptr;
    const char* (*column_name)(sqlite3_stmt* statement, int column) = nullptr;
    int (*column_type)(sqlite3_stmt* statement, int column) = nullptr;
    const unsigned char* (*column_text)(sqlite3_stmt* statement, int column) = nullptr;
    int64_t (*column_int64)(sqlite3_stmt* statement, int column) = nullptr;
    int (*column_bytes)(sqlite3_stmt* statement, int column) = nullptr;
    const void* (*column_blob)(sqlite3_stmt* statement, int column) = nullptr;
    sqlite3_value* (*column_value)(sqlite3_stmt* statement, int column) = nullptr;
    int (*value_type)(sqlite3_value* value) = nullptr;
    int64_t (*value_int64)(sqlite3_value* value) = nullptr;
    const unsigned char* (*value_text)(sqlite3_value* value) = nullptr;
    const void* (*value_blob)(sqlite3_value* value) = nullptr;
    int (*value_bytes)(sqlite3_value* value) = nullptr;
    sqlite3_mutex* (*db_mutex)(sqlite3* connection) = nullptr;
    void (*mutex_enter)(sqlite3_mutex* mutex) = nullptr;
    void (*mutex_leave)(sqlite3_mutex* mutex) = nullptr;
    void (*progress_handler)(sqlite3* connection, int instructions, int (*handler)(void*), void* user) = nullptr;
    void (*interrupt)(sqlite3* connection) = nullptr;
    int (*limit)(sqlite3* connection, int id, int value) = nullptr;
    // Optional (older libraries lack it): the system's error number of the last failed call.
    int (*system_errno)(sqlite3* connection) = nullptr;
    // Optional: the file layers, to watch the default one (WatchedVfs).
    sqlite3_vfs* (*vfs_find)(const char* name) = nullptr;
    int (*vfs_register)(sqlite3_vfs* vfs, int makeDefault) = nullptr;
    // Optional: the rows a connection's statements changed since it opened.
    int (*total_changes)(sqlite3* connection) = nullptr;
    // Optional: non-zero while no transaction is open (also once SQLite undid one itself).
    int (*get_autocommit)(sqlite3* connection) = nullptr;
};

// The SQLite library, loaded at run time and bound by name: the one place of
// the program that knows the library's entry points. Nothing links SQLite.
// Every entry point is null until Bind succeeded.
class SqliteLibrary : public SqliteEntryPoints {
public:
    // Loads the library at path (a file path or a soname).
    bool Load(const std::string& path);
    // Looks up every entry point; false (and all of them null) when one is missing.
    bool Bind();
    bool IsBound() const { return mBound; }
    const std::string& LastLoaderError() const { return mLibrary.GetLastError(); }

    // Result codes and constants of the library's stable interface.
    static constexpr int kOk = 0;
    static constexpr int kError = 1;
    static constexpr int kPermission = 3;
    static constexpr int kBusy = 5;
    static constexpr int kLocked = 6;
    static constexpr int kReadOnly = 8;
    static constexpr int kCantOpen = 14;
    static constexpr int kOpenReadOnly = 0x01; // open flags
    static constexpr int kOpenUri = 0x40;
    static constexpr int kRow = 100;
    static constexpr int kDone = 101;
    static constexpr int kInteger = 1; // column types
    static constexpr int kText = 3;
    static constexpr int kBlob = 4;
    static constexpr int kNull = 5;
    static constexpr int kCheckpointPassive = 0;
    static constexpr int kConfigMemoryStatistics = 9; // SQLITE_CONFIG_MEMSTATUS
    static constexpr int kInterrupt = 9;
    static constexpr int kTooBig = 18;
    static constexpr int kIoError = 10;
    static constexpr int kCorrupt = 11;
    static constexpr int kProtocol = 15;
    static constexpr int kFull = 13;
    static constexpr int kNotADatabase = 26;
    static constexpr int kLimitLength = 0; // SQLITE_LIMIT_LENGTH
    // SQLITE_TRANSIENT: the library copies a bound value before the call returns.
    static Destructor Transient() { return reinterpret_cast<Destructor>(-1); }

private:
    void Unbind();

    DynamicLibrary mLibrary;
    bool mBound = false;
};

} // namespace Ondrel::JuceOndrelLib
