#include "SqlRow.h"

#include "RowText.h"
#include "SqliteLibrary.h"

namespace Ondrel::JuceOndrelLib {

int SqlRow::Type(int column) const
{
    if (column < 0 || column >= mColumnCount)
        return SqliteLibrary::kNull;
    return mSqlite.column_type(mStatement, column);
}

const char* SqlRow::Text(int column) const
{
    if (column < 0 || column >= mColumnCount)
        return nullptr;
    return reinterpret_cast<const char*>(mSqlite.column_text(mStatement, column));
}

bool SqlRow::IsNull(int column) const
{
    return Type(column) == SqliteLibrary::kNull;
}

int64_t SqlRow::Integer(int column) const
{
    // The library reads a NULL as 0 and a text by its leading number, as
    // RowText::Integer does; one call per column keeps a long list cheap.
    if (column < 0 || column >= mColumnCount)
        return 0;
    return mSqlite.column_int64(mStatement, column);
}

bool SqlRow::Flag(int column) const
{
    const int type = Type(column);
    if (type == SqliteLibrary::kNull)
        return false;
    if (type == SqliteLibrary::kInteger)
        return mSqlite.column_int64(mStatement, column) == 1;
    return RowText::Flag(Text(column));
}

void SqlRow::AssignText(std::string& target, int column) const
{
    const char* text = Text(column);
    if (text == nullptr) {
        target.clear();
        return;
    }
    target.assign(text, static_cast<size_t>(mSqlite.column_bytes(mStatement, column)));
}

} // namespace Ondrel::JuceOndrelLib
