// Text editors, tree views, bubbles, sliders, alerts and windows of BaseLookAndFeel.
#include "BaseLookAndFeel.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

void BaseLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (!editor.isEnabled())
        return;
    const bool focused = editor.hasKeyboardFocus(true) && !editor.isReadOnly();
    g.setColour(editor.findColour(focused ? juce::TextEditor::focusedOutlineColourId
                                          : juce::TextEditor::outlineColourId));
    g.drawRect(0, 0, width, height, 1);
    juce::Colour shadow = editor.findColour(juce::TextEditor::shadowColourId);
    if (focused)
        shadow = shadow.withAlpha(static_cast<juce::uint8>(juce::roundToInt(shadow.getAlpha() * 0.75f)));
    juce::LookAndFeel_V2::drawBevel(g, 0, 0, width, height + 2, 3, shadow, shadow);
}

void BaseLookAndFeel::drawTreeviewPlusMinusBox(juce::Graphics& g, const juce::Rectangle<float>& area,
                                               juce::Colour colour, bool isOpen, bool)
{
    const int x = static_cast<int>(area.getX());
    const int y = static_cast<int>(area.getY());
    const int w = static_cast<int>(area.getWidth());
    const int h = static_cast<int>(area.getHeight());
    g.setColour(colour);
    g.drawRoundedRectangle(juce::Rectangle<int>(x, y + (h - w) / 2, w, w).toFloat(), 5.0f, 1.0f);
    g.fillRect(x + w / 2 - 4, y + h / 2 - 1, 8, 2);
    if (!isOpen)
        g.fillRect(x + w / 2 - 1, y + h / 2 - 4, 2, 8);
}

void BaseLookAndFeel::drawBubble(juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                                 const juce::Rectangle<float>& body)
{
    juce::Path bubble;
    const float arrowBase = std::min({0.3f * body.getWidth(), 15.0f, 0.3f * body.getHeight()});
    bubble.addBubble(body.reduced(2.0f), body, tip, 5.0f, arrowBase);
    g.setColour(juce::Colours::white);
    g.fillPath(bubble);
    // Light grey darkened to five sevenths, channel by channel.
    const juce::Colour grey(0xffd3d3d3);
    const auto darken = [](juce::uint8 channel) { return static_cast<juce::uint8>(channel * 0.71428573f); };
    g.setColour(juce::Colour(darken(grey.getRed()), darken(grey.getGreen()), darken(grey.getBlue()), grey.getAlpha()));
    g.strokePath(bubble, juce::PathStrokeType(1.33f));
}

void BaseLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float position,
                                       float minPosition, float maxPosition, juce::Slider::SliderStyle style,
                                       juce::Slider& slider)
{
    if (style != juce::Slider::LinearBar) {
        juce::LookAndFeel_V2::drawLinearSlider(g, x, y, width, height, position, minPosition, maxPosition, style,
                                               slider);
        return;
    }
    g.setColour(slider.findColour(juce::Slider::thumbColourId));
    g.fillRect(juce::Rectangle<float>(static_cast<float>(x), static_cast<float>(y), position - static_cast<float>(x),
                                      static_cast<float>(height)));
}

void BaseLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                                   juce::TextLayout& layout)
{
    juce::LookAndFeel_V2::drawAlertBox(g, window, textArea, layout);
}

void BaseLookAndFeel::drawCornerResizer(juce::Graphics& g, int w, int h, bool, bool)
{
    const auto W = static_cast<float>(w);
    const auto H = static_cast<float>(h);
    for (const float k : {4.0f, 8.0f, 12.0f}) {
        g.setColour(juce::Colour(0xff555555));
        g.drawLine(W - k, H - 2.0f, W - 2.0f, H - k);
        g.setColour(juce::Colour(0xffd3d3d3));
        g.drawLine(W - (k + 1.0f), H - 2.0f, W - 2.0f, H - (k + 1.0f));
    }
}

void BaseLookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                 int titleSpaceX, int titleSpaceW, const juce::Image* icon, bool)
{
    g.setColour(juce::Colour(0xff111015));
    g.fillRect(0, 0, w, h);
    const juce::Font font = getAlertWindowFont().withHeight(20.0f);
    const juce::Button* firstButton = window.getMinimiseButton();
    const int buttonWidth = firstButton != nullptr ? firstButton->getWidth() : 0;
    int titleX = titleSpaceX + buttonWidth;
    int titleW = titleSpaceW - buttonWidth;
    if (icon != nullptr && icon->getHeight() > 0) {
        const int iconH = static_cast<int>(font.getHeight());
        const int iconW = icon->getWidth() * iconH / icon->getHeight();
        g.setOpacity(window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin(*icon, titleSpaceX, (h - iconH) / 2, iconW + 4, iconH, juce::RectanglePlacement::centred,
                          false);
        titleX += iconW + 4 + titleSpaceX;
        titleW -= iconW + 4 + titleSpaceX;
    }
    g.setFont(GetMenuFont().boldened().withHeight(15.0f));
    g.setColour(juce::Colours::white);
    g.drawText(window.getName(), titleX, (h - 20) / 2, titleW, 20, juce::Justification::centredLeft, true);
}

juce::Button* BaseLookAndFeel::createDocumentWindowButton(int buttonType)
{
    if (buttonType != juce::DocumentWindow::closeButton)
        return juce::LookAndFeel_V3::createDocumentWindowButton(buttonType);
    StyleCloseButtonImages();
    auto* close = new juce::DrawableButton("Close", juce::DrawableButton::ImageFitted);
    close->setImages(mCloseButtonImages[0].get(), mCloseButtonImages[1].get(), mCloseButtonImages[2].get());
    return close;
}

} // namespace Ondrel::JuceOndrelLib
