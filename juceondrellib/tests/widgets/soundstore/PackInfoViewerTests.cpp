// The pack information view on a bound store page: the pack's texts, the
// price and the count of sounds placed after it, the instruments with their
// icons, the pack icon, and following the controller's pack.
#include "SoundStore/StorePageFixture.h"

#include "PaintProbe.h"
#include "widgets/filters/SmartFilledComponent.h"
#include "widgets/soundstore/PackInfoViewer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace OrvexTest;
using Strings = std::vector<std::string>;

const std::string kViewer =
    "<pack-info-viewer title='Pack Info Viewer' x='600' y='400' w='400' h='200' bg-color='ff1c2430'"
    " text-color='ffffffff'>"
    "<label title='Pack Info Name' x='100' y='0' w='300' h='24' fontsize='18' text-justify='l' text-color='ffe0e0e0'/>"
    "<label title='Pack Info Baseline' x='100' y='24' w='300' h='18' text-justify='l' text-color='ffe0e0e0'/>"
    "<label title='Pack Info Price' x='100' y='44' w='80' h='18' fontsize='14' text-justify='l' text-color='ffe0e0e0'/>"
    "<label title='Pack Info Count' x='190' y='44' w='120' h='18' fontsize='14' text-justify='l' text-color='ffe0e0e0'/>"
    "<component title='Pack Info Icon' x='0' y='0' w='90' h='90'/>"
    "<label title='Pack Info Instruments' x='100' y='64' w='300' h='18' text-justify='l' text-color='ffe0e0e0'/>"
    "<smartfilledcomponent title='Pack Info Inst Icons' x='100' y='84' w='300' h='20' item-h='20'"
    " elem-by-row='6'/>"
    "<label title='Pack Info Description' x='0' y='110' w='400' h='60' text-justify='lt' text-color='ffb0b0b0'/>"
    "<label title='Pack Info Description Short' x='0' y='170' w='400' h='20' text-justify='l' text-color='ffe0e0e0'/>"
    "</pack-info-viewer>";

class PackInfoView : public StorePageFixture {
protected:
    OJ::PackInfoViewer& Viewer() { return Bench().Get<OJ::PackInfoViewer>("Pack Info Viewer"); }
    std::string Text(const std::string& child) { return Component(child).GetText(); }
    static OJ::PresetPackInfo Info(const std::string& name, const std::string& price, int32_t count)
    {
        OJ::PresetPackInfo info;
        info.productId = 42;
        info.name = name;
        info.price = price;
        info.basePrice = price;
        info.presetCount = count;
        info.baseline = "baseline of " + name;
        info.description = "about " + name;
        return info;
    }
};

