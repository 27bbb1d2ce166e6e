#pragma once

#include <array>
#include <map>
#include <set>

#include "Catalogue/InstrumentCatalogue.h"

namespace Ondrel {

// The catalogue's storage, shared by the look-ups and the test fixture.
struct InstrumentCatalogue::Tables {
  std::array<Entry, kEntryCount> entries;
  std::set<uint32_t> unversioned;
  std::map<int32_t, VariationInfo> variations;

  Tables();
};

} // namespace Ondrel
