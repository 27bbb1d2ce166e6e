#pragma once

#include "Params/IParamListener.h"

#include <cstdint>

namespace Ondrel::WrapperLib {

class IParamManager;

// Binds one GUI widget to one parameter: shown values come in through
// NotifyParamChanged, except the changes the widget made itself.
class GuiParamController : public IParamListener {
public:
    static constexpr uint32_t kDisplayOnlySource = 6;

    GuiParamController(IParamManager* manager, uint32_t paramId);
    ~GuiParamController() override;

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;
    virtual void NotifyParamChanged(const ParamValue& value) = 0;
    virtual void SetDisplayedValue(const ParamValue& /*value*/) {}

    // Registers with the manager and keeps the source tag it answers.
    void Register();
    uint32_t GetParamId() const { return mParamId; }
    uint32_t GetSourceTag() const { return mSourceTag; }

protected:
    // A rebinding points the controller at another parameter (the caller moves the registration).
    void SetParamId(uint32_t id) { mParamId = id; }

private:
    IParamManager* mManager;
    uint32_t mParamId;
    uint32_t mSourceTag = 0xFFFFFFFFu;
};

} // namespace Ondrel::WrapperLib
