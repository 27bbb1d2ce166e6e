/*
 * Fills a table of SQLite entry points by name from a library loaded at run time. Load opens the
 * library and leaves the table cleared; Bind must follow before an entry is called. Binding is all
 * or nothing for the required functions, while a few optional ones may stay null.
 */
#include "SqliteLibrary.h"

namespace Ondrel::JuceOndrelLib {

namespace {
// The pointer type is deduced from the member, so the cast follows its declaration and a look-up
// needs only the exported name. The member is overwritten even when the name is not found, and is
// then null.
template <typename Function>
bool BindOne(DynamicLibrary& library, const char* name, Function& member)
{
    member = reinterpret_cast<Function>(library.GetFunction(name, false));
    return member != nullptr;
}
} // namespace

bool SqliteLibrary::Load(const std::string& path)
{
    // Cleared before the load, so that no entry from an earlier library can be called if this one
    // fails to load or is never bound.
    Unbind();
    return mLibrary.LoadLib(path.c_str(), false);
}

bool SqliteLibrary::Bind()
{
    // Gathered with &=, which evaluates its right side even once this is false; && would stop at
    // the first missing name.
    bool all = true;
    // Every look-up runs, so that the loader's text names the last missing one.
    all &= BindOne(mLibrary, "sqlite3_config", config);
    all &= BindOne(mLibrary, "sqlite3_open", open);
    all &= BindOne(mLibrary, "sqlite3_open_v2", open_v2);
    all &= BindOne(mLibrary, "sqlite3_close", close);
    all &= BindOne(mLibrary, "sqlite3_busy_timeout", busy_timeout);
    all &= BindOne(mLibrary, "sqlite3_errmsg", errmsg);
    all &= BindOne(mLibrary, "sqlite3_free", free);
    all &= BindOne(mLibrary, "sqlite3_wal_checkpoint_v2", wal_checkpoint_v2);
    all &= BindOne(mLibrary, "sqlite3_prepare_v2", prepare_v2);
    all &= BindOne(mLibrary, "sqlite3_bind_parameter_count", bind_parameter_count);
    all &= BindOne(mLibrary, "sqlite3_bind_text", bind_text);
    all &= BindOne(mLibrary, "sqlite3_bind_int64", bind_int64);
    all &= BindOne(mLibrary, "sqlite3_bind_double", bind_double);
    all &= BindOne(mLibrary, "sqlite3_bind_null", bind_null);
    all &= BindOne(mLibrary, "sqlite3_bind_blob", bind_blob);
    all &= BindOne(mLibrary, "sqlite3_step", step);
    all &= BindOne(mLibrary, "sqlite3_reset", reset);
    all &= BindOne(mLibrary, "sqlite3_finalize", finalize);
    all &= BindOne(mLibrary, "sqlite3_column_count", column_count);
    all &= BindOne(mLibrary, "sqlite3_column_name", column_name);
    all &= BindOne(mLibrary, "sqlite3_column_type", column_type);
    all &= BindOne(mLibrary, "sqlite3_column_text", column_text);
    all &= BindOne(mLibrary, "sqlite3_column_int64", column_int64);
    all &= BindOne(mLibrary, "sqlite3_column_bytes", column_bytes);
    all &= BindOne(mLibrary, "sqlite3_column_blob", column_blob);
    all &= BindOne(mLibrary, "sqlite3_column_value", column_value);
    all &= BindOne(mLibrary, "sqlite3_value_type", value_type);
    all &= BindOne(mLibrary, "sqlite3_value_int64", value_int64);
    all &= BindOne(mLibrary, "sqlite3_value_text", value_text);
    all &= BindOne(mLibrary, "sqlite3_value_blob", value_blob);
    all &= BindOne(mLibrary, "sqlite3_value_bytes", value_bytes);
    all &= BindOne(mLibrary, "sqlite3_db_mutex", db_mutex);
    all &= BindOne(mLibrary, "sqlite3_mutex_enter", mutex_enter);
    all &= BindOne(mLibrary, "sqlite3_mutex_leave", mutex_leave);
    all &= BindOne(mLibrary, "sqlite3_progress_handler", progress_handler);
    all &= BindOne(mLibrary, "sqlite3_interrupt", interrupt);
    all &= BindOne(mLibrary, "sqlite3_limit", limit);
    // One missing required function clears the whole table, so a partly filled one is never left
    // behind.
    if (!all)
        Unbind();
    else
    {
        // These results are ignored on purpose: a library without them still binds, and the member
        // stays null, so a caller has to test it before the call.
        BindOne(mLibrary, "sqlite3_system_errno", system_errno);
        BindOne(mLibrary, "sqlite3_vfs_find", vfs_find);
        BindOne(mLibrary, "sqlite3_vfs_register", vfs_register);
        BindOne(mLibrary, "sqlite3_total_changes", total_changes);
        BindOne(mLibrary, "sqlite3_get_autocommit", get_autocommit);
    }
    mBound = all;
    return all;
}

void SqliteLibrary::Unbind()
{
    // Assigns only the base part, the entry points, from a fresh table; the loaded library itself
    // is not touched, so Bind can fill the table again.
    static_cast<SqliteEntryPoints&>(*this) = SqliteEntryPoints{};
    mBound = false;
}

} // namespace Ondrel::JuceOndrelLib
