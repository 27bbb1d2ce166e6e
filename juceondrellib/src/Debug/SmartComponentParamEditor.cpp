/*
 * Shows the selected component's bound parameter in three rows and remembers retyped display
 * names. Refresh reads the name, value and display name from the target through IViewControlled
 * and records the name in mCurrentParameterName. Return or a loss of focus in the display_name row
 * goes through StoreFromField to StoreDisplayName, which files the text under that recorded name,
 * so a Refresh with a bound target has to come first. The next Refresh prefers the kept text to
 * the parameter's own display name.
 */
#include "Debug/SmartComponentParamEditor.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/IViewControlled.h"

#include <cstdio>

namespace Ondrel::JuceOndrelLib::Debug {

SmartComponentParamEditor::SmartComponentParamEditor(const std::string& name)
    : DebugComponentEditor(name), mTitle(name + "_title")
{
    SetUpTitleLabel(mTitle, *this, "Param Editor");
    AddRow("param", false);
    AddRow("val", false);
    AddRow("display_name", true);
}

SmartComponentParamEditor::~SmartComponentParamEditor()
{
    // The rows are inherited and outlive this part of the object, so the field must not keep a
    // listener that is going away.
    for (const auto& row : mRows)
        if (row->getName() == "display_name")
            row->Field().removeListener(this);
}

void SmartComponentParamEditor::Refresh()
{
    // A null target gives null here too, so no selection and no bound parameter both blank the
    // rows.
    auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(mTarget);
    if (bound == nullptr || !bound->HasController()) {
        for (const char* row : {"param", "val", "display_name"})
            SetRowText(row, {});
        return;
    }
    const std::string name = bound->GetParamName(DeclarativeUI::kNoParamId);
    const auto kept = mDisplayNames.find(name);
    const std::string display =
        kept != mDisplayNames.end() ? kept->second : bound->GetParamDisplayName(DeclarativeUI::kNoParamId);
    // snprintf cuts at the buffer's size and still ends the text with a zero; 0.5 is shown as
    // 0.5000.
    char value[64] = {};
    std::snprintf(value, sizeof value, "%.4f",
                  static_cast<double>(bound->GetParameterController(DeclarativeUI::kNoParamId).GetValue()));
    mCurrentParameterName = name;
    SetRowText("param", name);
    SetRowText("val", value);
    SetRowText("display_name", display);
}

void SmartComponentParamEditor::StoreDisplayName(const std::string& text)
{
    // The name is empty until a Refresh has met a bound target.
    if (mTarget == nullptr || mCurrentParameterName.empty())
        return;
    mDisplayNames.emplace(mCurrentParameterName, text);
}

void SmartComponentParamEditor::StoreFromField(juce::TextEditor& field)
{
    const ComponentAttributeEditor* row = RowOfField(field);
    if (row != nullptr && row->getName() == "display_name")
        StoreDisplayName(field.getText().toStdString());
}

void SmartComponentParamEditor::textEditorReturnKeyPressed(juce::TextEditor& field)
{
    StoreFromField(field);
}

void SmartComponentParamEditor::textEditorFocusLost(juce::TextEditor& field)
{
    StoreFromField(field);
}

void SmartComponentParamEditor::LayoutChildren()
{
    PlaceTitleAndRows(mTitle);
    for (const auto& row : mRows)
        addAndMakeVisible(*row);
}

} // namespace Ondrel::JuceOndrelLib::Debug
