/*
 * Ends a listener's registrations before it goes: the flag is raised first, then each watched
 * component is asked to drop it; a repeated call finds an empty set.
 */
#include "ISmartComponentListener.h"

#include "SmartComponent.h"

#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

ISmartComponentListener::~ISmartComponentListener()
{
    UnregisterFromAll();
}

void ISmartComponentListener::UnregisterFromAll()
{
    destroying = true;
    // RemoveListener erases the component from watchedComponents: walk a copy.
    const std::vector<SmartComponent*> watched(watchedComponents.begin(), watchedComponents.end());
    for (SmartComponent* component : watched)
        component->RemoveListener(this);
    watchedComponents.clear();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
