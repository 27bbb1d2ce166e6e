#pragma once

#include <cstdint>

namespace Ondrel::JuceOndrelLib::SearchFilters {

// The filter categories an active filter or a search proposal belongs to.
enum FiltersCategories : int64_t {
    Instrument = 0,
    Type = 1,
    Subtype = 2,
    Style = 3,
    Bank = 4,
    StoreBank = 5,
    StorePreset = 6,
    Designer = 7,
    Artist = 8,
};

} // namespace Ondrel::JuceOndrelLib::SearchFilters
