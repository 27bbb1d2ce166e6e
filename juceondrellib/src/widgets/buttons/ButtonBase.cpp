/*
 * Gives buttons a shared click test and a way to tint their visible area, using an image's alpha
 * where it shows something and a path otherwise.
 */
#include "widgets/buttons/ButtonBase.h"

namespace Ondrel::JuceOndrelLib {

bool ButtonBase::IsPopupClick(const juce::MouseEvent& e)
{
    return e.mods.isPopupMenu() || e.mods.isCtrlDown();
}

bool ButtonBase::HasVisiblePixel(const juce::Image& image)
{
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int x = 0; x < pixels.width; ++x)
        for (int y = 0; y < pixels.height; ++y)
            if (pixels.getPixelColour(x, y).getAlpha() != 0)
                return true;
    return false;
}

void ButtonBase::DrawImageAsMask(juce::Graphics& g, const juce::Image& image) const
{
    g.drawImage(image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight(), true);
}

void ButtonBase::FillLearnOverlay(juce::Graphics& g, const juce::Image& image, const juce::Path& shape) const
{
    // Validity is tested first, so a null image is never scanned. With no visible pixel and an
    // empty shape, nothing is drawn.
    if (image.isValid() && HasVisiblePixel(image))
        DrawImageAsMask(g, image);
    else if (!shape.isEmpty())
        g.fillPath(shape);
}

} // namespace Ondrel::JuceOndrelLib
