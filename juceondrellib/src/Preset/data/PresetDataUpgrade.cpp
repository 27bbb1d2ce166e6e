// The upgrade of a record saved by an older version: reclassification of the
// identities and the per-part migration rules, in their fixed order.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "log/CLog.h"
#include "mapping/CheckedConversion.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "MacroDestinations.h"
#include "PresetData.h"
#include "PresetVersionText.h"
#include "files/VersionNumber.h"

namespace Ondrel {
namespace {

// PostLoadUpgrade drops the children stored with this instrument.
constexpr int32_t kRetiredMultiId = 58;

// What a rule knows of the part it runs for.
struct Part {
    PresetData& record;
    unsigned index;
    int32_t instrument;
    // Refers into the record's own identity or one of its slots, so rules must not resize or
    // replace `slots` while a Part is in use.
    const std::string& version;
    std::string prefix;

    std::map<std::string, float>& Floats() { return record.parameters; }
    // Reading creates a missing entry with 0, as the rules expect.
    float& operator[](const std::string& key) { return record.parameters[key]; }
    // Answers null for a missing entry and does not create it, so a rule can tell "absent" from 0.
    // The key is looked up as given, without `prefix` being added.
    float* Existing(const std::string& key)
    {
        const auto found = record.parameters.find(key);
        return found == record.parameters.end() ? nullptr : &found->second;
    }
    // The flag of the whole record decides, also when the part is a slot.
    bool IsFactory() const { return record.id.isFactory; }
};

// The threshold version itself is included.
bool AtMost(const std::string& version, const char* threshold)
{
    return VersionNumber(version) <= VersionNumber(threshold);
}

void RequantiseAlgorithm(Part& part)
{
    // at() throws std::out_of_range when the entry is missing, which makes the whole upgrade fail;
    // TryPostLoadUpgrade catches it.
    float& entry = part.Floats().at(part.prefix + "Algorithm");
    // Stored values come from outside: kept in the curve's domain, the
    // conversions below stay defined.
    const float value = ClampedNormalised(entry);
    constexpr float kStep = 0.032258064F;
    const auto whole = [](float x) { return std::floor(x) == x; };
    // Moves values from a grid of 32 steps to one of 31: 0.25 is step 8 of 32 and becomes 8/31,
    // about 0.258. Values on neither grid stay as they are.
    if (whole(32.0F * value))
        entry = static_cast<float>(static_cast<int>(32.0F * value)) * kStep;
    // Tests the original value again, and its result wins. 1.0 passes both tests: the first would
    // leave 32/31, above the range, and this one brings it back to 31/31.
    if (whole(31.0F * value))
        entry = static_cast<float>(static_cast<int>(31.0F * value)) * kStep;
}

float VibratoDepthCurve(float stored)
{
    // Outside 0..1 the logarithm's argument can turn negative (NaN).
    const float v = ClampedNormalised(stored);
    // The two branches meet at 0.5, where both give 0.5. With the logarithm below, 0 stays 0 and 1
    // stays about 1, while the middle rises: 0.5 becomes about 0.894.
    const float d = v <= 0.5F ? std::exp(7.0F * v - 3.5F) * 0.51556885F - 0.015568852F
                              : 1.0155689F - std::exp(3.5F - 7.0F * v) * 0.51556885F;
    return std::log(d * 664.14166F + 1.0F) * 0.15384616F;
}

// The version tested is the one of the whole record, not the part's. A record at 0.90.1.B or older
// gets both conversions, since it is also below the second threshold.
void ConvertCompressorAndVibrato(Part& part)
{
    const std::string& host = part.record.id.instrumentVersion;
    if (IsVersionLessOrEqual(host, "0.90.1.B"))
        for (const char* key : {"FX1_Compressor_InputGain", "FX2_Compressor_InputGain", "FX3_Compressor_InputGain"}) {
            float& value = part[key];
            // Stretches the middle half of the old range over the whole new one: 0.25 becomes 0,
            // 0.5 stays 0.5 and 0.75 becomes 1. Values outside that half are clamped.
            value = std::clamp(2.0F * value - 0.5F, 0.0F, 1.0F);
        }
    if (IsVersionLessOrEqual(host, "0.90.5.B")) {
        float& depth = part["Vibrato_Depth"];
        depth = VibratoDepthCurve(depth);
    }
}

// extract takes the old entry out, so "Macro1" becomes "__Macro1" and replaces a value already
// stored there. UpgradePart may call this once per part; later calls find nothing left to move.
void MoveOldHostMacros(PresetData& record)
{
    for (const char* macro : {"Macro1", "Macro2", "Macro3", "Macro4"}) {
        const std::string name = macro;
        if (auto value = record.parameters.extract(name))
            record.parameters["__" + name] = value.mapped();
        if (auto text = record.textParameters.extract(name + "_Name"))
            record.textParameters["__" + name + "_Name"] = std::move(text.mapped());
    }
}

void RemoveHostSingleMacroMappings(PresetData& record)
{
    CSingleton<CLog>::GetInstance()->LogArgs("common", CLog::kNotice,
                                             "Remove macros on slot 0 on polyvane single preset");
    // Built with an empty prefix, so the keys are the record's own mappings and not those of its
    // parts. Combinations that are not stored do no harm, as RemoveParameters ignores missing
    // keys.
    std::vector<std::string> keys;
    for (int j = 1; j <= 4; ++j)
        for (int k = 1; k <= MacroDestinations::kMappingsPerMacro; ++k)
            keys.push_back(MacroDestinations::MappingKey({}, "Macro" + std::to_string(j), k));
    record.RemoveParameters({}, keys);
}

// Makes sure one modulation slot joins input 0.53333336 to output 0.31428573. If none does, the
// highest-numbered slot whose input is 0.8 is rewritten: with 3 and 6 at 0.8, slot 6 is taken.
void RouteModulationSlot(Part& part)
{
    const auto key = [](int k, const char* what) { return "MODULATION0" + std::to_string(k) + what; };
    bool present = false;
    int last = 0;
    for (int k = 1; k <= 8; ++k) {
        // Values are compared exactly here and in the rules below, so a value that is merely close
        // does not match.
        const float input = part[key(k, "_INPUT")];
        if (input == 0.53333336F && part[key(k, "_OUTPUT")] == 0.31428573F)
            present = true;
        if (input == 0.8F)
            last = k;
    }
    // With no slot at 0.8 there is no slot to route (slot 0 does not exist).
    if (present || last == 0)
        return;
    part[key(last, "_INPUT")] = 0.53333336F;
    part[key(last, "_AMOUNT")] = 0.5F;
    part[key(last, "_OUTPUT")] = 0.31428573F;
}

// Takes the first input still at 0, trying FM2 and then FM3. After those, `select` chooses the
// candidate: RM1 when it is 0 or 1, FM1 otherwise. If none is free, no input changes.
void RouteFilterInput(Part& part)
{
    constexpr float kLevel = 0.5974843F;
    const float select = part["SELECT_FILTRE1"];
    if (part["IN_FM2_FILTRE1"] == 0.0F) {
        part["IN_FM2_FILTRE1"] = kLevel;
        part["AMOUNT_FM2_FILTRE1"] = 0.5F;
    } else if (part["IN_FM3_FILTRE1"] == 0.0F) {
        part["IN_FM3_FILTRE1"] = kLevel;
        part["AMOUNT_FM3_FILTRE1"] = 0.5F;
    } else if (part["IN_FM1_FILTRE1"] == 0.0F && select != 0.0F && select != 1.0F) {
        part["IN_FM1_FILTRE1"] = kLevel;
        part["AMOUNT_FM1_FILTRE1"] = 0.5F;
    } else if (part["IN_RM1_FILTRE1"] == 0.0F && (select == 0.0F || select == 1.0F)) {
        part["IN_RM1_FILTRE1"] = kLevel;
        part["AMOUNT_RES_FILTRE1"] = 0.5F;
    }
    // Independent of the input chosen above: the fourth value drops from 1 to 0.5 just when none
    // of the first three is already at 0.5.
    if (part["TRANCHE2U_1"] != 0.5F && part["TRANCHE2U_2"] != 0.5F && part["TRANCHE2U_3"] != 0.5F &&
        part["TRANCHE2U_4"] == 1.0F)
        part["TRANCHE2U_4"] = 0.5F;
}

void DefaultFifthEnvelope(Part& part)
{
    const auto destination = [](int n) {
        return "ModEnvelope_" + std::to_string(n) + "_FunctionGenerator_Destination";
    };
    // The destinations are summed before the defaults are written, because the new Destination of
    // envelope 5 would make the sum non-zero.
    float sum = 0.0F;
    for (int n = 1; n <= 5; ++n)
        sum += part[destination(n)];
    if (part[destination(5)] != 0.0F)
        return;
    const std::string prefix = "ModEnvelope_5_FunctionGenerator_";
    const std::pair<const char*, float> defaults[] = {
        {"Destination", 0.35714287F},
        {"Amount", 0.5F},
        {"RateSynced", 0.4F},
        {"RateUnSynced", 0.4F},
        {"Mode", 1.0F},
        {"PointX1", 0.0F},
        {"PointY1", 0.5F},
        {"PointX2", 0.25F},
        {"PointY2", 1.0F},
        {"PointX3", 0.75F},
        {"PointY3", 0.0F},
        {"PointX4", 1.0F},
        {"PointY4", 0.5F},
        {"LastActivePointIndex", 0.2F},
    };
    for (const auto& [name, value] : defaults)
        part[prefix + name] = value;
    // Switches the envelopes on when none of the five had a destination before; otherwise the
    // stored switch position is kept.
    if (sum == 0.0F)
        part["Loomwork_ModEnvelopes_OnOff"] = 1.0F;
}

// Adds one default routing unless an equivalent is found. The early returns look for a source at
// 1.0 among the eleven, then for a VCF source at 0.5, then for a slot joining 0.875 to the
// destination.
void RouteModulationMatrix(Part& part)
{
    const auto source = [](int n) { return "Modulation " + std::to_string(n) + " Source"; };
    std::vector<std::string> sources{"VCF Modulation Source", "VCO1 Modulation Source", "VCO2 Modulation Source"};
    for (int n = 1; n <= 8; ++n)
        sources.push_back(source(n));
    for (const std::string& key : sources)
        if (part[key] == 1.0F)
            return;
    if (part["VCF Modulation Source"] == 0.5F)
        return;
    constexpr float kDestination = 0.30769232F;
    for (int n = 1; n <= 8; ++n)
        if (part[source(n)] == 0.875F && part["Modulation " + std::to_string(n) + " Destination"] == kDestination)
            return;
    // The first slot with source 0 takes the routing; with no such slot nothing is added. A
    // missing slot reads as 0 and so counts as free.
    for (int n = 1; n <= 8; ++n)
        if (part[source(n)] == 0.0F) {
            part[source(n)] = 1.0F;
            part["Modulation " + std::to_string(n) + " Amount"] = 0.5F;
            part["Modulation " + std::to_string(n) + " Destination"] = kDestination;
            return;
        }
}

// Routes source 2 to the transpose destination unless the step sequencer is in use or keyboard
// transpose is already on. An amount of 0.5 is neutral, and a missing amount counts the same.
void RouteStepSequencer(Part& part)
{
    const auto amount = [](int source, int output) {
        return "GroupModulations_Src" + std::to_string(source) + "_Out" + std::to_string(output) + "_Amount";
    };
    bool inUse = false;
    bool anyRouted = false;
    for (int c = 0; c <= 3; ++c)
        if (const float* value = part.Existing(amount(1, c)); value != nullptr && *value != 0.5F)
            anyRouted = true;
    if (anyRouted) {
        // A missing step is created as 0, which differs from 0.5 and therefore counts as a
        // sequence in use.
        for (int n = 1; n <= 32; ++n)
            if (part["GroupModulations_StepSeq_StepVal" + std::to_string(n)] != 0.5F)
                inUse = true;
        // Source-1 amounts that only route an empty sequence go back to neutral.
        if (!inUse)
            for (int c = 0; c <= 3; ++c)
                if (float* value = part.Existing(amount(1, c)))
                    *value = 0.5F;
    }
    if (inUse || part["Sequencer_KeyboardTranspose"] == 1.0F)
        return;
    constexpr float kTransposeDestination = 0.08695652F;
    bool transposeRouted = false;
    // Parameters count from 1 and outputs from 0, so Param3 belongs to output 2.
    for (int p = 1; p <= 4; ++p)
        if (part["Param" + std::to_string(p) + "_ModDest"] == kTransposeDestination) {
            transposeRouted = true;
            // An amount that is already stored is respected, even a neutral one. 0.501 lies just
            // off neutral, so the routing registers as in use.
            if (part.Existing(amount(2, p - 1)) == nullptr)
                part[amount(2, p - 1)] = 0.501F;
        }
    if (transposeRouted)
        return;
    // Takes the first output where the six sources are missing or neutral. If output 2 is the
    // first, Param3_ModDest and the source 2 amount for output 2 are written. With no free output
    // nothing changes.
    for (int c = 0; c <= 3; ++c) {
        bool free = true;
        for (int s = 1; s <= 6 && free; ++s)
            if (const float* value = part.Existing(amount(s, c)); value != nullptr && *value != 0.5F)
                free = false;
        if (free) {
            part["Param" + std::to_string(c + 1) + "_ModDest"] = kTransposeDestination;
            part[amount(2, c)] = 0.501F;
            return;
        }
    }
}

// Adjusts factory presets by the part's instrument. The conditions mostly look for a feature that
// is off or unset, then give its controls fixed values; reading a missing entry as 0 therefore
// makes it count as off.
void FactoryRules(Part& part)
{
    switch (part.instrument) {
    case 28:
        if (part["Equalizer Low Shelf Active"] == 0.0F) {
            part["Equalizer Low Shelf Active"] = 1.0F;
            part["Equalizer Low Shelf Gain"] = 0.5F;
        }
        if (part["Equalizer High Shelf Active"] == 0.0F) {
            part["Equalizer High Shelf Active"] = 1.0F;
            part["Equalizer High Shelf Gain"] = 0.5F;
        }
        break;
    case 11:
        if (part["Tremolo On/Off"] == 0.0F)
            part["Tremolo Depth"] = part["Tremolo Rate"] = 0.0F;
        if (part["Vibrato On/Off"] == 0.0F)
            part["Vibrato Depth"] = part["Vibrato Rate"] = 0.0F;
        break;
    case 59: {
        if (part["Preamp Vibrato On"] == 0.0F) {
            part["Preamp Vibrato Intensity"] = 0.0F;
            part["Preamp Vibrato Speed"] = 0.5F;
        }
        // Looks for a pedal of module type 0.6. If there is none and the keyboard model is 0, the
        // highest-numbered empty pedal becomes one, with its wet level at 0.
        const auto pedal = [](int n, const char* suffix) { return "Footdeck_Pedal" + std::to_string(n) + suffix; };
        bool hasPanner = false;
        for (int n = 4; n >= 1; --n)
            hasPanner = hasPanner || part[pedal(n, "_ModuleType")] == 0.6F;
        if (!hasPanner && part["Keyboard Model"] == 0.0F)
            for (int n = 4; n >= 1; --n)
                if (part[pedal(n, "_ModuleType")] == 0.0F) {
                    part[pedal(n, "_ModuleType")] = 0.6F;
                    part[pedal(n, "_StereoPan_LFO_MidiSync")] = 1.0F;
                    part[pedal(n, "_StereoPan_RateSync")] = 0.625F;
                    part[pedal(n, "_Wet")] = 0.0F;
                    break;
                }
        break;
    }
    case 38:
        if (part["Chorus Upper"] == 0.0F)
            part["Organ Chorus Type"] = 0.0F;
        break;
    case 2: RouteFilterInput(part); break;
    case 14:
        if (part["Tremolo On/Off"] == 0.0F)
            part["Tremolo Rate"] = part["Tremolo Ratio"] = 0.0F;
        if (part["AR Env On/Off"] == 0.0F)
            part["AR Env Attack"] = part["AR Env Release"] = 0.0F;
        break;
    // The three voice amounts go to 1 when they and Vibrato_Amp are all 0; Vibrato_Amp itself
    // stays 0.
    case 13:
        if (part["Vibrato_Amp"] == 0.0F && part["Voice1_Osc1_Vibrato"] == 0.0F && part["Voice1_Osc2_Vibrato"] == 0.0F &&
            part["Voice1_Filter_Vibrato"] == 0.0F)
            part["Voice1_Osc1_Vibrato"] = part["Voice1_Osc2_Vibrato"] = part["Voice1_Filter_Vibrato"] = 1.0F;
        break;
    case 26:
        // Voices are judged one by one, so some may get the default speed while others keep
        // theirs.
        for (int n = 1; n <= 10; ++n) {
            const std::string voice = "Voice" + std::to_string(n) + "_Sunvale_Voice_Vibrato";
            if (part[voice + "ToFilter"] == 0.0F && part[voice + "ToLevel"] == 0.0F && part[voice + "Speed"] == 0.0F)
                part[voice + "Speed"] = 0.62F;
        }
        break;
    case 12:
        if (part["Resonator Mode"] == 0.0F) {
            part["Resonator Cutoff 1"] = part["Resonator Cutoff 2"] = part["Resonator Cutoff 3"] = 0.83F;
            part["Resonator Gain 1"] = 1.0F;
            part["Resonator Gain 2"] = part["Resonator Gain 3"] = 0.0F;
        }
        break;
    // Both entries of a pair must be 0 before its sustain is raised to 1; pairs 1 and 2 do not
    // affect each other.
    case 15:
        for (const char* n : {"1", "2"})
            if (part[std::string("Partial Modulation ") + n] == 0.0F &&
                part[std::string("Index Envelope Sustain ") + n] == 0.0F)
                part[std::string("Index Envelope Sustain ") + n] = 1.0F;
        break;
    case 27:
        if (part["ModEnvelope_5_FunctionGenerator_Destination"] == 0.0F)
            DefaultFifthEnvelope(part);
        break;
    case 8: RouteModulationMatrix(part); break;
    // The preset is flagged as factory here, yet the routing is added just when its bank has a
    // name other than "Factory".
    case 36:
        if (part.record.id.bank != "Factory")
            RouteStepSequencer(part);
        break;
    default: break;
    }
}

// Host mapping ids that older versions of some instruments stored unmarked.
void UserPresetRules(Part& part)
{
    struct Rule {
        int32_t instrument;
        const char* hostAtMost;
        uint32_t low;
        uint32_t high;
    };
    // Both ends of an id range are included. For instrument 38 up to host version 2.1.1, 369
    // becomes internal id 0 and 386 becomes 17.
    static const Rule rules[] = {{38, "2.1.1", 369, 386},
                                 {4, "3.5.1", 1004, 1009},
                                 {11, "2.5.1", 108, 132},
                                 {27, "1.5.1", 254, 256}};
    const PresetDataId& id = part.record.id;
    // Matched against the record's own instrument, not the part's, so the slots of a host do not
    // select a rule by their instrument.
    const auto rule = std::find_if(std::begin(rules), std::end(rules),
                                   [&](const Rule& each) { return each.instrument == id.instrumentId; });
    if (rule == std::end(rules) || !AtMost(id.instrumentVersion, rule->hostAtMost))
        return;
    for (auto& [key, value] : part.record.textParameters) {
        // rfind with position 0 tests whether the key begins with the marker, without searching
        // further along it.
        if (key.rfind("__Mapped__", 0) != 0)
            continue;
        const std::optional<uint32_t> stored = MacroDestinations::ReadId(value);
        if (!stored || *stored < rule->low || *stored > rule->high)
            continue;
        // The id is rebased to the start of its range before the bit is set, so 370 with a range
        // from 369 becomes 1 plus kInternalBit.
        value = MacroDestinations::IdBytes((*stored - rule->low) | MacroDestinations::kInternalBit);
    }
}

// For example, first 10448, step 18 and count 24 give 10448, 10466 and so on up to 10862.
std::vector<uint32_t> IdSeries(uint32_t first, uint32_t step, uint32_t count)
{
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < count; ++i)
        ids.push_back(first + step * i);
    return ids;
}

// These rules go by the part's own version and prefix, so two parts of one host can be treated
// differently. The version limits are inclusive.
void MacroDestinationRules(Part& part)
{
    using namespace MacroDestinations;
    const std::string& prefix = part.prefix;
    PresetData& record = part.record;
    const auto atMost = [&](const char* threshold) { return AtMost(part.version, threshold); };
    if (part.instrument == 25 && atMost("1.8.0"))
        Remap(record, prefix, "Macro1", {11390}, 0);
    if (part.instrument == 36 && atMost("1.4.0"))
        Remap(record, prefix, "Macro4", {11030, 11031, 11032, 11033}, 20);
    if (part.instrument == 15 && atMost("2.8.0"))
        Remap(record, prefix, "Macro3", {10514}, 0);
    static const char* const kMacros[] = {"Macro1", "Macro2", "Macro3", "Macro4"};
    switch (part.instrument) {
    case 68:
        // The same id lists are applied to the four macros; the two lists match up by position, 92
        // with 2 and 136 with 1.
        if (atMost("0.90.0.B"))
            for (const char* macro : kMacros)
                Shift(record, prefix, macro, {92, 136, 269, 402}, {2, 1, 1, 1});
        break;
    case 75:
        if (atMost("0.90.1.2234"))
            for (const char* macro : kMacros)
                Shift(record, prefix, macro, {91}, {5});
        break;
    case 52:
        if (atMost("1.1.1")) {
            Remap(record, prefix, "Macro1", {10566, 10567, 10579}, 0);
            std::vector<uint32_t> ids;
            // Twelve groups of three neighbouring ids, nine apart: 10444 to 10446, then 10453 to
            // 10455, ending with 10543 to 10545.
            for (uint32_t g = 0; g < 12; ++g)
                for (uint32_t t = 0; t < 3; ++t)
                    ids.push_back(10444 + 9 * g + t);
            Remap(record, prefix, "Macro4", ids, 22);
        }
        break;
    case 35:
        if (atMost("1.4.0"))
            Remap(record, prefix, "Macro3", IdSeries(10448, 18, 24), 6);
        break;
    default: break;
    }
}

void HostEffectRule(Part& part)
{
    const PresetDataId& id = part.record.id;
    if (id.instrumentId != PresetData::kPolyvaneInstrumentId || id.mode != 1)
        return;
    const VersionNumber version(part.version);
    // Both ends of the version range are included, and the version is that of the part being
    // upgraded.
    if (!(VersionNumber("5.4.1") <= version && version <= VersionNumber("5.4.3.B")))
        return;
    for (const auto& [selectorKey, dryWetKey] :
         {std::pair{"FX1_SELECTOR", "FX1_Dry_Wet"}, std::pair{"FX2_SELECTOR", "FX2_Dry_Wet"}}) {
        // Existing is used so that a record without these entries does not gain them.
        const float* selector = part.Existing(selectorKey);
        float* dryWet = part.Existing(dryWetKey);
        // A selector of 0.75 gives 9.75 and is cut to 9, so it matches. The mix is then doubled up
        // to a limit of 1: 0.3 becomes 0.6 and 0.7 becomes 1. The clamp keeps the conversion to
        // int defined.
        if (selector != nullptr && dryWet != nullptr && static_cast<int>(ClampedNormalised(*selector) * 13.0F) == 9)
            *dryWet = std::min(*dryWet * 2.0F, 1.0F);
    }
}

} // namespace

