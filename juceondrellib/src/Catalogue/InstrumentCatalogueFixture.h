#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Catalogue/InstrumentCatalogue.h"

namespace Ondrel {

// Test-only access to the catalogue: adds fixture rows and variation lists,
// since many preset rules are keyed by instruments whose rows do not ship
// yet. Everything set through one fixture is undone when it is destroyed.
// Not thread-safe: use only while nothing else reads the catalogue.
class InstrumentCatalogueFixture {
public:
    InstrumentCatalogueFixture();
    ~InstrumentCatalogueFixture();
    InstrumentCatalogueFixture(const InstrumentCatalogueFixture&) = delete;
    InstrumentCatalogueFixture& operator=(const InstrumentCatalogueFixture&) = delete;

    void SetEntry(uint32_t id, InstrumentCatalogue::Entry entry);
    void SetCategory(uint32_t id, int32_t category);
    void SetVersion(uint32_t id, uint32_t version);
    void SetVariation(int32_t id, InstrumentCatalogue::VariationInfo info);
    void SetDisplayName(uint32_t id, std::string displayName);
    void SetRename(std::string oldFolder, std::string fullName);
    // For one id, or (id 0) the instruments' list.
    void SetFactoryBanks(uint32_t id, std::vector<std::string> banks);

private:
    struct Saved;
    std::unique_ptr<Saved> mSaved;
};

} // namespace Ondrel
