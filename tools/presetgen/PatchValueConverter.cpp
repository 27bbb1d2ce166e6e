#include "PatchValueConverter.h"

#include "PatchFile.h"

#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "text/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

namespace Ondrel::PresetGen {
namespace {

using WrapperLib::ParameterDescriptor;

// Buttons that act once when pressed: never saved, and a preset may name them
// only to say they stay off.
const std::set<std::string> kMomentaryButtons{"START_ENVELOPPES", "STEP_SEQUENCEUR", "RESET_SEQUENCEUR",
                                              "ON_OFF_SEQUENCEUR"};

bool IsSavedFloat(const ParameterDescriptor& descriptor)
{
    return descriptor.HasFlag(WrapperLib::ParamFlags::kSavedInPreset) && descriptor.mDefaultValue.IsFloat();
}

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
    return last > 0.0f ? static_cast<float>(found - names.begin()) / last : 0.0f;
}

float KnobValue(const PatchFile& patch, const PatchSetting& setting, const MappingTools::PotardMappingVariant& mapping,
                const std::string& knobUnit)
{
    const char* text = setting.value.c_str();
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    const std::string unit = StringUtils::Trim(end, " \t");
    if (end == text || !std::isfinite(number) || (!unit.empty() && unit != knobUnit))
        throw PatchError(patch.path, setting.line,
                         "\"" + setting.value + "\" is no value of " + setting.name
                             + (knobUnit.empty() ? "" : " (a number in " + knobUnit + ")"));
    const float atStart = mapping.PositionToValue(0.0f);
    const float atEnd = mapping.PositionToValue(1.0f);
    const double low = std::min(atStart, atEnd);
    const double high = std::max(atStart, atEnd);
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

float PatchValueConverter::Convert(const PatchFile& patch, const PatchSetting& setting, const Values& values) const
{
    const ParameterDescriptor* descriptor = Find(setting.name);
    if (descriptor == nullptr)
        throw PatchError(patch.path, setting.line, "unknown parameter " + setting.name);
    if (descriptor->mItemList != nullptr)
        return ListValue(patch, setting, *descriptor->mItemList);
    const MappingTools::PotardMappingVariant* mapping = &descriptor->mMapping;
    const std::string* unit = &descriptor->mUnit;
    if (const DependentMappings::Dependency* dependency = mDependent.Find(setting.name)) {
        const ParameterDescriptor* source = Find(dependency->source);
        const auto value = values.find(dependency->source);
        if (source != nullptr && source->mItemList != nullptr && value != values.end())
            if (const auto* choice =
                    DependentMappings::Select(*dependency, value->second, source->mItemList->mItemNames.size())) {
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
    if (kMomentaryButtons.count(setting.name) != 0) {
        if (value != 0.0f)
            throw PatchError(patch.path, setting.line,
                             setting.name + " is a button a preset cannot hold pressed: only \"Off\" is accepted");
        return; // off, and never stored
    }
    if (mDefaults.count(setting.name) == 0)
        throw PatchError(patch.path, setting.line, setting.name + " is not saved in presets");
    values[setting.name] = value;
}

PatchValueConverter::Values PatchValueConverter::Apply(const PatchFile& patch, const Values& base) const
{
    Values values = base;
    // Knobs whose curve follows another parameter last, once that one holds the preset's value.
    for (const bool dependent : {false, true})
        for (const PatchSetting& setting : patch.settings)
            if ((mDependent.Find(setting.name) != nullptr) == dependent)
                Store(patch, setting, Convert(patch, setting, values), values);
    return values;
}

} // namespace Ondrel::PresetGen
