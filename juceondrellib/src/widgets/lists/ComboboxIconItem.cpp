#include "widgets/lists/ComboboxIconItem.h"

namespace Ondrel::JuceOndrelLib {

void ComboboxIconItem::PaintContent(juce::Graphics& g)
{
    const auto* host = dynamic_cast<const juce::PopupMenu::CustomComponent*>(getParentComponent());
    const bool highlighted = host != nullptr && host->isItemHighlighted();
    // The hover colour only when one is set; a highlighted item without one shows no fill.
    const juce::Colour colour = highlighted && !mSelected
                                    ? GetHoverDrawable().Background().GetOwnColour().value_or(juce::Colour(0x00FFFFFFu))
                                    : Background().GetColour();
    g.fillAll(colour);
    PaintText(g);
}

} // namespace Ondrel::JuceOndrelLib
