/*
 * Builds, wires and tears down the sound-design window. The constructor creates no content;
 * CreateContent makes the controller, toolbar, info bar and tabs through virtual factories that a
 * subclass can replace, then shows them in one content component. The order matters: the toolbar
 * and info bar take the controller by reference, and the tabs take both the controller and the
 * toolbar.
 */
#include "SoundDesignerWindow.h"

#include "Preset/manager/IPresetManager.h"
#include "BottomInfoBar.h"
#include "ContentWindow.h"
#include "SoundDesignerModeController.h"
#include "Tab.h"
#include "SoundDesignManager/exports/TabExport.h"
#include "SoundDesignManager/validation/TabPresetValidator.h"
#include "TabUtils.h"
#include "ToolbarSoundDesigner.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// A constructor cannot reach a subclass's overrides of the factories, so CreateContent is a
// separate call; until it runs, the getters return null. The preset manager is held by reference
// and must outlive the window.
SoundDesignerWindow::SoundDesignerWindow(Ondrel::IPresetManager& presetManager, bool isStandalone, float width,
                                         float height)
    : juce::DocumentWindow("Sound Design Manager", juce::Colour(0xfff0f0f0), juce::DocumentWindow::allButtons, true),
      mPresetManager(presetManager), mIsStandalone(isStandalone), mDisplayWidth(width), mDisplayHeight(height)
{
}

SoundDesignerWindow::~SoundDesignerWindow()
{
    // A task may read the tabs: it stops before they go.
    if (mController != nullptr) {
        mController->RequestCancel();
        mController->JoinTask();
    }
    // The window does not own mContent, so it lets go of it before the object is deleted.
    clearContentComponent();
    mContent.reset();
    mInfoBar.reset();
    mToolbar.reset();
    mTabs.reset();
    mController.reset();
}

std::unique_ptr<SoundDesignerModeController> SoundDesignerWindow::CreateController()
{
    return std::make_unique<SoundDesignerModeController>(mPresetManager, kOwnInstrumentId);
}

std::unique_ptr<ToolbarSoundDesigner> SoundDesignerWindow::CreateToolbar()
{
    return std::make_unique<ToolbarSoundDesigner>(*mController);
}

std::unique_ptr<BottomInfoBar> SoundDesignerWindow::CreateInfoBar()
{
    return std::make_unique<BottomInfoBar>(*mController);
}

std::unique_ptr<Tab> SoundDesignerWindow::CreateTabs()
{
    auto tabs = std::make_unique<Tab>(*mController, *mToolbar);
    const juce::Colour colour(Tab::kTabColour);
    // JUCE selects the first tab added and calls currentTabChanged during this call, so the
    // toolbar must already exist. The panel gets the display width less the tab bar: 1920 becomes
    // 1880.
    tabs->addTab("Validation", colour, new TabPresetValidator(*mController, mDisplayWidth - Tab::kDepth, mDisplayHeight),
                 true);
    if (!mPresetManager.IsValidatorMode()) {
        tabs->addTab("Utilities", colour, new TabUtils(mController.get()), true);
        tabs->addTab("Export", colour, new TabExport(*mController), true);
    }
    tabs->setTabBarDepth(Tab::kDepth);
    return tabs;
}

void SoundDesignerWindow::CreateContent()
{
    clearContentComponent();
    mContent.reset();
    mController = CreateController();
    mToolbar = CreateToolbar();
    mInfoBar = CreateInfoBar();
    mTabs = CreateTabs();
    mContent = std::make_unique<ContentWindow>(*mToolbar, *mInfoBar, *mTabs);
    setContentNonOwned(mContent.get(), false);
    setAlwaysOnTop(!mIsStandalone);
    setResizable(true, true);
}

void SoundDesignerWindow::closeButtonPressed()
{
    // The callback deletes this window: nothing may follow it.
    if (mCloseCallback)
        mCloseCallback();
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