TEST_F(PackInfoView, CountOfSoundsFollowsThePrice)
{
    ASSERT_TRUE(Build(kViewer)) << Bench().Error();
    const struct {
        std::string price;
        int32_t count;
        const char* text;
    } cases[] = {{"", 1, "1 Sound"},   {"", 2, "2 Sounds"},        {"", 0, "0 Sound"},
                 {"", 12, "12 Sounds"}, {"$10", 1, "\xE2\x80\xA2 1 Sound"}, {"$10", 3, "\xE2\x80\xA2 3 Sounds"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Viewer().SetPackInfo(Info("Alpha", c.price, c.count));
        EXPECT_EQ(Text("Pack Info Count"), c.text);
        EXPECT_EQ(Text("Pack Info Price"), c.price);
        // The count starts 8 scaled units after the end of the price text.
        DUI::SmartComponent& price = Component("Pack Info Price");
        const float width =
            std::ceil(price.Text().GetFont().getStringWidthFloat(juce::String::fromUTF8(c.price.c_str())));
        EXPECT_EQ(Component("Pack Info Count").getX(),
                  static_cast<int>(static_cast<float>(price.getX()) + width + 8.0f * Viewer().GetScale()));
    }
    EXPECT_EQ(Text("Pack Info Name"), "Alpha");
    EXPECT_EQ(Text("Pack Info Baseline"), "baseline of Alpha");
    EXPECT_EQ(Text("Pack Info Description"), "about Alpha");
    EXPECT_EQ(Text("Pack Info Description Short"), "about Alpha");
}

TEST_F(PackInfoView, FreePacksShowFreeWhateverTheirPrice)
{
    ASSERT_TRUE(Build(kViewer)) << Bench().Error();
    auto free = Info("Gift", "$10", 4);
    free.isFree = true;
    auto now = Info("Now", "$12", 4);
    now.isCurrentlyFree = true;
    for (const auto& info : {free, now}) {
        Viewer().SetPackInfo(info);
        EXPECT_EQ(Text("Pack Info Price"), "Free") << info.name;
        EXPECT_EQ(Text("Pack Info Count"), "\xE2\x80\xA2 4 Sounds");
    }
    // "PackStateChanged" rewrites the texts from the kept fields.
    Component("Pack Info Price").SetText("stale");
    CallSlot<void()>(Viewer(), "PackStateChanged");
    EXPECT_EQ(Text("Pack Info Price"), "Free");
}

TEST_F(PackInfoView, InstrumentsAreNamedAndTheOwnOnesHaveNoIcon)
{
    ASSERT_TRUE(Build(kViewer)) << Bench().Error();
    auto& icons = Bench().Get<OJ::SmartFilledComponent>("Pack Info Inst Icons");
    auto info = Info("Alpha", "$1", 2);
    info.iconsFolder = "icons";
    Viewer().SetPackInfo(info);
    EXPECT_EQ(Text("Pack Info Instruments"), "");
    EXPECT_EQ(icons.GetVisibleCount(), 0u);

    mManager.ownProducts = {5};
    info.parents = {{34, "Analog"}, {5, "Orvex"}, {12, "Zed"}};
    Viewer().SetPackInfo(info);
    EXPECT_EQ(Text("Pack Info Instruments"), "Analog, Orvex, Zed");
    EXPECT_EQ(icons.GetVisibleNames(), (Strings{"icons/12.png", "icons/34.png"}));
    EXPECT_EQ(icons.GetVisibleCount(), 2u);
}

TEST_F(PackInfoView, PackIconFromItsFolderAndKeptWhenUnchanged)
{
    ASSERT_TRUE(Build(kViewer)) << Bench().Error();
    TemporaryFolder icons;
    icons.WriteFile("42.png", EncodePng(6, 6, juce::Colours::orange));
    DUI::SmartComponent& icon = Component("Pack Info Icon");
    auto info = Info("Alpha", "$1", 2);
    Viewer().SetPackInfo(info); // no icons folder: the icon stays as it was
    EXPECT_EQ(icon.GetImagePathForKey("bg-image"), "");
    info.iconsFolder = icons.Path();
    Viewer().SetPackInfo(info);
    const std::string path = icon.GetImagePathForKey("bg-image");
    EXPECT_NE(path.find("42.png"), std::string::npos) << path;
    Viewer().SetPackInfo(info);
    EXPECT_EQ(icon.GetImagePathForKey("bg-image"), path);
    info.productId = 43; // no icon of its own and no default: the entry goes
    Viewer().SetPackInfo(info);
    EXPECT_EQ(icon.GetImagePathForKey("bg-image"), "");
    info.iconsFolder.clear(); // and without a folder nothing changes
    info.productId = 42;
    Viewer().SetPackInfo(info);
    EXPECT_EQ(icon.GetImagePathForKey("bg-image"), "");
}

TEST_F(PackInfoView, ShowsThePackTheControllerOpens)
{
    AddPack({1, "Alpha", "$5", "$9", 0, 0, "5,Orvex;12,Zed"});
    AddPack({2, "Beta"});
    ASSERT_TRUE(Build(kViewer)) << Bench().Error();
    EXPECT_EQ(mStore->GetPackInfoViewer(), &Viewer()) << "the page handed the view to the controller";
    mStore->SetStoreOpened(true);
    mStore->OpenPackPage("Alpha");
    EXPECT_EQ(Text("Pack Info Name"), "Alpha");
    EXPECT_EQ(Text("Pack Info Price"), "$5");
    EXPECT_EQ(Text("Pack Info Count"), "\xE2\x80\xA2 12 Sounds");
    EXPECT_EQ(Text("Pack Info Instruments"), "Orvex, Zed");
    // Another pack: the view shows it when the controller's timer has it call "UpdatePackInfo".
    mStore->OpenPackPage("Beta");
    EXPECT_EQ(mStore->GetCurrentPackInfo().name, "Beta");
    CallSlot<void(int)>(Viewer(), "UpdatePackInfo", 0);
    EXPECT_EQ(Text("Pack Info Name"), "Beta");
    PaintProbe probe(400, 200, juce::Colours::black, "viewer");
    probe.PaintComponent(Viewer());
    if (std::getenv("ORVEX_PAINT_SAVE_ALL") != nullptr)
        probe.Save("viewer");
    EXPECT_GT(probe.CountPainted(), 100);
}

} // namespace
