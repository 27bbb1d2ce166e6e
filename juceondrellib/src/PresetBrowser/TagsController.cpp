/*
 * Replaces the browser's tag list with the model's and counts each reload.
 */
#include "PresetBrowser/TagsController.h"

#include "PresetBrowser/PresetBrowserController.h"

namespace Ondrel::JuceOndrelLib {

void TagsController::Reload()
{
    mTags = mOwner.GetModel().GetTags(false);
    ++mReloads;
}

} // namespace Ondrel::JuceOndrelLib
