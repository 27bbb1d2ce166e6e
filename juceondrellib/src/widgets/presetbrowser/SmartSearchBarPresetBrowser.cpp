/*
 * Proposes filter names in a dialog while the user types, and turns a chosen proposal into a
 * filter. Typing hides the dialog and starts a watch for presses elsewhere; when the search delay
 * ends, SearchDelayElapsed opens the dialog unless such a press came. Return later applies the
 * selected proposal or, without one, emits the validation signals and selects the first result.
 * These paths share the dialog, which is bound only in InitAfterAllGUILoaded and may go before the
 * bar, so they test it for null first. keyPressed moves the keyboard between the text, the
 * proposals and the filter chips.
 */
#include "widgets/presetbrowser/SmartSearchBarPresetBrowser.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "log/CLog.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "DeclarativeUI/component/ShownInTree.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/filters/ActiveFiltersModel.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "widgets/presetbrowser/PresetBrowser.h"
#include "widgets/presetbrowser/SearchResultComponent.h"
#include "widgets/presetbrowser/SearchResultDialog.h"
#include "widgets/filters/SimpleFilledComponent.h"

#include <stdexcept>
#include <utility>

namespace Ondrel::JuceOndrelLib {

SmartSearchBarPresetBrowser::SmartSearchBarPresetBrowser(const std::string& name,
                                                         const STextBoxAttribute& attributes,
                                                         juce::Component* dialogParent,
                                                         PresetBrowserController* controller)
    : SmartSearchBar(name, attributes), mDialogParent(dialogParent), mController(controller)
{
    using namespace DeclarativeUI;
    // originalComponent is the component that was really hit, so a press on a part inside the
    // dialog still counts as belonging to the search.
    mPressesBeside.mOnMouseDown = [this](const juce::MouseEvent& e) {
        if (!IsOwnOrDialogComponent(e.originalComponent))
            mPressedBeside = true;
    };
    MakeOwnedSignal(mFilterValidatedVoid, *this, "FilterValidatedVoid", e_void_void);
    MakeOwnedSignal(mFilterValidated, *this, "FilterValidated", e_void_int);
    MakeOwnedSignal(mDeleteKeyPressed, *this, "DeleteKeyPressed", e_void_void);
    // Gaining the focus does not by itself enter editing; the bar itself takes
    // the focus from its editor (Tab) and from the chips.
    mEditOnFocus = false;
    setWantsKeyboardFocus(true);
}

SmartSearchBarPresetBrowser::~SmartSearchBarPresetBrowser()
{
    // The dialog points back to its bar. The link is cut only while it still names this bar, so a
    // dialog bound to another bar since then keeps its own link.
    if (mResultDialog != nullptr && mResultDialog->GetSearchBar() == this)
        mResultDialog->SetSearchBar(nullptr);
}

SearchResultDialog* SmartSearchBarPresetBrowser::GetResultDialog() const
{
    return mResultDialog.getComponent();
}

std::unique_ptr<SmartSearchBarPresetBrowser> SmartSearchBarPresetBrowser::Create(rapidxml::xml_node<char>* node,
                                                                                 const std::string& name,
                                                                                 DeclarativeUI::SShared& shared,
                                                                                 IPresetManager* presetManager)
{
    const STextBoxAttribute attributes = ReadAttributes(node, shared);
    if (presetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    // The controller is stored without a null test, because the members that use mController test
    // it themselves.
    PresetBrowserController* controller = presetManager->GetPresetBrowserController();
    auto bar = std::make_unique<SmartSearchBarPresetBrowser>(name, attributes, shared.mRootComponent, controller);
    bar->ReadRefreshDelay(node, shared);
    return bar;
}

void SmartSearchBarPresetBrowser::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartSearchBar::InitAfterAllGUILoaded(shared);
    mResultDialog = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<SearchResultDialog>(shared, kDialogName);
    // ShowResults gives the dialog a position in the dialog parent's coordinates, so the dialog
    // has to be a child of that parent. The second test keeps a component from being added to
    // itself, and addChildComponent, unlike addAndMakeVisible, does not show the dialog.
    if (mDialogParent != nullptr && mDialogParent != mResultDialog)
        mDialogParent->addChildComponent(mResultDialog);
    mResultDialog->SetSearchBar(this);
    LayoutChildren();
}

// Null without a controller, without a browser component, or when that component is of another
// class, as dynamic_cast yields null for the last two. Callers have to test the result.
PresetBrowser* SmartSearchBarPresetBrowser::Page() const
{
    return mController != nullptr ? dynamic_cast<PresetBrowser*>(mController->GetBrowserComponent()) : nullptr;
}

SimpleFilledComponent* SmartSearchBarPresetBrowser::ActiveFilters() const
{
    return mController != nullptr ? mController->GetActiveFiltersModel().GetView() : nullptr;
}

void SmartSearchBarPresetBrowser::Announce(const std::string& text) const
{
    // The controller's announcer posts it only while announcements are on.
    if (mController != nullptr)
        mController->Announce(text);
}

void SmartSearchBarPresetBrowser::AnnounceNoFilterFound() const
{
    Announce("No filter found");
}

// Two visible chips "Bass" and "Lead" give "Currently 2 Active filters : Bass, Lead, ", with the
// separator after the last name too. Without a view or without visible names the fixed sentence is
// returned.
std::string SmartSearchBarPresetBrowser::DescribeActiveFilters() const
{
    const SimpleFilledComponent* chips = ActiveFilters();
    const std::vector<std::string> names = chips != nullptr ? chips->GetVisibleNames() : std::vector<std::string>{};
    if (names.empty())
        return "Currently no active filters.";
    std::string text = "Currently " + std::to_string(names.size()) + " Active filters : ";
    for (const std::string& name : names)
        text += name + ", ";
    return text;
}

void SmartSearchBarPresetBrowser::UpdateEditorTitle()
{
    const std::string text = GetText();
    std::string title = "Search editor, " + DescribeActiveFilters();
    if (text.empty())
        title += " Type in to search presets then press Enter to apply filter, use arrow keys to select filters or "
                 "tab to exit the editor. ";
    else
        title += " Press Enter to filter by current name : " + text +
                 ", type in to change it, use arrow keys to select filters or tab to exit the editor. ";
    // fromUTF8 is needed because the typed text and the filter names may hold characters outside
    // ASCII, which the plain char constructor of juce::String does not take.
    SetEditorTitle(juce::String::fromUTF8(title.c_str()));
}

void SmartSearchBarPresetBrowser::ShowResults()
{
    const std::string text = GetText();
    // A delay that ends after the page closed shows nothing: the dialog lives under the GUI's root
    // and would stay over the panel, taking its clicks.
    if (text.empty() || mResultDialog == nullptr || !DeclarativeUI::IsShownInTree(*this))
        return;
    // Starts from the bar's bottom left corner in its own coordinates and converts it to the
    // parent's. A bar 24 high whose top left lies at (100, 50) in the parent places the dialog at
    // (100, 74), as wide as the bar.
    juce::Point<int> origin(0, getHeight());
    if (mDialogParent != nullptr)
        origin = mDialogParent->getLocalPoint(this, origin);
    mResultDialog->UpdateResults(text, origin.getX(), origin.getY(), getWidth());
}

bool SmartSearchBarPresetBrowser::IsOwnOrDialogComponent(const juce::Component* component) const
{
    // isParentOf covers children at any depth but not the component itself, hence the separate
    // comparisons. Before the dialog is bound the pointer is null and cannot equal the component,
    // which was tested first.
    const juce::Component* dialog = mResultDialog.getComponent();
    return component != nullptr && (component == this || isParentOf(component) || component == dialog ||
                                     (dialog != nullptr && dialog->isParentOf(component)));
}

void SmartSearchBarPresetBrowser::SearchDelayElapsed()
{
    // The watch ends with the delay, and the flag is read and cleared in one step, so a press
    // counts only for the wait in which it happened.
    mPressWatch.Set(false);
    const bool pressedBeside = std::exchange(mPressedBeside, false);
    if (mResultDialog == nullptr)
        return;
    // Empty text hides the dialog even after a press beside; the press only keeps proposals from
    // opening.
    if (GetText().empty())
        mResultDialog->HideResults();
    else if (!pressedBeside)
        ShowResults();
}

void SmartSearchBarPresetBrowser::DismissResults(bool hide)
{
    if (hide && mResultDialog != nullptr)
        mResultDialog->HideResults();
}

// The int signal goes to 1 and straight back to 0, so a listener that keeps the value ends at rest
// and sees a change at the next validation. The void signal follows once per call.
void SmartSearchBarPresetBrowser::EmitValidated()
{
    DeclarativeUI::EmitOwnedSignal(mFilterValidated, 1);
    DeclarativeUI::EmitOwnedSignal(mFilterValidated, 0);
    DeclarativeUI::EmitOwnedSignal(mFilterValidatedVoid);
}

void SmartSearchBarPresetBrowser::FocusResultListFirstRow(bool takeKeys)
{
    if (PresetBrowser* page = Page(); page != nullptr && page->mResultList != nullptr)
        page->mResultList->SelectFirstRow(takeKeys);
}

void SmartSearchBarPresetBrowser::ReturnDelayElapsed()
{
    // The Return was a while ago: a box the user went to since keeps the keys.
    const bool takeKeys = ReturnKeysDue();
    if (mResultDialog != nullptr && mResultDialog->IsShown()) {
        if (mResultDialog->HasSelection()) {
            // ApplyResult, reached from here, emits the validation signals itself. Returning right
            // after keeps them from being emitted a second time below.
            ApplySuggestion(mResultDialog->GetSelectedIndex(), takeKeys);
            return;
        }
        mResultDialog->HideResults();
    }
    EmitValidated();
    if (mController != nullptr)
        mController->SelectFirstResult();
    FocusResultListFirstRow(takeKeys);
}

void SmartSearchBarPresetBrowser::ApplySuggestion(size_t index, bool takeKeys)
{
    // The index is unsigned, so the -1 cast to size_t that ApplyResult uses for its selection is
    // the largest value and is turned away here as well.
    if (mResultDialog == nullptr || index >= mResultDialog->GetResults().size())
        return;
    ApplyResult(*mResultDialog->GetResults()[index]);
    FocusResultListFirstRow(takeKeys);
}

void SmartSearchBarPresetBrowser::ApplyResult(SearchResultComponent& result)
{
    // Taken before anything may rebuild the pills.
    const FilterInfo info = result.GetFilterInfo();
    if (mResultDialog != nullptr) {
        mResultDialog->SetSelection(true, static_cast<size_t>(-1));
        mResultDialog->RefreshItemColours();
        mResultDialog->HideResults();
    }
    EmitValidated();
    info.Invoke();
    // The text is emptied after the filter is in place and before the search runs, so that search
    // works with the new filter and no longer with the typed fragment.
    ClearTextQuietly();
    EmitIsEmpty(true);
    // Calls the timer's handler directly, so the search does not wait for the delay.
    timerCallback(kSearchTimer);
}

void SmartSearchBarPresetBrowser::mouseDown(const juce::MouseEvent& e)
{
    // A press on the bar itself brings the user back to the search, so an earlier press elsewhere
    // no longer counts. With empty text ShowResults opens nothing.
    mPressedBeside = false;
    ShowResults();
    SmartSearchBar::mouseDown(e);
}

void SmartSearchBarPresetBrowser::focusGained(FocusChangeType cause)
{
    if (mResultDialog != nullptr)
        mResultDialog->HideResults();
    // The bar's own title; the editor's is the editor title below.
    SmartComponent::SetAccessibilityInfo(
        juce::String::fromUTF8(("Preset Searchbar : " + DescribeActiveFilters()).c_str()), {}, {}, false);
    // The chips may have changed since the last focus, so both titles are rebuilt before the base
    // class handles the focus.
    UpdateEditorTitle();
    SmartSearchBar::focusGained(cause);
}

void SmartSearchBarPresetBrowser::focusLost(FocusChangeType)
{
    // When the focus went from the bar to its own editor, the delay's work runs at once: text
    // already typed gets back the proposals that focusGained hid. For any other receiver nothing
    // happens here.
    if (HasEditor() && juce::Component::getCurrentlyFocusedComponent() == &GetEditor())
        SearchDelayElapsed();
}

void SmartSearchBarPresetBrowser::NotifyShowingChanged(bool showing)
{
    if (!showing && mResultDialog != nullptr)
        mResultDialog->HideResults();
    SmartSearchBar::NotifyShowingChanged(showing);
}

void SmartSearchBarPresetBrowser::textEditorTextChanged(juce::TextEditor& editor)
{
    if (mResultDialog != nullptr)
        mResultDialog->HideResults();
    // Cleared before the watch starts, so only presses made after this change of text can hold
    // back the proposals.
    mPressedBeside = false;
    mPressWatch.Set(true);
    SmartSearchBar::textEditorTextChanged(editor);
}

void SmartSearchBarPresetBrowser::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    if (mResultDialog != nullptr)
        mResultDialog->HideResults();
    StartEditing();
    SmartSearchBar::textEditorEscapeKeyPressed(editor);
}

