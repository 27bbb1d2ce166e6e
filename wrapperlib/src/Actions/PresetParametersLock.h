#pragma once

#include "Actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::WrapperLib {

// "preset_parameters_lock": while its lock parameter is on, a group of
// parameters keeps the user's values across preset loads. It remembers them
// as the user sets them and writes them back after each load.
class PresetParametersLock : public IParamAction {
public:
    PresetParametersLock(uint32_t lockParamId, std::unordered_map<uint32_t, float> floatValues,
                         std::unordered_map<uint32_t, std::vector<uint8_t>> dataValues, BaseController* controller);

    static std::unique_ptr<PresetParametersLock> Create(const rapidxml::xml_node<char>& node, const std::string& tag,
                                                        const ParamNameToId& nameToId, BaseController* controller,
                                                        JuceOndrelLib::DeclarativeUI::SShared& shared);

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;

    // After a preset load: the remembered values back, when the lock is on.
    // True when at least one parameter was written.
    bool ReapplyLockedValues();

    const std::unordered_map<uint32_t, float>& GetFloatValues() const { return mFloatValues; }
    const std::unordered_map<uint32_t, std::vector<uint8_t>>& GetDataValues() const { return mDataValues; }

private:
    void CaptureCurrentValues();
    // The write of a remembered value, told to the preset manager as an edit.
    void Restore(uint32_t id, ParamValue& value);

    uint32_t mLockParamId;
    std::unordered_map<uint32_t, float> mFloatValues;
    std::unordered_map<uint32_t, std::vector<uint8_t>> mDataValues;
    BaseController* mController;
};

} // namespace Ondrel::WrapperLib
