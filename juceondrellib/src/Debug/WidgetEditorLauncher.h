#pragma once

#include <memory>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::Debug {

class WidgetEditorWindow;

// Holds a debug tool's widget editor window: at most one at a time, built on
// Open, deleted by the window's close button (a later Open builds a new one).
class WidgetEditorLauncher {
public:
    WidgetEditorLauncher();
    ~WidgetEditorLauncher();
    WidgetEditorLauncher(const WidgetEditorLauncher&) = delete;
    WidgetEditorLauncher& operator=(const WidgetEditorLauncher&) = delete;

    // Nothing while a window is open. A window whose tool GUI does not build
    // is discarded (the error logged); false then.
    bool Open(Ondrel::IPresetManager* presetManager);
    void Close();
    WidgetEditorWindow* GetWindow() const { return mWindow.get(); }

private:
    std::unique_ptr<WidgetEditorWindow> mWindow;
};

} // namespace Ondrel::JuceOndrelLib::Debug
