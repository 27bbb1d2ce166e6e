/*
 * Turns committed text changes into delayed search signals. EncodeText restarts the search timer
 * and reports emptiness at once; timerCallback later runs the hook and emits both search signals.
 * Return runs a second timer beside it. Quiet clearing bypasses EncodeText, so its callers emit
 * "IsEmpty" and start the timer themselves.
 */
#include "widgets/textboxes/SmartSearchBar.h"

#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "Utils/XMLNumericAttributes.h"

#include <climits>

namespace Ondrel::JuceOndrelLib {

SmartSearchBar::SmartSearchBar(const std::string& name, const STextBoxAttribute& attributes)
    : TextBox(name, attributes)
{
    using namespace DeclarativeUI;
    MakeOwnedSignal(mSearchChanged, *this, "SearchChanged", e_void_void);
    MakeOwnedSignal(mSearchChangedString, *this, "SearchChangedString", e_void_string);
    MakeOwnedSignal(mIsEmpty, *this, "IsEmpty", e_void_int);
    RegisterSlot("ClearSearchBar", e_void_void, std::function<void()>([this] { ClearSearchBar(); }));
    // An editor made inside the TextBox constructor could not reach this class's EditorMade, so it
    // is attached here; one made later attaches there.
    if (HasEditor())
        GetEditor().addKeyListener(this);
    // Replaces the filter the base constructor installed from the data type and maximum length.
    SetInputRestriction(kMaxTextLength, ValidFileNameCharacters);
    // Return must reach the listeners and the editor, not become a click.
    SetClickOnReturnKey(false);
}

SmartSearchBar::~SmartSearchBar()
{
    if (isTimerRunning(kSearchTimer))
        stopTimer(kSearchTimer);
    stopTimer(kReturnTimer);
    // The editor lives until the TextBox destructor, so it must forget this listener here.
    if (HasEditor())
        GetEditor().removeKeyListener(this);
}

void SmartSearchBar::EditorMade(juce::TextEditor& editor)
{
    editor.addKeyListener(this);
}

TextBox::STextBoxAttribute SmartSearchBar::ReadAttributes(const rapidxml::xml_node<char>* node,
                                                          DeclarativeUI::SShared& shared)
{
    STextBoxAttribute attributes = GetTextBoxAttribute(node, shared);
    attributes.editable = true;
    return attributes;
}

void SmartSearchBar::ReadRefreshDelay(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    mRefreshDelay = XMLUtils::GetAttribute<int>("refresh-delay", node, nullptr, shared.mNumericConstants,
                                                kDefaultRefreshDelay, INT_MAX);
}

std::unique_ptr<SmartSearchBar> SmartSearchBar::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    auto bar = std::make_unique<SmartSearchBar>(name, ReadAttributes(node, shared));
    bar->ReadRefreshDelay(node, shared);
    return bar;
}

bool SmartSearchBar::IsUnmodified(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    return !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown() && !mods.isCommandDown();
}

bool SmartSearchBar::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    return keyPressed(key);
}

bool SmartSearchBar::keyPressed(const juce::KeyPress& key)
{
    return TextBox::keyPressed(key);
}

void SmartSearchBar::timerCallback(int timerId)
{
    // JUCE timers repeat; stopping before the hook makes this a one-shot and lets the hook start
    // it again.
    if (timerId == kReturnTimer) {
        stopTimer(kReturnTimer);
        ReturnDelayElapsed();
    } else if (timerId == kSearchTimer) {
        if (isTimerRunning(kSearchTimer))
            stopTimer(kSearchTimer);
        // The hook runs before the signals, so their receivers see what it has done.
        SearchDelayElapsed();
        EmitSearchChanged();
    }
}

void SmartSearchBar::EmitSearchChanged()
{
    DeclarativeUI::EmitOwnedSignal(mSearchChanged);
    DeclarativeUI::EmitOwnedSignal(mSearchChangedString, GetText());
}

void SmartSearchBar::EmitIsEmpty(bool empty)
{
    DeclarativeUI::EmitOwnedSignal(mIsEmpty, empty ? 1 : 0);
}

void SmartSearchBar::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    LayoutEditor();
}

void SmartSearchBar::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    // Started before the base handling, even when that ignores the Return. With the default delay:
    // 400 + 5 = 405 ms.
    startTimer(kReturnTimer, mRefreshDelay + kReturnExtraDelay);
    TextBox::textEditorReturnKeyPressed(editor);
    mReturnKeys.emplace();
}

void SmartSearchBar::EncodeText()
{
    if (mQuiet)
        return;
    if (isTimerRunning(kSearchTimer))
        stopTimer(kSearchTimer);
    // Commits at 0, 100 and 200 ms with a delay of 400 give one search, at 600 ms.
    startTimer(kSearchTimer, mRefreshDelay);
    EmitIsEmpty(GetText().empty());
}

void SmartSearchBar::ClearTextQuietly()
{
    // While this is set EncodeText returns at once: no timer, no "IsEmpty".
    mQuiet = true;
    TextBox::SetText({});
    mQuiet = false;
}

void SmartSearchBar::EmptyText()
{
    ClearTextQuietly();
    EmitIsEmpty(true);
}

void SmartSearchBar::ClearSearchBar()
{
    EmptyText();
    // The quiet clearing skipped EncodeText, so the search is scheduled by hand.
    startTimer(kSearchTimer, mRefreshDelay);
}

} // namespace Ondrel::JuceOndrelLib
