/*
 * Paints one preset row on top of the normal button drawing, taking font, justification and left
 * margin from the button's own text so that the columns line up with it.
 */
#include "widgets/playlists/PresetsDetailComponent.h"

#include "graphics/drawables/TextDrawable.h"

namespace Ondrel::JuceOndrelLib {

void PresetsDetailComponent::PaintContent(juce::Graphics& g)
{
    Button::PaintContent(g);
    const TextDrawable& text = Text();
    const juce::Font font = text.GetFont();
    const juce::Justification justification(text.GetJustification());
    const int margin = static_cast<int>(GetTextX());
    const int w = getWidth();
    const int h = getHeight();
    const int numberWidth =
        static_cast<int>(GetScale() * 20.0f + font.getStringWidthFloat("9999"));
    g.setFont(font);
    g.setColour(juce::Colour(mColour));
    g.drawText(juce::String(mEntry.idx + 1), margin, 0, numberWidth, h, justification, false);
    // A third of what the number and both margins leave: a width of 400, a margin of 10 and a
    // number width of 60 give 106, so the name starts at 70 and the type at 176.
    const int column = (w - numberWidth - 2 * margin) / 3;
    juce::Font upright = font;
    upright.setItalic(false);
    g.setFont(upright);
    g.setColour(text.GetColour());
    g.drawText(juce::String::fromUTF8(mEntry.name.c_str()), margin + numberWidth, 0, column, h, justification, false);
    g.setFont(font);
    g.setColour(juce::Colour(mColour));
    g.drawText(juce::String::fromUTF8(mEntry.type.c_str()), margin + numberWidth + column, 0, column, h,
               justification, false);
}

} // namespace Ondrel::JuceOndrelLib
