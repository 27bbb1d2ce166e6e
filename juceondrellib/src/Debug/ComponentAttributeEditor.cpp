#include "Debug/ComponentAttributeEditor.h"

#include "colours/AColour.h"

namespace Ondrel::JuceOndrelLib::Debug {

ComponentAttributeEditor::ComponentAttributeEditor(const std::string& rowName)
    : SmartComponent(rowName), mLabel(rowName + "_label")
{
    mLabel.Text().SetJustification(juce::Justification::left);
    mLabel.setBounds(0, 0, kLabelWidth, kRowHeight);
    mLabel.SetTextColour(AColour::GetInstance()->GetColour("popupmenu-text"));
    mLabel.SetText(rowName);
    mLabel.setVisible(true);
    addAndMakeVisible(mLabel);
    mTextEditor.setBounds(kLabelWidth, 10, kFieldWidth, 20);
    addAndMakeVisible(mTextEditor);
}

ComponentAttributeEditor::~ComponentAttributeEditor()
{
    removeChildComponent(&mTextEditor);
    removeChildComponent(&mLabel);
}

} // namespace Ondrel::JuceOndrelLib::Debug
