/*
 * Paints one store pack onto the drawables of an item button, which it finds by title on every
 * call, so a tile template may leave parts out. Update sets colours and texts, then UpdatePrices
 * chooses between a single price, a free label and a discount with the old price crossed out. The
 * delimiter and count are placed last, because their x depends on the width of the final price
 * text. The wrapper keeps no state besides the reference to its button.
 */
#include "widgets/soundstore/PackTile.h"

#include "DeclarativeUI/component/SmartComponent.h"
#include "graphics/drawables/ADrawable.h"
#include "graphics/drawables/DrawableImage.h"
#include "graphics/drawables/DrawableLine.h"
#include "widgets/soundstore/PackIconPath.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kFree = "Free";
constexpr const char* kPresetsSuffix = " presets";

} // namespace

float TextWidthIn(const ADrawable& drawable, const std::string& text)
{
    return drawable.Text().GetFont().getStringWidthFloat(juce::String::fromUTF8(text.c_str()));
}

void MoveDrawableToX(IDrawable& drawable, float x)
{
    const juce::Rectangle<float> rect = drawable.GetResolvedRect();
    if (rect.getX() == x)
        return;
    drawable.SetRelativeBounds(rect.withX(x));
    drawable.RequestRepaint();
}

int PackTile::LeadingBlankCount(int oldPriceWidth, int blankWidth)
{
    // A blank of no width could never cover the old price: no blanks then.
    if (blankWidth <= 0)
        return 0;
    // A width of 50 with blanks of 4 gives 12 + 2 = 14 blanks, 56 wide. The first extra blank
    // makes up for the remainder lost in the division, the second leaves a gap.
    return oldPriceWidth / blankWidth + 2;
}

IDrawable* PackTile::FindPart(const std::string& title) const
{
    // The first drawable with the title wins; if it has another type than Part asks for, Part
    // returns null without trying later ones.
    for (const auto& drawable : mTile.GetExtraDrawables())
        if (drawable != nullptr && drawable->GetTitle() == title)
            return drawable.get();
    return nullptr;
}

void PackTile::Update(const PresetPackShortInfo& record, bool selected, const PackTileLook& look)
{
    if (mTile.IsTextShown()) {
        mTile.SetTextShown(false);
        mTile.repaint();
    }
    const juce::Colour nameColour = selected ? look.highlightColour : look.textColour;
    const juce::Colour secondColour = selected ? look.highlightColour : look.baselineColour;
    if (auto* name = Part<ADrawable>(kName)) {
        name->SetTextColour(nameColour);
        name->SetText(record.name);
    }
    if (auto* count = Part<ADrawable>(kCount)) {
        count->SetTextColour(look.countInBaselineColour ? secondColour : nameColour);
        count->SetText(std::to_string(record.presetCount) + kPresetsSuffix);
    }
    UpdatePrices(record, look);
    if (auto* baseline = Part<ADrawable>(kBaseline)) {
        baseline->SetTextColour(secondColour);
        baseline->SetText(record.baseline);
    }
    if (auto* icon = Part<DrawableImage>(kIcon)) {
        // An unchanged path keeps the loaded image.
        const std::string path = GetPackIconPath(record.iconsFolder, record.productId);
        if (path != icon->GetImagePath())
            icon->SetImagePath(path);
    }
    if (auto* mark = Part<ADrawable>(kNewIcon))
        mark->SetTextColour(record.isNew ? look.notificationColour : juce::Colour(0x00000000u));
}

