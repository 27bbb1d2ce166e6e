#pragma once

#include "Undo/IUndoParamTarget.h"

namespace Ondrel::WrapperLib {

class BaseController;

// The undo history's way into the controller: applied values go through the
// parameter setter as controller-internal changes inside an edit gesture.
class ControllerUndoTarget : public IUndoParamTarget {
public:
    static constexpr int32_t kUndoSource = 2;

    explicit ControllerUndoTarget(BaseController& controller) : mController(controller) {}

    void ApplyValueFromUndo(uint32_t id, const ParamValue& value) override;
    ParamView ViewParam(uint32_t id) const override;
    std::string HostDisplayText(uint32_t id, float normalized) const override;

private:
    BaseController& mController;
};

} // namespace Ondrel::WrapperLib
