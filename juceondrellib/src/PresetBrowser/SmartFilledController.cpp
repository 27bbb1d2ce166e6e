#include "PresetBrowser/SmartFilledController.h"

namespace Ondrel::JuceOndrelLib {

void SmartFilledController::Init(const SmartFilledControllerSettings& settings, PresetBrowserController* owner)
{
    mSettings = settings;
    mOwner = owner;
}

void SmartFilledController::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    for (View& view : mViews)
        view.shown = enabled;
}

void SmartFilledController::ForgetViews()
{
    mViews.clear();
    mCurrentView = nullptr;
    mItemsPerView.clear();
}

} // namespace Ondrel::JuceOndrelLib
