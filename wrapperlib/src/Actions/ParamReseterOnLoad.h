#pragma once

#include "Actions/PresetListenerAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::WrapperLib {

// "param_reseter_onload": a parameter back at its descriptor's default each
// time the current preset changes during a preset load (momentary controls
// that no preset should leave pressed).
class ParamReseterOnLoad : public PresetListenerAction {
public:
    ParamReseterOnLoad(uint32_t paramId, BaseController* controller);

    static std::unique_ptr<ParamReseterOnLoad> Create(const rapidxml::xml_node<char>& node, const std::string& tag,
                                                      const ParamNameToId& nameToId, BaseController* controller,
                                                      JuceOndrelLib::DeclarativeUI::SShared& shared);

    void OnCurrentPresetChanged() override;

    uint32_t GetParamId() const { return mParamId; }

private:
    uint32_t mParamId;
};

} // namespace Ondrel::WrapperLib
