/*
 * Answers whether a bank is protected by comparing its exact name with the list of its product
 * kind and one extra name.
 */
#include "Catalogue/ProtectedBanks.h"

#include <algorithm>

#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/PresetTaxonomy.h"

namespace Ondrel::JuceOndrelLib::ProtectedBanks {

bool IsProtected(const std::string& bank, int productKind)
{
    const std::vector<std::string>& own = productKind == InstrumentCatalogue::kEffectCategory
                                              ? InstrumentCatalogue::EffectFactoryBankNames()
                                              : InstrumentCatalogue::InstrumentFactoryBankNames();
    // The extra name, host, space and "Factory", counts for both kinds, and a product kind other
    // than kEffectCategory uses the instruments' list.
    return std::find(own.begin(), own.end(), bank) != own.end() ||
           bank == std::string(InstrumentCatalogue::PresetLibraryHostName) + " " + PresetTaxonomy::FactoryBank;
}

} // namespace Ondrel::JuceOndrelLib::ProtectedBanks