void SmartSearchBarPresetBrowser::FocusChip(bool last)
{
    // The chips' method is called with the opposite flag: Left passes last as true and so hands
    // over false. Without visible chips the focus stays where it is and the user only hears the
    // announcement.
    SimpleFilledComponent* chips = ActiveFilters();
    if (chips != nullptr && !chips->GetVisibleNames().empty())
        chips->FocusFirstOrLastItem(!last);
    else
        Announce("No active filter");
}

// Returning true consumes the key; false lets JUCE offer it to the parent components. The editor
// and the bar itself can each have the focus, and the same key then means different things.
bool SmartSearchBarPresetBrowser::keyPressed(const juce::KeyPress& key)
{
    PresetBrowser* page = Page();
    if (mController == nullptr || mResultDialog == nullptr || page == nullptr || page->mResultList == nullptr) {
        OLOG("gui", CLog::kError, "Missing components in SmartSearchBarPresetBrowser::keyPressed.");
        return false;
    }
    const int code = key.getKeyCode();
    const bool plain = SmartSearchBar::IsUnmodified(key);
    const bool left = code == juce::KeyPress::leftKey;
    const bool right = code == juce::KeyPress::rightKey;
    const bool editorFocused = HasEditor() && GetEditor().hasKeyboardFocus(false);
    if (editorFocused) {
        // Characters, not bytes: the caret before the last character already counts as the end.
        juce::TextEditor& editor = GetEditor();
        const int caret = editor.getCaretPosition();
        // With five characters, Right moves to the chips from caret 4 or 5, and Left from caret 0.
        // In empty text both do, as 0 >= -1 holds. The key is not consumed here but goes on to the
        // base class at the end.
        if (plain && ((left && caret == 0) || (right && caret >= editor.getTotalNumChars() - 1)))
            FocusChip(left);
        if (code == juce::KeyPress::tabKey) {
            // The bar takes the keys from its editor. As mEditOnFocus is false, gaining the focus
            // does not lead straight back into editing.
            editor.giveAwayKeyboardFocus();
            DeclarativeUI::KeysRecord::Give(*this);
            return true;
        }
    } else {
        if ((left || right) && plain) {
            FocusChip(left);
            return true;
        }
        // No text has the focus in this branch, so the key is reported as a signal instead of
        // deleting characters. Unlike the arrows and Return, it counts with modifiers too.
        if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey) {
            DeclarativeUI::EmitOwnedSignal(mDeleteKeyPressed);
            return true;
        }
        if (code == juce::KeyPress::returnKey && plain) {
            StartEditing();
            return true;
        }
    }
    // The first Escape closes the proposals and returns to the text; with no dialog shown the key
    // goes on to the base class.
    if (plain && code == juce::KeyPress::escapeKey && mResultDialog->IsShown()) {
        mResultDialog->HideResults();
        StartEditing();
        return true;
    }
    // Consumed without effect, so neither the base class nor a parent acts on it.
    if (plain && code == juce::KeyPress::upKey)
        return true;
    if (plain && code == juce::KeyPress::downKey) {
        if (mResultDialog->IsShown())
            mResultDialog->SelectNextZone();
        else if (editorFocused)
            AnnounceNoFilterFound();
        return true;
    }
    return SmartSearchBar::keyPressed(key);
}

} // namespace Ondrel::JuceOndrelLib
