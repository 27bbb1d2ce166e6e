#pragma once

#include "SqlValue.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// A statement being composed: its text, with a "?" wherever a value goes, and
// the values in placeholder order. Every composing operation of the browser
// returns one, so that outside text only ever reaches SQL as a bound value.
class SqlStatement {
public:
    SqlStatement() = default;
    explicit SqlStatement(const char* text) : mText(text) {}
    explicit SqlStatement(std::string text) : mText(std::move(text)) {}
    SqlStatement(std::string text, SqlValues values) : mText(std::move(text)), mValues(std::move(values)) {}

    // Program text (fragments, keywords): never outside text.
    SqlStatement& operator+=(const std::string& text);
    SqlStatement& operator+=(const char* text);
    SqlStatement& operator+=(const SqlStatement& other);
    // A "?" in the text and its value.
    SqlStatement& Bind(SqlValue value);

    const std::string& Text() const { return mText; }
    const SqlValues& Values() const { return mValues; }
    bool Empty() const { return mText.empty(); }

private:
    std::string mText;
    SqlValues mValues;
};

SqlStatement operator+(SqlStatement left, const SqlStatement& right);

// One "?" per value, joined with the separator ("IN ( ?,? )" lists); an empty
// list gives an empty statement.
SqlStatement JoinPlaceholders(const std::string& separator, const SqlValues& values);

// Appends nothing for an empty condition; otherwise " WHERE " when nothing has
// been written yet, " AND " after something, then the condition: three calls
// on a fresh statement give " WHERE a AND b AND c".
void AppendSqlCondition(SqlStatement& statement, const SqlStatement& condition);

} // namespace Ondrel::JuceOndrelLib
