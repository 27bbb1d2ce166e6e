#pragma once

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// What a table of the schema is made of, read from the statement that creates it: its columns with
// their definitions, its primary key and its unique column sets. A table met in a file is compared
// with it column by column and key by key.
struct TableLayout {
    struct Column {
        std::string name;
        std::string definition; // the type and constraints, as the statement writes them
        bool notNull = false;
        bool hasDefault = false;
        bool primaryKey = false; // declared on the column itself
        bool unique = false;     // declared on the column itself
    };

    // Parses the first CREATE TABLE of the statement; an empty layout for any other text.
    static TableLayout Of(const std::string& statement);

    // Whether a missing column can be added in place (ALTER TABLE ADD COLUMN keeps every row): no
    // key of its own or of the table, and a value for the rows there.
    bool CanAdd(const Column& column) const;
    // Whether the column belongs to the primary key or a unique set.
    bool IsKeyColumn(const std::string& name) const;

    std::vector<Column> columns;
    std::vector<std::string> primaryKey;              // in key order
    std::vector<std::vector<std::string>> uniqueSets; // each in declared order
};

} // namespace Ondrel::JuceOndrelLib
