#pragma once

#include "Utils/GlobalMouseWatch.h"
#include "Utils/MouseListener.h"
#include "widgets/textboxes/SmartSearchBar.h"

#include <memory>
#include <string>

namespace Ondrel {
class IPresetManager;
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib {

class PresetBrowser;
class PresetBrowserController;
class SearchResultComponent;
class SearchResultDialog;
class SimpleFilledComponent;

// The preset browser's search field ("smartsearchbarpresetbrowser"): a
// delayed search bar that also proposes matching filter names in the search
// result dialog under it (a proposal applied becomes a filter and empties the
// text), moves the keyboard between the text, the proposals and the active
// filter chips, and tells screen readers where the user is. The dialog is
// found by name after the build and re-parented to the dialog parent; the
// bar owns neither. Message thread only.
class SmartSearchBarPresetBrowser : public SmartSearchBar {
public:
    static constexpr const char* kDialogName = "SearchResultDialog";

    SmartSearchBarPresetBrowser(const std::string& name, const STextBoxAttribute& attributes,
                                juce::Component* dialogParent, PresetBrowserController* controller);
    ~SmartSearchBarPresetBrowser() override;

    // The creator of the tag; throws std::runtime_error without the browser controller.
    static std::unique_ptr<SmartSearchBarPresetBrowser> Create(rapidxml::xml_node<char>* node,
                                                               const std::string& name, DeclarativeUI::SShared& shared,
                                                               IPresetManager* presetManager);

    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    using SmartSearchBar::keyPressed;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    // Binds the dialog; throws Ondrel::CException when it is missing or of another class.
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    // Typing hides the proposals before the text is taken.
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void UpdateEditorTitle() override;
    // The dialog lives under the GUI's root: it goes with the bar when the page closes.
    void NotifyShowingChanged(bool showing) override;
    void SearchDelayElapsed() override;
    void ReturnDelayElapsed() override;

    // A proposal becomes a filter: the dialog hides, the text empties and the search runs at once.
    void ApplyResult(SearchResultComponent& result);
    // The proposal at that index of the dialog applied, then the result list gets its first row and,
    // with takeKeys, the focus; an index outside the proposals does nothing.
    void ApplySuggestion(size_t index, bool takeKeys = true);
    // Hides the proposals (the page does it when a row is clicked).
    void DismissResults(bool hide);
    std::string DescribeActiveFilters() const;
    SearchResultDialog* GetResultDialog() const;
    juce::Component* GetDialogParent() const { return mDialogParent; }

private:
    PresetBrowser* Page() const;
    SimpleFilledComponent* ActiveFilters() const;
    // Focuses the last (Left) or first (Right) chip; "No active filter" when there is none.
    void FocusChip(bool last);
    void Announce(const std::string& text) const;
    void AnnounceNoFilterFound() const;
    void EmitValidated();
    void FocusResultListFirstRow(bool takeKeys);
    void ShowResults();
    // Whether component is this bar, its editor, or the proposals' dialog or one of its parts.
    bool IsOwnOrDialogComponent(const juce::Component* component) const;

    // Another component of the GUI, which may go first when the GUI is torn down.
    juce::Component::SafePointer<SearchResultDialog> mResultDialog;
    juce::Component* mDialogParent;
    PresetBrowserController* mController;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mFilterValidatedVoid;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mFilterValidated;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mDeleteKeyPressed;
    // While typed text waits for the search's delay: a press beside the bar and its proposals means the
    // user went on, and the delay then opens no proposals (the search itself still runs).
    JuceOndrelLib::MouseListener mPressesBeside; // not the base class's juce::MouseListener
    GlobalMouseWatch mPressWatch{mPressesBeside};
    bool mPressedBeside = false;
};

} // namespace Ondrel::JuceOndrelLib
