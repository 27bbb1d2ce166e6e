#include "DeclarativeUI/ISmartComponentListener.h"

#include "DeclarativeUI/SmartComponent.h"

#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

ISmartComponentListener::~ISmartComponentListener()
{
    destroying = true;
    // RemoveListener leaves watchedComponents alone while destroying, but walk a copy anyway.
    const std::vector<SmartComponent*> watched(watchedComponents.begin(), watchedComponents.end());
    for (SmartComponent* component : watched)
        component->RemoveListener(this);
    watchedComponents.clear();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
