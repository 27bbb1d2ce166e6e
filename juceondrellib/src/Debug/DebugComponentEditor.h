#pragma once

#include "Debug/ComponentAttributeEditor.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib::Debug {

// The base of the debug window's editors of the selected component: the
// component being edited (set and cleared by the debug controller, which also
// registers the editor as its listener) and the editor's rows, found by name.
// Message thread.
class DebugComponentEditor : public DeclarativeUI::ISmartComponentListener,
                             public DeclarativeUI::SmartComponent,
                             public juce::TextEditor::Listener {
public:
    static constexpr int kMinRowWidth = 350;

    explicit DebugComponentEditor(const std::string& name);
    ~DebugComponentEditor() override;

    // Shows the target's state in the rows (an empty state without target).
    virtual void Refresh() = 0;

    // The controller's side: the editor follows target (null detaches it),
    // registered as its listener, and refreshes.
    void AttachTarget(DeclarativeUI::SmartComponent* target);
    // The target is being destroyed: forgotten without touching it.
    void ForgetTarget();
    DeclarativeUI::SmartComponent* GetTarget() const { return mTarget; }

    // The first row of exactly that name, or null.
    ComponentAttributeEditor* FindRow(std::string_view name) const;
    // Replaces the row's text (telling the field's listeners); nothing without such a row.
    void SetRowText(std::string_view name, const std::string& text);
    // The row's arithmetic value truncated toward zero; 0 without row or text.
    // A text that is no expression throws Ondrel::CException.
    int GetRowInt(std::string_view name) const;
    const std::vector<std::unique_ptr<ComponentAttributeEditor>>& Rows() const { return mRows; }

    // The title look every debug editor shares, the label added to parent.
    static void SetUpTitleLabel(DeclarativeUI::SmartComponent& label, juce::Component& parent, const std::string& text);

protected:
    // Creates a row at the end, shown and added as a child; listen: the editor hears its field.
    ComponentAttributeEditor& AddRow(const std::string& name, bool listen);
    // The title at (25, 0, width, 50) and the rows from y 50, 40 high, at least 350 wide.
    void PlaceTitleAndRows(DeclarativeUI::SmartComponent& title);
    // The row whose field this is, or null.
    ComponentAttributeEditor* RowOfField(const juce::TextEditor& field) const;

    DeclarativeUI::SmartComponent* mTarget = nullptr;
    std::vector<std::unique_ptr<ComponentAttributeEditor>> mRows;
};

} // namespace Ondrel::JuceOndrelLib::Debug
