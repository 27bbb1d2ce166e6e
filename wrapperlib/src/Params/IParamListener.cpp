/*
 * Ends a listener's registrations through the tables that hold them.
 */
#include "Params/IParamListener.h"

#include "Params/ParamListenerTable.h"

#include <utility>

namespace Ondrel::WrapperLib {

IParamListener::~IParamListener()
{
    mDestroying = true;
    // Moved out first: RemoveListener also erases from mRegistrations, which would invalidate a
    // loop running over it.
    const auto registrations = std::move(mRegistrations);
    for (const auto& [id, table] : registrations)
        table->RemoveListener(id, this);
}

void IParamListener::UnregisterFromParam(uint32_t id)
{
    const auto found = mRegistrations.find(id);
    if (found != mRegistrations.end())
        found->second->RemoveListener(id, this); // the table forgets it here too
}

} // namespace Ondrel::WrapperLib
