#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>
#include <string>

namespace OrvexBench {

// A widget look: background, a border and a one-line label.
inline void Dress(Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent& component, const std::string& text)
{
    component.SetBackgroundColour(juce::Colours::darkslategrey);
    component.Border().SetThickness(1.0f);
    component.Border().SetColour(juce::Colours::lightgrey);
    component.SetBorderShown(true);
    component.SetTextColour(juce::Colours::white);
    component.SetText(text);
}

// n dressed children of 60 pixels wide in rows of 20, rowHeight apart (at most 40 high).
template <class Child = Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent>
void AddDressedChildren(Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent& root, int n, int rowHeight)
{
    for (int i = 0; i < n; ++i) {
        auto child = std::make_unique<Child>("Child" + std::to_string(i));
        child->setBounds(4 + (i % 20) * 63, 4 + (i / 20) * rowHeight, 60, std::min(40, rowHeight - 3));
        Dress(*child, "Label " + std::to_string(i));
        root.addAndMakeVisible(*child);
        root.AddSmartChild(std::move(child));
    }
    root.UpdateDrawableBounds();
}

} // namespace OrvexBench
