#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// One item of a combo box's menu drawn as a component (the combo box's font
// and colours, typically an icon font): filled with its background colour
// (the active colour for the current item), or with its hover colour while
// the menu highlights it, under its text. Never declared in XML.
class ComboboxIconItem : public DeclarativeUI::SmartComponent {
public:
    explicit ComboboxIconItem(const std::string& name) : SmartComponent(name) {}

    void PaintContent(juce::Graphics& g) override;

    bool mSelected = false;
};

} // namespace Ondrel::JuceOndrelLib
