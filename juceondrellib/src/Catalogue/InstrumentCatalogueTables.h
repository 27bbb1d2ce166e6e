#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Catalogue/InstrumentCatalogue.h"

namespace Ondrel {

// The catalogue's storage, shared by the look-ups and the test fixture; the
// constructor holds the shipped rows.
struct InstrumentCatalogue::Tables {
    std::array<Entry, kEntryCount> entries;
    // Ids whose full name never carries a number.
    std::set<uint32_t> unversioned;
    std::map<int32_t, VariationInfo> variations;
    // Display names that differ from the entry's name.
    std::map<uint32_t, std::string> displayNames;
    // Folder name of older preset paths -> the instrument's current full name.
    std::map<std::string, std::string> renames;
    // Factory bank names: ids with lists of their own, then the effects' and
    // the instruments' lists.
    std::map<uint32_t, std::vector<std::string>> factoryBanks;
    std::vector<std::string> effectFactoryBanks;
    std::vector<std::string> instrumentFactoryBanks;
    std::map<uint32_t, std::string> excluded;

    Tables();
};

} // namespace Ondrel
