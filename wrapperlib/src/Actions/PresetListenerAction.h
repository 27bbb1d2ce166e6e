#pragma once

#include "Actions/IParamAction.h"
#include "Preset/manager/IPresetManager.h"

namespace Ondrel::WrapperLib {

class BaseController;

// An action that reacts to the preset manager instead of parameters: in the
// manager's listener set (when there is a controller with one) for its whole life.
class PresetListenerAction : public IParamAction, public IPresetManager::IListener {
public:
    explicit PresetListenerAction(BaseController* controller);
    ~PresetListenerAction() override;
    PresetListenerAction(const PresetListenerAction&) = delete;
    PresetListenerAction& operator=(const PresetListenerAction&) = delete;

    void ParamChangedNotification(uint32_t /*id*/, const ParamValue& /*value*/, uint32_t /*source*/) override {}
    void OnPresetManagerChanged() override {}

protected:
    BaseController* mController;
};

} // namespace Ondrel::WrapperLib
