// The per-instrument guideline rules: a table of fixture records with the
// lines each rule files (warnings, errors), the repaired parameter values and
// the changed flag; the modified log line of the repairing rules.
#include "../../../basictools/tests/ParamsLogRecorder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetData.h"
#include "Preset/PresetValidationReport.h"
#include "SoundDesignManager/PresetGuidelines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ondrel::PresetData;
using Ondrel::PresetValidationReport;
using Ondrel::JuceOndrelLib::SoundDesignManager::CheckPresetGuidelines;

using Parameters = std::map<std::string, float>;
// Kind and text: for kind 17 the rule's own text (the test frames it as a
// warning line in the warnings and a failure line in the errors); for
// other kinds the entry's whole message.
using Findings = std::vector<std::pair<int, std::string>>;

// One run of the check on one preset. The two findings lists are compared in full, so an empty
// list means that nothing may be filed.
struct GuidelineCase {
    const char* label;
    int instrumentId;
    // With "Template" the rows for ids 3, 6, 7 and 8 expect no lines at all, while id 4 is still
    // checked and repaired.
    const char* type;
    Parameters before;
    // The flag is an input as well as a result: in the id 8 row that starts with true, the warning
    // is filed but no slot is repaired.
    bool changedBefore;
    // An entry listed twice must be filed twice, as for the unknown selector in slot 5.
    Findings warnings;
    Findings errors;
    // Only the names listed here are looked at, so an empty map checks no value. A name absent
    // from `before` must have been added by the check, as Contrabass is at 0 in the ensemble row.
    Parameters after;
    bool changedAfter;
};

constexpr const char* kName = "Night Pad";

// Kind 17 with " - " gives the instrument name in brackets, then "Night Pad - Modulation Matrix
// OFF." The full stop is added here, so the texts in the table go without one. Other kinds pass
// through unchanged.
std::string Frame(int instrumentId, int kind, const std::string& text, const char* separator)
{
    if (kind != 17)
        return text;
    return "[" + Ondrel::InstrumentCatalogue::GetName(static_cast<uint32_t>(instrumentId)) + "] " + kName +
           separator + text + ".";
}

// Lists the entries kind by kind: the order within a kind survives, the order in which different
// kinds were filed does not.
Findings Flatten(const PresetValidationReport& report)
{
    Findings found;
    for (const auto& [kind, entries] : report.Entries())
        for (const auto& entry : entries)
            found.emplace_back(kind, entry.message);
    return found;
}

