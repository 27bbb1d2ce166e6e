#include "fonts/AFont.h"
#include "log/CException.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using Ondrel::JuceOndrelLib::AFont;

namespace {

// A resource folder whose "fonts/" holds DejaVu Sans under the names the GUI
// asks for, and a file that is no font.
class FontTableTest : public testing::Test {
protected:
    FontTableTest()
    {
        CSingleton<AFont>::DestroyInstance();
        mInter = mResources.Copy(kDejaVuSans, "fonts/Inter-Regular.ttf");
        mResources.Copy(kDejaVuSans, "fonts/Copy.ttf");
        mResources.Write("fonts/Broken.ttf", "this is not a font file at all");
    }
    ~FontTableTest() override { CSingleton<AFont>::DestroyInstance(); }

    AFont& Fonts() { return *AFont::GetInstance(); }

    ResourceFolderFixture mResources;
    std::string mInter;
};


} // namespace

TEST_F(FontTableTest, PlaceholderNamesAreSystemFontsWithoutFilesOrLines)
{
    const juce::StringArray& system = Fonts().SystemFontNames();
    EXPECT_TRUE(system.contains("DejaVu Sans")); // the pinned font folder
    EXPECT_EQ(system[system.size() - 3], "<Sans-Serif>");
    EXPECT_EQ(system[system.size() - 1], "<Monospaced>");

    GuiLogRecorder log;
    EXPECT_EQ(Fonts().GetFont("<Sans-Serif>").getTypefaceName(), "<Sans-Serif>");
    EXPECT_EQ(Fonts().GetFont("DejaVu Sans").getTypefaceName(), "DejaVu Sans");
    EXPECT_TRUE(log.Lines().empty()) << log.All();
    EXPECT_EQ(Fonts().GetRequestedName("<Sans-Serif>"), "<Sans-Serif>");
}

TEST_F(FontTableTest, FontFileIsReadOnceAndKeptUnderItsName)
{
    GuiLogRecorder log;
    const juce::Font font = Fonts().GetFont("Inter-Regular.ttf");
    EXPECT_EQ(log.CountGui("info", "Font Inter-Regular.ttf not available on the system"), 1u) << log.All();
    EXPECT_EQ(font.getTypefaceName(), "DejaVu Sans");
    EXPECT_FLOAT_EQ(font.getHeight(), 14.0f);
    EXPECT_FLOAT_EQ(font.getHorizontalScale(), 1.0f);
    EXPECT_EQ(Fonts().GetRequestedName("DejaVu Sans"), "Inter-Regular.ttf");

    // Without its file the font is still there: no file is read again.
    std::filesystem::remove(mInter);
    const size_t lines = log.Lines().size();
    EXPECT_EQ(Fonts().GetFont("Inter-Regular.ttf").getTypefacePtr().get(), font.getTypefacePtr().get());
    EXPECT_EQ(log.Lines().size(), lines);
}

TEST_F(FontTableTest, MissingFontThrowsAndIsLookedForAgain)
{
    GuiLogRecorder log;
    EXPECT_EQ(CExceptionMessage([&] { Fonts().GetFont("Nope.ttf"); }), "Font Nope.ttf not existing on folder fonts/");
    EXPECT_NE(log.All().find("[CONF] File not found on"), std::string::npos);
    mResources.Copy(kDejaVuSans, "fonts/Nope.ttf");
    EXPECT_EQ(Fonts().GetFont("Nope.ttf").getTypefaceName(), "DejaVu Sans");

    // Letter case matters for system families: this one is looked for in "fonts/".
    EXPECT_EQ(CExceptionMessage([&] { Fonts().GetFont("dejavu sans"); }), "Font dejavu sans not existing on folder fonts/");
}

TEST_F(FontTableTest, BytesThatAreNoFontGiveTheDefaultFontAndAreNotKept)
{
    GuiLogRecorder log;
    EXPECT_EQ(Fonts().LoadFont("Broken.ttf"), nullptr);
    const juce::Font font = Fonts().GetFont("Broken.ttf");
    EXPECT_EQ(font.getTypefaceName(), juce::Font().getTypefaceName());
    EXPECT_EQ(log.CountGui("error", "Font Broken.ttf could not be loaded."), 1u) << log.All();
    mResources.Copy(kDejaVuSans, "fonts/Broken.ttf");
    EXPECT_EQ(Fonts().GetFont("Broken.ttf").getTypefaceName(), "DejaVu Sans");
}

TEST_F(FontTableTest, TheFirstNameOfATypefaceIsKept)
{
    Fonts().GetFont("Copy.ttf");
    Fonts().GetFont("Inter-Regular.ttf");
    EXPECT_EQ(Fonts().RequestedNames().at("DejaVu Sans"), "Copy.ttf");
    EXPECT_EQ(Fonts().RequestedNames().size(), 1u);
}

TEST_F(FontTableTest, CaseCheckRunsOnFoundFontFiles)
{
    Fonts().SetEnabled(true);
    Fonts().GetFont("Inter-Regular.ttf");
    ASSERT_EQ(Fonts().VerifiedPaths().size(), 1u);
    EXPECT_EQ(std::filesystem::path(*Fonts().VerifiedPaths().begin()).filename(), "Inter-Regular.ttf");

    Fonts().SetFolderListing([](const std::string& folder) {
        auto names = Ondrel::JuceOndrelLib::CaseChecker::ListFolder(folder);
        for (std::string& name : names)
            if (name == "Copy.ttf")
                name = "copy.ttf";
        return names;
    });
    EXPECT_NE(CExceptionMessage([&] { Fonts().GetFont("Copy.ttf"); }).find("doesn't have the right case: expected copy.ttf"),
              std::string::npos);
    EXPECT_EQ(Fonts().RequestedNames().count("DejaVu Sans"), 1u);
}

TEST_F(FontTableTest, LoadedFontRendersText)
{
    const juce::Font font = Fonts().GetFont("Inter-Regular.ttf").withHeight(28.0f);
    juce::Image image(juce::Image::RGB, 200, 40, true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        g.setColour(juce::Colours::white);
        g.setFont(font);
        g.drawText("Orvex fonts", image.getBounds(), juce::Justification::centred);
    }
    int lit = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            lit += image.getPixelAt(x, y).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT(lit, 200);
    EXPECT_LT(lit, 200 * 40 / 2);
    juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile("font_table_render.png");
    output.deleteFile();
    juce::FileOutputStream stream(output);
    ASSERT_TRUE(stream.openedOk());
    juce::PNGImageFormat().writeImageToStream(image, stream);
}
