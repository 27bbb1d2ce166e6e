#include "PresetCsvTable.h"

#include <algorithm>
#include <iterator>
#include <ostream>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

bool IsAbsentOrAllEqual(const PresetCsvTable::Row& row, size_t count)
{
    const bool anyPresent = std::any_of(row.begin(), row.end(), [](const auto& cell) { return cell.has_value(); });
    if (!anyPresent)
        return true;
    if (row.size() != count)
        return false;
    return std::all_of(row.begin(), row.end(), [&row](const auto& cell) { return cell.has_value() && cell == row.front(); });
}

template <typename Key>
void RemoveAgreeing(std::map<Key, PresetCsvTable::Row>& rows, size_t count)
{
    for (auto it = rows.begin(); it != rows.end();)
        it = IsAbsentOrAllEqual(it->second, count) ? rows.erase(it) : std::next(it);
}

void MoveOneSided(std::map<PresetCsvTable::ParameterKey, PresetCsvTable::Row>& from,
                  std::map<PresetCsvTable::ParameterKey, PresetCsvTable::Row>& to)
{
    for (auto it = from.begin(); it != from.end();) {
        const PresetCsvTable::Row& row = it->second;
        const bool oneSided =
            row.size() < 2 || std::any_of(row.begin(), row.end(), [](const auto& cell) { return !cell.has_value(); });
        if (oneSided) {
            to[it->first] = row;
            it = from.erase(it);
        } else {
            ++it;
        }
    }
}

const std::string& Label(const std::string& key) { return key; }
const std::string& Label(const PresetCsvTable::ParameterKey& key) { return key.first; }

template <typename Key>
void WriteBlock(std::ostream& out, const std::map<Key, PresetCsvTable::Row>& rows, const char* title)
{
    out << '\n' << title << '\n';
    for (const auto& [key, row] : rows)
        out << Label(key) << ',' << PresetCsvTable::JoinCells(row) << '\n';
}

} // namespace

void PresetCsvTable::SetCell(Row& row, size_t column, std::string value)
{
    row.resize(column + 1);
    row[column] = std::move(value);
}

bool PresetCsvTable::HasNamedColumn() const
{
    return std::any_of(names.begin(), names.end(), [](const auto& name) { return name && !name->empty(); });
}

void PresetCsvTable::KeepDifferences(size_t count, bool exactlyTwo)
{
    RemoveAgreeing(info, count);
    RemoveAgreeing(metadata, count);
    RemoveAgreeing(parameters, count);
    RemoveAgreeing(dataParameters, count);
    if (!exactlyTwo)
        return;
    MoveOneSided(parameters, addedParameters);
    MoveOneSided(dataParameters, addedDataParameters);
}

void PresetCsvTable::WriteSection(std::ostream& out, const std::string& title, bool exactlyTwo) const
{
    out << title << ',' << JoinCells(names) << '\n';
    WriteBlock(out, info, "Info");
    WriteBlock(out, metadata, "Metadata");
    WriteBlock(out, parameters, exactlyTwo ? "Modified Parameters" : "Parameters");
    if (exactlyTwo)
        WriteBlock(out, addedParameters, "Added Parameters");
    WriteBlock(out, dataParameters, exactlyTwo ? "Modified Data Parameters" : "Data Parameters");
    if (exactlyTwo)
        WriteBlock(out, addedDataParameters, "Added Data Parameters");
}

std::string PresetCsvTable::QuoteCell(const std::optional<std::string>& value)
{
    if (!value)
        return {};
    std::string quoted = "\"";
    for (const char c : *value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string PresetCsvTable::JoinCells(const Row& row)
{
    std::string joined;
    for (size_t column = 0; column < row.size(); ++column)
        joined += (column == 0 ? "" : ",") + QuoteCell(row[column]);
    return joined;
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