Findings Expected(int instrumentId, const Findings& texts, const char* separator)
{
    Findings framed;
    for (const auto& [kind, text] : texts)
        framed.emplace_back(kind, Frame(instrumentId, kind, text, separator));
    // Brings a row into the order Flatten yields: {41, ...}, {17, ...} becomes 17, then 41. The
    // sort has to be stable because the order of lines within one kind is part of the comparison.
    std::stable_sort(framed.begin(), framed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return framed;
}

const char* const kReorder = "FX 5 active will not be accessible on Polyvane - please reorder your fx";
// Must stay above kCases: both are built at start-up in the order written, and rows of the table
// copy from this map.
const Parameters kOrganAllOn{{"Flanger On/Off", 1}, {"Phaser On/Off", 1}, {"Chorus On/Off", 1},
                             {"Delay On/Off", 1},   {"Overdrive On/Off", 1}};

// Works on a copy of `base`, and `more` wins where both have a name. That is how a row switches a
// single effect off again, such as Flanger from 1 to 0.
Parameters With(Parameters base, const Parameters& more)
{
    for (const auto& [name, value] : more)
        base[name] = value;
    return base;
}

// In the reorder row only Delay and Overdrive are on: 0.75 and 1 move from slots 2 and 5 to slots
// 1 and 2, and the other selectors follow as 0, 0.25, 0.5. The unknown 0.3 in slot 1 gives way to
// the missing 0, which ends up in slot 5; an unknown 0.6 in slot 5, or two slots holding 0, leaves
// the slots as they were. Free matrix slots are taken from opposite ends: id 3 fills slot 6
// although slot 2 holds 0.8 too, id 8 fills slot 2, the first one after the used slot 1.
const std::vector<GuidelineCase> kCases{
    {"organ five different effects all on", 14, "", With(kOrganAllOn, {{"FX 1", 0}, {"FX 2", 0.25f}, {"FX 3", 0.5f}, {"FX 4", 0.75f}, {"FX 5", 1}}), false,
     {{17, "All slots active. Knob 5 will not be accessible on Polyvane"}}, {},
     {{"FX 1", 0}, {"FX 2", 0.25f}, {"FX 3", 0.5f}, {"FX 4", 0.75f}, {"FX 5", 1}}, false},
    {"organ slot 5 active is reordered", 14, "",
     {{"FX 1", 0.5f}, {"FX 2", 0.75f}, {"FX 3", 0}, {"FX 4", 0.25f}, {"FX 5", 1}, {"Delay On/Off", 1}, {"Overdrive On/Off", 1}}, false,
     {{17, kReorder}}, {}, {{"FX 1", 0.75f}, {"FX 2", 1}, {"FX 3", 0}, {"FX 4", 0.25f}, {"FX 5", 0.5f}}, true},
    {"organ unknown selector in slot 1", 14, "",
     With(kOrganAllOn, {{"FX 1", 0.3f}, {"FX 2", 0.25f}, {"FX 3", 0.5f}, {"FX 4", 0.75f}, {"FX 5", 1}, {"Flanger On/Off", 0}}), false,
     {{41, kName}, {17, kReorder}}, {}, {{"FX 1", 0.25f}, {"FX 2", 0.5f}, {"FX 3", 0.75f}, {"FX 4", 1}, {"FX 5", 0}}, true},
    {"organ unknown selector in slot 5", 14, "",
     With(kOrganAllOn, {{"FX 1", 0}, {"FX 2", 0.25f}, {"FX 3", 0.5f}, {"FX 4", 0.75f}, {"FX 5", 0.6f}}), false,
     {{41, kName}, {41, kName}}, {}, {{"FX 5", 0.6f}}, false},
    {"organ two slots on one effect", 14, "",
     With(kOrganAllOn, {{"FX 1", 0}, {"FX 2", 0}, {"FX 3", 0.25f}, {"FX 4", 0.75f}, {"FX 5", 1}, {"Phaser On/Off", 0}}), false,
     {{17, kReorder}}, {{42, kName}}, {{"FX 1", 0}, {"FX 2", 0}, {"FX 5", 1}}, false},
    {"ensemble bass on without volume", 12, "", {{"Cello", 0.2f}, {"Bass Volume", 0}, {"Upper Volume", 0.7f}}, false,
     {{17, "Some Bass instrument active but Bass Volume is 0 => disable Contrabass and Cello and set Bass Volume to 0.5 for PV integration"}}, {},
     {{"Bass Volume", 0.5f}, {"Contrabass", 0}, {"Cello", 0}}, true},
    {"matrix lfo to cutoff uses the last free slot", 3, "",
     {{"MODULATION02_INPUT", 0.8f}, {"MODULATION06_INPUT", 0.8f}, {"TRAPPE_MODUL", 1}}, false,
     {{17, "LFO must be connected on CUTOFF on modulation matrix (Slot 6 Available)"}}, {},
     {{"MODULATION06_INPUT", 0.53333336f}, {"MODULATION06_AMOUNT", 0.5f}, {"MODULATION06_OUTPUT", 0.31428573f}, {"MODULATION02_INPUT", 0.8f}}, true},
    {"matrix lfo to cutoff without a free slot", 3, "", {{"TRAPPE_MODUL", 0}}, false,
     {{17, "LFO must be connected on CUTOFF on modulation matrix"}, {17, "Modulation Matrix OFF"}}, {}, {}, false},
    {"matrix lfo connected", 3, "",
     {{"MODULATION04_INPUT", 0.53333336f}, {"MODULATION04_OUTPUT", 0.31428573f}, {"TRAPPE_MODUL", 1}}, false, {}, {}, {}, false},
    {"template skips id 3", 3, "Template", {}, false, {}, {}, {}, false},
    {"template skips id 6", 6, "Template", {{"SYNTH_MODE", 1}}, false, {}, {}, {}, false},
    {"template skips id 7", 7, "Template", {{"VST3_CtrlModWheel", 0.5f}}, false, {}, {}, {}, false},
    {"template skips id 8", 8, "Template", {}, false, {}, {}, {}, false},
    {"template still checks id 4", 4, "Template", {{"ON_CHORUS", 1}}, false,
     {{17, "Sustain Time = 0, No Sustain Effect"}}, {}, {{"SUSTAIN_TIME", 1}, {"PEDALE_SUSTAIN_ON", 1}}, true},
    {"sustain without pedal", 4, "", {{"SUSTAIN_TIME", 0.4f}}, false,
     {{17, "Sustain Time defined but Pedal not activated"},
      {17, "Chorus Off / Tremolo Off / Depth = 0. Set the depth to a value > 0 to improve efficiency into Polyvane"}}, {},
     {{"SUSTAIN_TIME", 0.4f}}, false},
    {"lfo routing already changed: warning only", 8, "", {}, true,
     {{17, "LFO not connected on modulation matrix / filter / vco1 / vco2"}}, {}, {{"Modulation 1 Source", 0}}, true},
    {"lfo routing repaired in the first empty slot", 8, "", {{"Modulation 1 Source", 0.25f}}, false,
     {{17, "LFO not connected on modulation matrix / filter / vco1 / vco2"}}, {},
     {{"Modulation 2 Source", 0.875f}, {"Modulation 2 Amount", 0.5f}, {"Modulation 2 Destination", 0.30769232f}}, true},
    {"lfo routing without an empty slot", 8, "",
     {{"Modulation 1 Source", 0.1f}, {"Modulation 2 Source", 0.1f}, {"Modulation 3 Source", 0.1f}, {"Modulation 4 Source", 0.1f},
      {"Modulation 5 Source", 0.1f}, {"Modulation 6 Source", 0.1f}, {"Modulation 7 Source", 0.1f}, {"Modulation 8 Source", 0.1f}}, false,
     {{17, "LFO not connected on modulation matrix / filter / vco1 / vco2"}}, {{17, "LFO not connected - no empty slot"}}, {}, false},
    {"lfo routed through the matrix", 8, "", {{"Modulation 7 Source", 1.0f}}, false, {}, {}, {}, false},
    {"lfo routed to vco1 at a mix other than half", 8, "", {{"VCO1 Modulation Source", 0.3f}, {"VCO1 Mix", 0.6f}}, false, {}, {}, {}, false},
    {"matrix line 1 without lfo", 6, "", {{"SYNTH_MODE", 1}, {"MATRIX_AMOUNT1", 0.7f}}, false,
     {{17, "LFO not connected"}}, {}, {{"MATRIX_LINE_1", 64.0f}, {"MATRIX_AMOUNT1", 0}}, true},
    {"envelope amounts empty", 5, "", {}, false, {{17, "Amount ADSR empty"}}, {}, {{"VST3_CtrlModWheel", 0}}, false},
    {"envelope amount set", 5, "", {{"AMOUNT_FM2_FILTER", 0.1f}}, false, {}, {}, {}, false},
    {"mod wheel reported", 7, "", {{"VST3_CtrlModWheel", 0.25f}}, false, {{17, "Mod Wheel activated 0.250000"}}, {}, {}, false},
    {"other instrument untouched", 40, "", {{"FX 1", 0.3f}}, false, {}, {}, {{"FX 1", 0.3f}}, false},
};

class PresetGuidelinesTest : public ::testing::TestWithParam<GuidelineCase> {};

TEST_P(PresetGuidelinesTest, FilesTheLinesAndRepairs)
{
    const GuidelineCase& c = GetParam();
    PresetData preset;
    preset.id.name = kName;
    preset.id.instrumentId = c.instrumentId;
    preset.id.type = c.type;
    preset.parameters = c.before;
    // Taken before the call, because the check can add parameters that the preset lacks.
    const size_t sizeBefore = preset.parameters.size();
    PresetValidationReport errors("/presets");
    PresetValidationReport warnings("/presets");
    bool changed = c.changedBefore;

    // Errors come before warnings; both have the same type, so swapping them would still compile.
    CheckPresetGuidelines(errors, warnings, preset, changed);

    EXPECT_EQ(Flatten(warnings), Expected(c.instrumentId, c.warnings, " - "));
    EXPECT_EQ(Flatten(errors), Expected(c.instrumentId, c.errors, " (failed). "));
    for (const auto& [name, value] : c.after) {
        // Stops at a missing name and prints it, where at() below would throw.
        ASSERT_TRUE(preset.parameters.count(name)) << name;
        // Compared exactly, without a tolerance, so a literal in the table needs enough digits to
        // name the very float that is written, as 0.53333336f does.
        EXPECT_EQ(preset.parameters.at(name), value) << name;
    }
    EXPECT_EQ(changed, c.changedAfter);
    // For id 40 not even a missing parameter may be added, which the partial `after` map would not
    // reveal.
    if (c.instrumentId == 40)
        EXPECT_EQ(preset.parameters.size(), sizeBefore);
}

INSTANTIATE_TEST_SUITE_P(Rules, PresetGuidelinesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs each to be unique. "template skips id 3" becomes
                             // "template_skips_id_3", so two labels must not differ in spaces or
                             // punctuation alone.
                             std::string name = info.param.label;
                             for (char& each : name)
                                 if (!std::isalnum(static_cast<unsigned char>(each)))
                                     each = '_';
                             return name;
                         });

