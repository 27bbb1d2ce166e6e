/*
 * Passes one flag to both singletons, so their checks go on and off together.
 */
#include "ResourceCaseCheck.h"

#include "fonts/AFont.h"
#include "images/OndrelImageManager.h"

namespace Ondrel::JuceOndrelLib {

void SetResourceCaseCheck(bool enabled)
{
    OndrelImageManager::GetInstance()->SetEnabled(enabled);
    AFont::GetInstance()->SetEnabled(enabled);
}

} // namespace Ondrel::JuceOndrelLib
