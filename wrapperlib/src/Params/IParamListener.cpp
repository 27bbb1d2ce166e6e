#include "Params/IParamListener.h"

#include "Params/ParamListenerTable.h"

#include <utility>

namespace Ondrel::WrapperLib {

IParamListener::~IParamListener()
{
    mDestroying = true;
    const auto registrations = std::move(mRegistrations);
    for (const auto& [id, table] : registrations)
        table->RemoveListener(id, this);
}

} // namespace Ondrel::WrapperLib
