/*
 * Holds the current state and the one before it, runs their hooks on a change, and keeps the four
 * button records. States draw by calling the Show methods or WriteButton, which store a record
 * and, once the holder is started, push its lamp through the manager.
 */
#include "Midi/Controllers/ClaveroEssential/CVE3Browser.h"

#include "Midi/OutputHWManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

namespace Ondrel::WrapperLib {

CVE3Browser::CVE3Browser(OutputHWManager& manager, BaseController* controller)
    : mManager(manager), mController(controller)
{
}

CVE3Browser::~CVE3Browser()
{
    // States keep a reference to this holder, so they are destroyed while its other members still
    // exist.
    mPrevious.reset();
    mCurrent.reset();
}

bool CVE3Browser::SetState(std::unique_ptr<State> state)
{
    if (mStarted) {
        // States usually ask for a change from inside their own handlers. Moving the old state
        // here keeps that caller alive until the next change, which destroys it; a handler must
        // therefore not touch its members after two changes.
        mPrevious = std::move(mCurrent);
        mCurrent = std::move(state);
        State& current = *mCurrent;
        // Both pointers are already swapped, so GetCurrentState returns the new state even during
        // the old one's exit hook.
        mPrevious->OnExit(current);
        current.OnEnter(mPrevious.get());
        current.ShowButtons();
        return true;
    }
    mCurrent = std::move(state);
    // Started even when the first fill throws: the state is installed.
    struct StartGuard {
        bool& started;
        ~StartGuard() { started = true; }
    } guard{mStarted};
    // The first state gets no OnEnter call, and since mStarted is still false its records are
    // stored without pushing lamps.
    mCurrent->ShowButtons();
    return true;
}

int CVE3Browser::GetControlledPart() const
{
    return mManager.GetPartSelection();
}

void CVE3Browser::WriteButton(int index, ScreenButton record, bool pushOnlyOnChange)
{
    ScreenButton& held = mButtons[static_cast<size_t>(index)];
    // Only the lamp state is compared. A new text or icon is still stored, but does not push the
    // lamp in update mode.
    const bool changed = held.ledState != record.ledState;
    held = std::move(record);
    if (mStarted && (changed || !pushOnlyOnChange))
        mManager.SetHardwareScreenButtonLEDState(index, held.ledState);
}

void CVE3Browser::ShowBrowseButtons(bool update)
{
    // Like marks, playlist state and the highlighted preset come from the browser controller.
    const int part = GetControlledPart();
    ScreenButton button1;
    ScreenButton button0;
    // A controlled part of a two-part preset takes button 1 ahead of the playlist and like marks:
    // part 2 shows "P2".
    if (mManager.IsTwoPartPreset() && part > 0) {
        button1 = {"P" + std::to_string(part), 42, 0, 1};
    } else if (mManager.RequireBrowserController().IsPlaylistActive()) {
        button1 = {"", 0, 0, 0};
    } else {
        const bool liked = mManager.RequireBrowserController().GetSelectedPresetId().favorite;
        button1 = {"", static_cast<uint8_t>(liked ? 28 : 29), 0, liked ? 2 : 1};
    }
    if (mManager.RequireBrowserController().IsPlaylistActive())
        button0 = {"", 0, 0, 0};
    else
        button0 = {"Types", 0, 0, 1};
    WriteButton(1, std::move(button1), update);
    WriteButton(0, std::move(button0), update);
    WriteButton(2, {"", 58, 0, 1}, false);
    WriteButton(3, {"", 57, 0, 1}, false);
}

void CVE3Browser::ShowPartEditButtons(int part, int mode, bool update)
{
    if (!update) {
        WriteButton(0, {"", 2, 0, 1}, false);
        WriteButton(1, {"P" + std::to_string(part), 42, 0, 1}, false);
    }
    // Mode 0 marks the octave button with 2 and the channel button with 1; mode 1 swaps them, and
    // any other mode gives both 1.
    const uint8_t octave = mode == 0 ? 2 : 1;
    const uint8_t channel = mode == 1 ? 2 : 1;
    WriteButton(2, {"Oct", 0, octave, octave}, update);
    WriteButton(3, {"Chan", 0, channel, channel}, update);
}

} // namespace Ondrel::WrapperLib
