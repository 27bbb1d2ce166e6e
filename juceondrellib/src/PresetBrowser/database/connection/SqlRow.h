#pragma once

#include <cstdint>
#include <string>

struct sqlite3_stmt;
struct sqlite3_value;

namespace Ondrel::JuceOndrelLib {

class SqliteLibrary;

// One row of a running statement, read in place: integer columns come as
// integers and texts as they are stored, without the text round trip of a
// text row handler. A column beyond the row, or NULL, reads as the empty
// text, 0 or false, as the text readers of RowText do. Valid only during the
// row handler's call, which runs under the connection's lock: each column is
// fetched once (the one locking call) and read through the value readers,
// and a stored text is copied straight from the row, without the library's
// terminated copy.
class SqlRow {
public:
    // `utf8Texts`: stored texts are UTF-8 and may be read in place.
    SqlRow(const SqliteLibrary& sqlite, sqlite3_stmt* statement, int columnCount, bool utf8Texts = true)
        : mSqlite(sqlite), mStatement(statement), mColumnCount(columnCount), mUtf8Texts(utf8Texts)
    {
    }

    int ColumnCount() const { return mColumnCount; }
    bool IsNull(int column) const;
    // An integer column as it is; a text its leading number; a real cut to an integer.
    int64_t Integer(int column) const;
    int Int(int column) const { return static_cast<int>(Integer(column)); }
    // True exactly for the integer 1 or the text "1".
    bool Flag(int column) const;
    // Assigns in place, so a string's capacity is reused row after row.
    void AssignText(std::string& target, int column) const;

private:
    // The column's value, or null beyond the row.
    sqlite3_value* Value(int column) const;

    const SqliteLibrary& mSqlite;
    sqlite3_stmt* mStatement;
    int mColumnCount;
    bool mUtf8Texts;
};

} // namespace Ondrel::JuceOndrelLib
