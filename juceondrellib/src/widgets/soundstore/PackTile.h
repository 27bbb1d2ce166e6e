#pragma once

#include "SoundStore/StoreRecords.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

class ADrawable;
class IDrawable;
namespace DeclarativeUI {
class SmartComponent;
}

// The colours and flags a pack grid paints its tiles with.
struct PackTileLook {
    juce::Colour textColour;                   // the grid's own text colour
    juce::Colour highlightColour;              // text of a selected tile
    juce::Colour priceColour;                  // the crossed-out old price and its line
    juce::Colour baselineColour{0x00FFFFFFu};
    juce::Colour notificationColour{0x00000000u};
    bool countInBaselineColour = false;
    bool freeLabelShown = true;
};

// A pack tile: an item button whose drawables, found by their titles, show
// the pack's name, preset count, prices, baseline, icon and new mark. The
// button's own text stays hidden. Message thread only.
class PackTile {
public:
    static constexpr const char* kName = "Sound Bank Name";
    static constexpr const char* kCount = "Sound Bank Count";
    static constexpr const char* kPrice1 = "Sound Bank Price 1";
    static constexpr const char* kPrice2 = "Sound Bank Price 2";
    static constexpr const char* kStrikethrough = "Sound Bank Price Strikethrough";
    static constexpr const char* kDelimiter = "Sound Bank Price Delimiter";
    static constexpr const char* kBaseline = "Sound Bank Baseline";
    static constexpr const char* kIcon = "Sound Bank Icon";
    static constexpr const char* kNewIcon = "Sound Bank New Icon";
    static constexpr const char* kPlay = "Sound Bank Play";
    static constexpr juce::uint32 kPlayShown = 0xFFFFFFFFu;
    static constexpr juce::uint32 kPlayHidden = 0x00FFFFFFu;

    explicit PackTile(DeclarativeUI::SmartComponent& tile) : mTile(tile) {}

    // Every part from the record; selected tiles use the highlight colour.
    void Update(const PresetPackShortInfo& record, bool selected, const PackTileLook& look);
    // The price texts, the strike-through line, then the delimiter and count placed after the price.
    void UpdatePrices(const PresetPackShortInfo& record, const PackTileLook& look);
    // The play mark lit (pointer over the tile) or not.
    void SetPlayShown(bool shown);

    // The first drawable of that title that is a T; null when none.
    template <class T>
    T* Part(const std::string& title) const
    {
        return dynamic_cast<T*>(FindPart(title));
    }

    // Leading blanks, each w_space wide, that together are wider than w_old:
    // floor(w_old / w_space) + 2 of them; none when a blank measures nothing.
    static int LeadingBlankCount(int oldPriceWidth, int blankWidth);

private:
    IDrawable* FindPart(const std::string& title) const;
    void ShowDiscount(ADrawable& newPrice, ADrawable& oldPrice, const std::string& newText,
                      const PresetPackShortInfo& record, const PackTileLook& look);
    void PlaceDelimiterAndCount(ADrawable& price1, ADrawable& price2);

    DeclarativeUI::SmartComponent& mTile;
};

// The width of a text in a drawable's font.
float TextWidthIn(const ADrawable& drawable, const std::string& text);
// Moves a drawable so that its rectangle starts at x, keeping its size.
void MoveDrawableToX(IDrawable& drawable, float x);

} // namespace Ondrel::JuceOndrelLib
