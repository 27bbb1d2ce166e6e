// Guideline rules of the instruments with modulation slots, voices, macros
// and effect slots (the dispatcher and the first rules: PresetGuidelines.cpp).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <regex>
#include <string>

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/PresetMetadataValidator.h"
#include "Preset/manager/PresetValidationReport.h"
#include "PresetGuidelines.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager::GuidelineRules {

namespace {

constexpr int kVoiceModSlots = 40;
// Entry i is the source code of envelope i + 1, so the order matters: CheckVoiceModSlots turns an
// envelope number back into its code through this index when it fills a slot.
constexpr std::array<float, 5> kEnvelopeSources{0.4074074f, 0.44444445f, 0.4814815f, 0.5185185f, 0.5555556f};
constexpr std::array<float, 5> kLfoSources{0.5925926f, 0.6296296f, 0.6666667f, 0.7037037f, 0.7407408f};
constexpr float kFilterFreq = 0.14893617f;
constexpr float kFilterRes = 0.17021276f;
constexpr float kVca2 = 0.21276596f;
// Used only in the second pass of CheckVoiceModSlots. The search for a filter envelope compares
// destinations exactly, so the value written by the repair has to be kFilterFreq itself.
constexpr float kDestinationTolerance = 0.00001f;

// Exact float comparison: a source matches only when the stored value is the very float listed,
// not one merely close to it.
bool IsOneOf(float value, const std::array<float, 5>& codes)
{
    return std::find(codes.begin(), codes.end(), value) != codes.end();
}

// Returns a reference into the preset, so the same helper reads and writes a slot. Slot 3 with
// field "src" gives the key "Voice1_ModSlot3_src".
float& ModSlot(const GuidelineContext& context, int slot, const char* field)
{
    return context.preset.parameters["Voice1_ModSlot" + std::to_string(slot) + "_" + field];
}

// The suffix is appended without a separator and has to bring its own: "FX", 2 and "_Bypass" give
// "FX2_Bypass". An empty suffix ends the key at the number.
float& Numbered(const GuidelineContext& context, const std::string& prefix, int number, const char* suffix)
{
    return context.preset.parameters[prefix + std::to_string(number) + suffix];
}

// An envelope counts as taken when its code is the input of a modulation slot, the lag, one of two
// tracks or one of four LFOs. The slot's destination and amount are not considered. Any further
// input that can carry an envelope has to be searched here, or the repair in CheckVoiceModSlots
// would reset an envelope that is still in use.
bool IsEnvelopeUsed(const GuidelineContext& context, float code)
{
    for (int slot = 1; slot <= kVoiceModSlots; ++slot)
        if (ModSlot(context, slot, "src") == code)
            return true;
    if (context.Value("Voice1_Lag_In") == code)
        return true;
    for (int track = 1; track <= 2; ++track)
        if (Numbered(context, "Voice1_Track", track, "_Input") == code)
            return true;
    for (int lfo = 1; lfo <= 4; ++lfo)
        if (Numbered(context, "Voice1_LFO", lfo, "_Input") == code)
            return true;
    return false;
}

void LogCommon(const std::string& line) { CSingleton<CLog>::GetInstance()->LogArgs("common", CLog::kWarning, line); }

// Text parameters may hold binary values: a mapping is the first four bytes
// as a little-endian integer; a shorter value counts as unmapped.
bool IsMappingSet(const PresetData& preset, const std::string& key)
{
    const auto found = preset.textParameters.find(key);
    if (found == preset.textParameters.end() || found->second.size() < 4)
        return false;
    // Read as unsigned bytes, since a signed char of 0xFF would be sign-extended and set all
    // higher bits of the result.
    const auto* bytes = reinterpret_cast<const unsigned char*>(found->second.data());
    const uint32_t raw = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    // Four bytes of 0xFF give -1, the value for no mapping. Four zero bytes give 0 and count as
    // mapped.
    return static_cast<int32_t>(raw) != -1;
}

// An absent switch gives no warning, and because Find is used instead of Value, asking for it does
// not add it to the preset.
void ReportSwitchOff(const GuidelineContext& context, const char* name)
{
    const float* value = context.Find(name);
    if (value != nullptr && *value == 0.0f)
        context.Warn(std::string(": ") + name + " is OFF");
}

// One row per version index: how many entries the source list has, the index of the mod wheel, and
// the index of the first of four consecutive macros. In each row the mod wheel lies outside the
// macro range, so one selector never counts as both.
struct WavetableSources {
    int count;
    int modWheel;
    int firstMacro;
};
// The row order has to follow the return values of WavetableVersionIndex, which is used as the
// index without a further check.
constexpr std::array<WavetableSources, 4> kWavetableSources{{{26, 18, 12}, {27, 18, 12}, {29, 20, 14}, {31, 22, 16}}};

// Parameter names are outside input and the regular expressions recurse per
// character: longer names than any real parameter's are not matched.
constexpr size_t kLongestPatternName = 256;

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool FullMatch(const std::string& name, const std::regex& pattern)
{
    return name.size() <= kLongestPatternName && std::regex_match(name, pattern);
}

// Turns a normalised value into a list index from 0 to count - 1. With 8 entries, 0.4 scales to
// 3.2 and gives 3, while 1.0 scales to 8 and is clamped to 7.
int SelectedIndex(float value, int count)
{
    const float scaled = std::floor(static_cast<float>(count) * value);
    // Written as a negation so that NaN, for which each comparison is false, also ends at 0 along
    // with negative values.
    if (!(scaled >= 0.0f))
        return 0;
    // Clamped while still a float, because casting a float too large for int is undefined.
    return static_cast<int>(std::min(scaled, static_cast<float>(count - 1)));
}

bool IsNamedDefault(const GuidelineContext& context) { return context.preset.id.name == "Default"; }

} // namespace

