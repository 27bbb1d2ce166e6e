/*
 * Finds a subtype's type by a linear search through one of two catalogue tables, chosen by whether
 * the instrument is an effect.
 */
#include "TypeOfSubtype.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/TypeSubtypeTable.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

TypeOfSubtype GetTypeOfSubtype(int instrumentIndex, const std::string& subtypeName)
{
    // The range checks come first, so IsEffect is asked about catalogue entries alone; an index
    // such as -1 falls back to the instrument table.
    const bool effect = instrumentIndex >= 0 &&
                        static_cast<uint32_t>(instrumentIndex) < InstrumentCatalogue::kEntryCount &&
                        InstrumentCatalogue::IsEffect(static_cast<uint32_t>(instrumentIndex));
    const TypeSubtypeTable::Table& table = effect ? TypeSubtypeTable::Effects() : TypeSubtypeTable::Instruments();
    for (const auto& [type, subtypes] : table)
        if (std::find(subtypes.begin(), subtypes.end(), subtypeName) != subtypes.end())
            return {type, true};
    return {};
}

} // namespace Ondrel::JuceOndrelLib