// Needs both price parts, or else prices, delimiter and count stay untouched. Price 2 holds the
// only price or the old one, Price 1 the reduced one: a base of "49" with a price of "29" fills
// both, while equal texts leave Price 1 empty. The isFree test comes first, so it wins over
// isCurrentlyFree.
void PackTile::UpdatePrices(const PresetPackShortInfo& record, const PackTileLook& look)
{
    auto* price1 = Part<ADrawable>(kPrice1);
    auto* price2 = Part<ADrawable>(kPrice2);
    if (price1 == nullptr || price2 == nullptr)
        return;
    price1->SetTextColour(look.textColour);
    // The line is made transparent in every case, so one left from an earlier discount disappears;
    // ShowDiscount colours it again.
    if (auto* line = Part<DrawableLine>(kStrikethrough))
        line->SetColour(juce::Colour(0x00FFFFFFu));
    price2->SetTextColour(look.textColour);
    if (record.isFree) {
        price1->SetText({});
        price2->SetText(look.freeLabelShown ? kFree : "");
    } else if (record.isCurrentlyFree) {
        ShowDiscount(*price1, *price2, kFree, record, look);
    } else if (record.price == record.basePrice) {
        price1->SetText({});
        price2->SetText(record.price);
    } else {
        ShowDiscount(*price1, *price2, record.price, record, look);
    }
    PlaceDelimiterAndCount(*price1, *price2);
}

void PackTile::ShowDiscount(ADrawable& newPrice, ADrawable& oldPrice, const std::string& newText,
                            const PresetPackShortInfo& record, const PackTileLook& look)
{
    auto* line = Part<DrawableLine>(kStrikethrough);
    // Without a line to cross it out, the old price would read as a valid one, so only the new
    // price is shown, without blanks.
    if (line == nullptr) {
        oldPrice.SetText({});
        newPrice.SetText(newText);
        return;
    }
    oldPrice.SetTextColour(look.priceColour);
    oldPrice.SetText(record.basePrice);
    const int oldWidth = static_cast<int>(std::ceil(TextWidthIn(oldPrice, record.basePrice)));
    const int blankWidth = static_cast<int>(std::ceil(TextWidthIn(newPrice, " ")));
    // The blanks push the new price past the crossed-out old one.
    newPrice.SetText(std::string(static_cast<std::size_t>(LeadingBlankCount(oldWidth, blankWidth)), ' ') + newText);
    line->SetColour(look.priceColour);
    const juce::Rectangle<float> box = oldPrice.GetResolvedRect();
    const float y = box.getY() + box.getHeight() / 2.0f;
    // A line gets its place from its end points only: it starts where its start point is.
    const float start = line->GetStartXInPixels();
    // With a start of 10, an old price 50 wide and a box from y 20 with height 16, the line runs
    // from (10, 28) to (60, 28).
    line->SetEndPointsInPixels(start, y, start + static_cast<float>(oldWidth), y);
}

void PackTile::PlaceDelimiterAndCount(ADrawable& price1, ADrawable& price2)
{
    auto* delimiter = Part<ADrawable>(kDelimiter);
    if (delimiter == nullptr)
        return;
    float priceWidth = 0.0f;
    // Price 1 goes first because its leading blanks are measured too, so its width also spans the
    // old price. The widths serve directly as x, which takes the price texts to begin at 0: a
    // price 60 wide and a delimiter 10 wide put the delimiter at 60 and the count at 70.
    if (!price1.GetText().empty())
        priceWidth = TextWidthIn(price1, price1.GetText());
    else if (!price2.GetText().empty())
        priceWidth = TextWidthIn(price2, price2.GetText());
    else
        delimiter->SetText({});
    MoveDrawableToX(*delimiter, priceWidth);
    if (auto* count = Part<ADrawable>(kCount))
        MoveDrawableToX(*count, TextWidthIn(*delimiter, delimiter->GetText()) + priceWidth);
}

void PackTile::SetPlayShown(bool shown)
{
    auto* play = Part<ADrawable>(kPlay);
    if (play == nullptr)
        return;
    const juce::Colour colour(shown ? kPlayShown : kPlayHidden);
    play->SetTextColour(colour);
    // The border colour tells whether the mark already has this state, so a repeated call requests
    // no repaint here.
    if (play->Border().GetColour() != colour) {
        play->Border().SetColour(colour);
        play->RequestRepaint();
    }
}

} // namespace Ondrel::JuceOndrelLib