// The upper bounds are exclusive: "1.2" itself gives 1, "2.81.1" gives 2 and "3.1.2" gives 3. An
// empty version would sort below "1.2" and give 0, so CheckWavetableGuidelines tests for it before
// calling.
int WavetableVersionIndex(const std::string& version)
{
    if (version < "1.2")
        return 0;
    if (version < "2.81.1")
        return 1;
    if (version < "3.1.2")
        return 2;
    return 3;
}

// Works in two passes. The first looks for an envelope on filter frequency or resonance and, if
// there is none, wires up an unused one; the second checks VCA2 and the cutoff LFO on the slots as
// they stand after that repair.
void CheckVoiceModSlots(const GuidelineContext& context)
{
    bool filterHasEnvelope = false;
    for (int slot = 1; slot <= kVoiceModSlots && !filterHasEnvelope; ++slot) {
        const float destination = ModSlot(context, slot, "dest");
        filterHasEnvelope = (destination == kFilterFreq || destination == kFilterRes) &&
                            IsOneOf(ModSlot(context, slot, "src"), kEnvelopeSources);
    }
    if (!filterHasEnvelope) {
        context.Warn("No Envelope assigned to filter");
        int freeSlot = 0;
        // A slot is free when its source is 0, whatever its destination holds. Zero is in neither
        // source list, so overwriting such a slot cannot remove an envelope or LFO assignment that
        // the second pass looks for.
        for (int slot = 1; slot <= kVoiceModSlots && freeSlot == 0; ++slot)
            if (ModSlot(context, slot, "src") == 0.0f)
                freeSlot = slot;
        int unused = 0;
        for (int envelope = 1; envelope <= 5 && unused == 0; ++envelope)
            if (!IsEnvelopeUsed(context, kEnvelopeSources[static_cast<size_t>(envelope - 1)]))
                unused = envelope;
        // The repair needs both a free slot and an unused envelope. Lacking either, nothing is
        // written and the finding becomes an error in addition to the warning above.
        if (unused == 0 || freeSlot == 0) {
            context.Fail("No Env mapped on Filter Freq/Res - no Env available");
        } else {
            LogCommon(context.preset.id.name + " (failed). Assign unused Env " + std::to_string(unused) +
                      " to Filter Freq on modulation slot " + std::to_string(freeSlot));
            ModSlot(context, freeSlot, "src") = kEnvelopeSources[static_cast<size_t>(unused - 1)];
            ModSlot(context, freeSlot, "dest") = kFilterFreq;
            ModSlot(context, freeSlot, "amount") = 0.5f;
            // The chosen envelope drives nothing yet, so its settings can be replaced without
            // altering an existing modulation. With envelope 3 the keys start with "Voice1_Env3".
            const std::string envelope = "Voice1_Env" + std::to_string(unused);
            auto& parameters = context.preset.parameters;
            parameters[envelope + "_Delay"] = 0.0f;
            parameters[envelope + "_Attack"] = 0.0f;
            parameters[envelope + "_Decay"] = 0.41269842f;
            parameters[envelope + "_Sustain"] = 0.0f;
            parameters[envelope + "_Release"] = 0.0f;
            parameters[envelope + "_Amp"] = 1.0f;
            // The context is const, but this member is a reference, so the assignment reaches the
            // caller's flag.
            context.changed = true;
        }
    }
    bool vcaHasEnvelope = false;
    bool cutoffHasLfo = false;
    for (int slot = 1; slot <= kVoiceModSlots; ++slot) {
        const float source = ModSlot(context, slot, "src");
        const float destination = ModSlot(context, slot, "dest");
        // Both results are accumulated over the full 40 slots, and a source and its destination
        // have to sit in the same slot to count.
        vcaHasEnvelope |= std::fabs(destination - kVca2) < kDestinationTolerance && IsOneOf(source, kEnvelopeSources);
        cutoffHasLfo |= IsOneOf(source, kLfoSources) && std::fabs(destination - kFilterFreq) < kDestinationTolerance;
    }
    if (!vcaHasEnvelope)
        context.Fail("No Env mapped on VCA2");
    if (!cutoffHasLfo)
        context.Warn("No LFO as input of CUTOFF on modulation");
}

