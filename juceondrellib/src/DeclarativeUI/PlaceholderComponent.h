#pragma once

#include "DeclarativeUI/IPlaceholder.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// TEMPORARY: the plain component that stands for a widget class not built yet.
class PlaceholderComponent : public SmartComponent, public IPlaceholder {
public:
    using SmartComponent::SmartComponent;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
