// The pack grid: its creation attributes, the colours it takes from its tile
// template, its tiles once the store binds it to a pack list, the play mark,
// the "FilterBanks" search and the free packs' grid.
#include "SoundStore/StorePageFixture.h"

#include "PaintProbe.h"
#include "widgets/controls/EditableButton.h"
#include "widgets/soundstore/PackTile.h"
#include "widgets/soundstore/PurchasablePacksFilter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace OrvexTest;
using OJ::ADrawable;
using OJ::PackTile;
using Strings = std::vector<std::string>;

// Markup for a second grid placed beside the page's own one. Grid() finds it by the title "Free
// Banks List". With one tile to a row and item-h equal to the grid's height of 90, a single tile
// fills it.
std::string FreeGrid()
{
    return "<purchasablepacksfilter title='Free Banks List' x='220' y='40' w='180' h='90' item-h='90'"
           " elem-by-row='1' padding='10' text-color='ffffffff'><graphics>" +
           PackTileDrawables() + "</graphics></purchasablepacksfilter>";
}

class PackGrid : public StorePageFixture {
protected:
    // The default name is the grid that Build() puts on the page without extra markup. The
    // reference points into the bench's component, so it is taken only after a successful Build().
    OJ::PurchasablePacksFilter& Grid(const std::string& name = "Sound Banks List")
    {
        return Bench().Get<OJ::PurchasablePacksFilter>(name);
    }
    // Hidden tiles are skipped, so after a search the result holds only the matches, in tile
    // order. A position in this list equals a GetItem() index only while no hidden tile stands
    // before it.
    Strings Shown(OJ::SimpleFilledComponent& grid)
    {
        Strings names;
        for (const OJ::EditableButton* item : grid.GetItemButtons())
            if (item->isVisible())
                names.push_back(item->GetText());
        return names;
    }
    // Looks a drawable up by title inside one tile. A missing title throws, which gtest reports as
    // a failure of the running test, instead of a null pointer being dereferenced in the middle of
    // an expectation.
    ADrawable& Part(OJ::PurchasablePacksFilter& grid, size_t tile, const char* title)
    {
        ADrawable* part = PackTile(*grid.GetItem(tile)).Part<ADrawable>(title);
        if (part == nullptr)
            throw std::runtime_error(std::string("no part ") + title);
        return *part;
    }
};

