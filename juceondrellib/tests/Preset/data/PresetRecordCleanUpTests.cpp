// Tidying a preset record: macro and hardware-mapping entries by part,
// default and normalised macro names, characteristics the catalogue does not
// allow, the Type derived from the Subtype, and host-state entries.
#include "../../../../basictools/tests/ParamsLogRecorder.h"

#include "Preset/data/MacroDestinations.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetRecordCleanUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ondrel::PresetData;
using Ondrel::PresetRecordCleanUp;
namespace Macros = Ondrel::MacroDestinations;

constexpr int kHost = 60;

// Every entry of macro k's mapping slot i under the prefix, with the slot
// mapping `id`.
void AddMappingSlot(PresetData& record, const std::string& prefix, int k, int i, uint32_t id)
{
    const std::string macro = prefix + "Macro" + std::to_string(k);
    const std::string slot = std::to_string(i);
    record.textParameters[macro + "_Mapped" + slot] = Macros::IdBytes(id);
    for (const char* field : {"_Amount", "_MinValue", "_MaxValue", "_BaseValue", "_TotalValue"})
        record.parameters[macro + field + slot] = 0.5f;
    record.parameters[macro + "_Env" + slot + "_LastActivePointIndex"] = 3.0f;
    for (int j = 1; j <= PresetRecordCleanUp::kCurvePoints; ++j) {
        record.parameters[macro + "_Env" + slot + "_PointX" + std::to_string(j)] = 0.1f;
        record.parameters[macro + "_Env" + slot + "_PointY" + std::to_string(j)] = 0.2f;
    }
}

// Four macros with a value, a name and two mapping slots (slot 1 mapped,
// slot 2 mapping nothing), and hardware mappings 0 to 20, under the prefix.
void AddMacros(PresetData& record, const std::string& prefix)
{
    for (int k = 1; k <= 4; ++k) {
        record.parameters[prefix + "__Macro" + std::to_string(k)] = 0.25f;
        record.textParameters[prefix + "__Macro" + std::to_string(k) + "_Name"] = "Name";
        AddMappingSlot(record, prefix, k, 1, 12);
        AddMappingSlot(record, prefix, k, 2, Macros::kNoDestination);
    }
    for (int h = 0; h <= 20; ++h) {
        record.textParameters[prefix + "__HW_Mapped__" + std::to_string(h)] = Macros::IdBytes(3);
        record.textParameters[prefix + "__Mapped__" + std::to_string(h)] = Macros::IdBytes(3);
    }
}

PresetData HostRecord()
{
    PresetData record;
    record.id.instrumentId = kHost;
    AddMacros(record, "");
    AddMacros(record, "_Slot1_");
    return record;
}

