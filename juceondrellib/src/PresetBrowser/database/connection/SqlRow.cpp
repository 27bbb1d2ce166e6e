#include "SqlRow.h"

#include "RowText.h"
#include "SqliteLibrary.h"

namespace Ondrel::JuceOndrelLib {

sqlite3_value* SqlRow::Value(int column) const
{
    if (column < 0 || column >= mColumnCount)
        return nullptr;
    return mSqlite.column_value(mStatement, column);
}

bool SqlRow::IsNull(int column) const
{
    sqlite3_value* value = Value(column);
    return value == nullptr || mSqlite.value_type(value) == SqliteLibrary::kNull;
}

int64_t SqlRow::Integer(int column) const
{
    // The library reads a NULL as 0 and a text by its leading number, as
    // RowText::Integer does.
    sqlite3_value* value = Value(column);
    return value != nullptr ? mSqlite.value_int64(value) : 0;
}

bool SqlRow::Flag(int column) const
{
    sqlite3_value* value = Value(column);
    if (value == nullptr)
        return false;
    const int type = mSqlite.value_type(value);
    if (type == SqliteLibrary::kNull)
        return false;
    if (type == SqliteLibrary::kInteger)
        return mSqlite.value_int64(value) == 1;
    return RowText::Flag(reinterpret_cast<const char*>(mSqlite.value_text(value)));
}

void SqlRow::AssignText(std::string& target, int column) const
{
    sqlite3_value* value = Value(column);
    const int type = value != nullptr ? mSqlite.value_type(value) : SqliteLibrary::kNull;
    if (type == SqliteLibrary::kNull) {
        target.clear();
        return;
    }
    // A stored UTF-8 text or a blob is read in place with its length; a
    // number, or a text of another encoding, is converted to its UTF-8 text
    // form, as a text row handler would see it. The length is asked after
    // the pointer, which may convert the value.
    const bool inPlace = type == SqliteLibrary::kBlob || (type == SqliteLibrary::kText && mUtf8Texts);
    const void* bytes =
        inPlace ? mSqlite.value_blob(value) : static_cast<const void*>(mSqlite.value_text(value));
    if (bytes == nullptr) {
        target.clear();
        return;
    }
    target.assign(static_cast<const char*>(bytes), static_cast<size_t>(mSqlite.value_bytes(value)));
}

} // namespace Ondrel::JuceOndrelLib
