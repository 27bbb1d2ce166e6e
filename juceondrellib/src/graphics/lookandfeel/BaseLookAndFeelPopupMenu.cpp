// Popup menus and menu bars of BaseLookAndFeel.
#include "BaseLookAndFeel.h"

#include <algorithm>
#include <memory>

namespace Ondrel::JuceOndrelLib {

void BaseLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

void BaseLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll(juce::Colour(0xff1c1c1c));
}

void BaseLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                        bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                        const juce::String& text, const juce::String& shortcutText,
                                        const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator) {
        const int f = static_cast<int>(0.1 * area.getWidth());
        int thickness = static_cast<int>(0.1 * area.getHeight());
        if (thickness < 2)
            thickness = 1;
        g.setColour(findColour(PopupMenuSeparatorColourId));
        g.fillRect(area.getX() + f, area.getY() + area.getHeight() / 2, std::max(0, area.getWidth() - 2 * f),
                   thickness);
        return;
    }
    juce::Colour colour = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);
    const juce::Rectangle<int> r(area.getX() + 1, area.getY() + 1, std::max(0, area.getWidth() - 2),
                                 std::max(0, area.getHeight() - 2));
    if (isHighlighted) {
        const int m = static_cast<int>(0.015 * area.getWidth());
        const juce::Rectangle<int> band(r.getX() + m, r.getY(), std::max(0, r.getWidth() - 2 * m), r.getHeight());
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        const float corner = GetNumericSetting("popupmenu-rounded-corner-size");
        if (corner > 0.0f)
            g.fillRoundedRectangle(band.toFloat(), corner * static_cast<float>(r.getHeight()));
        else
            g.fillRect(band);
        colour = findColour(juce::PopupMenu::highlightedTextColourId);
    }
    // The current fill: what the item draws in it (text, tick, arrow) fades when inactive.
    g.setColour(colour);
    if (!isActive)
        g.setOpacity(0.3f);
    const juce::Font font = getPopupMenuFont().withHeight(static_cast<float>(area.getHeight()) / 1.4f);
    DrawPopupMenuItemContent(g, r, font, colour, isTicked, hasSubMenu, text, shortcutText, icon);
}

void BaseLookAndFeel::DrawPopupMenuItemContent(juce::Graphics& g, const juce::Rectangle<int>& r,
                                               const juce::Font& font, juce::Colour colour, bool isTicked,
                                               bool hasSubMenu, const juce::String& text,
                                               const juce::String& shortcutText, const juce::Drawable* icon)
{
    // The icon column on the left.
    const int q = r.getHeight() / 4;
    const int column = std::min(r.getWidth(), r.getHeight() * 5 / 4);
    const juce::Rectangle<int> iconArea(r.getX() + q, r.getY() + q, std::max(0, column - 2 * q),
                                        std::max(0, r.getHeight() - 2 * q));
    if (icon != nullptr) {
        const std::unique_ptr<juce::Drawable> copy = icon->createCopy();
        if (auto* textIcon = dynamic_cast<juce::DrawableText*>(copy.get())) {
            const float side = static_cast<float>(std::max(0, iconArea.getWidth()));
            const juce::Rectangle<float> square(static_cast<float>(iconArea.getX()),
                                                iconArea.getY() + (iconArea.getHeight() - iconArea.getWidth()) / 2.0f,
                                                side, side);
            textIcon->setColour(colour);
            textIcon->setBoundingBox(juce::Parallelogram<float>(square));
            textIcon->setFontHeight(side);
            textIcon->drawWithin(g, square, juce::RectanglePlacement::centred, 1.0f);
        } else {
            copy->replaceColour(juce::Colours::black, colour);
            copy->drawWithin(g, iconArea.toFloat(),
                             juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        }
    } else if (isTicked) {
        const std::string tickIcon = GetTextSetting("popupmenu-tick-icon");
        if (!tickIcon.empty()) {
            g.setFont(GetIconFont().withHeight(font.getHeight()));
            g.drawFittedText(juce::String::fromUTF8(tickIcon.c_str()), iconArea, juce::Justification::centredLeft, 1);
        } else {
            const juce::Path tick = getTickShape(1.0f);
            g.fillPath(tick, tick.getTransformToScaleToFit(iconArea.toFloat(), true));
        }
    }
    // The text area, less the submenu mark on the right.
    const int x = r.getX() + column;
    int width = r.getWidth() - column;
    if (hasSubMenu) {
        const std::string submenuIcon = GetTextSetting("popupmenu-submenu-icon");
        if (!submenuIcon.empty()) {
            g.setFont(GetIconFont().withHeight(font.getHeight()));
            g.drawFittedText(juce::String::fromUTF8(submenuIcon.c_str()), x, r.getY(),
                             std::max(0, juce::roundToInt(0.97 * width)), r.getHeight(),
                             juce::Justification::centredRight, 1);
        } else {
            const float ascent = font.getAscent();
            const int arrowWidth = std::min(width, static_cast<int>(0.6f * ascent));
            const auto ax = static_cast<float>(r.getX() + r.getWidth() - arrowWidth);
            const auto cy = static_cast<float>(r.getY() + r.getHeight() / 2);
            juce::Path arrow;
            arrow.addTriangle(ax, cy - 0.3f * ascent, ax, cy + 0.3f * ascent, ax + 0.36f * ascent, cy);
            g.fillPath(arrow);
            width -= arrowWidth;
        }
    }
    const int textWidth = width - std::min(width, 3);
    g.setFont(font);
    g.drawFittedText(text, x, r.getY(), textWidth, r.getHeight(), juce::Justification::centredLeft, 1);
    if (shortcutText.isNotEmpty()) {
        g.setFont(font.withHeight(font.getHeight() * 0.75f).withHorizontalScale(0.95f));
        g.drawText(shortcutText, x, r.getY(), textWidth, r.getHeight(), juce::Justification::centredRight, true);
    }
}

} // namespace Ondrel::JuceOndrelLib