TEST(PresetGuidelinesLog, RepairsWriteTheModifiedLine)
{
    ParamsLogRecorder log({"common"});
    PresetData preset;
    preset.id.name = kName;
    preset.id.instrumentId = 3;
    // As in the table's id 3 row with slot 6, an input of 0.8 counts as a free slot, so the rule
    // has somewhere to write its repair.
    preset.parameters["MODULATION05_INPUT"] = 0.8f;
    PresetValidationReport errors;
    PresetValidationReport warnings;
    bool changed = false;
    CheckPresetGuidelines(errors, warnings, preset, changed);
    EXPECT_EQ(log.Count(std::string(kName) + " (modified)"), 1u);

    // A warning that repairs nothing logs its line but no modified line.
    log.Clear();
    // With the slot 5 input gone there is no free slot left, so the rule can only warn. The
    // reports and the flag carry over from the first call; just the log is looked at from here on.
    preset.parameters.clear();
    // At 0 this parameter would bring the "Modulation Matrix OFF" line as well.
    preset.parameters["TRAPPE_MODUL"] = 1;
    CheckPresetGuidelines(errors, warnings, preset, changed);
    EXPECT_EQ(log.Count(" (modified)"), 0u);
    EXPECT_EQ(log.Count("LFO must be connected on CUTOFF"), 1u);
}

// Complements the table's id 7 row, where a wheel value of 0.25 is reported: here the parameter is
// absent at the start.
TEST(PresetGuidelinesLog, AMissingModWheelIsAddedAtZero)
{
    PresetData preset;
    preset.id.instrumentId = 7;
    PresetValidationReport errors;
    PresetValidationReport warnings;
    bool changed = false;
    CheckPresetGuidelines(errors, warnings, preset, changed);
    // The value filled in is 0, which does not count as an activated wheel, so no line is filed
    // for it.
    EXPECT_TRUE(warnings.Entries().empty());
    ASSERT_TRUE(preset.parameters.count("VST3_CtrlModWheel"));
    EXPECT_EQ(preset.parameters.at("VST3_CtrlModWheel"), 0.0f);
}

} // namespace