// Applies only to presets with exactly ten slots; with another size the rule says nothing.
void CheckVoiceSlotCount(const GuidelineContext& context)
{
    constexpr size_t kVoiceSlots = 10;
    if (context.preset.slots.size() != kVoiceSlots)
        return;
    int count = 0;
    int latestEmpty = 0;
    for (int slot = 1; slot <= static_cast<int>(kVoiceSlots); ++slot) {
        if (context.preset.slots[static_cast<size_t>(slot - 1)].name == "Empty") {
            latestEmpty = slot;
            continue;
        }
        ++count;
        // Slots are visited in ascending order, so a filled slot from 5 on with the last empty one
        // among 1 to 4 means a gap in the first four. With slot 3 empty and 4 and 5 filled, the
        // message is logged at slot 5.
        if (slot >= 5 && latestEmpty >= 1 && latestEmpty <= 4) {
            LogCommon(context.preset.id.name +
                      " (failed). There is an empty slot on the 4 first slot, but more than 4 slot defined.");
            break;
        }
    }
    // With slots 1 to 4 filled and a single empty one after them, the count reaches 9 and the
    // warning is given.
    if (count >= 9)
        context.Warn("More than 8 Voices defined, cannot access all voices level in Polyvane (8 faders available)");
}

// Either name is enough, and both together still give a single warning. The comparison is exact,
// so a renamed macro passes.
void CheckDefaultMacroNames(const GuidelineContext& context)
{
    const auto text = [&](const char* key) { return PresetMetadataValidator::GetTextParameterAsCString(context.preset, key); };
    if (text("Macro 3 Name") == "Carr Env RM" || text("Macro 4 Name") == "Mods Env RM")
        context.Warn("Default Macro. Probably no real effect => please make sure the macros are well connected and "
                     "update the name to what the macro do");
}

// Repairs values as well as reporting them. A second run finds the shelves active and the Q values
// at 0.1, so it warns about nothing and writes nothing more.
void CheckEqualizerDefaults(const GuidelineContext& context)
{
    for (const char* shelf : {"Low", "High"}) {
        const std::string prefix = std::string("Equalizer ") + shelf + " Shelf";
        // A missing parameter reads as 0 and is handled like a shelf switched off: it is activated
        // and its gain set to 0.5.
        if (context.preset.parameters[prefix + " Active"] != 0.0f)
            continue;
        context.Warn(prefix + " Not Active");
        context.preset.parameters[prefix + " Active"] = 1.0f;
        context.preset.parameters[prefix + " Gain"] = 0.5f;
        context.changed = true;
    }
    for (int band = 1; band <= 3; ++band) {
        const std::string prefix = "Equalizer Band " + std::to_string(band);
        // A band is left alone only when it is active and its gain differs from 0.5. Otherwise its
        // Q has to be the default: an active band with gain 0.5 and Q 0.3 is set back to 0.1.
        if (context.preset.parameters[prefix + " Gain"] != 0.5f && context.preset.parameters[prefix + " Active"] != 0.0f)
            continue;
        float& q = context.preset.parameters[prefix + " Q"];
        if (q == 0.1f)
            continue;
        context.Warn("Bad " + prefix + " Q default value -> set to 0.1f");
        q = 0.1f;
        context.changed = true;
    }
    if (context.changed)
        context.LogModified(" (modified).");
}

