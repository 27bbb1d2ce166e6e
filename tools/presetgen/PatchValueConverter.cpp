/*
 * Turns a patch's settings into the normalised values of a preset, written over a copy of a base
 * map. Apply goes through the settings twice: first those that stand alone, then the knobs whose
 * meaning hangs on another parameter, so that Convert finds that parameter's value in the map
 * being filled. Convert reads a value as an item text, a tempo division or a number with a unit,
 * and Store decides whether the result may enter the map. Apply ends by checking that each tempo
 * switch the patch turns on comes with its divisions. The descriptors are held by reference and
 * must outlive the converter.
 */
#include "PatchValueConverter.h"

#include "PatchFile.h"

#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "text/StringUtils.h"

#include "TempoDivision.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

namespace Ondrel::PresetGen {
namespace {

using WrapperLib::ParameterDescriptor;

// Buttons that act once when pressed: never saved, and a preset may name them
// only to say they stay off.
const std::set<std::string> kMomentaryButtons{"START_ENVELOPPES", "STEP_SEQUENCEUR", "RESET_SEQUENCEUR",
                                              "ON_OFF_SEQUENCEUR"};

// The knobs that a switch puts on the host's tempo: there the knob selects a tempo division (the
// panel's "Tempo", "Tempo*3", "Tempo/4") in place of its own unit.
struct SyncedKnob {
    const char* knob;
    const char* sync;
};
// The two delay times share one switch, so a patch that sets SYNCHRO_DELAY to the tempo has to
// name both.
constexpr SyncedKnob kSyncedKnobs[]{
    {"TIME_LEFT_DELAY", "SYNCHRO_DELAY"},         {"TIME_RIGHT_DELAY", "SYNCHRO_DELAY"},
    {"SPEED_LFO", "SYNCHRO_LFO"},                 {"RATE_SEQUENCEUR", "SYNCHRO_SEQUENCEUR"},
    {"RATE_SAMPLE_HOLD", "SYNCHRO_SAMPLE_HOLD"},  {"FREQ_1_TRACKING", "SYNCHRO_1_TRACKING"},
    {"FREQ_2_TRACKING", "SYNCHRO_2_TRACKING"},    {"FREQ_3_TRACKING", "SYNCHRO_3_TRACKING"},
    {"FREQ_4_TRACKING", "SYNCHRO_4_TRACKING"},
};
constexpr const char* kSyncedItem = "MIDI Sync";
constexpr const char* kDivisionWord = "Tempo";

const SyncedKnob* SyncOf(const std::string& knob)
{
    for (const SyncedKnob& synced : kSyncedKnobs)
        if (knob == synced.knob)
            return &synced;
    return nullptr;
}

// Looks at the first word only: "Tempo*99" counts as a division here and gets its refusal from
// DivisionValue.
bool IsDivisionText(const std::string& value)
{
    return value.rfind(kDivisionWord, 0) == 0;
}

// The knob position in the middle of the division the text names: "Tempo" (a beat), "Tempo*n" (n
// beats, 2 to 9) or "Tempo/n" (a beat over n, 2 to 8).
float DivisionValue(const PatchFile& patch, const PatchSetting& setting)
{
    const std::string rest = StringUtils::Trim(setting.value.substr(std::strlen(kDivisionWord)), " \t");
    // The division is a signed number: 1 for "Tempo", 3 for "Tempo*3", -4 for "Tempo/4". 0 marks a
    // text that could not be read, and the refusal below counts on KnobOf answering it with a
    // negative position.
    int64_t division = rest.empty() ? 1 : 0;
    if (rest.size() >= 2 && (rest[0] == '*' || rest[0] == '/')) {
        const char* digits = rest.c_str() + 1;
        char* end = nullptr;
        const double count = std::strtod(digits, &end);
        // Needs a whole number with nothing after it, so "Tempo*2.5" stays 0. The limits are the
        // same for both signs: "Tempo/9" passes here as -9 and is left to KnobOf.
        if (end != digits && *end == '\0' && count == std::floor(count) && count >= 2.0 && count <= 9.0)
            division = rest[0] == '*' ? static_cast<int64_t>(count) : -static_cast<int64_t>(count);
    }
    const float position = Processor::TempoDivisions::KnobOf(division);
    if (position < 0.0f)
        throw PatchError(patch.path, setting.line,
                         "\"" + setting.value + "\" is no tempo division of " + setting.name
                             + " (Tempo, Tempo*2 to Tempo*9, Tempo/2 to Tempo/8)");
    return position;
}

// Whether the knob's switch, as the preset holds it so far, puts it on the host's tempo.
bool OnTempo(const WrapperLib::ParameterDescriptors& descriptors, const SyncedKnob& knob,
             const std::map<std::string, float>& values)
{
    const auto id = descriptors.FindParamId(knob.sync);
    const auto value = values.find(knob.sync);
    // A switch that is unknown or has no value yet counts as off the tempo.
    if (!id || value == values.end())
        return false;
    const WrapperLib::ItemList* items = descriptors.GetDescriptor(*id).mItemList;
    if (items == nullptr)
        return false;
    const auto& names = items->mItemNames;
    // The reverse of ListValue: with two items, 1.0 gives (2 - 1) * 1.0, item 1. The cast below
    // drops the fraction, so 0.9 still means item 0.
    const float position = (static_cast<float>(names.size()) - 1.0f) * value->second;
    // Casting a negative float to size_t is undefined, so such a position becomes an index past
    // the end, which the next line turns into false.
    const auto index = position >= 0.0f ? static_cast<size_t>(position) : names.size();
    return index < names.size() && names[index] == kSyncedItem;
}

// The line of a parameter the patch sets, or 0.
int SettingLine(const PatchFile& patch, const std::string& name)
{
    // Parse numbers lines from 1, which leaves 0 free to mean "not set".
    for (const PatchSetting& setting : patch.settings)
        if (setting.name == name)
            return setting.line;
    return 0;
}

// The parameters that pass here fill mDefaults, and so are the ones Store accepts.
bool IsSavedFloat(const ParameterDescriptor& descriptor)
{
    return descriptor.HasFlag(WrapperLib::ParamFlags::kSavedInPreset) && descriptor.mDefaultValue.IsFloat();
}

// Spreads the items evenly over 0 to 1: the third of five gives 2 / 4 = 0.5. The text must match
// an item exactly, case included.
float ListValue(const PatchFile& patch, const PatchSetting& setting, const WrapperLib::ItemList& list)
{
    const auto& names = list.mItemNames;
    const auto found = std::find(names.begin(), names.end(), setting.value);
    if (found == names.end()) {
        std::string known;
        for (const std::string& name : names)
            known += (known.empty() ? "" : ", ") + name;
        throw PatchError(patch.path, setting.line,
                         "\"" + setting.value + "\" is no item of " + setting.name + " (items: " + known + ")");
    }
    const auto last = static_cast<float>(names.size() - 1);
    // A list of one item has `last` at 0; the test avoids dividing 0 by 0.
    return last > 0.0f ? static_cast<float>(found - names.begin()) / last : 0.0f;
}

float KnobValue(const PatchFile& patch, const PatchSetting& setting, const MappingTools::PotardMappingVariant& mapping,
                const std::string& knobUnit)
{
    const char* text = setting.value.c_str();
    char* end = nullptr;
    // Leaves `end` on whatever follows the number: "350 ms" gives 350 and the unit "ms".
    const double number = std::strtod(text, &end);
    const std::string unit = StringUtils::Trim(end, " \t");
    // The unit may be left out, but a unit that is written must be the knob's own. The finite test
    // refuses "inf" and "nan", which strtod reads as numbers.
    if (end == text || !std::isfinite(number) || (!unit.empty() && unit != knobUnit))
        throw PatchError(patch.path, setting.line,
                         "\"" + setting.value + "\" is no value of " + setting.name
                             + (knobUnit.empty() ? "" : " (a number in " + knobUnit + ")"));
    // A mapping may fall as the knob turns up, so its two ends are sorted before the range test.
    const float atStart = mapping.PositionToValue(0.0f);
    const float atEnd = mapping.PositionToValue(1.0f);
    const double low = std::min(atStart, atEnd);
    const double high = std::max(atStart, atEnd);
    // Lets through a number rounded just past an end: 0.2 for a range of 0 to 20000, and 1e-5 for
    // ranges of 1 or less. The final clamp brings the position back within 0 to 1.
    const double slack = 1e-5 * std::max(1.0, high - low);
    if (number < low - slack || number > high + slack) {
        char range[96];
        std::snprintf(range, sizeof range, "%g to %g", low, high);
        throw PatchError(patch.path, setting.line,
                         setting.value + " is outside the range of " + setting.name + " (" + range + ")");
    }
    return std::clamp(mapping.ValueToPosition(static_cast<float>(number)), 0.0f, 1.0f);
}

} // namespace

PatchValueConverter::PatchValueConverter(const WrapperLib::ParameterDescriptors& descriptors,
                                         DependentMappings dependent)
    : mDescriptors(descriptors), mDependent(std::move(dependent))
{
    // A name found in both lists keeps the internal one's default, as that list is read last.
    for (const auto* list : {&descriptors.GetVstDescriptors(), &descriptors.GetInternalDescriptors()})
        for (const ParameterDescriptor& descriptor : *list)
            if (IsSavedFloat(descriptor))
                mDefaults[descriptor.mName] = descriptor.mDefaultValue.GetFloat();
}

const ParameterDescriptor* PatchValueConverter::Find(const std::string& name) const
{
    const auto id = mDescriptors.FindParamId(name);
    return id ? &mDescriptors.GetDescriptor(*id) : nullptr;
}

// The item list is tried first, so a parameter that has one never reaches the tempo or curve
// steps. For the others, `values` must already hold the switch or source parameter, which is why
// Apply runs its second pass last.
float PatchValueConverter::Convert(const PatchFile& patch, const PatchSetting& setting, const Values& values) const
{
    const ParameterDescriptor* descriptor = Find(setting.name);
    if (descriptor == nullptr)
        throw PatchError(patch.path, setting.line, "unknown parameter " + setting.name);
    if (descriptor->mItemList != nullptr)
        return ListValue(patch, setting, *descriptor->mItemList);
    if (const SyncedKnob* synced = SyncOf(setting.name)) {
        const bool onTempo = OnTempo(mDescriptors, *synced, values);
        // One test covers both mistakes: "SPEED_LFO = 3" while the LFO is on the tempo, and
        // "SPEED_LFO = Tempo*3" while it runs free.
        if (onTempo != IsDivisionText(setting.value))
            throw PatchError(patch.path, setting.line,
                             onTempo ? setting.name + " follows the tempo (" + synced->sync + " = " + kSyncedItem
                                           + "): \"" + setting.value
                                           + "\" is no tempo division (Tempo, Tempo*n or Tempo/n)"
                                     : setting.name + " runs free (" + synced->sync + " is not " + kSyncedItem
                                           + "): \"" + setting.value + "\" is a tempo division");
        if (onTempo)
            return DivisionValue(patch, setting);
    }
    // The parameter's own curve and unit stand unless the source's item replaces them. They also
    // stand when the source is unknown, has no item list or has no value yet.
    const MappingTools::PotardMappingVariant* mapping = &descriptor->mMapping;
    const std::string* unit = &descriptor->mUnit;
    if (const DependentMappings::Dependency* dependency = mDependent.Find(setting.name)) {
        const ParameterDescriptor* source = Find(dependency->source);
        const auto value = values.find(dependency->source);
        if (source != nullptr && source->mItemList != nullptr && value != values.end())
            if (const auto* choice =
                    DependentMappings::Select(*dependency, value->second, source->mItemList->mItemNames.size())) {
                // A choice may carry a curve, a unit or both, so each is replaced on its own.
                if (choice->mapping)
                    mapping = &*choice->mapping;
                if (choice->unit)
                    unit = &*choice->unit;
            }
    }
    return KnobValue(patch, setting, *mapping, *unit);
}

void PatchValueConverter::Store(const PatchFile& patch, const PatchSetting& setting, float value, Values& values) const
{
    // Comes before the saved test so that "Off" is accepted for these buttons whether or not they
    // are among the defaults. The exact comparison with 0 holds because ListValue gives exactly 0
    // for a first item.
    if (kMomentaryButtons.count(setting.name) != 0) {
        if (value != 0.0f)
            throw PatchError(patch.path, setting.line,
                             setting.name + " is a button a preset cannot hold pressed: only \"Off\" is accepted");
        return; // off, and never stored
    }
    // The map of defaults doubles as the list of parameters a preset may hold.
    if (mDefaults.count(setting.name) == 0)
        throw PatchError(patch.path, setting.line, setting.name + " is not saved in presets");
    values[setting.name] = value;
}

PatchValueConverter::Values PatchValueConverter::Apply(const PatchFile& patch, const Values& base) const
{
    // Work is done on a copy, so `base` stays as it was even when a setting is refused halfway.
    Values values = base;
    // Knobs whose curve follows another parameter, and those a switch can put on the tempo, last,
    // once that one holds the preset's value.
    const auto follows = [&](const std::string& name) {
        return mDependent.Find(name) != nullptr || SyncOf(name) != nullptr;
    };
    // The order of lines in the patch does not matter between a knob and its switch: "SPEED_LFO =
    // Tempo*3" may stand above "SYNCHRO_LFO = MIDI Sync", because the switch is stored in the
    // first pass and the knob read in the second.
    for (const bool dependent : {false, true})
        for (const PatchSetting& setting : patch.settings)
            if (follows(setting.name) == dependent)
                Store(patch, setting, Convert(patch, setting, values), values);
    // A switch the patch puts on the tempo names every division it plays: a knob kept from another
    // preset would play a division nobody chose.
    for (const SyncedKnob& synced : kSyncedKnobs) {
        // Only a switch the patch sets itself is checked; one that `base` already holds on the
        // tempo passes. The message points at the switch's line, since the missing knob has none.
        const int switchLine = SettingLine(patch, synced.sync);
        if (switchLine > 0 && OnTempo(mDescriptors, synced, values) && SettingLine(patch, synced.knob) == 0)
            throw PatchError(patch.path, switchLine,
                             std::string(synced.sync) + " = " + kSyncedItem + ": " + synced.knob
                                 + " is then a tempo division the patch must name (Tempo, Tempo*n or Tempo/n)");
    }
    return values;
}

} // namespace Ondrel::PresetGen
