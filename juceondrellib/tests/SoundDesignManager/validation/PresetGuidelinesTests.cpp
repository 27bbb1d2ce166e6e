// The per-instrument guideline rules: a table of fixture records with the
// lines each rule files (warnings, errors), the repaired parameter values and
// the changed flag; the modified log line of the repairing rules.
#include "../../../../basictools/tests/ParamsLogRecorder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/PresetValidationReport.h"
#include "SoundDesignManager/validation/PresetGuidelines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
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

// One row: the preset before the check, the lines expected in each report, and the state after it.
// The parameters listed as the result are not the whole map: each named key must exist with
// exactly that value, and other keys go unchecked. A value of 0 there can therefore prove that the
// check added a key the row did not supply.
struct GuidelineCase {
    const char* label;
    int instrumentId;
    const char* type;
    Parameters before;
    bool changedBefore;
    Findings warnings;
    Findings errors;
    Parameters after;
    bool changedAfter;
    // Texts, slots, version and mode beyond the float parameters.
    std::function<void(PresetData&)> setup = {};
};

// The preset name is part of the framed lines and is also the whole message of kinds 41 and 42,
// which is why rows use it as their text.
constexpr const char* kName = "Night Pad";

// Builds the full line for kind 17 from the short text in a row. With " - " as separator, the mod
// wheel row becomes the catalogue name in brackets, then "Night Pad - Mod Wheel activated
// 0.250000.". The final full stop is added here, so row texts leave it out.
std::string Frame(int instrumentId, int kind, const std::string& text, const char* separator)
{
    if (kind != 17)
        return text;
    return "[" + Ondrel::InstrumentCatalogue::GetName(static_cast<uint32_t>(instrumentId)) + "] " + kName +
           separator + text + ".";
}

// Turns the report, grouped by kind, into a flat list of kind and message. Entries of one kind
// keep the order in which they were filed, so the comparison also checks that order.
Findings Flatten(const PresetValidationReport& report)
{
    Findings found;
    for (const auto& [kind, entries] : report.Entries())
        for (const auto& entry : entries)
            found.emplace_back(kind, entry.message);
    return found;
}

