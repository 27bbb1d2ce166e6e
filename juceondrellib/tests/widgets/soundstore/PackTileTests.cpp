// A pack tile: its texts and colours from the pack record, the price
// display (plain, discounted, free for now, free), the placement of the
// delimiter and the count after the price, the icon look-up, the new mark,
// the play mark, and a picture of tiles.
#include "ButtonTestSupport.h"
#include "PaintProbe.h"
#include "widgets/soundstore/PackTileTestSupport.h"

#include "graphics/drawables/DrawableImage.h"
#include "graphics/drawables/DrawableLine.h"
#include "widgets/soundstore/PackIconPath.h"
#include "widgets/soundstore/PackTile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using namespace OrvexTest;
namespace OJ = Ondrel::JuceOndrelLib;
using OJ::ADrawable;
using OJ::PackTile;

const juce::Colour kText(0xffffffffu);
const juce::Colour kHighlight(0xff40c0ffu);
const juce::Colour kPrice(0xffffd060u);
const juce::Colour kBaseline(0xffa0b0c0u);
const juce::Colour kNotification(0xffff4060u);

OJ::PackTileLook Look()
{
    OJ::PackTileLook look;
    look.textColour = kText;
    look.highlightColour = kHighlight;
    look.priceColour = kPrice;
    look.baselineColour = kBaseline;
    look.notificationColour = kNotification;
    return look;
}

// Tiles built from GUI XML, side by side.
struct TileBench : ButtonBench {
    explicit TileBench(int tiles = 1, bool withLine = true) : ButtonBench(nullptr, 190 * tiles, 100)
    {
        std::string xml;
        for (int i = 0; i < tiles; ++i)
            xml += "<label title='Tile " + std::to_string(i) + "' x='" + std::to_string(5 + 190 * i) +
                   "' y='5' w='180' h='90' text='hidden' text-color='ffff0000'><graphics>" +
                   PackTileDrawables(withLine) + "</graphics></label>";
        built = Build(xml);
    }
    DUI::SmartComponent& Tile(int i = 0) { return Get<DUI::SmartComponent>("Tile " + std::to_string(i)); }
    bool built = false;
};

float Width(const ADrawable& d, const std::string& text)
{
    return OJ::TextWidthIn(d, text);
}

std::string Blanks(const ADrawable& price1, const ADrawable& price2, const std::string& oldPrice)
{
    const int oldWidth = static_cast<int>(std::ceil(Width(price2, oldPrice)));
    const int blank = static_cast<int>(std::ceil(Width(price1, " ")));
    return std::string(static_cast<std::size_t>(oldWidth / blank + 2), ' ');
}