void CheckHostMacrosAndFx(const GuidelineContext& context)
{
    const PresetDataId& id = context.preset.id;
    // With both parts set in mode 1 the mapping keys carry no prefix, as in "Macro2_Mapped1".
    // Otherwise the catalogue's prefix for part 1 is put in front.
    const bool multi = id.mode == 1 && id.instrumentPart1 != 0 && id.instrumentPart2 != 0;
    const std::string prefix =
        multi ? std::string()
              : InstrumentCatalogue::GetPartPrefixAndName(1, static_cast<uint32_t>(PresetData::kPolyvaneInstrumentId)).first;
    for (int macro = 1; macro <= 4; ++macro) {
        const std::string name = PresetMetadataValidator::GetTextParameterAsCString(
            context.preset, "__Macro" + std::to_string(macro) + "_Name");
        bool mapped = false;
        for (int mapping = 1; mapping <= 4 && !mapped; ++mapping)
            mapped = IsMappingSet(context.preset,
                                  prefix + "Macro" + std::to_string(macro) + "_Mapped" + std::to_string(mapping));
        // Only a named macro without any of its four mappings is reported; an unnamed one passes
        // whether mapped or not.
        if (!name.empty() && !mapped)
            context.Warn("Macro " + std::to_string(macro) + " has a defined name but no assigned paramaters");
    }
    for (const char* name : {"FX1_OnOff", "FX2_OnOff", "MasterDelay_OnOff", "MasterReverb_OnOff"})
        ReportSwitchOff(context, name);
}

// Collects everything in one walk over the float parameters and reports afterwards, so each
// finding appears at most once however many parameters lead to it.
void CheckWavetableGuidelines(const GuidelineContext& context)
{
    if (IsNamedDefault(context))
        return;
    // Static, so that the expressions are compiled once on the first call and not again for each
    // preset.
    static const std::regex kHighlight("^Highlight_.*", std::regex::ECMAScript | std::regex::optimize);
    static const std::regex kModWheelAmount("^Modulations_.*?_MW_Amount.*", std::regex::ECMAScript | std::regex::optimize);
    static const std::regex kSideChain("^Modulations_.*?_SideChain", std::regex::ECMAScript | std::regex::optimize);
    static const std::regex kCombinateSource("^Combinate.*?_Source", std::regex::ECMAScript | std::regex::optimize);
    static const std::regex kCombinateMod("^Combinate.*?_Mod", std::regex::ECMAScript | std::regex::optimize);
    static const std::regex kMacroAmount("^Modulations_.*?_Macro ([1-4])_Amount.*",
                                         std::regex::ECMAScript | std::regex::optimize);

    int highlighted = 0;
    // The plain prefix test comes first and spares most names the costlier regular expression.
    for (const auto& [name, value] : context.preset.textParameters)
        if (StartsWith(name, "Highlight_") && FullMatch(name, kHighlight))
            ++highlighted;

    const std::string& version = context.preset.id.instrumentVersion;
    // Without a version there is no row to decode selector values with. The pointer stays null,
    // and the loop only notes that a selector was met.
    const WavetableSources* sources =
        version.empty() ? nullptr : &kWavetableSources[static_cast<size_t>(WavetableVersionIndex(version))];
    bool versionMissing = false;
    int modWheel = 0;
    std::array<int, 4> macros{};
    bool fx1 = false;
    bool fx2 = false;
    // Only reads what the iteration hands out. A lookup that adds missing parameters, such as
    // context.Value, must not be used in here, since it could insert into the container being
    // walked.
    for (const auto& [name, value] : context.preset.parameters) {
        const bool modulation = StartsWith(name, "Modulations_");
        const bool combinate = StartsWith(name, "Combinate");
        // The presence of such an amount parameter is enough to count as an assignment; its value
        // is not looked at.
        if (modulation && FullMatch(name, kModWheelAmount))
            ++modWheel;
        const bool selector = name == "VCA_Source" || (modulation && FullMatch(name, kSideChain)) ||
                              (combinate && (FullMatch(name, kCombinateSource) || FullMatch(name, kCombinateMod)));
        if (selector) {
            if (sources == nullptr) {
                versionMissing = true;
            } else {
                // For version "2.0" the row is {27, 18, 12}: a value of 0.7 scales to 18.9 and
                // selects 18, the mod wheel, while 0.5 scales to 13.5 and selects 13, the second
                // macro.
                const int selected = SelectedIndex(value, sources->count);
                if (selected == sources->modWheel)
                    ++modWheel;
                if (selected >= sources->firstMacro && selected <= sources->firstMacro + 3)
                    ++macros[static_cast<size_t>(selected - sources->firstMacro)];
            }
        }
        std::smatch match;
        // The length limit is repeated because FullMatch does not hand back the captured group.
        if (modulation && name.size() <= kLongestPatternName && std::regex_search(name, match, kMacroAmount))
            ++macros[static_cast<size_t>(match[1].str()[0] - '1')];
        if (name == "FX1_ModuleType" && value > 0.0f)
            fx1 = true;
        if (name == "FX2_ModuleType" && value > 0.0f)
            fx2 = true;
    }
    if (versionMissing) {
        CSingleton<CLog>::GetInstance()->LogArgs("Preset Guideline", CLog::kError, "No Tinctor version in the preset");
        context.Fail("ERROR : No Tinctor version in the preset");
    }
    // Both limits are allowed: 2 and 8 pass, 1 and 9 are reported.
    if (highlighted < 2 || highlighted > 8)
        context.Warn(": Invalid number (2-8) of highlighted parameters. Current: " + std::to_string(highlighted));
    if (modWheel == 0)
        context.Warn(": Modwheel is not assigned");
    for (size_t macro = 0; macro < macros.size(); ++macro)
        if (macros[macro] == 0)
            context.Warn(": Macro" + std::to_string(macro + 1) + " is not assigned");
    // Both effect slots need a module type above 0. A missing parameter leaves its flag false and
    // is reported too.
    if (!fx1 || !fx2)
        context.Warn(": Invalid FX configuration");
}

