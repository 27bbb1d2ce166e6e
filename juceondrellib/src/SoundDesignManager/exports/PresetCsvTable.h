#pragma once

#include <cstddef>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// One part's table of the parameter CSV: a column per selected preset, rows
// of identity fields, metadata, parameters and data parameters. Entry i of a
// row belongs to the preset at position i of the selection; absent entries
// are presets without the row.
class PresetCsvTable {
public:
    using Row = std::vector<std::optional<std::string>>;
    // (display name, key): rows sort by the name shown, then by the key.
    using ParameterKey = std::pair<std::string, std::string>;

    // The column titles, at the column of each preset that has this part.
    Row names;
    std::map<std::string, Row> info;
    std::map<std::string, Row> metadata;
    std::map<ParameterKey, Row> parameters;
    std::map<ParameterKey, Row> dataParameters;
    std::map<ParameterKey, Row> addedParameters;
    std::map<ParameterKey, Row> addedDataParameters;

    static void SetCell(Row& row, size_t column, std::string value);
    template <typename Key>
    static void SetCell(std::map<Key, Row>& rows, const Key& key, size_t column, std::string value)
    {
        SetCell(rows[key], column, std::move(value));
    }

    bool HasNamedColumn() const;
    // Drops rows with no value and rows where all `count` presets agree;
    // with exactlyTwo, rows only one of the two has move to the added maps.
    void KeepDifferences(size_t count, bool exactlyTwo);
    // Title line, then the blocks ("Modified"/"Added" titles with exactlyTwo).
    void WriteSection(std::ostream& out, const std::string& title, bool exactlyTwo) const;

    // Absent: empty; present: in double quotes with inner quotes doubled.
    static std::string QuoteCell(const std::optional<std::string>& value);
    static std::string JoinCells(const Row& row);
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
