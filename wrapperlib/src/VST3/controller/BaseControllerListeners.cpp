// The controller's listener registrations: a parameter interface handed out
// together with the registration of a listener, by id or by reserved index.
#include "BaseController.h"

#include "Params/IParamListener.h"

namespace Ondrel::WrapperLib {

ParamInterface* BaseController::GetParamInterface(uint32_t id, IParamListener* listener)
{
    ParamInterface* parameter = GetParamInterface(id);
    // A listener is registered once per id: a second request changes nothing.
    if (listener != nullptr && !listener->GetRegistrations().contains(id))
        mListenerRegistry.AddListener(id, listener, GetCurrentSlotTable() != 0);
    return parameter;
}

ParamInterface* BaseController::ListenToReservedParam(ReservedTable table, int index, int part,
                                                      IParamListener* listener)
{
    const uint64_t id = table == ReservedTable::kCommon ? GetCommonParamId(index, part)
                                                         : GetReservedInternalParamId(index, part);
    if (!OptionalParamId::IsFound(id))
        return nullptr;
    return GetParamInterface(static_cast<uint32_t>(OptionalParamId::IdOf(id)), listener);
}

bool BaseController::StopListeningToReservedParam(ReservedTable table, int index, int part,
                                                   IParamListener* listener)
{
    const uint64_t word = table == ReservedTable::kCommon ? GetCommonParamId(index, part)
                                                           : GetReservedInternalParamId(index, part);
    if (!OptionalParamId::IsFound(word))
        return false;
    const auto id = static_cast<uint32_t>(OptionalParamId::IdOf(word));
    if (listener != nullptr) {
        const auto& registrations = listener->GetRegistrations();
        const auto registration = registrations.find(id);
        // The registry also forgets the id in the listener, so a later listen registers it again.
        if (registration != registrations.end() && registration->second != nullptr)
            registration->second->RemoveListener(id, listener);
    }
    return true;
}

ParamInterface* BaseController::ListenToInternalParam(int index, int part, IParamListener* listener)
{
    return ListenToReservedParam(ReservedTable::kInternal, index, part, listener);
}

ParamInterface* BaseController::ListenToCommonParam(int index, int part, IParamListener* listener)
{
    return ListenToReservedParam(ReservedTable::kCommon, index, part, listener);
}

bool BaseController::StopListeningToInternalParam(int index, int part, IParamListener* listener)
{
    return StopListeningToReservedParam(ReservedTable::kInternal, index, part, listener);
}

bool BaseController::StopListeningToCommonParam(int index, int part, IParamListener* listener)
{
    return StopListeningToReservedParam(ReservedTable::kCommon, index, part, listener);
}

} // namespace Ondrel::WrapperLib
