/*
 * Lets handlers share equal parameter tables: Shared looks a table up by hash and full comparison,
 * and Empty serves one static table to handlers without their own.
 */
#include "ProcessorParameterTable.h"

#include "threads/InternedTable.h"

#include <functional>
#include <string_view>

namespace Ondrel::WrapperLib {

namespace {

// Over the keys and names only: equal tables hash alike whatever their order.
struct TableHash {
    size_t operator()(const ProcessorParameterTable& table) const
    {
        // Of the descriptions only the number is hashed, so tables that differ just in their
        // contents get the same hash and are told apart by operator==.
        size_t hash = table.infos.size() * 31 + table.ids.size();
        for (const auto& [name, key] : table.ids)
            hash += std::hash<std::string_view>{}(name) ^ (static_cast<size_t>(key) * 0x9E3779B97F4A7C15ULL);
        return hash;
    }
};

} // namespace

bool ProcessorParameterTable::operator==(const ProcessorParameterTable& other) const
{
    return noValueCounts == other.noValueCounts && infos == other.infos && ids == other.ids;
}

std::shared_ptr<const ProcessorParameterTable> ProcessorParameterTable::Shared(
    std::unique_ptr<ProcessorParameterTable> table)
{
    return InternedTable<ProcessorParameterTable, TableHash>::Of(std::move(table));
}

const std::shared_ptr<const ProcessorParameterTable>& ProcessorParameterTable::Empty()
{
    // Built once, on the first call; the returned reference stays valid until static destruction.
    static const std::shared_ptr<const ProcessorParameterTable> empty = std::make_shared<ProcessorParameterTable>();
    return empty;
}

} // namespace Ondrel::WrapperLib
