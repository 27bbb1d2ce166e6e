/*
 * Offers parameter names under a text field and writes the chosen one into it. A click loads the
 * names, ShowMenu filters them into the popup, and a chosen row comes back through Choose. The
 * popup is a desktop window of its own, so clicks and focus outside the field are followed by a
 * global mouse listener and a timer, which start with the popup and end in StopWatching. Closing
 * the popup alone leaves that watch running until the timer or a later click ends it.
 */
#include "TypeaheadEditor.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include <algorithm>
#include <exception>
#include <locale>

#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SoundDesignManager/exports/PresetBatchEdit.h"
#include "SoundDesignerModeController.h"
#include "TypeaheadPopupMenu.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

constexpr int kUtilitiesTab = 1;

// Name and typed text both pass through here, so "cut" finds "Filter Cutoff".
std::string Lowered(std::string text)
{
    const std::locale locale;
    for (char& byte : text)
        byte = std::tolower(byte, locale);
    return text;
}

} // namespace

// The mouse listener includes nested children because a click in a JUCE text editor can land on an
// inner component. The key listener sees a key before the text field does, which lets keyPressed
// take the down key.
TypeaheadEditor::TypeaheadEditor(SoundDesignerModeController& controller, std::string hintText)
    : mController(controller), mHintText(std::move(hintText))
{
    mController.RegisterObserver(this);
    addAndMakeVisible(mTextEditor);
    mTextEditor.addListener(this);
    mTextEditor.addMouseListener(this, true);
    mTextEditor.addKeyListener(this);
    mTextEditor.setTextToShowWhenEmpty("Parameters", juce::Colours::white);
}

TypeaheadEditor::~TypeaheadEditor()
{
    // The desktop keeps a plain pointer to its global listeners, so this object must be removed
    // before it goes.
    StopWatching();
    mPopup.reset();
}

void TypeaheadEditor::resized() { mTextEditor.setBounds(getLocalBounds()); }

// Receives clicks in the text field and, while the popup is watched, clicks elsewhere in the
// application. Names are read anew at each click once the instrument is known to be shared; the
// second half then decides whether the click closes the popup.
void TypeaheadEditor::mouseDown(const juce::MouseEvent& event)
{
    if (mController.mSingleInstrumentSelection) {
        mController.SetStatus("Retrieving parameters", Warning);
        IPresetManager& manager = mController.GetPresetManager();
        mNames.clear();
        for (const unsigned id : manager.GetPresetParamIds(mPartSelector))
            mNames.push_back(manager.GetParamNameFromId(id));
        ShowMenu();
    } else {
        mNames.push_back(mHintText);
        mController.SetStatus(mHintText, Error);
        mController.ShowProgress();
    }
    // Walks up from the clicked component: a click inside this editor keeps the popup open. The
    // popup has no parent here and needs its own test below.
    for (const juce::Component* parent = event.originalComponent != nullptr
                                             ? event.originalComponent->getParentComponent()
                                             : nullptr;
         parent != nullptr; parent = parent->getParentComponent())
        if (parent == this)
            return;
    if (event.originalComponent == &mTextEditor)
        return;
    // A click on a row that is already selected chooses it on mouse up: the
    // window must still be there then.
    if (mPopup != nullptr && (event.originalComponent == mPopup.get() || mPopup->isParentOf(event.originalComponent)))
        return;
    ClosePopup();
    StopWatching();
}

void TypeaheadEditor::textEditorTextChanged(juce::TextEditor&) { ShowMenu(); }

void TypeaheadEditor::ShowMenu()
{
    mMatches.clear();
    const std::string typed = Lowered(mTextEditor.getText().toStdString());
    for (const std::string& name : mNames)
        if (typed.empty() || Lowered(name).find(typed) != std::string::npos)
            mMatches.push_back(name);
    // No match closes the window, so the row count below is at least one.
    if (mMatches.empty()) {
        ClosePopup();
        StopWatching();
        return;
    }
    if (mPopup == nullptr) {
        mPopup = std::make_unique<TypeaheadPopupMenu>(mHintText);
        mPopup->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mPopup->setVisible(true);
        mPopup->mOnChoose = [this](std::string text) { Choose(text); };
        mPopup->addKeyListener(this);
        if (!mGlobalListener) {
            juce::Desktop::getInstance().addGlobalMouseListener(this);
            mGlobalListener = true;
        }
        startTimer(kTimerMs);
    }
    const juce::Point<int> origin = getScreenPosition();
    // With 40 matches the window is 15 rows high and the list scrolls; with 3 it is 3 rows high. A
    // field 100 pixels wide gets a window of 250.
    const int rows = std::min(static_cast<int>(mMatches.size()), kMaxRows);
    mPopup->setBounds(origin.x, origin.y + getHeight(), static_cast<int>(getWidth() * 2.5),
                      mPopup->GetListBox().getRowHeight() * rows);
    mPopup->SetItems(mMatches);
}

