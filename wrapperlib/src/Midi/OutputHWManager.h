#pragma once

#include <string>

namespace Ondrel::WrapperLib {

// TEMPORARY: the hardware controllers' output manager (display, LEDs, screens
// and their timers) comes with the MIDI output subsystem. Until then only
// what the controller's preset notifications touch is kept: the modified
// mark, the change signals of the controller screen (when there is one) and
// the requests to update the like-button LED, counted, and the last text
// the part commands show.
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
    // The part commands' display: the last text shown.
    void ShowPartTranspose(int part, const std::string& text, bool transpose, int delta)
    {
        mShown = std::string(transpose ? "Transpose" : "Octave") + " " + std::to_string(part) + " " + text + " "
                 + std::to_string(delta);
    }
    void ShowEditingPart(int part, const std::string& text)
    {
        mShown = "Editing part " + std::to_string(part) + " " + text;
    }
    const std::string& GetShownText() const { return mShown; }

private:
    bool mModified = false;
    bool mHasScreen = false;
    Screen mScreen;
    int mLikeLedUpdates = 0;
    std::string mShown;
};

} // namespace Ondrel::WrapperLib
