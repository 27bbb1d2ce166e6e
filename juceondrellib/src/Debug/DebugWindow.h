#pragma once

#include "Debug/DebugController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::Debug {

// The developer tools' window over a GUI ("Debug Tool Window"), holding the
// debug controller. Closing it calls the close callback, which deletes it.
class DebugWindow : public juce::DocumentWindow {
public:
    static constexpr juce::uint32 kBackgroundColour = 0xFF1B1B20;

    // notOnTop: the window does not stay above the others (the UI builder's choice).
    DebugWindow(bool notOnTop, Ondrel::IPresetManager* presetManager, bool openWidgetEditor);
    ~DebugWindow() override;

    DebugController& GetController() { return mController; }
    void SetCloseCallback(std::function<void()> callback) { mOnClose = std::move(callback); }
    void closeButtonPressed() override;

private:
    std::function<void()> mOnClose;
    Ondrel::IPresetManager* mPresetManager;
    DebugController mController;
};

} // namespace Ondrel::JuceOndrelLib::Debug
