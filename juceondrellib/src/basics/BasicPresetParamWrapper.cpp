/*
 * Moves parameter values between presets and the substitute description table, matching them by
 * name rather than by id. Reading changes a table entry and needs one to exist, while queries and
 * writing go through Describe and so also work from the default description.
 */
#include "basics/BasicPresetParamWrapper.h"

#include "Preset/data/PresetData.h"
#include "basics/BasicParametersDescriptors.h"

namespace Ondrel::JuceOndrelLib {

namespace {

BasicParametersDescriptors& WrapperDescriptors()
{
    return *BasicParametersDescriptors::GetInstance();
}

} // namespace

std::string BasicPresetParamWrapper::GetParamName(unsigned parameterId)
{
    return WrapperDescriptors().Describe(parameterId).mName;
}

std::string BasicPresetParamWrapper::GetParamLabel(unsigned parameterId)
{
    return WrapperDescriptors().Describe(parameterId).mDisplayName;
}

int BasicPresetParamWrapper::GetParamGroup(unsigned parameterId)
{
    return WrapperDescriptors().Describe(parameterId).mNumberA;
}

std::vector<unsigned> BasicPresetParamWrapper::GetParamIds(int /*part*/, int /*recordSet*/)
{
    // Part and record set make no difference here: the result is the whole table, in ascending id
    // order.
    const std::vector<uint32_t> ids = WrapperDescriptors().GetIds();
    return std::vector<unsigned>(ids.begin(), ids.end());
}

std::string BasicPresetParamWrapper::GetInstrumentVersion(int instrumentId)
{
    switch (instrumentId) {
    case 3:
        return "2.2";
    case 6:
        return "3.3";
    case 60:
        return "1.1.1.1";
    default:
        return {};
    }
}

void BasicPresetParamWrapper::ReadParameter(const PresetData& preset, unsigned parameterId)
{
    BasicParamDescription* entry = WrapperDescriptors().FindEntry(parameterId);
    if (entry == nullptr)
        return;
    const std::string& key = entry->mName;
    // Text is looked up first and wins: if the preset holds both kinds under this name, the float
    // is not read and mValue stays as it was. With neither, the entry keeps its state.
    if (const auto text = preset.textParameters.find(key); text != preset.textParameters.end()) {
        entry->mData.assign(text->second.begin(), text->second.end());
        entry->mHasData = true;
        return;
    }
    if (const auto value = preset.parameters.find(key); value != preset.parameters.end())
        entry->mValue = value->second;
}

void BasicPresetParamWrapper::WriteParameter(PresetData& preset, unsigned parameterId)
{
    const BasicParamDescription& description = WrapperDescriptors().Describe(parameterId);
    // mHasData picks the map, so a parameter once filled by SetData or from preset text is stored
    // as text.
    if (description.mHasData)
        preset.textParameters[description.mName] = std::string(description.mData.begin(), description.mData.end());
    else
        preset.parameters[description.mName] = description.mValue;
}

} // namespace Ondrel::JuceOndrelLib
