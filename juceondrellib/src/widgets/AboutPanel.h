#pragma once

#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The about box that the editor opens on request.
// TEMPORARY: only its class, opened and closed as any component, until the
// builder-made widgets land.
class AboutPanel : public SmartComponent {
public:
    using SmartComponent::SmartComponent;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