TEST(PackTile, PriceDisplaysOfEachKindOfPack)
{
    struct Case {
        const char* label;
        OJ::PresetPackShortInfo record;
        bool withLine, freeLabel;
        std::string price1;  // "~" stands for the leading blanks
        std::string price2;
        bool crossed;
    };
    auto currentlyFree = PackRecord("Now Free", "$8", "$12");
    currentlyFree.isCurrentlyFree = true;
    auto free = PackRecord("Gift", "$0", "$0");
    free.isFree = true;
    const Case cases[] = {
        {"same price", PackRecord("Plain", "$10", "$10"), true, true, "", "$10", false},
        {"discount", PackRecord("Sale", "$5", "$10"), true, true, "~$5", "$10", true},
        {"discount without a line", PackRecord("Sale", "$5", "$10"), false, true, "$5", "", false},
        {"free for now", currentlyFree, true, true, "~Free", "$12", true},
        {"free", free, true, true, "", "Free", false},
        {"free on the free list", free, true, false, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TileBench bench(1, c.withLine);
        ASSERT_TRUE(bench.built) << bench.Error();
        PackTile tile(bench.Tile());
        OJ::PackTileLook look = Look();
        look.freeLabelShown = c.freeLabel;
        tile.Update(c.record, false, look);
        auto& p1 = *tile.Part<ADrawable>(PackTile::kPrice1);
        auto& p2 = *tile.Part<ADrawable>(PackTile::kPrice2);
        std::string expected1 = c.price1;
        if (!expected1.empty() && expected1[0] == '~')
            expected1 = Blanks(p1, p2, c.record.basePrice) + expected1.substr(1);
        EXPECT_EQ(p1.GetText(), expected1);
        EXPECT_EQ(p2.GetText(), c.price2);
        EXPECT_EQ(p1.GetTextColour(), kText);
        EXPECT_EQ(p2.GetTextColour(), c.crossed ? kPrice : kText);
        if (auto* line = tile.Part<OJ::DrawableLine>(PackTile::kStrikethrough)) {
            EXPECT_EQ(line->GetColour(), c.crossed ? kPrice : juce::Colour(0x00FFFFFFu));
            if (c.crossed) {
                // Horizontal through the middle of the old price, as long as it is wide.
                const auto box = p2.GetResolvedRect();
                const auto points = line->GetEndPoints();
                EXPECT_FLOAT_EQ(points.y1 * 90.0f, box.getY() + box.getHeight() / 2.0f);
                EXPECT_FLOAT_EQ(points.y2, points.y1);
                EXPECT_NEAR((points.x2 - points.x1) * 180.0f, std::ceil(Width(p2, c.record.basePrice)), 0.01);
            }
        }
        // The delimiter follows the shown price and the count follows the delimiter.
        auto& delimiter = *tile.Part<ADrawable>(PackTile::kDelimiter);
        auto& count = *tile.Part<ADrawable>(PackTile::kCount);
        const float priceWidth = !p1.GetText().empty()   ? Width(p1, p1.GetText())
                                 : !p2.GetText().empty() ? Width(p2, p2.GetText())
                                                         : 0.0f;
        EXPECT_NEAR(delimiter.GetResolvedRect().getX(), priceWidth, 0.01);
        EXPECT_EQ(delimiter.GetText(), priceWidth == 0.0f ? "" : " | ");
        EXPECT_NEAR(count.GetResolvedRect().getX(), priceWidth + Width(delimiter, delimiter.GetText()), 0.01);
        if (priceWidth > 0.0f) {
            EXPECT_GT(count.GetResolvedRect().getX(), priceWidth);
        }
    }
}

TEST(PackTile, TextsColoursAndMarksFollowTheRecord)
{
    TileBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    DUI::SmartComponent& button = bench.Tile();
    PackTile tile(button);
    auto record = PackRecord("Winter Pads", "$10", "$10");
    record.presetCount = 1;
    record.isNew = true;
    tile.Update(record, false, Look());
    EXPECT_FALSE(button.IsTextShown()); // the tile's own text stays hidden
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kName)->GetText(), "Winter Pads");
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kName)->GetTextColour(), kText);
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kCount)->GetText(), "1 presets"); // no singular form
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kCount)->GetTextColour(), kText);
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kBaseline)->GetText(), "Bright analog pads");
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kBaseline)->GetTextColour(), kBaseline);
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kNewIcon)->GetTextColour(), kNotification);

    // Selected: the highlight colour; the count in the baseline's colour when the grid asks for it.
    OJ::PackTileLook look = Look();
    look.countInBaselineColour = true;
    record.isNew = false;
    tile.Update(record, true, look);
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kName)->GetTextColour(), kHighlight);
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kBaseline)->GetTextColour(), kHighlight);
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kCount)->GetTextColour(), kHighlight);
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kNewIcon)->GetTextColour(), juce::Colour(0x00000000u));
    tile.Update(record, false, look);
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kCount)->GetTextColour(), kBaseline);

    // A pack missing from the map: the empty record shows nothing but "0 presets".
    tile.Update({}, false, Look());
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kName)->GetText(), "");
    EXPECT_EQ(tile.Part<ADrawable>(PackTile::kCount)->GetText(), "0 presets");

    // The play mark lights while the pointer is over the tile.
    auto& play = *tile.Part<ADrawable>(PackTile::kPlay);
    tile.SetPlayShown(true);
    EXPECT_EQ(play.GetTextColour().getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(play.Border().GetColour().getARGB(), 0xFFFFFFFFu);
    tile.SetPlayShown(false);
    EXPECT_EQ(play.GetTextColour().getARGB(), 0x00FFFFFFu);
    EXPECT_EQ(play.Border().GetColour().getARGB(), 0x00FFFFFFu);
}

TEST(PackTile, LeadingBlanksCoverTheOldPriceAndABlankOfNoWidthGivesNone)
{
    EXPECT_EQ(PackTile::LeadingBlankCount(20, 4), 7);  // floor(20 / 4) + 2
    EXPECT_EQ(PackTile::LeadingBlankCount(21, 4), 7);
    EXPECT_EQ(PackTile::LeadingBlankCount(0, 4), 2);
    EXPECT_EQ(PackTile::LeadingBlankCount(20, 0), 0);
    // The blanks together are wider than the old price.
    for (int old = 0; old < 40; ++old)
        EXPECT_GT(PackTile::LeadingBlankCount(old, 3) * 3, old) << old;
}

