#pragma once

#include "Actions/PresetListenerAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// "local_preset_reseter": a local preset file's values go to a list of float
// parameters each time the current preset changes, unless its enable
// parameter is below 0.5.
class LocalPresetReseter : public PresetListenerAction {
public:
    LocalPresetReseter(std::vector<uint32_t> paramIds, std::string path, uint32_t resetEnableParamId,
                       BaseController* controller);

    static std::unique_ptr<LocalPresetReseter> Create(const rapidxml::xml_node<char>& node, const std::string& tag,
                                                      const ParamNameToId& nameToId, BaseController* controller,
                                                      JuceOndrelLib::DeclarativeUI::SShared& shared);

    void OnCurrentPresetChanged() override;
    // Reads the file and writes its values in list order; a file problem is
    // logged and writes nothing.
    void LoadLocalPreset();

    const std::vector<uint32_t>& GetParamIds() const { return mParamIds; }
    const std::string& GetPath() const { return mPath; }

private:
    bool IsEnabled() const;

    std::vector<uint32_t> mParamIds;
    std::string mPath;
    uint32_t mResetEnableParamId;
};

} // namespace Ondrel::WrapperLib
