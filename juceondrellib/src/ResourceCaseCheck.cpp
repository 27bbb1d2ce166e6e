/*
 * Passes one on/off flag to the image manager and the font singleton alike.
 */
#include "ResourceCaseCheck.h"

#include "AFont.h"
#include "OndrelImageManager.h"

namespace Ondrel::JuceOndrelLib {

void SetResourceCaseCheck(bool enabled)
{
    OndrelImageManager::GetInstance()->SetEnabled(enabled);
    AFont::GetInstance()->SetEnabled(enabled);
}

} // namespace Ondrel::JuceOndrelLib
