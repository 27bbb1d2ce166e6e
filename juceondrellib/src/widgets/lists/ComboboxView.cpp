/*
 * Draws a line of text with an optional drop-down glyph and keeps the two from overlapping.
 * SetUpDropDown reads the settings, and LayoutDropDown then takes the glyph's room out of the text
 * area whenever the text, the children or the layout change. PaintContent places the glyph with
 * the same size and offset members, so a change to the reserved room has to be matched there.
 * Offsets and the glyph size are stored unscaled and multiplied by the current scale on use, while
 * the component's width and height are used as they are.
 */
#include "widgets/lists/ComboboxView.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <limits>

namespace Ondrel::JuceOndrelLib {

namespace {

// U+E908, the drop-down arrow of the icon font.
const std::string kDefaultGlyph = "\xEE\xA4\x88";

// The icon font when no "drop-down-font" names another; a missing default
// font leaves the plain font (the icon font ships with the panel's resources).
juce::Font DefaultDropDownFont()
{
    try {
        return AFont::GetInstance()->GetFont(kIconFontName);
    } catch (const CException& error) {
        OLOG("gui", CLog::kWarning, "drop-down font unavailable: ", error.what());
        return {};
    }
}

} // namespace

ComboboxView::ComboboxView(const std::string& name) : SmartComponent(name) {}

ComboboxView::~ComboboxView() = default;

// The presence of "display-drop-down", not its value, decides whether the glyph attributes are
// read; without it the members keep their defaults and no glyph is drawn. The three text
// attributes come first because they apply either way.
void ComboboxView::SetUpDropDown(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    constexpr int kIntMax = std::numeric_limits<int>::max();
    mMaxCharacters = XMLUtils::GetAttribute<int>("nb-char-max", node, style, constants, -1, kIntMax);
    mDefaultText = XMLUtils::GetAttributeString(shared, "default-text", node, style, "");
    mTextDisplayed = XMLUtils::GetBoolAttribute("text-displayed", node, style, true, constants);
    if (XMLUtils::GetAttribute("display-drop-down", node, style) == nullptr)
        return;
    mDropDownDisplayed = XMLUtils::GetBoolAttribute("display-drop-down", node, style, false, constants);
    mDropDownGlyph = XMLUtils::GetAttributeString(shared, "custom-dropdown-icon", node, style, kDefaultGlyph);
    mDropDownOffsetX = XMLUtils::GetAttribute<int>("dropdown-icon-offset-x", node, style, constants, 0, kIntMax);
    mDropDownOffsetY = XMLUtils::GetAttribute<int>("dropdown-icon-offset-y", node, style, constants, 0, kIntMax);
    mDropDownSize = XMLUtils::GetAttribute<float>("drop-down-size", node, style, constants, -1.0f,
                                                  std::numeric_limits<float>::max());
    // Only the default font has a fallback: an exception raised for a font named in the XML leaves
    // this method.
    if (XMLUtils::GetAttribute("drop-down-font", node, style) != nullptr)
        mDropDownFont = AFont::GetInstance()->GetFont(
            XMLUtils::GetAttributeString(shared, "drop-down-font", node, style, kIconFontName));
    else
        mDropDownFont = DefaultDropDownFont();
    mResponsiveDropDown = XMLUtils::GetBoolAttribute("responsive-drop-down", node, style, false, constants);
    mDropDownColour = AColour::GetOptionalColourAttribute("drop-down-color", node, style, shared)
                          .value_or(kComboboxUnsetColour);
    mDropDownOnLeft = XMLUtils::GetBoolAttribute("drop-down-on-left", node, style, false, constants);
    mDropDownHoverColour = AColour::GetOptionalColourAttribute("drop-down-hover-color", node, style, shared)
                               .value_or(kComboboxUnsetColour);
    // The glyph's hover colour shows only if the component repaints when the pointer enters or
    // leaves.
    if (mDropDownHoverColour != kComboboxUnsetColour)
        SetRepaintOnMouseActivity(true);
    // The glyph narrows the text area, so a long text should end in an ellipsis.
    if (mDropDownDisplayed && !Text().IsEllipsisOn())
        Text().SetEllipsisOn(true);
    // A responsive glyph takes its place from the text, which a horizontal offset would
    // contradict.
    if (mResponsiveDropDown && mDropDownOffsetX != 0)
        throw CException("Incompatible attributes ('dropdown-icon-offset-x' and 'responsive-drop-down') on component " +
                             getName().toStdString(),
                         "SetUpDropDown", __LINE__);
}

void ComboboxView::SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                       DeclarativeUI::SShared& shared)
{
    // The base class reads first, because the test below compares the colours it leaves behind. A
    // hover colour that already differs from the normal one is kept.
    SmartComponent::SetWidgetAttributes(node, style, shared);
    if (GetHoverDrawable().Text().GetColour() != Text().GetColour())
        return;
    const auto colour = AColour::GetOptionalColourAttribute("text-color-hover", node, style, shared);
    if (!colour || *colour == kComboboxUnsetColour)
        return;
    GetHoverDrawable().Text().SetColour(*colour);
    SetRepaintOnMouseActivity(true);
}

