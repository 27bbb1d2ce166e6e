/*
 * Reads instrument, version and variation data from single parts of a preset record and derives
 * other fields from it. Part 0 is read from the record's own identity, while higher parts go
 * through SlotOf, which turns the 1-based number into a slot index and gives null past the end.
 * SetSlotInstrumentFields uses the same look-ups to copy slot data into the host identity, and
 * MakePresetDescriptionJson works from an identity alone.
 */
#include "PresetRecordHelpers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "PresetData.h"
#include "PresetFolders.h"

namespace Ondrel {
namespace {

// The slot identity of part n (n >= 1), or null after logging the missing slot.
const PresetDataId* SlotOf(const PresetData& record, unsigned part)
{
    if (part >= 1 && part <= record.slots.size())
        return &record.slots[part - 1];
    CSingleton<CLog>::GetInstance()->LogArgs("preset", CLog::kInfo, "Cannot get instrument on slot ", part, " - only ",
                                             record.slots.size(), " slots availables");
    return nullptr;
}

} // namespace

int GetSlotInstrumentId(const PresetData& record, unsigned part)
{
    if (part == 0)
        return record.id.instrumentId;
    const PresetDataId* slot = SlotOf(record, part);
    return slot == nullptr ? 0 : slot->instrumentId;
}

std::string GetSlotInstrumentVersion(const PresetData& record, unsigned part)
{
    if (part == 0)
        return record.id.instrumentVersion;
    const PresetDataId* slot = SlotOf(record, part);
    return slot == nullptr ? std::string() : slot->instrumentVersion;
}

VersionNumber GetSlotInstrumentVersionNumber(const PresetData& record, int part)
{
    // A negative part becomes a very large unsigned number here, so SlotOf refuses it and the
    // result is the default version number.
    std::string version = GetSlotInstrumentVersion(record, static_cast<unsigned>(part));
    if (version.empty())
        return {};
    while (std::count(version.begin(), version.end(), '.') > 2)
        version.erase(version.rfind('.'));
    return VersionNumber(version);
}

void SetSlotInstrumentFields(PresetData& record)
{
    PresetDataId& id = record.id;
    if (!InstrumentCatalogue::IsMultiPart(id.instrumentId))
        return;
    const PresetDataId* first = SlotOf(record, 1);
    id.instrumentPart1 = first == nullptr ? 0 : first->instrumentId;
    const PresetDataId* second = SlotOf(record, 2);
    id.instrumentPart2 = second == nullptr ? 0 : second->instrumentId;
    first = SlotOf(record, 1);
    // A missing slot gives -1 and a slot that is there gives at least 0, so a stored variation of
    // -1 becomes 0 and the two cases stay distinct.
    id.part1VariationIdx = first == nullptr ? -1 : std::max(first->variation, 0);
    second = SlotOf(record, 2);
    id.part2VariationIdx = second == nullptr ? -1 : std::max(second->variation, 0);
    id.instVersionPart1 = GetSlotInstrumentVersion(record, 1);
    id.instVersionPart2 = GetSlotInstrumentVersion(record, 2);
}

nlohmann::json MakePresetDescriptionJson(const PresetDataId& identity, bool modified)
{
    nlohmann::json description = nlohmann::json::object();
    const std::string instrument = PresetFolders::InstrumentFolder(identity.instrumentId);
    description["path"] = instrument + "/" + PresetFolders::BuildPresetFilePath(identity, "", identity.isFactory);
    if (!identity.isFactory) {
        description["preset_name"] = identity.name;
        description["type_name"] = identity.type;
        // A negative id is caught before the cast, which would turn -1 into 4294967295 and look up
        // that number.
        description["instrument_name"] =
            identity.instrumentId < 0 ? std::string()
                                      : InstrumentCatalogue::GetName(static_cast<uint32_t>(identity.instrumentId));
    }
    if (modified)
        description["preset_modified"] = "1";
    return description;
}

} // namespace Ondrel
