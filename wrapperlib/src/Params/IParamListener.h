#pragma once

#include "Params/HashMap.h"
#include "Params/ParamValue.h"

#include <cstdint>

namespace Ondrel::WrapperLib {

class ParamListenerTable;

// Told about changes of the parameters it is registered for (message thread).
// It remembers its registrations and removes itself from the table when destroyed.
class IParamListener {
public:
    IParamListener() = default;
    virtual ~IParamListener();
    IParamListener(const IParamListener&) = delete;
    IParamListener& operator=(const IParamListener&) = delete;

    virtual void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) = 0;
    // Removes this listener's registration for the id (nothing when it has none).
    void UnregisterFromParam(uint32_t id);

    const HashMap<uint32_t, ParamListenerTable*>& GetRegistrations() const { return mRegistrations; }
    bool IsBeingDestroyed() const { return mDestroying; }

private:
    friend class ParamListenerTable;

    HashMap<uint32_t, ParamListenerTable*> mRegistrations;
    bool mDestroying = false;
};

} // namespace Ondrel::WrapperLib
