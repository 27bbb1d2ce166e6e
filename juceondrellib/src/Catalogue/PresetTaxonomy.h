#pragma once

#include <string>
#include <vector>

namespace Ondrel {

// The preset vocabulary beside the type, characteristic and upgrade tables:
// the display order of the instrument types and the names of the factory
// banks every instrument shares.
class PresetTaxonomy {
public:
    static constexpr const char* FactoryBank = "Factory";
    // Older factory content: a bank of its own, shown with the factory bank.
    static constexpr const char* VintageFactoryBank = "Vintage Factory";

    // The 15 instrument types in the order the browser's type filter shows
    // them (the effect types have no such order).
    static const std::vector<std::string>& InstrumentTypeOrder();
};

} // namespace Ondrel