// Index 0 stands for the record itself and 1 upwards for its slots. An index one past the last
// slot throws, while a slot with instrument id 0 is passed over.
void PresetData::UpgradePart(PresetData& record, unsigned index)
{
    if (index > record.slots.size())
        throw std::out_of_range("vector");
    const PresetDataId& identity = index == 0 ? record.id : record.slots[index - 1];
    if (index != 0 && identity.instrumentId == 0)
        return;
    // The record itself works with an empty prefix; slots take the prefix of their part in the
    // host.
    Part part{record, index, identity.instrumentId, identity.instrumentVersion,
              index == 0 ? std::string()
                         : InstrumentCatalogue::GetPartPrefixAndName(index, InstrumentCatalogue::kPolyvaneId).first};
    const PresetDataId& own = record.id;

    if (part.instrument == 25)
        RequantiseAlgorithm(part);
    if (part.instrument == 51)
        ConvertCompressorAndVibrato(part);
    // Depends on the record and not on the part, so it can run again for each slot without further
    // effect.
    if ((own.instrumentId == kPolyvaneInstrumentId || own.instrumentId == 1) &&
        IsVersionLess(own.instrumentVersion, "4.90.0"))
        MoveOldHostMacros(record);
    // Restricted to index 0, so it runs once per record: a host in multi mode with at least one
    // part unset loses its own macro mappings.
    if (index == 0 && own.instrumentId == kPolyvaneInstrumentId && own.mode == 1 &&
        (own.instrumentPart1 == 0 || own.instrumentPart2 == 0))
        RemoveHostSingleMacroMappings(record);
    if (part.instrument == 3 && part.IsFactory())
        RouteModulationSlot(part);
    if (part.IsFactory())
        FactoryRules(part);
    else
        UserPresetRules(part);
    MacroDestinationRules(part);
    HostEffectRule(part);
}

