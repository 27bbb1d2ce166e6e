/*
 * Turns the text of a CREATE TABLE statement into a layout of columns, primary key and unique
 * sets, by cutting strings rather than running SQL. Of takes the parenthesised body, splits it at
 * its outer commas and reads each item as a table constraint or a column. Keywords are sought in
 * an upper-case copy while names are cut from the original text, which keeps their spelling.
 * CanAdd and IsKeyColumn then answer from the filled layout alone.
 */
#include "TableLayout.h"

#include <algorithm>
#include <cctype>

namespace Ondrel::JuceOndrelLib {

namespace {

// The length never changes, so a position found in the upper-case copy also fits the original; Of
// relies on that. The unsigned char parameter matters because std::toupper is undefined for
// negative values.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Unquoted(const std::string& name)
{
    // The opening character alone decides, so [name] loses its brackets although the two ends
    // differ.
    if (name.size() >= 2 && (name.front() == '`' || name.front() == '"' || name.front() == '\'' || name.front() == '['))
        return name.substr(1, name.size() - 2);
    return name;
}

// The items of a parenthesised list, split at the commas outside inner parentheses.
std::vector<std::string> Items(const std::string& body)
{
    std::vector<std::string> items;
    int depth = 0;
    std::string item;
    for (const char c : body) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        // At depth 0 only: "a INT, PRIMARY KEY (a, b)" gives two items, not three.
        if (c == ',' && depth == 0) {
            items.push_back(Trimmed(item));
            item.clear();
            continue;
        }
        item += c;
    }
    if (!Trimmed(item).empty())
        items.push_back(Trimmed(item));
    return items;
}

// The text inside the parentheses that open at or after `from`; empty when there are none.
std::string Parenthesised(const std::string& text, size_t from)
{
    const size_t open = text.find('(', from);
    if (open == std::string::npos)
        return {};
    int depth = 0;
    // Counting starts on the opening parenthesis itself, so depth returns to 0 at its partner: "x
    // (a (b) c) d" gives "a (b) c".
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return text.substr(open + 1, i - open - 1);
    }
    return {};
}

std::vector<std::string> Names(const std::string& list)
{
    std::vector<std::string> names;
    for (const std::string& item : Items(list))
        names.push_back(Unquoted(item));
    return names;
}

bool StartsWithWord(const std::string& upper, const char* word)
{
    return upper.rfind(word, 0) == 0;
}

} // namespace

TableLayout TableLayout::Of(const std::string& statement)
{
    TableLayout layout;
    const size_t create = Upper(statement).find("CREATE TABLE");
    if (create == std::string::npos)
        return layout;
    for (const std::string& item : Items(Parenthesised(statement, create))) {
        const std::string upper = Upper(item);
        // Constraints must be recognised before the column code below, which would take their
        // first word for a column name.
        if (StartsWithWord(upper, "PRIMARY KEY")) {
            layout.primaryKey = Names(Parenthesised(item, 0));
            continue;
        }
        if (StartsWithWord(upper, "CONSTRAINT") || StartsWithWord(upper, "UNIQUE")) {
            const size_t unique = upper.find("UNIQUE");
            if (unique != std::string::npos)
                layout.uniqueSets.push_back(Names(Parenthesised(item, unique)));
            continue;
        }
        if (StartsWithWord(upper, "FOREIGN KEY") || StartsWithWord(upper, "CHECK"))
            continue;
        // "Name TEXT NOT NULL" splits into Name and "TEXT NOT NULL". A column without a type has
        // no blank: the whole item is the name and the definition stays empty.
        const size_t end = item.find_first_of(" \t");
        Column column;
        column.name = Unquoted(item.substr(0, end));
        column.definition = end == std::string::npos ? std::string() : Trimmed(item.substr(end));
        const std::string definition = Upper(column.definition);
        column.notNull = definition.find("NOT NULL") != std::string::npos;
        column.hasDefault = definition.find("DEFAULT") != std::string::npos;
        column.primaryKey = definition.find("PRIMARY KEY") != std::string::npos;
        column.unique = definition.find("UNIQUE") != std::string::npos;
        // Keys declared on a column join the table-level lists, so IsKeyColumn has one place to
        // look.
        if (column.primaryKey)
            layout.primaryKey = {column.name};
        if (column.unique)
            layout.uniqueSets.push_back({column.name});
        layout.columns.push_back(std::move(column));
    }
    return layout;
}

bool TableLayout::IsKeyColumn(const std::string& name) const
{
    if (std::find(primaryKey.begin(), primaryKey.end(), name) != primaryKey.end())
        return true;
    return std::any_of(uniqueSets.begin(), uniqueSets.end(), [&](const std::vector<std::string>& set) {
        return std::find(set.begin(), set.end(), name) != set.end();
    });
}

bool TableLayout::CanAdd(const Column& column) const
{
    // "comment TEXT" passes, "rank INT NOT NULL" does not, and "rank INT NOT NULL DEFAULT 0"
    // passes again.
    return !IsKeyColumn(column.name) && (!column.notNull || column.hasDefault);
}

} // namespace Ondrel::JuceOndrelLib
