/*
 * Lets tests change the live catalogue tables in place and puts them back afterwards. The
 * constructor copies the whole Tables object, the setters write through Mutable, and the
 * destructor moves the copy back. Nested fixtures must end in reverse order, or an older state
 * overwrites a newer one.
 */
#include "Catalogue/InstrumentCatalogueFixture.h"

#include "Catalogue/InstrumentCatalogueTables.h"

namespace Ondrel {

// Defined here because the header knows Tables only as an incomplete type.
struct InstrumentCatalogueFixture::Saved {
    InstrumentCatalogue::Tables tables;
};

InstrumentCatalogueFixture::InstrumentCatalogueFixture()
    : mSaved(std::make_unique<Saved>(Saved{InstrumentCatalogue::Mutable()}))
{
}

InstrumentCatalogueFixture::~InstrumentCatalogueFixture()
{
    // References into the tables taken earlier may dangle after this.
    InstrumentCatalogue::Mutable() = std::move(mSaved->tables);
}

void InstrumentCatalogueFixture::SetEntry(uint32_t id, InstrumentCatalogue::Entry entry)
{
    // at throws std::out_of_range for ids of 105 and above, whereas the map setters accept any id.
    InstrumentCatalogue::Mutable().entries.at(id) = std::move(entry);
}

void InstrumentCatalogueFixture::SetCategory(uint32_t id, int32_t category)
{
    InstrumentCatalogue::Mutable().entries.at(id).category = category;
}

void InstrumentCatalogueFixture::SetVersion(uint32_t id, uint32_t version)
{
    InstrumentCatalogue::Mutable().entries.at(id).version = version;
}

void InstrumentCatalogueFixture::SetVariation(int32_t id, InstrumentCatalogue::VariationInfo info)
{
    InstrumentCatalogue::Mutable().variations[id] = std::move(info);
}

void InstrumentCatalogueFixture::SetDisplayName(uint32_t id, std::string displayName)
{
    InstrumentCatalogue::Mutable().displayNames[id] = std::move(displayName);
}

void InstrumentCatalogueFixture::SetRename(std::string oldFolder, std::string fullName)
{
    InstrumentCatalogue::Mutable().renames[std::move(oldFolder)] = std::move(fullName);
}

void InstrumentCatalogueFixture::SetFactoryBanks(uint32_t id, std::vector<std::string> banks)
{
    if (id == 0)
        InstrumentCatalogue::Mutable().instrumentFactoryBanks = std::move(banks);
    else
        InstrumentCatalogue::Mutable().factoryBanks[id] = std::move(banks);
}

} // namespace Ondrel