void ComboboxView::SetDisplayedText(const std::string& itemText)
{
    std::string shown = itemText;
    // A negative limit means no cut, and 0 gives an empty text. With a limit of 5, "Triangle"
    // becomes "Trian", which is also what the signal below carries, even when the default text or
    // a hidden text keeps it off the screen.
    if (mMaxCharacters >= 0 && shown.size() > static_cast<std::size_t>(mMaxCharacters))
        shown.resize(static_cast<std::size_t>(mMaxCharacters));
    // Through the drawable: "TextChanged" carries the item's text, not the caption.
    if (mTextDisplayed)
        ADrawable::SetText(mDefaultText.empty() ? shown : mDefaultText);
    LayoutDropDown();
    Raise(BuiltInSignal::TextChanged, shown);
    repaint();
}

// Read once and cached, because LayoutDropDown moves the text when the glyph is on the left. With
// a declared x of 5 and 20 reserved the text starts at 25; reading that back would give 45 on the
// next layout. Dividing by the scale keeps the cached value valid when the scale changes.
float ComboboxView::DeclaredTextX()
{
    if (!mDeclaredTextX)
        mDeclaredTextX = Text().GetResolvedRect().getX() / GetScale();
    return *mDeclaredTextX;
}

void ComboboxView::LayoutDropDown()
{
    if (!mDropDownDisplayed)
        return;
    const float scale = GetScale();
    // With size 12, offset 4 and scale 2 the glyph reserves 32 pixels. Without a size it takes a
    // square as wide as the component is high, so a height of 30 reserves 38.
    const int reserved = mDropDownSize >= 0.0f
                             ? static_cast<int>((mDropDownSize + static_cast<float>(mDropDownOffsetX)) * scale)
                             : static_cast<int>(static_cast<float>(mDropDownOffsetX) * scale +
                                                static_cast<float>(getHeight()));
    const float textX = DeclaredTextX() * scale;
    // Continuing with 32 reserved, a width of 200 and a declared x of 5: the text is 200 - 32 - 10
    // = 158 wide, and starts at 42 when the glyph is on the left.
    SetTextWidth(static_cast<float>(getWidth() - reserved) - textX);
    if (mDropDownOnLeft)
        SetTextX(static_cast<float>(reserved) + textX);
}

void ComboboxView::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    LayoutDropDown();
}

void ComboboxView::LayoutChildren()
{
    // The reserved room depends on the current size and scale, so it is worked out again after the
    // base class has laid out its part.
    SmartComponent::LayoutChildren();
    LayoutDropDown();
}

void ComboboxView::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    if (mDropDownDisplayed) {
        const float scale = GetScale();
        const float size = mDropDownSize >= 0.0f ? mDropDownSize * scale : static_cast<float>(getHeight());
        const juce::Font font = mDropDownFont.withPointHeight(size);
        // The glyph's box is at least as wide as the font size, even for a narrow glyph.
        const float glyphWidth = std::max(font.getStringWidthFloat(juce::String::fromUTF8(mDropDownGlyph.c_str())), size);
        int x = mDropDownOnLeft ? static_cast<int>(static_cast<float>(mDropDownOffsetX) * scale)
                                : getWidth() - static_cast<int>(static_cast<float>(mDropDownOffsetX) * scale + glyphWidth);
        // The glyph follows the laid out text but doesn't pass its edge position. On the right,
        // with an edge position of 168, a glyph 24 wide and text ending at 100, it goes to 112;
        // text ending at 190 would ask for 202 and gets 168.
        if (mResponsiveDropDown) {
            const juce::Rectangle<float> laidOut = Text().GetTextWidth(Text().GetDisplayText(), Text().IsEllipsisOn());
            if (mDropDownOnLeft)
                x = std::max(x, static_cast<int>(laidOut.getX() - 1.5f * glyphWidth));
            else
                x = std::min(x, static_cast<int>(laidOut.getRight() + 0.5f * glyphWidth));
        }
        // The hover colour comes first, then the glyph's own colour, then the text colour.
        juce::Colour colour = Text().GetColour();
        if (IsHovered() && mDropDownHoverColour != kComboboxUnsetColour)
            colour = mDropDownHoverColour;
        else if (mDropDownColour != kComboboxUnsetColour)
            colour = mDropDownColour;
        mLastDropDownBox = {x, static_cast<int>(static_cast<float>(mDropDownOffsetY) * scale),
                            static_cast<int>(glyphWidth), getHeight()};
        g.setColour(colour);
        g.setFont(font);
        g.drawText(juce::String::fromUTF8(mDropDownGlyph.c_str()), mLastDropDownBox,
                   juce::Justification::left, false);
    }
    // Runs with or without a glyph, and the overlay comes last so that it covers everything
    // painted before it.
    PaintAdditionalContent(g);
    PaintDisabledOverlay(g);
}

void ComboboxView::mouseEnter(const juce::MouseEvent& e)
{
    SmartComponent::mouseEnter(e);
    if (mDropDownHoverColour != kComboboxUnsetColour)
        repaint();
}

void ComboboxView::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    // While the mouse is blocked, no repaint is requested here for the glyph.
    if (IsMouseBlocked())
        return;
    if (mDropDownHoverColour != kComboboxUnsetColour)
        repaint();
}

} // namespace Ondrel::JuceOndrelLib