size_t CountWithPrefix(const PresetData& record, const std::string& prefix)
{
    size_t count = 0;
    for (const auto& [key, value] : record.parameters)
        count += key.rfind(prefix, 0) == 0 ? 1 : 0;
    for (const auto& [key, value] : record.textParameters)
        count += key.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

bool Has(const PresetData& record, const std::string& key)
{
    return record.parameters.count(key) + record.textParameters.count(key) > 0;
}

TEST(PresetRecordCleanUpTest, RemovingEveryMacroOfAPartRemovesOnlyThatPartsEntries)
{
    PresetData record = HostRecord();
    const size_t partZero = record.parameters.size() + record.textParameters.size() - CountWithPrefix(record, "_Slot1_");
    ASSERT_TRUE(PresetRecordCleanUp::RemoveMacrosParameters(record, 1, false, 0, false));
    EXPECT_EQ(record.parameters.size() + record.textParameters.size() - CountWithPrefix(record, "_Slot1_"), partZero);
    // What stays of part 1: the hardware mappings past the twenty.
    EXPECT_EQ(CountWithPrefix(record, "_Slot1_"), 2u);
    EXPECT_TRUE(Has(record, "_Slot1___HW_Mapped__20"));
    EXPECT_TRUE(Has(record, "_Slot1___Mapped__20"));
    EXPECT_TRUE(Has(record, "__Macro1"));
    EXPECT_FALSE(PresetRecordCleanUp::RemoveMacrosParameters(record, 1, false, 0, false)); // nothing left to remove
}

TEST(PresetRecordCleanUpTest, KeepingMappedSlotsRemovesOnlySlotsThatMapNothing)
{
    PresetData record = HostRecord();
    const PresetData before = record;
    ASSERT_TRUE(PresetRecordCleanUp::RemoveMacrosParameters(record, 0, true, 0, false));
    // Per macro: the unmapped slot's entry, its five values, its last point and 64 curve points.
    const size_t removedPerMacro = 1 + 5 + 1 + 64;
    EXPECT_EQ(before.parameters.size() + before.textParameters.size() -
                  (record.parameters.size() + record.textParameters.size()),
              4 * removedPerMacro);
    EXPECT_FALSE(Has(record, "Macro3_Mapped2"));
    EXPECT_FALSE(Has(record, "Macro3_Env2_PointY32"));
    EXPECT_TRUE(Has(record, "Macro3_Mapped1"));
    EXPECT_TRUE(Has(record, "Macro3_Env1_PointY32"));
    EXPECT_TRUE(Has(record, "Macro3_TotalValue1"));
    EXPECT_TRUE(Has(record, "__Macro3"));
    EXPECT_TRUE(Has(record, "__Macro3_Name"));
    EXPECT_TRUE(Has(record, "__HW_Mapped__0"));
    EXPECT_EQ(CountWithPrefix(record, "_Slot1_"), CountWithPrefix(before, "_Slot1_"));
}

TEST(PresetRecordCleanUpTest, OneMacroLeavesTheHardwareMappingsAndAnIndexPastTheFourIsRefused)
{
    PresetData record = HostRecord();
    ASSERT_TRUE(PresetRecordCleanUp::RemoveMacrosParameters(record, 0, false, 2, true));
    EXPECT_FALSE(Has(record, "__Macro3"));
    EXPECT_FALSE(Has(record, "Macro3_Mapped1"));
    EXPECT_TRUE(Has(record, "__Macro2"));
    EXPECT_TRUE(Has(record, "__Macro4_Name"));
    for (int h = 0; h <= 20; ++h)
        EXPECT_TRUE(Has(record, "__HW_Mapped__" + std::to_string(h))) << h;

    ParamsLogRecorder log({"preset"});
    const PresetData before = record;
    EXPECT_FALSE(PresetRecordCleanUp::RemoveMacrosParameters(record, 0, false, 4, true));
    EXPECT_EQ(log.Count("[RemoveMacrosParameters] Cannot remove macro at index 4"), 1u);
    EXPECT_TRUE(record.IsSameAs(before));

    // All four without keeping mapped slots: hardware mappings 0 to 19 go, 20 stays.
    ASSERT_TRUE(PresetRecordCleanUp::RemoveMacrosParameters(record, 0, false, 0, false));
    for (int h = 0; h < 20; ++h) {
        EXPECT_FALSE(Has(record, "__HW_Mapped__" + std::to_string(h))) << h;
        EXPECT_FALSE(Has(record, "__Mapped__" + std::to_string(h))) << h;
    }
    EXPECT_TRUE(Has(record, "__HW_Mapped__20"));
    EXPECT_TRUE(Has(record, "__Mapped__20"));
}

TEST(PresetRecordCleanUpTest, MacroNamesAreWrittenAndNormalisedOnTheRecordsShownPart)
{
    PresetData single;
    single.id.instrumentId = 5;
    EXPECT_TRUE(PresetRecordCleanUp::ResetMacroNames(single, 0, false));
    EXPECT_EQ(single.textParameters["__Macro1_Name"], "Brightness");
    EXPECT_EQ(single.textParameters["__Macro2_Name"], "Timbre");
    EXPECT_EQ(single.textParameters["__Macro3_Name"], "Time");
    EXPECT_EQ(single.textParameters["__Macro4_Name"], "Movement");
    single.textParameters["__Macro2_Name"] = "Mine";
    PresetRecordCleanUp::ResetMacroNames(single, 5, true); // no such macro: nothing written
    EXPECT_EQ(single.textParameters["__Macro2_Name"], "Mine");
    PresetRecordCleanUp::ResetMacroNames(single, 1, true);
    EXPECT_EQ(single.textParameters["__Macro2_Name"], "Timbre");

    // A host record holding only its second part shows that part's names.
    PresetData host;
    host.id.instrumentId = kHost;
    host.id.instrumentPart2 = 5;
    EXPECT_EQ(PresetRecordCleanUp::MacroNamePart(host), 2);
    const struct {
        const char* written;
        const char* normalised;
    } names[] = {{"fX", "FX"}, {"LEAD", "Lead"}, {"x", "X"}, {"", ""}};
    for (unsigned k = 1; k <= 4; ++k)
        host.textParameters["_Slot2___Macro" + std::to_string(k) + "_Name"] = names[k - 1].written;
    host.textParameters["__Macro1_Name"] = "LEAD";
    EXPECT_TRUE(PresetRecordCleanUp::NormaliseMacroNames(host));
    for (unsigned k = 1; k <= 4; ++k)
        EXPECT_EQ(host.textParameters["_Slot2___Macro" + std::to_string(k) + "_Name"], names[k - 1].normalised) << k;
    EXPECT_EQ(host.textParameters["__Macro1_Name"], "LEAD"); // another part's name

    // A full two-part multi shows part 0's names.
    host.id.mode = 1;
    host.id.instrumentPart1 = 5;
    EXPECT_EQ(PresetRecordCleanUp::MacroNamePart(host), 0);
}

TEST(PresetRecordCleanUpTest, CharacteristicsKeepOnlyAllowedValuesOfKnownTypes)
{
    const PresetRecordCleanUp::NameTable table = {{"Styles", {"Dark", "Warm"}}, {"Genres", {"Pop"}}};
    Ondrel::PresetDataId identity;
    identity.characteristics = {{"Styles", {"Warm", "Odd", "Dark", "Warm"}}, {"Genres", {"Polka"}}, {"Own", {"Any"}}};
    EXPECT_TRUE(PresetRecordCleanUp::FilterCharacteristics(identity, table));
    EXPECT_EQ(identity.characteristics["Styles"], (std::vector<std::string>{"Warm", "Dark", "Warm"}));
    ASSERT_EQ(identity.characteristics.count("Genres"), 1u);
    EXPECT_TRUE(identity.characteristics["Genres"].empty());
    EXPECT_EQ(identity.characteristics["Own"], std::vector<std::string>{"Any"});
}

TEST(PresetRecordCleanUpTest, TheTypeIsDerivedFromTheFirstOtherTypeListingTheSubtype)
{
    const PresetRecordCleanUp::NameTable types = {{"Bass", {"Sub", "Acid"}}, {"Lead", {"Acid", "Solo"}}};
    const struct {
        const char* type;
        const char* subtype;
        bool changed;
        const char* derived;
    } cases[] = {
        {"Pad", "Acid", true, "Bass"},  // the first listing type
        {"Bass", "Acid", true, "Lead"}, // the current type is passed over
        {"Bass", "Sub", false, "Bass"}, // only the current type lists it
        {"Pad", "Nowhere", false, "Pad"},
    };
    for (const auto& c : cases) {
        Ondrel::PresetDataId identity;
        identity.type = c.type;
        identity.subtype = c.subtype;
        EXPECT_EQ(PresetRecordCleanUp::DeriveTypeFromSubtype(identity, types), c.changed) << c.type << c.subtype;
        EXPECT_EQ(identity.type, c.derived);
        EXPECT_EQ(identity.subtype, c.subtype);
    }
}

TEST(PresetRecordCleanUpTest, HostStateEntriesAreRemovedWhereverTheMarkerStands)
{
    PresetData record;
    record.textParameters = {{"__STATE__RESERVED__1", "a"}, {"x__STATE__RESERVED__", "b"}, {"STATE", "c"}};
    record.parameters["__STATE__RESERVED__f"] = 1.0f;
    EXPECT_TRUE(PresetRecordCleanUp::RemoveStateReservedParameters(record));
    EXPECT_EQ(record.textParameters.size(), 1u);
    EXPECT_EQ(record.parameters.size(), 1u); // only text entries are host state
    EXPECT_FALSE(PresetRecordCleanUp::RemoveStateReservedParameters(record));
}

} // namespace