void CheckModWheelFxAndVoices(const GuidelineContext& context)
{
    if (IsNamedDefault(context))
        return;
    bool modWheel = false;
    // A destination counts when its amount differs from 0.5 and a target is chosen. Both are
    // needed: a missing amount reads as 0 and would pass the first test alone.
    for (int destination = 5; destination <= 10 && !modWheel; ++destination)
        modWheel = Numbered(context, "ModMatrixAmount_Src8_Dest", destination, "") != 0.5f &&
                   Numbered(context, "ModMatrixDest", destination, "") != 0.0f;
    if (!modWheel)
        context.Fail(": Modwheel is not assigned");
    for (int slot = 1; slot <= 2; ++slot) {
        if (Numbered(context, "FX", slot, "_ModuleType") == 0.0f)
            context.Fail(": No FX is selected on slot " + std::to_string(slot));
        if (Numbered(context, "FX", slot, "_Bypass") == 0.0f)
            context.Fail(": FX " + std::to_string(slot) + " is bypassed");
    }
    const float unisonValue = context.Value("UnisonNb");
    const float polyphonyValue = context.Value("Polyphony");
    const float unisonOn = context.Value("UnisonOn");
    const int unison = SelectedIndex(unisonValue, 8) + 1;
    const int polyphonyIndex = SelectedIndex(polyphonyValue, 10);
    // Indices 0 to 7 stand for 1 to 8 voices. The last two entries of the list are not compared
    // with unison.
    if (polyphonyIndex > 7)
        return;
    const int polyphony = polyphonyIndex + 1;
    // With UnisonNb at 0.4 and Polyphony at 0.15, unison is 4 and polyphony 2, so the text
    // suggests 8.
    if (polyphony < unison)
        context.Warn("Uni = " + std::to_string(unison) + " and poly = " + std::to_string(polyphony) +
                     ". You should consider changing the poly to " + std::to_string(unison * polyphony));
    // Cannot coincide with the warning above, which needs polyphony below unison. The negated
    // comparison lets a NaN switch count as off.
    if (unison == 4 && polyphony == 4 && !(unisonOn > 0.5f))
        context.Warn("Poly and unison are equal to 4. Maybe switch to 8/8 configuration");
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager::GuidelineRules
