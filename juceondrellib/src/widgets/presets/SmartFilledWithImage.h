#pragma once

#include "widgets/presets/SimpleFilledComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// TEMPORARY: the filter list that shows each name as an image tile, as far
// as the bank tiles need it (an item shows its image from the list's table
// of item images), until the browser's filter lists replace it.
class SmartFilledWithImage : public SimpleFilledComponent {
public:
    using SimpleFilledComponent::SimpleFilledComponent;
    void SetupItem(DeclarativeUI::SmartComponent& item, const std::string& text, int index) override;
};

} // namespace Ondrel::JuceOndrelLib
