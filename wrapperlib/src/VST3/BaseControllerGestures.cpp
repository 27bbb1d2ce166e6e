// Edit gestures: a gesture on a parameter becomes one host gesture on the
// host parameter that stands for it.
#include "VST3/BaseController.h"

#include "Params/ParamIds.h"
#include "VST3/ControllerLog.h"

namespace Ondrel::WrapperLib {
namespace {

// Only slot-0 host-visible parameters have host gestures.
bool HasHostGesture(uint32_t id)
{
    return !ParamIds::IsInternal(id) && ParamIds::GetPart(id) == 0;
}

} // namespace

void BaseController::BeginEdit(int32_t /*sourceTag*/, uint32_t id)
{
    // TEMPORARY: macros and mapped targets resolve to their destination once the mapping manager exists.
    const uint32_t host = id;
    if (HasHostGesture(host) && host != mEditedParamId) {
        if (mEditedParamId != ParamIds::kInvalid)
            ControllerLog().LogArgs("parameters", CLog::kError, "[BeginEdit] Currently editing param ",
                                    mEditedParamId, " while receiving another param ", host);
        mEditedParamId = host;
        ControllerLog().LogArgs("parameters", CLog::kNotice, "[BeginEdit] ", host);
        beginEdit(host);
    }
    // TEMPORARY: the undo system's gesture bookkeeping joins here.
}

void BaseController::EndEdit(int32_t /*sourceTag*/, uint32_t id)
{
    const uint32_t host = id;
    if (HasHostGesture(host) && mEditedParamId != ParamIds::kInvalid) {
        if (host != mEditedParamId)
            ControllerLog().LogArgs("parameters", CLog::kError, "[EndEdit] Trying to end parameter ", host,
                                    " while the edited parameter is ", mEditedParamId);
        ControllerLog().LogArgs("parameters", CLog::kNotice, "[EndEdit] ", host);
        endEdit(host);
        mEditedParamId = ParamIds::kInvalid;
    }
    // TEMPORARY: the undo system's gesture bookkeeping joins here.
}

} // namespace Ondrel::WrapperLib
