/*
 * Stateless helpers that paint a roll's background: alternating bands four steps wide, one-pixel
 * grid lines, and a darker shade for black-key rows. Everything is scaled from the given size and
 * counts.
 */
#include "widgets/pianorolls/RollGridPainting.h"

namespace Ondrel::JuceOndrelLib::RollGridPainting {

void FillBands(juce::Graphics& g, int width, int height, int rows, int steps, juce::Colour dark, juce::Colour light,
               const std::function<juce::Colour(int, juce::Colour)>& rowColour)
{
    // Also keeps both divisions below from dividing by zero.
    if (steps < 4 || rows <= 0)
        return;
    // 16 steps over 800 pixels give 4 bands of 200 pixels each.
    const int bands = steps / 4;
    const float bandWidth = static_cast<float>(width) / static_cast<float>(bands);
    const float rowHeight = static_cast<float>(height) / static_cast<float>(rows);
    for (int band = 0; band < bands; ++band) {
        const juce::Colour base = band % 2 == 0 ? dark : light;
        for (int r = 0; r < rows; ++r) {
            // An empty rowColour is allowed and leaves the band colour as it is.
            g.setColour(rowColour ? rowColour(r, base) : base);
            g.fillRect(juce::Rectangle<float>(static_cast<float>(band) * bandWidth, static_cast<float>(r) * rowHeight,
                                              bandWidth, rowHeight));
        }
    }
}

void FillGridLines(juce::Graphics& g, int width, int height, int rows, int steps, juce::Colour colour)
{
    g.setColour(colour);
    if (steps > 0 && height > 0) {
        const float stepWidth = static_cast<float>(width) / static_cast<float>(steps);
        // Adding 0.5 rounds to the nearest pixel: 3 steps over 100 pixels draw at 0, 33 and 67.
        // The far edge gets no line.
        for (int s = 0; s < steps; ++s)
            g.fillRect(static_cast<int>(static_cast<float>(s) * stepWidth + 0.5f), 0, 1, height);
    }
    if (rows > 0 && width > 0) {
        const float rowHeight = static_cast<float>(height) / static_cast<float>(rows);
        for (int r = 0; r < rows; ++r)
            g.fillRect(0, static_cast<int>(static_cast<float>(r) * rowHeight + 0.5f), width, 1);
    }
}

juce::Colour DarkenedForBlackKey(juce::Colour colour)
{
    constexpr float kShade = 0.833333f;
    // The casts truncate, so 200 becomes 166. Alpha is passed through unscaled.
    return juce::Colour(static_cast<juce::uint8>(static_cast<float>(colour.getRed()) * kShade),
                        static_cast<juce::uint8>(static_cast<float>(colour.getGreen()) * kShade),
                        static_cast<juce::uint8>(static_cast<float>(colour.getBlue()) * kShade), colour.getAlpha());
}

} // namespace Ondrel::JuceOndrelLib::RollGridPainting
