#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib::Debug {

// One row of a debug editor: a label showing the row's name and a one-line
// text field for its value. The row keeps its children where it put them when
// it is resized: owners only place the row. Message thread.
class ComponentAttributeEditor : public DeclarativeUI::SmartComponent {
public:
    static constexpr int kLabelWidth = 100;
    static constexpr int kRowHeight = 40;
    static constexpr int kFieldWidth = 250;

    explicit ComponentAttributeEditor(const std::string& rowName);
    ~ComponentAttributeEditor() override;

    DeclarativeUI::SmartComponent& Label() { return mLabel; }
    juce::TextEditor& Field() { return mTextEditor; }
    const juce::TextEditor& Field() const { return mTextEditor; }

    // Not the base's: the children keep their bounds.
    void LayoutChildren() override {}

private:
    DeclarativeUI::SmartComponent mLabel;
    juce::TextEditor mTextEditor;
};

} // namespace Ondrel::JuceOndrelLib::Debug
