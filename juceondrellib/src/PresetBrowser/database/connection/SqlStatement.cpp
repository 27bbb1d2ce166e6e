/*
 * Composes SQL text and its bound values side by side. Whatever adds a "?" adds its value in the
 * same call, and joining two statements appends both parts in the same order, so the nth "?" keeps
 * the nth value.
 */
#include "SqlStatement.h"

namespace Ondrel::JuceOndrelLib {

SqlStatement& SqlStatement::operator+=(const std::string& text)
{
    mText += text;
    return *this;
}

SqlStatement& SqlStatement::operator+=(const char* text)
{
    mText += text;
    return *this;
}

SqlStatement& SqlStatement::operator+=(const SqlStatement& other)
{
    mText += other.mText;
    mValues.insert(mValues.end(), other.mValues.begin(), other.mValues.end());
    return *this;
}

SqlStatement& SqlStatement::Bind(SqlValue value)
{
    mText += '?';
    mValues.push_back(std::move(value));
    return *this;
}

SqlStatement operator+(SqlStatement left, const SqlStatement& right)
{
    // left is the function's own copy, so the caller's statement stays as it was.
    left += right;
    return left;
}

SqlStatement JoinPlaceholders(const std::string& separator, const SqlValues& values)
{
    SqlStatement joined;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i != 0)
            joined += separator;
        // Three values with the separator "," give "?,?,?".
        joined.Bind(values[i]);
    }
    return joined;
}

void AppendSqlCondition(SqlStatement& statement, const SqlStatement& condition)
{
    if (condition.Empty())
        return;
    // Chosen by the text already written, so a statement that starts with other text gets " AND "
    // even for its first condition.
    statement += statement.Empty() ? " WHERE " : " AND ";
    statement += condition;
}

} // namespace Ondrel::JuceOndrelLib
