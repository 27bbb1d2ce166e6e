/*
 * Gives each item the image stored under its exact text; an item without an entry keeps its look.
 */
#include "widgets/presets/SmartFilledWithImage.h"

namespace Ondrel::JuceOndrelLib {

void SmartFilledWithImage::SetupItem(DeclarativeUI::SmartComponent& item, const std::string& text, int)
{
    const auto found = mItemImages.find(text);
    if (found != mItemImages.end())
        item.SetImage(found->second);
}

} // namespace Ondrel::JuceOndrelLib
