#pragma once

namespace Ondrel::WrapperLib {

// TEMPORARY: the hardware controllers' output manager (display, LEDs, screens
// and their timers) comes with the MIDI output subsystem. Until then only
// what the controller's preset notifications touch is kept: the modified
// mark, the change signals of the controller screen (when there is one) and
// the requests to update the like-button LED, counted.
class OutputHWManager {
public:
    struct Screen {
        int changeSignals = 0;
        void EmitChanged() { ++changeSignals; }
    };

    bool IsModified() const { return mModified; }
    void SetModified(bool modified) { mModified = modified; }
    // Null while no controller screen is shown.
    Screen* GetScreen() { return mHasScreen ? &mScreen : nullptr; }
    void SetScreenShown(bool shown) { mHasScreen = shown; }
    // Sets the like-button LED from the current preset's liked state (counted).
    void UpdatePresetLikeLedParam(int /*unused*/) { ++mLikeLedUpdates; }
    int GetLikeLedUpdates() const { return mLikeLedUpdates; }

private:
    bool mModified = false;
    bool mHasScreen = false;
    Screen mScreen;
    int mLikeLedUpdates = 0;
};

} // namespace Ondrel::WrapperLib