void TypeaheadEditor::Choose(const std::string& text)
{
    // Set without notification, because textEditorTextChanged would open the menu again with the
    // chosen name as its filter. The text is the callback's own copy and outlives the popup closed
    // next.
    mTextEditor.setText(text, juce::dontSendNotification);
    ClosePopup();
}

void TypeaheadEditor::ClosePopup() { mPopup.reset(); }

// Can be called repeatedly: the flag keeps the listener's removal paired with its registration.
void TypeaheadEditor::StopWatching()
{
    stopTimer();
    if (mGlobalListener) {
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
        mGlobalListener = false;
    }
}

bool TypeaheadEditor::HasFocusInside(const juce::Component* component) const
{
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    return component != nullptr && focused != nullptr &&
           (focused == component || component->isParentOf(focused));
}

// Moves between field and list. A plain down key in the field selects the list's first row; a key
// that the list leaves unhandled bubbles up to the popup and is passed to the field, so typing
// goes on there. Returning true stops JUCE from offering the key further.
bool TypeaheadEditor::keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent)
{
    if (originatingComponent == &mTextEditor) {
        const bool plainDown = key.getKeyCode() == juce::KeyPress::downKey &&
                               !key.getModifiers().isAnyModifierKeyDown();
        if (!plainDown)
            return false;
        if (mPopup != nullptr) {
            mPopup->toFront(true);
            mPopup->GetListBox().selectRow(0);
            DeclarativeUI::KeysRecord::Give(mPopup->GetListBox());
        }
        return true;
    }
    if (mPopup != nullptr && originatingComponent == mPopup.get()) {
        mTextEditor.toFront(true);
        DeclarativeUI::KeysRecord::Give(mTextEditor);
        return mTextEditor.keyPressed(key);
    }
    return false;
}

// The early returns keep the timer running while the field or the list has the focus. In other
// cases, such as another application coming to the front, the popup closes and the watch ends.
void TypeaheadEditor::timerCallback()
{
    if (!mIsForeground()) {
        ClosePopup();
    } else {
        if (HasFocusInside(this))
            return;
        if (HasFocusInside(mPopup.get()))
            return;
        ClosePopup();
    }
    StopWatching();
}

void TypeaheadEditor::focusLost(FocusChangeType)
{
    // Focus that moved into the list must not close it. This handler concerns the editor component
    // itself; focus leaving the inner text field is noticed by timerCallback.
    if (mPopup != nullptr && !HasFocusInside(mPopup.get()))
        ClosePopup();
}

// Loads the first preset of the scope, so that mouseDown finds its instrument's parameters in the
// preset manager. A current preset of the same name is not loaded again.
void TypeaheadEditor::OnTaskFinished(const int& currentTab)
{
    if (currentTab != kUtilitiesTab || !mController.mSingleInstrumentSelection)
        return;
    // On the message thread an error would end the host: it is shown instead.
    try {
        const std::vector<PresetDataId> presets = mController.GetSelectedPresets();
        if (presets.empty())
            return;
        PresetBrowserController& browser = mController.RequireBrowserController();
        const std::string path = PresetBatchEdit::ListedPresetPath(mController, presets.front());
        if (mController.GetPresetManager().GetCurrentPreset().id.name == presets.front().name)
            return;
        if (!browser.LoadPresetFromPath(0, 0, path, 3))
            mController.SetStatus(SoundDesignerModeController::kPresetNotLoadedText, Error);
    } catch (const std::exception& error) {
        mController.SetStatus(error.what(), Error);
    }
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