TEST_F(PackGrid, CreationAttributes)
{
    const struct {
        const char* attribute;
        const char* error; // empty: built
        bool countInBaseline;
    } cases[] = {
        {"", "", false},
        {" preset-count-color-as-baseline='1'", "", true},
        {" preset-count-color-as-baseline='true'", "", true},
        {" preset-count-color-as-baseline='0'", "", false},
        {" preset-count-color-as-baseline='yes'",
         "Invalid argument for attribute preset-count-color-as-baseline in node G: required one of 0, false, 1, true "
         "instead of : yes",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        // Each case gets its own bench, so the title "G" is free again and a failed build leaves
        // nothing behind for the next case. The grid has no tile template here, so its look holds
        // defaults.
        ButtonBench bench(&mManager);
        const bool built = bench.Build(kMessagePopupXml +
                                       "<purchasablepacksfilter title='G' x='0' y='0' w='300' h='100' item-h='90'" +
                                       c.attribute + "/>");
        ASSERT_EQ(built, std::string(c.error).empty()) << bench.Error();
        if (!built) {
            // A substring search, since the bench may put other text around the message.
            EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
            continue;
        }
        auto& grid = bench.Get<OJ::PurchasablePacksFilter>("G");
        EXPECT_EQ(grid.IsCountInBaselineColour(), c.countInBaseline);
        // Without "notification-color" a new pack's mark stays transparent black.
        EXPECT_EQ(grid.CurrentLook().notificationColour, juce::Colour(0x00000000u));
        EXPECT_TRUE(grid.IsFreeLabelShown());
    }
}

TEST_F(PackGrid, TilesShowTheBoundListsPacks)
{
    // Alpha gives both of its prices, while Beta leaves everything after the name to the record's
    // defaults. Below, Beta's tile shows "$10" in the second price slot and nothing in the first.
    AddPack({1, "Alpha", "$5", "$10", 0, 1});
    AddPack({2, "Beta"});
    ASSERT_TRUE(Build()) << Bench().Error();
    OJ::PurchasablePacksFilter& grid = Grid();
    // Colours from the tile template: the first price's and the baseline's.
    EXPECT_EQ(grid.CurrentLook().priceColour, juce::Colour(0xffffd060u));
    EXPECT_EQ(grid.CurrentLook().baselineColour, juce::Colour(0xffa0b0c0u));
    EXPECT_EQ(grid.CurrentLook().notificationColour, juce::Colour(0xffff4060u));
    // The look above is already complete after Build(). The tiles are read only once the store has
    // been opened.
    mStore->SetStoreOpened(true);
    Strings names = Shown(grid);
    // Sorted because this test does not fix the tile order. The search test below does.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (Strings{"Alpha", "Beta"}));
    // Finds Alpha's tile whichever way the two are ordered. With exactly two tiles, 1 - alpha is
    // then Beta's index.
    const size_t alpha = Shown(grid)[0] == "Alpha" ? 0 : 1;
    EXPECT_EQ(Part(grid, alpha, PackTile::kName).GetText(), "Alpha");
    EXPECT_EQ(Part(grid, alpha, PackTile::kCount).GetText(), "12 presets");
    EXPECT_EQ(Part(grid, alpha, PackTile::kPrice2).GetText(), "$10");
    EXPECT_EQ(Part(grid, alpha, PackTile::kNewIcon).GetTextColour(), juce::Colour(0xffff4060u));
    EXPECT_EQ(Part(grid, 1 - alpha, PackTile::kPrice2).GetText(), "$10");
    EXPECT_EQ(Part(grid, 1 - alpha, PackTile::kPrice1).GetText(), "");
    // The tile's button keeps the pack name as its text, which Shown() reads, but does not draw
    // it: the name part does that.
    EXPECT_FALSE(grid.GetItem(alpha)->IsTextShown());

    // The play mark lights while the pointer is over a tile.
    OJ::EditableButton& tile = *grid.GetItem(0);
    const juce::MouseEvent event = MouseAt(tile);
    // The handlers are called directly with the tile as the source, so no real pointer is needed.
    // Only the mark's alpha changes, from FF on entering to 00 on leaving, and the white stays.
    grid.onSmartComponentMouseEnter(&tile, event);
    EXPECT_EQ(Part(grid, 0, PackTile::kPlay).GetTextColour().getARGB(), 0xFFFFFFFFu);
    grid.onSmartComponentMouseExit(&tile, event);
    EXPECT_EQ(Part(grid, 0, PackTile::kPlay).GetTextColour().getARGB(), 0x00FFFFFFu);

    // A click on a tile opens its pack.
    Click(*grid.GetItem(alpha));
    EXPECT_EQ(mStore->GetCurrentPackName(), "Alpha");
    EXPECT_EQ(Part(grid, alpha, PackTile::kName).GetTextColour(), juce::Colour(0xff40c0ffu)) << "selected";
}

TEST_F(PackGrid, FilterBanksFindsNamesWithAQuote)
{
    // Ids rise in the order of adding, so "Brass" with id 3 is the latest product and must come
    // before "O'Brien Keys" with id 1 when both match.
    AddPack({1, "O'Brien Keys"});
    AddPack({2, "Plain"});
    AddPack({3, "Brass"});
    ASSERT_TRUE(Build()) << Bench().Error();
    mStore->SetStoreOpened(true);
    // The quote is part of the search text and has to match literally: only "O'Brien" contains 'B.
    CallSlot<void(const std::string&)>(Grid(), "FilterBanks", std::string("'B"));
    EXPECT_EQ(Shown(Grid()), (Strings{"O'Brien Keys"}));
    // A new search starts from all packs again: "Brass", hidden by the first one, comes back.
    // "Plain" has no r and stays out.
    CallSlot<void(const std::string&)>(Grid(), "FilterBanks", std::string("r"));
    EXPECT_EQ(Shown(Grid()), (Strings{"Brass", "O'Brien Keys"})) << "the latest product first";
    // An unbound grid only repaints.
    ButtonBench bench(&mManager);
    // This grid has no store behind it. The test passes here if the slot returns without throwing
    // or crashing.
    ASSERT_TRUE(bench.Build(kMessagePopupXml + "<purchasablepacksfilter title='G' x='0' y='0' w='300' h='100' item-h='90'/>"));
    CallSlot<void(const std::string&)>(bench.Get<OJ::PurchasablePacksFilter>("G"), "FilterBanks", std::string("x"));
}

TEST_F(PackGrid, TheFreeListsGridShowsNoFreeLabel)
{
    // Both prices are "$0" and the fifth field is 1, in contrast to "Paid", which leaves that
    // field at its default.
    AddPack({1, "Gift", "$0", "$0", 1});
    AddPack({2, "Paid", "$3", "$3"});
    // The page now holds two grids over the same store, so one pack can be compared in both.
    ASSERT_TRUE(Build(FreeGrid())) << Bench().Error();
    mStore->SetStoreOpened(true);
    OJ::PurchasablePacksFilter& free = Grid("Free Banks List");
    EXPECT_FALSE(free.IsFreeLabelShown());
    EXPECT_TRUE(Grid().IsFreeLabelShown());
    ASSERT_EQ(Shown(free), (Strings{"Gift"}));
    EXPECT_EQ(Part(free, 0, PackTile::kPrice2).GetText(), "");
    EXPECT_EQ(Part(free, 0, PackTile::kDelimiter).GetText(), "");
    // With the price and the delimiter empty, neither takes up any width, so the preset count
    // moves to the left edge.
    EXPECT_EQ(Part(free, 0, PackTile::kDelimiter).GetResolvedRect().getX(), 0.0f);
    EXPECT_EQ(Part(free, 0, PackTile::kCount).GetResolvedRect().getX(), 0.0f);
    const Strings all = Shown(Grid());
    // The main grid lists both packs, so Gift's index there has to be looked up. The same pack
    // that has no price text in the free grid reads "Free" here.
    const size_t gift = all[0] == "Gift" ? 0 : 1;
    EXPECT_EQ(Part(Grid(), gift, PackTile::kPrice2).GetText(), "Free");

    // The probe has the grid's own size, 180 by 90.
    PaintProbe probe(180, 90, juce::Colours::black, "free-grid");
    probe.PaintComponent(free);
    if (std::getenv("ORVEX_PAINT_SAVE_ALL") != nullptr)
        probe.Save("free-grid");
    // A loose bound: 100 of 16200 pixels shows that something was drawn, not that it looks right.
    EXPECT_GT(probe.CountPainted(), 100);
}

} // namespace
