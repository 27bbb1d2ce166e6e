#pragma once

#include "Debug/DebugController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::Debug {

// The developer tools' window over a GUI ("Debug Tool Window"). Closing it
// calls the close callback, which deletes it.
// TEMPORARY: an empty document window around its controller, until the
// developer tools fill it.
class DebugWindow : public juce::DocumentWindow {
public:
    DebugWindow(int kind, Ondrel::IPresetManager* presetManager, bool flag);
    ~DebugWindow() override;

    DebugController& GetController() { return mController; }
    void SetCloseCallback(std::function<void()> callback) { mCloseCallback = std::move(callback); }
    void closeButtonPressed() override;

private:
    DebugController mController;
    std::function<void()> mCloseCallback;
};

} // namespace Ondrel::JuceOndrelLib::Debug
