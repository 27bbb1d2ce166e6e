#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class BottomInfoBar;
class ContentWindow;
class SoundDesignerModeController;
class Tab;
class ToolbarSoundDesigner;

// The sound-design tool window "Sound Design Manager": toolbar, tabs and
// status line over one controller. Closing it calls the close callback,
// which deletes it.
class SoundDesignerWindow : public juce::DocumentWindow {
public:
    static constexpr int kOwnInstrumentId = 5;

    // isStandalone: always-on-top stays off. width, height: the main display's user area.
    SoundDesignerWindow(Ondrel::IPresetManager& presetManager, bool isStandalone, float width, float height);
    // A running task is cancelled and joined before the content it may read goes.
    ~SoundDesignerWindow() override;

    void CreateContent();
    void SetCloseCallback(std::function<void()> callback) { mCloseCallback = std::move(callback); }
    void closeButtonPressed() override;

    SoundDesignerModeController* GetController() const { return mController.get(); }
    ToolbarSoundDesigner* GetToolbar() const { return mToolbar.get(); }
    BottomInfoBar* GetInfoBar() const { return mInfoBar.get(); }
    Tab* GetTabs() const { return mTabs.get(); }

protected:
    virtual std::unique_ptr<SoundDesignerModeController> CreateController();
    virtual std::unique_ptr<Tab> CreateTabs();
    virtual std::unique_ptr<ToolbarSoundDesigner> CreateToolbar();
    virtual std::unique_ptr<BottomInfoBar> CreateInfoBar();

private:
    Ondrel::IPresetManager& mPresetManager;
    std::function<void()> mCloseCallback;
    // Declared first: destroyed after everything that refers to it.
    std::unique_ptr<SoundDesignerModeController> mController;
    std::unique_ptr<Tab> mTabs;
    std::unique_ptr<ToolbarSoundDesigner> mToolbar;
    std::unique_ptr<BottomInfoBar> mInfoBar;
    std::unique_ptr<ContentWindow> mContent;
    bool mIsStandalone;
    float mDisplayWidth;
    float mDisplayHeight;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