// Works in a folder of its own, so that relative icon names do not depend on the test's folder.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::string& folder) : mPrevious(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingFolder() { std::filesystem::current_path(mPrevious); }

private:
    std::filesystem::path mPrevious;
};

TEST(PackTile, IconIsTheProductsThenTheDefaultThenNone)
{
    TemporaryFolder folder;
    const std::string icons = folder.Path() + "/icons";
    EXPECT_EQ(OJ::GetPackIconPath(icons, 42), "");
    folder.WriteFile("icons/default.png", EncodePng(4, 4, juce::Colours::red));
    EXPECT_EQ(OJ::GetPackIconPath(icons, 42), icons + "/default.png");
    folder.WriteFile("icons/42.png", EncodePng(4, 4, juce::Colours::green));
    EXPECT_EQ(OJ::GetPackIconPath(icons, 42), icons + "/42.png");
    EXPECT_EQ(OJ::GetPackIconPath(icons, 7), icons + "/default.png");
    {
        // Without a folder the two names alone, in the working folder.
        ScopedWorkingFolder inIcons(icons);
        EXPECT_EQ(OJ::GetPackIconPath("", 42), "42.png");
        EXPECT_EQ(OJ::GetPackIconPath("", 7), "default.png");
    }
    EXPECT_EQ(OJ::GetPackIconPath("", 42), "");

    TileBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    PackTile tile(bench.Tile());
    auto record = PackRecord("Iconic", "$1", "$1");
    record.iconsFolder = icons;
    tile.Update(record, false, Look());
    auto& image = *tile.Part<OJ::DrawableImage>(PackTile::kIcon);
    EXPECT_EQ(image.GetImagePath(), icons + "/42.png");
    PaintProbe probe(180, 90);
    probe.PaintComponent(bench.Tile());
    EXPECT_EQ(probe.At(146, 34), juce::Colours::green) << "the icon is drawn from its file";
    record.productId = 8;
    tile.Update(record, false, Look());
    EXPECT_EQ(image.GetImagePath(), icons + "/default.png");
}

TEST(PackTile, PaintsTilesOfEachKind)
{
    TileBench bench(4);
    ASSERT_TRUE(bench.built) << bench.Error();
    auto sale = PackRecord("Sale Pads", "$5", "$10");
    sale.isNew = true;
    auto gift = PackRecord("Gift Keys", "$0", "$0");
    gift.isFree = true;
    auto now = PackRecord("Lucky Bass", "$9", "$19");
    now.isCurrentlyFree = true;
    const OJ::PresetPackShortInfo records[] = {PackRecord("Plain Leads", "$10", "$10"), sale, gift, now};
    for (int i = 0; i < 4; ++i)
        PackTile(bench.Tile(i)).Update(records[i], i == 0, Look());
    PaintProbe probe(190 * 4, 100, juce::Colours::black, "tiles");
    probe.PaintComponent(bench.Root());
    if (std::getenv("ORVEX_PAINT_SAVE_ALL") != nullptr)
        probe.Save("tiles");
    // The tile's own red text never shows; the discount line crosses the old price in the price colour.
    EXPECT_EQ(probe.Count([](juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 40 && c.getBlue() < 40; }), 0);
    const auto line = PackTile(bench.Tile(1)).Part<OJ::DrawableLine>(PackTile::kStrikethrough)->GetEndPoints();
    const int y = 5 + static_cast<int>(line.y1 * 90.0f);
    const int x = 195 + static_cast<int>((line.x1 + line.x2) / 2.0f * 180.0f);
    EXPECT_TRUE(NearColour(probe.At(x, y), kPrice, 40)) << probe.At(x, y).toDisplayString(true);
    // The new mark shows on the new pack only.
    for (int tile = 0; tile < 4; ++tile) {
        int marked = 0;
        for (int yy = 71; yy < 87; ++yy)
            for (int xx = 155 + 190 * tile; xx < 185 + 190 * tile; ++xx)
                marked += NearColour(probe.At(xx, yy), kNotification, 60) ? 1 : 0;
        if (tile == 1) {
            EXPECT_GT(marked, 5);
        } else {
            EXPECT_EQ(marked, 0) << "tile " << tile;
        }
    }
}

} // namespace
