/*
 * Builds the visible text of a tutorial step by turning a list of items into stacked child
 * components. Create reads the style table once, and UpdateText then drops the old children and
 * adds one per item through AddItemChild. Each call gets the running y offset and returns the
 * height it used, so the sum becomes the height of the box. Width and scale are read afresh on
 * every rebuild, so a size change needs only another UpdateText.
 */
#include "Tutorials/TutoTextDisplay.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "graphics/drawables/ReadableFontHeight.h"
#include "graphics/drawables/TextDrawable.h"

#include <rapidxml/rapidxml.hpp>

#include <climits>
#include <cmath>

namespace Ondrel::JuceOndrelLib::Tutorials {

namespace {

// The shared text-style vocabulary (the class's own TextStyle is a style record).
namespace StyleNames = ::Ondrel::JuceOndrelLib::TextStyle;

constexpr const char* kTutorialImageFolder = "bitmap/tutorials/";
constexpr const char* kImageKey = "bg-image";

} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent> TutoTextDisplay::Create(rapidxml::xml_node<char>* node,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared& shared)
{
    auto display = std::make_unique<TutoTextDisplay>(name);
    ReadTutorialTextStyles(*node, shared, display->mStyles, false);
    return display;
}

TutoTextDisplay::TutoTextDisplay(const std::string& name) : SmartComponent(name) {}

void TutoTextDisplay::UpdateText()
{
    if (mItems.empty())
        return;
    // The old children go first, because the loop below adds a new one for every item.
    RemoveAllSmartChildren();
    const float scale = GetScale();
    const int width = getWidth();
    int y = 0;
    for (std::size_t index = 0; index < mItems.size(); ++index)
        y += AddItemChild(mItems[index], index, y, width, scale);
    SetHeight(y);
}

int TutoTextDisplay::AddItemChild(const TextItem& item, std::size_t index, int y, int width, float scale)
{
    // Throws std::out_of_range for a style id outside the table. Pictures pass through here too,
    // so their id also needs an entry.
    const TextStyle& style = mStyles.at(static_cast<std::size_t>(item.style));
    auto child = std::make_unique<SmartComponent>("TutoTextDisplay_" + StyleNames::NameById().at(item.style) + "_" +
                                                  std::to_string(index));
    int advance = 0;
    if (item.style == kImageStyle) {
        child->SetImagePath(kImageKey, kTutorialImageFolder + item.text);
        const juce::Image& image = child->GetImage(kImageKey);
        // Keeps the picture's proportions at the box width: a 400 by 200 image at width 300 gets
        // 200 * 300 / 400 = 150. A picture that did not load takes no room.
        const int height = image.isValid() && image.getWidth() > 0
                               ? static_cast<int>(static_cast<float>(image.getHeight()) * static_cast<float>(width) /
                                                  static_cast<float>(image.getWidth()))
                               : 0;
        child->setBounds(0, y, width, height);
        advance = height;
    } else {
        child->SetText(item.text);
        // Laid out at the height it is drawn with: under a shrinking scale the text stays readable.
        const float height = ReadableFontHeight(style.fontsize * scale, scale);
        const juce::Font font = style.font.withHeight(height);
        juce::GlyphArrangement glyphs;
        glyphs.addJustifiedText(font, item.text, 0.0f, 0.0f, static_cast<float>(width),
                                juce::Justification::horizontallyJustified);
        // This is a pixel height, not a count of lines. It is rounded up so that the last line is
        // not cut: 40.2 becomes 41.
        const int lines = static_cast<int>(std::ceil(glyphs.getBoundingBox(0, -1, true).getHeight()));
        child->setBounds(0, y, width, lines);
        child->SetFont(font, false);
        // The text part's size setter takes the scaled size.
        child->Text().SetFontSize(height);
        child->Text().SetJustification(juce::Justification::horizontallyJustified);
        child->Text().SetLayout(TextDrawable::MultiLine);
        child->SetTextColour(style.colour);
        child->Text().SetCase(style.uppercase ? TextDrawable::UpperCase : TextDrawable::AsWritten);
        // The child starts at y itself, so the style's gap falls below the text. With textY 10,
        // scale 1.5 and a text height of 41, the next item starts 15 + 41 = 56 lower.
        advance = static_cast<int>(style.textY * scale) + lines;
    }
    child->setVisible(true);
    // Ownership passes to the parent here, so child must not be used after this line.
    addAndMakeVisible(*AddSmartChild(std::move(child)));
    return advance;
}

} // namespace Ondrel::JuceOndrelLib::Tutorials
