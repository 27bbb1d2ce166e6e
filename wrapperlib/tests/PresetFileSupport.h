#pragma once

// Preset files of this plug-in for the preset manager's tests, and the load
// requests that name them.
#include "threads/CSingleton.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptors.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "VST3/controller/BaseController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

inline const Ondrel::WrapperLib::ParameterDescriptors& OwnDescriptors()
{
    return CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->At(
        Ondrel::WrapperLib::BaseController::kOwnInstrumentId);
}

// A host-visible float parameter saved in presets, other than the first ones.
inline uint32_t PresetHostParam(size_t skip)
{
    using namespace Ondrel::WrapperLib;
    const auto& list = OwnDescriptors().GetVstDescriptors();
    for (uint32_t index = 0; index < list.size(); ++index) {
        const ParameterDescriptor& descriptor = list[index];
        if (descriptor.HasFlag(ParamFlags::kSavedInPreset) && descriptor.mDefaultValue.IsFloat() &&
            !descriptor.HasFlag(ParamFlags::kResetOnLoad) && descriptor.mVstFlags == VstFlags::kCanAutomate &&
            skip-- == 0)
            return index;
    }
    return ParamIds::kInvalid;
}

// A preset file of this plug-in holding these values (by parameter name).
inline std::string WritePreset(const std::string& folder, const std::string& name,
                               const std::map<std::string, float>& values)
{
    Ondrel::PresetData record;
    record.id.name = name;
    record.id.bank = "Bank";
    record.id.instrumentId = 5;
    record.id.instrumentVersion = "3.0.0.1";
    record.id.type = "Lead";
    record.id.subtype = "Solo Lead";
    for (const auto& [parameter, value] : values)
        record.parameters[parameter] = value;
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(Ondrel::PresetData::WritePresetFile(path, record));
    return path;
}

// A preset file of this plug-in with two parameters away from their current values.
inline std::string WritePreset(const std::string& folder, const std::string& name, float value)
{
    std::map<std::string, float> values;
    for (size_t n = 0; n < 2; ++n)
        values[OwnDescriptors().GetDescriptor(PresetHostParam(n)).mName] = value;
    return WritePreset(folder, name, values);
}

inline Ondrel::PresetLoader::PresetToLoadInfo Request(const std::string& path, bool asynchronous)
{
    Ondrel::PresetLoader::PresetToLoadInfo info;
    info.path = path;
    info.targetInstrumentId = 5;
    info.asynchronous = asynchronous ? 1 : 0;
    return info;
}
