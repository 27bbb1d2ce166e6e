#pragma once

#include "Debug/DebugComponentEditor.h"

#include <map>
#include <string>

namespace Ondrel::JuceOndrelLib::Debug {

// The debug window's editor of the selected component's parameter: its name,
// its value and its display name, which can be retyped to try another
// wording. Typed names are kept in memory per parameter (the first one stays)
// and never change the parameter.
class SmartComponentParamEditor : public DebugComponentEditor {
public:
    explicit SmartComponentParamEditor(const std::string& name);
    ~SmartComponentParamEditor() override;

    void Refresh() override;
    void LayoutChildren() override;
    void textEditorReturnKeyPressed(juce::TextEditor& field) override;
    void textEditorFocusLost(juce::TextEditor& field) override;

    // Keeps text for the parameter shown last, unless one is kept already.
    void StoreDisplayName(const std::string& text);
    const std::string& GetCurrentParameterName() const { return mCurrentParameterName; }

private:
    void StoreFromField(juce::TextEditor& field);

    std::string mCurrentParameterName;
    std::map<std::string, std::string> mDisplayNames;
    DeclarativeUI::SmartComponent mTitle;
};

} // namespace Ondrel::JuceOndrelLib::Debug