// Builds the list that Flatten should return. The separator tells the two reports apart, so a line
// filed in the wrong one fails the comparison.
Findings Expected(int instrumentId, const Findings& texts, const char* separator)
{
    Findings framed;
    for (const auto& [kind, text] : texts)
        framed.emplace_back(kind, Frame(instrumentId, kind, text, separator));
    // The report is grouped by kind while rows may list lines in another order, such as 41 before
    // 17. The sort must be stable, because two lines of kind 17 have to keep the order the row
    // gives them.
    std::stable_sort(framed.begin(), framed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return framed;
}

// Shared by the rows where the organ's slot 5 holds an active effect while another slot could take
// it.
const char* const kReorder = "FX 5 active will not be accessible on Polyvane - please reorder your fx";
// With the five switches on, the rows vary only the slot selectors, or turn a single effect off
// through With.
const Parameters kOrganAllOn{{"Flanger On/Off", 1}, {"Phaser On/Off", 1}, {"Chorus On/Off", 1},
                             {"Delay On/Off", 1},   {"Overdrive On/Off", 1}};

// Takes the base by value, so the shared constants stay unchanged. On a duplicate name the second
// map wins: adding "Flanger On/Off" at 0 to the all-on set turns off just that one.
Parameters With(Parameters base, const Parameters& more)
{
    for (const auto& [name, value] : more)
        base[name] = value;
    return base;
}

// In the reorder row only Delay and Overdrive are on, at selectors 0.75 and 1 in slots 2 and 5.
// They move to slots 1 and 2, and the rest follow as 0, 0.25, 0.5. With 0.3 in slot 1, the unknown
// value is dropped and the unused 0 goes to slot 5. In the matrix rows an input of 0.8 marks a
// free slot: 2 and 6 are free, and 6 is taken. The routing of instrument 8 instead takes the first
// empty slot, and when the changed flag is already set it only warns.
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


// Rule 9: slots 1 and 2 use envelopes 1 and 2 elsewhere; VCA2 and the cutoff
// LFO are routed so only the filter envelope is missing.
Parameters VoiceSlots(const Parameters& more)
{
    // Slots 1 to 6 are occupied, so slot 7 is the first free one. Sources are steps of 1/27:
    // envelopes 1 and 2 sit at 11/27 and 12/27, and the repair writes 13/27 (0.4814815) for
    // envelope 3. The row with all envelopes used places 13/27, 14/27 and 15/27 on other inputs,
    // which leaves nothing to assign and turns the repair into an error line.
    return With({{"Voice1_ModSlot1_src", 0.4074074f}, {"Voice1_ModSlot1_dest", 0.21276596f},
                 {"Voice1_ModSlot2_src", 0.44444445f}, {"Voice1_ModSlot2_dest", 0.5f},
                 {"Voice1_ModSlot3_src", 0.5925926f}, {"Voice1_ModSlot3_dest", 0.14893617f},
                 {"Voice1_ModSlot4_src", 0.1f}, {"Voice1_ModSlot5_src", 0.1f}, {"Voice1_ModSlot6_src", 0.1f}},
                more);
}

// Makes a setup step that appends one slot per name, in order. The position matters: nine names
// give no warning and ten do, but ten with "Empty" in second place give none.
std::function<void(PresetData&)> VoiceNames(std::vector<const char*> names)
{
    // Captured by copy, because the step runs long after the table is built and the argument is
    // gone.
    return [names](PresetData& preset) {
        for (const char* name : names) {
            Ondrel::PresetDataId slot;
            slot.name = name;
            preset.slots.push_back(slot);
        }
    };
}

// Makes a setup step that fills text parameters and also overwrites version and mode. A row that
// does not care about the version gets "3.2.0"; passing an empty one tests a preset without a
// version, which is an error only when a source selector is present.
std::function<void(PresetData&)> Texts(std::map<std::string, std::string> texts, std::string version = "3.2.0",
                                       int mode = 0)
{
    // All three values are copied into the step, since it is called after this function has
    // returned.
    return [texts, version, mode](PresetData& preset) {
        for (const auto& [key, text] : texts)
            preset.textParameters[key] = text;
        preset.id.instrumentVersion = version;
        preset.id.mode = mode;
    };
}

// A mapping entry of four such bytes counts as no mapping: a named macro with only these entries
// is reported.
const std::string kUnmapped("\xff\xff\xff\xff", 4);
// The length must be given. Built from the literal alone, the string would stop at the first zero
// byte and hold one byte instead of four, and so be too short to count as a mapping.
const std::string kMapped("\x03\x00\x00\x00", 4);
// Every band has a gain away from 0.5 and both shelves are on, so no repair applies. Setting band
// 3 to gain 0.5 with a Q of 0.3 makes it a default band, and its Q is then set to 0.1. Switching
// the low shelf off gets it turned on again with its gain at 0.5.
const Parameters kEqualizerClean{{"Equalizer Low Shelf Active", 1}, {"Equalizer High Shelf Active", 1},
                                 {"Equalizer Band 1 Gain", 0.6f}, {"Equalizer Band 1 Active", 1},
                                 {"Equalizer Band 2 Gain", 0.6f}, {"Equalizer Band 2 Active", 1}, {"Equalizer Band 2 Q", 0.4f},
                                 {"Equalizer Band 3 Gain", 0.6f}, {"Equalizer Band 3 Active", 1}};
// A wavetable preset that meets every rule: highlights, mod wheel, macros, both effects.
const Parameters kWavetableClean{{"Modulations_Env_MW_Amount", 0.2f}, {"Modulations_A_Macro 1_Amount", 0.1f},
                                 {"Modulations_A_Macro 2_Amount", 0.1f}, {"Modulations_B_Macro 3_Amount", 0.1f},
                                 {"Modulations_C_Macro 4_Amount_x", 0.1f}, {"FX1_ModuleType", 0.2f}, {"FX2_ModuleType", 0.2f}};
// Two is the lowest accepted number of highlights, so removing one entry is enough to bring the
// warning.
const std::map<std::string, std::string> kTwoHighlights{{"Highlight_1", "a"}, {"Highlight_2", "b"}};
// A bypass value of 1 means the effect is heard: the failures row leaves both bypass keys out and
// expects both effects reported as bypassed. The Polyphony of 0.7 stays clear of the unison
// warnings, so rows can change one side at a time.
const Parameters kPolyClean{{"ModMatrixAmount_Src8_Dest7", 0.7f}, {"ModMatrixDest7", 0.2f}, {"FX1_ModuleType", 0.1f},
                            {"FX1_Bypass", 1}, {"FX2_ModuleType", 0.1f}, {"FX2_Bypass", 1}, {"Polyphony", 0.7f}};

// The vca2 row uses 0.2127659 where the exact step is 0.21276596, so the destination must be
// matched with a tolerance. In the selector row the added half, as in 18.5 / 27, puts the value in
// the middle of step 18, where float rounding cannot move it to a neighbour. For instrument 51, a
// Polyphony of 0.2 reads as 3 and a UnisonNb of 0.5 as 5, hence the advice to raise poly; 0.3 and
// 0.4 both read as 4, and that warning is expected even with UnisonOn at 0.
const std::vector<GuidelineCase> kVoiceCases{
    {"voice env assigned to the first free slot", 13, "", VoiceSlots({}), false,
     {{17, "No Envelope assigned to filter"}}, {},
     {{"Voice1_ModSlot7_src", 0.4814815f}, {"Voice1_ModSlot7_dest", 0.14893617f}, {"Voice1_ModSlot7_amount", 0.5f},
      {"Voice1_Env3_Decay", 0.41269842f}, {"Voice1_Env3_Amp", 1}, {"Voice1_Env3_Delay", 0}, {"Voice1_Env3_Attack", 0},
      {"Voice1_Env3_Sustain", 0}, {"Voice1_Env3_Release", 0}}, true},
    {"voice all envelopes used", 13, "",
     VoiceSlots({{"Voice1_Lag_In", 0.4814815f}, {"Voice1_Track2_Input", 0.5185185f}, {"Voice1_LFO4_Input", 0.5555556f}}), false,
     {{17, "No Envelope assigned to filter"}}, {{17, "No Env mapped on Filter Freq/Res - no Env available"}},
     {{"Voice1_ModSlot7_src", 0}}, false},
    {"voice vca2 within tolerance and lfo 0.7407407 is none", 13, "",
     {{"Voice1_ModSlot1_src", 0.5555556f}, {"Voice1_ModSlot1_dest", 0.2127659f}, {"Voice1_ModSlot2_src", 0.4074074f},
      {"Voice1_ModSlot2_dest", 0.17021276f}, {"Voice1_ModSlot3_src", 0.7407407f}, {"Voice1_ModSlot3_dest", 0.14893617f}}, false,
     {{17, "No LFO as input of CUTOFF on modulation"}}, {}, {}, false},
    {"voice slots nine", 26, "", {}, false, {}, {}, {}, false, VoiceNames({"a", "b", "c", "d", "e", "f", "g", "h", "i"})},
    {"voice slots ten", 26, "", {}, false,
     {{17, "More than 8 Voices defined, cannot access all voices level in Polyvane (8 faders available)"}}, {}, {}, false,
     VoiceNames({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})},
    {"voice slots gap before slot 5", 26, "", {}, false, {}, {}, {}, false,
     VoiceNames({"a", "Empty", "c", "d", "e", "f", "g", "h", "i", "j"})},
    {"default macro name", 25, "", {}, false,
     {{17, "Default Macro. Probably no real effect => please make sure the macros are well connected and update the name to what the macro do"}},
     {}, {}, false, Texts({{"Macro 3 Name", "Carr Env RM"}})},
    {"default macro name on the wrong macro", 25, "", {}, false, {}, {}, {}, false, Texts({{"Macro 4 Name", "Carr Env RM"}})},
    {"equalizer clean band untouched", 28, "", With(kEqualizerClean, {{"Equalizer Band 1 Q", 0.4f}}), false, {}, {},
     {{"Equalizer Band 2 Q", 0.4f}}, false},
    {"equalizer default band gets q 0.1", 28, "",
     With(kEqualizerClean, {{"Equalizer Band 3 Gain", 0.5f}, {"Equalizer Band 3 Q", 0.3f}}), false,
     {{17, "Bad Equalizer Band 3 Q default value -> set to 0.1f"}}, {}, {{"Equalizer Band 3 Q", 0.1f}}, true},
    {"equalizer shelves switched on", 28, "", With(kEqualizerClean, {{"Equalizer Low Shelf Active", 0}}), false,
     {{17, "Equalizer Low Shelf Not Active"}}, {}, {{"Equalizer Low Shelf Active", 1}, {"Equalizer Low Shelf Gain", 0.5f}}, true},
    {"host named macro unmapped and fx off", 60, "", {{"FX1_OnOff", 0}, {"FX2_OnOff", 1}}, false,
     {{17, "Macro 1 has a defined name but no assigned paramaters"}, {17, ": FX1_OnOff is OFF"}}, {}, {}, false,
     [](PresetData& preset) {
         // The prefix of part 1 comes from the catalogue, so the keys match those the rule looks
         // up. Macro names are stored without it, mappings with it.
         const std::string prefix = Ondrel::InstrumentCatalogue::GetPartPrefixAndName(1, 60).first;
         preset.textParameters["__Macro1_Name"] = "Cutoff";
         preset.textParameters["__Macro2_Name"] = "Drive";
         // Macro 1 has a name and four entries, none of them mapped, so it must be reported.
         for (int j = 1; j <= 4; ++j)
             preset.textParameters[prefix + "Macro1_Mapped" + std::to_string(j)] = kUnmapped;
         // A single mapped entry is enough, and it need not be the first: macro 2 has only its
         // third and gives no warning.
         preset.textParameters[prefix + "Macro2_Mapped3"] = kMapped;
     }},
    {"host short mapping counts as unmapped", 60, "", {}, false,
     {{17, "Macro 3 has a defined name but no assigned paramaters"}}, {}, {}, false,
     [](PresetData& preset) {
         const std::string prefix = Ondrel::InstrumentCatalogue::GetPartPrefixAndName(1, 60).first;
         // Too short to hold a mapping.
         preset.textParameters["__Macro3_Name"] = "Short";
         // The explicit length keeps the trailing zero byte, making an entry of two bytes where a
         // mapping takes four. It must be treated as unmapped and not be read past its end.
         preset.textParameters[prefix + "Macro3_Mapped1"] = std::string("\x01\x00", 2);
     }},
    {"wavetable clean", 22, "", kWavetableClean, false, {}, {}, {}, false, Texts(kTwoHighlights)},
    {"wavetable one highlight", 22, "", kWavetableClean, false,
     {{17, ": Invalid number (2-8) of highlighted parameters. Current: 1"}}, {}, {}, false, Texts({{"Highlight_1", "a"}})},
    {"wavetable no version without selectors", 22, "", kWavetableClean, false, {}, {}, {}, false, Texts(kTwoHighlights, "")},
    {"wavetable no version with a selector", 22, "", With(kWavetableClean, {{"VCA_Source", 0.5f}}), false, {},
     {{17, "ERROR : No Tinctor version in the preset"}}, {}, false, Texts(kTwoHighlights, "")},
    {"wavetable selectors assign wheel and macros", 22, "",
     // Version 10.0 is index 1: 27 sources, mod wheel 18, macros 12 to 15.
     {{"VCA_Source", 18.5f / 27}, {"Combinate1_Source", 12.5f / 27}, {"Combinate2_Mod", 13.5f / 27},
      {"Modulations_X_SideChain", 14.5f / 27}, {"Modulations_Y_Macro 4_Amount", 0}, {"FX1_ModuleType", 1}}, false,
     {{17, ": Invalid FX configuration"}}, {}, {}, false, Texts(kTwoHighlights, "10.0")},
    {"wavetable skips Default", 22, "", {}, false, {}, {}, {}, false,
     [](PresetData& preset) { preset.id.name = "Default"; }},
    {"poly unison above poly", 51, "", With(kPolyClean, {{"Polyphony", 0.2f}, {"UnisonNb", 0.5f}}), false,
     {{17, "Uni = 5 and poly = 3. You should consider changing the poly to 15"}}, {}, {}, false},
    {"poly and unison four", 51, "", With(kPolyClean, {{"Polyphony", 0.3f}, {"UnisonNb", 0.4f}, {"UnisonOn", 0}}), false,
     {{17, "Poly and unison are equal to 4. Maybe switch to 8/8 configuration"}}, {}, {}, false},
    {"poly high", 51, "", With(kPolyClean, {{"Polyphony", 0.9f}, {"UnisonNb", 0.9f}}), false, {}, {}, {}, false},
    {"poly fx and wheel failures", 51, "", {{"FX2_ModuleType", 0.3f}, {"Polyphony", 0.9f}}, false, {},
     {{17, ": Modwheel is not assigned"}, {17, ": No FX is selected on slot 1"}, {17, ": FX 1 is bypassed"},
      {17, ": FX 2 is bypassed"}}, {}, false},
};

class PresetGuidelinesTest : public ::testing::TestWithParam<GuidelineCase> {};

// Runs the check once for a row and compares both reports, the listed parameters and the changed
// flag. Both tables go through this one body.
TEST_P(PresetGuidelinesTest, FilesTheLinesAndRepairs)
{
    const GuidelineCase& c = GetParam();
    PresetData preset;
    preset.id.name = kName;
    preset.id.instrumentId = c.instrumentId;
    preset.id.type = c.type;
    preset.parameters = c.before;
    // Runs after the common fields are filled, so a row can replace them, as the one that renames
    // its preset to "Default" does.
    if (c.setup)
        c.setup(preset);
    // Taken after the setup step, so only keys added by the check itself can change the size.
    const size_t sizeBefore = preset.parameters.size();
    PresetValidationReport errors("/presets");
    PresetValidationReport warnings("/presets");
    // The flag goes in as well as out. Starting it at true is how a row shows the routing repair
    // being held back while the warning is still filed.
    bool changed = c.changedBefore;

    CheckPresetGuidelines(errors, warnings, preset, changed);

    EXPECT_EQ(Flatten(warnings), Expected(c.instrumentId, c.warnings, " - "));
    EXPECT_EQ(Flatten(errors), Expected(c.instrumentId, c.errors, " (failed). "));
    // The values are compared exactly, so the constants in the tables must be the very floats the
    // rules write.
    for (const auto& [name, value] : c.after) {
        // Stops the test at a missing key, since at() on the next line would throw.
        ASSERT_TRUE(preset.parameters.count(name)) << name;
        EXPECT_EQ(preset.parameters.at(name), value) << name;
    }
    EXPECT_EQ(changed, c.changedAfter);
    // An instrument without rules must not gain parameters. Other instruments may, because a rule
    // can add a missing key at 0.
    if (c.instrumentId == 40) {
        EXPECT_EQ(preset.parameters.size(), sizeBefore);
    }
}

// Turns a label into a test name by replacing everything but letters and digits with underscores.
// Two labels in one table must not become equal this way, or GoogleTest rejects the suite.
const auto kCaseName = [](const auto& info) {
    std::string name = info.param.label;
    // The cast below is needed because isalnum is undefined for negative char values.
    for (char& each : name)
        if (!std::isalnum(static_cast<unsigned char>(each)))
            each = '_';
    return name;
};
// Both tables use the same fixture, so the two prefixes must differ to keep the full test names
// apart.
INSTANTIATE_TEST_SUITE_P(VoiceRules, PresetGuidelinesTest, ::testing::ValuesIn(kVoiceCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(Rules, PresetGuidelinesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.label;
                             for (char& each : name)
                                 if (!std::isalnum(static_cast<unsigned char>(each)))
                                     each = '_';
                             return name;
                         });

TEST(PresetGuidelinesLog, RepairsWriteTheModifiedLine)
{
    // Must exist before the check runs, so that it is there to receive the lines.
    ParamsLogRecorder log({"common"});
    PresetData preset;
    preset.id.name = kName;
    preset.id.instrumentId = 3;
    // An input of 0.8 marks slot 5 as free, which lets the rule make its repair and write the
    // modified line exactly once.
    preset.parameters["MODULATION05_INPUT"] = 0.8f;
    PresetValidationReport errors;
    PresetValidationReport warnings;
    bool changed = false;
    CheckPresetGuidelines(errors, warnings, preset, changed);
    EXPECT_EQ(log.Count(std::string(kName) + " (modified)"), 1u);

    // A warning that repairs nothing logs its line but no modified line.
    log.Clear();
    // Without any free slot the rule can only warn. TRAPPE_MODUL at 1 keeps the separate
    // "Modulation Matrix OFF" warning out of the way. The log was cleared, so the counts cover
    // this second call alone.
    preset.parameters.clear();
    preset.parameters["TRAPPE_MODUL"] = 1;
    CheckPresetGuidelines(errors, warnings, preset, changed);
    EXPECT_EQ(log.Count(" (modified)"), 0u);
    EXPECT_EQ(log.Count("LFO must be connected on CUTOFF"), 1u);
}

// A missing key is treated as 0 and stored, without a warning. The table shows the other side: a
// value of 0.25 is reported and left alone.
TEST(PresetGuidelinesLog, AMissingModWheelIsAddedAtZero)
{
    PresetData preset;
    preset.id.instrumentId = 7;
    PresetValidationReport errors;
    PresetValidationReport warnings;
    bool changed = false;
    CheckPresetGuidelines(errors, warnings, preset, changed);
    EXPECT_TRUE(warnings.Entries().empty());
    ASSERT_TRUE(preset.parameters.count("VST3_CtrlModWheel"));
    EXPECT_EQ(preset.parameters.at("VST3_CtrlModWheel"), 0.0f);
}

} // namespace

namespace {

TEST(PresetGuidelinesHostile, AnOverlongParameterNameIsNotMatched)
{
    // The patterns recurse per character; such a name must neither crash nor count.
    PresetData preset;
    preset.id.instrumentId = 22;
    preset.id.instrumentVersion = "3.2.0";
    // Apart from its length, this name has the shape of a mod wheel assignment with a non-zero
    // amount. If it were matched, the wheel warning looked for below would not be filed.
    preset.parameters["Modulations_" + std::string(200000, 'a') + "_MW_Amount"] = 1.0f;
    preset.textParameters["Highlight_" + std::string(200000, 'b')] = "x";
    PresetValidationReport errors;
    PresetValidationReport warnings;
    bool changed = false;
    CheckPresetGuidelines(errors, warnings, preset, changed);
    bool wheelWarning = false;
    // at() throws when no line of kind 17 was filed, which also fails the test.
    for (const auto& entry : warnings.Entries().at(17))
        wheelWarning |= entry.message.find(": Modwheel is not assigned") != std::string::npos;
    EXPECT_TRUE(wheelWarning);
}

// The order is that of strings, not numbers. "10.0" sorts after "1.1.9", because '0' comes after
// '.', and before "2.81.1", because '1' comes before '2'. It therefore gets index 1, although as a
// number it is the highest of the four.
TEST(PresetGuidelinesVersions, WavetableVersionIndexComparesAsText)
{
    using Ondrel::JuceOndrelLib::SoundDesignManager::GuidelineRules::WavetableVersionIndex;
    EXPECT_EQ(WavetableVersionIndex("1.1.9"), 0);
    EXPECT_EQ(WavetableVersionIndex("10.0"), 1);
    EXPECT_EQ(WavetableVersionIndex("2.81.1"), 2);
    EXPECT_EQ(WavetableVersionIndex("3.1.2"), 3);
}

} // namespace