// Works on the record directly, so an exception from a rule leaves it partly upgraded;
// TryPostLoadUpgrade protects against that. Running it twice is not neutral, because some rules
// scale the stored values.
void PresetData::PostLoadUpgrade(PresetData& record)
{
    record.id.UpgradeClassification();
    UpgradePart(record, 0);
    for (PresetDataId& slot : record.slots)
        slot.UpgradeClassification();
    // Done before the slots are upgraded: once they are cleared, the loop at the end has nothing
    // to visit. In a host, a slot with this instrument stays and just its group of children is
    // emptied.
    if (record.id.instrumentId == kRetiredMultiId && record.id.mode == 0) {
        record.slotGroups.clear();
        record.slots.clear();
    } else if (record.id.instrumentId == kPolyvaneInstrumentId && record.id.mode == 1 && record.slots.size() >= 2 &&
               record.slotGroups.size() >= 2) {
        for (size_t i = 0; i < 2; ++i)
            if (record.slots[i].instrumentId == kRetiredMultiId)
                record.slotGroups[i].clear();
    }
    // The size is at least the index here, so UpgradePart's range check cannot throw from this
    // loop.
    for (unsigned index = 1; index <= record.slots.size(); ++index)
        UpgradePart(record, index);
}

bool PresetData::TryPostLoadUpgrade(PresetData& record)
{
    try {
        // The upgrade runs on a copy that replaces the record after the last step has succeeded.
        // On a std::exception the caller keeps the record as loaded, gets false, and the log names
        // the original identity.
        PresetData upgraded = record;
        PostLoadUpgrade(upgraded);
        record = std::move(upgraded);
        return true;
    } catch (const std::exception& error) {
        OLOG("preset", CLog::kError, "Could not upgrade preset ", record.id.ToLogString(),
             " with error : ", error.what());
    }
    return false;
}

} // namespace Ondrel
