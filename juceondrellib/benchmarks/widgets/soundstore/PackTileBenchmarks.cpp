// The store's pack grid: one refresh of 50 tiles, each taking its pack from
// the pack map and updating its texts, prices (a third discounted), delimiter
// and count placement, icon look-up (half of the packs have their own icon,
// the others the default) and new mark. The icon files are on a warm cache.
#include "GuiFixtures.h"
#include "TemporaryFolder.h"
#include "opengl/XvfbSupport.h"

#include "DeclarativeUI/component/SmartComponent.h"
#include "SoundStore/StoreRowReaders.h"
#include "graphics/drawables/DrawableImage.h"
#include "graphics/drawables/DrawableLine.h"
#include "widgets/soundstore/PackTile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;
using OJ::PackTile;

constexpr int kTiles = 50;

template <class Drawable>
Drawable& AddPart(OJ::DeclarativeUI::SmartComponent& tile, const char* title, juce::Rectangle<float> rect)
{
    auto part = std::make_unique<Drawable>();
    Drawable& added = *part;
    part->SetTitle(title);
    part->SetBounds(tile.getLocalBounds().toFloat());
    part->SetRelativeBounds(rect);
    tile.AddExtraDrawable(std::move(part));
    return added;
}

std::unique_ptr<OJ::DeclarativeUI::SmartComponent> MakeTile(int index)
{
    auto tile = std::make_unique<OJ::DeclarativeUI::SmartComponent>("tile " + std::to_string(index));
    tile->setBounds(0, 0, 180, 90);
    for (const char* title : {PackTile::kName, PackTile::kBaseline, PackTile::kPrice1, PackTile::kPrice2,
                              PackTile::kDelimiter, PackTile::kCount, PackTile::kNewIcon, PackTile::kPlay}) {
        auto& part = AddPart<OJ::ADrawable>(*tile, title, {0, 60, 90, 20});
        part.Text().SetFontSize(12.0f);
    }
    AddPart<OJ::DrawableImage>(*tile, PackTile::kIcon, {120, 8, 52, 52});
    AddPart<OJ::DrawableLine>(*tile, PackTile::kStrikethrough, {0, 0, 180, 90});
    return tile;
}

void BM_PackGridTileUpdate(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    TemporaryFolder icons;
    icons.WriteFile("default.png", EncodePng(8, 8, juce::Colours::grey));
    OJ::PackMap packs;
    std::vector<std::string> names;
    for (int i = 0; i < kTiles; ++i) {
        OJ::PresetPackShortInfo record;
        record.productId = 1000 + i;
        record.name = "Pack " + std::to_string(i);
        record.price = i % 3 == 0 ? "$5" : "$10";
        record.basePrice = "$10";
        record.isFree = i % 10 == 9;
        record.isNew = i % 4 == 0;
        record.presetCount = 40 + i;
        record.iconsFolder = icons.Path();
        record.baseline = "Baseline of pack " + std::to_string(i);
        if (i % 2 == 0)
            icons.WriteFile(std::to_string(record.productId) + ".png", EncodePng(8, 8, juce::Colours::red));
        names.push_back(record.name);
        packs.emplace(record.name, record);
    }
    std::vector<std::unique_ptr<OJ::DeclarativeUI::SmartComponent>> tiles;
    for (int i = 0; i < kTiles; ++i)
        tiles.push_back(MakeTile(i));
    OJ::PackTileLook look;
    look.textColour = juce::Colours::white;
    look.highlightColour = juce::Colours::cyan;
    look.priceColour = juce::Colours::orange;
    look.notificationColour = juce::Colours::red;
    int selected = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTiles; ++i) {
            const auto found = packs.find(names[static_cast<std::size_t>(i)]);
            PackTile(*tiles[static_cast<std::size_t>(i)]).Update(found->second, i == selected, look);
        }
        // Another tile selected each refresh, so that colours change as they do when the user clicks.
        selected = (selected + 1) % kTiles;
    }
    state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_PackGridTileUpdate)->Unit(benchmark::kMillisecond);

} // namespace
