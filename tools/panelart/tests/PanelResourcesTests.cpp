// The panel's resources as the build leaves them in the bundle: the three fonts under the names
// the GUI asks for, the icon font's glyphs, and the images of every GUI size.
#include "fonts/AFont.h"
#include "threads/CSingleton.h"
#include "GuiTestSupport.h"
#include "PanelArt.h"
#include "files/Resources.h"
#include "colours/AColour.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "BuildTreePath.h"

using Ondrel::JuceOndrelLib::AFont;
using Ondrel::JuceOndrelLib::ALookAndFeel;
using Ondrel::Tools::PanelArt;

namespace {

// The root under which the tests below look for fonts, XML and image folders.
const std::filesystem::path kBundleResources = OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES);

// Every private-use code point a widget draws from the icon font.
constexpr juce::juce_wchar kIconCodePoints[] = {0xE900, 0xE905, 0xE908, 0xE90E, 0xE913, 0xE97D, 0xE9F1, 0xE9F2,
                                                0xE9FE, 0xEA0A, 0xEA0D, 0xEA12, 0xEA16, 0xEA1A, 0xEA1B, 0xEA1C,
                                                0xEA46, 0xEA48, 0xEA4A, 0xEA82, 0xEAAC, 0xEAAD, 0xEB2B};

// Binary mode keeps the bytes as stored, which comparing PNG files needs. A file that cannot be
// opened gives an empty string, not an error, so a caller has to check for emptiness itself.
std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// For white drawn on black, brightness tells how far a pixel is covered, so this counts those more
// than half covered and leaves out the faint anti-aliased edges.
int CountInkedPixels(const juce::Image& image)
{
    int inked = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inked += image.getPixelAt(x, y).getBrightness() > 0.5f ? 1 : 0;
    return inked;
}

// The image is cleared to black on creation, so the white text is its only ink. The last argument
// of drawText turns the ellipsis off, so dots are never counted in place of text.
juce::Image DrawText(const juce::Font& font, const juce::String& text)
{
    juce::Image image(juce::Image::RGB, 160, 48, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.setColour(juce::Colours::white);
    g.setFont(font.withHeight(32.0f));
    g.drawText(text, image.getBounds(), juce::Justification::centred, false);
    return image;
}

// Gives the glyph as a vector path, so shapes can be compared without rasterising. Every glyph
// gets the same height and origin, which makes the paths of two equal shapes equal as well.
juce::Path GlyphOutline(const juce::Font& font, juce::juce_wchar codePoint)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font.withHeight(100.0f), juce::String::charToString(codePoint), 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);
    return outline;
}

// The font table and look and feel read the bundle's resource folder.
class BundleFontsTest : public testing::Test {
protected:
    // Resetting before and after each test keeps fonts and colours cached by one test from
    // reaching the next.
    BundleFontsTest() { Reset(); }
    ~BundleFontsTest() override { Reset(); }
    static void Reset()
    {
        // The users of the resource folder go first, then Resources itself. The bundle's path is
        // added to a new Resources at once, before a test can ask for the look and feel or a font.
        CSingleton<ALookAndFeel>::DestroyInstance();
        CSingleton<AFont>::DestroyInstance();
        CSingleton<Ondrel::Resources>::DestroyInstance();
        Ondrel::Resources::GetInstance()->AddNewResourcesPath(kBundleResources.string() + "/");
    }
    AFont& Fonts() { return *AFont::GetInstance(); }
};

} // namespace

TEST(BundleResources, HoldTheFontsWithTheirLicencesAndOneImageFolderPerGuiSize)
{
    // file_size throws for a file that does not exist, so a missing font ends the test with an
    // exception, while an empty one fails the comparison.
    for (const char* name : {"fonts/Inter-Regular.ttf", "fonts/fontawesome-webfont.ttf", "fonts/Ondrel.ttf",
                             "fonts/Inter-LICENSE.txt", "fonts/fontawesome-LICENSE.txt"})
        EXPECT_GT(std::filesystem::file_size(kBundleResources / name), 0u) << name;
    juce::String error;
    const auto resolutions = PanelArt::ReadResolutions(juce::File(juce::String::fromUTF8(OrvexTest::BuildTreePath(ORVEX_PANEL_LAYOUT))), error);
    ASSERT_EQ(resolutions.size(), 3u) << error;
    for (const PanelArt::Resolution& resolution : resolutions) {
        const std::filesystem::path folder = kBundleResources / resolution.folder;
        // A picture that is missing or cannot be decoded loads as a null image of width 0, so the
        // size checks catch that as well.
        const juce::Image background =
            juce::ImageFileFormat::loadFrom(juce::File((folder / PanelArt::kBackgroundFile).string()));
        EXPECT_EQ(background.getWidth(), resolution.width) << resolution.folder;
        EXPECT_EQ(background.getHeight(), resolution.height) << resolution.folder;
        // The grain is tiled, not scaled, so its size is the same in every folder.
        const juce::Image grain = juce::ImageFileFormat::loadFrom(juce::File((folder / PanelArt::kGrainFile).string()));
        EXPECT_EQ(grain.getWidth(), PanelArt::kGrainSize) << resolution.folder;
    }
}

// The built module sits in build/"Orvex V3.vst3": it takes the build's own Shared folder.
TEST(BundleResources, TheBuiltModuleFindsTheBuildsSharedFolder)
{
    const std::filesystem::path contents = kBundleResources.parent_path();
    const std::filesystem::path module = contents / "x86_64-linux" / "Orvex V3.so";
    ASSERT_TRUE(std::filesystem::exists(module));
    // Two steps up from the contents folder: the first reaches the bundle, the second the build
    // folder that holds data/Shared.
    const std::string expected = (contents.parent_path().parent_path() / "data" / "Shared").string() + "/";
    // The second argument names a folder that does not exist, so a result built from it could not
    // match.
    EXPECT_EQ(Ondrel::Resources::SharedFolderOf(module.string(), "/nonexistent"), expected);
}

TEST_F(BundleFontsTest, EachShippedFontLoadsFromTheBundleAndDrawsText)
{
    struct Case { const char* name; juce::String text; };
    const Case cases[] = {{"Inter-Regular.ttf", "Cutoff 440"},
                          {"fontawesome-webfont.ttf", juce::String::charToString(0xF04B)}, // the play icon
                          {"Ondrel.ttf", juce::String::charToString(0xE913)}};
    for (const Case& c : cases) {
        // A recorder for each case charges a logged error to the font that caused it.
        GuiLogRecorder log;
        // The time is recorded and printed but has no limit, so a slow machine does not fail the
        // test. The first case also includes creating the font table, which Reset had destroyed.
        const auto start = std::chrono::steady_clock::now();
        const juce::Font font = Fonts().GetFont(c.name);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        RecordProperty(std::string("first_GetFont_ms_") + c.name, std::to_string(ms));
        std::cerr << "first GetFont(" << c.name << "): " << ms << " ms\n";
        // This shows only that something was drawn; whether an icon differs from the empty box is
        // checked in the next test.
        EXPECT_GT(CountInkedPixels(DrawText(font, c.text)), 30) << c.name;
        EXPECT_EQ(log.CountGui("error", ""), 0u) << log.All();
    }
    // A font without a file must raise this exact message instead of quietly giving a substitute.
    EXPECT_EQ(CExceptionMessage([&] { Fonts().GetFont("Missing.ttf"); }), "Font Missing.ttf not existing on folder fonts/");
}

TEST_F(BundleFontsTest, EveryIconCodePointHasItsOwnGlyph)
{
    const juce::Font icons = Fonts().GetFont("Ondrel.ttf");
    // A substitute typeface would carry another name, so this fails before the glyph checks can
    // mislead.
    EXPECT_EQ(icons.getTypefaceName(), "Ondrel");
    // A code point the font does not map falls back to the empty-box glyph: no icon may look like it.
    const juce::Path missing = GlyphOutline(icons, 0xE901);

    // Twelve columns by two rows of 48-pixel cells hold 24 icons, and the list has 23. With more
    // than 24, the sheet needs another row or the extra icons fall outside it.
    juce::Image sheet(juce::Image::RGB, 48 * 12, 48 * 2, true, juce::SoftwareImageType());
    juce::Graphics g(sheet);
    g.setColour(juce::Colours::white);
    g.setFont(icons.withHeight(36.0f));
    int index = 0;
    for (const juce::juce_wchar codePoint : kIconCodePoints) {
        const juce::Path outline = GlyphOutline(icons, codePoint);
        // Catches a code point that is mapped to a blank glyph, which would differ from the empty
        // box and so pass the last check.
        EXPECT_FALSE(outline.isEmpty()) << std::hex << static_cast<int>(codePoint);
        // The outline is taken at a height of 100, so an icon must be wider than a fifth of that.
        EXPECT_GT(outline.getBounds().getWidth(), 20.0f) << std::hex << static_cast<int>(codePoint);
        EXPECT_NE(outline.toString(), missing.toString()) << std::hex << static_cast<int>(codePoint) << " is not mapped";
        // The remainder picks the column and the quotient the row: index 13 goes to column 1, row
        // 1, at (48, 48).
        g.drawText(juce::String::charToString(codePoint), (index % 12) * 48, (index / 12) * 48, 48, 48,
                   juce::Justification::centred, false);
        ++index;
    }
    // For a person to look at: every icon once, beside the test program in the build tree.
    const juce::File file = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                                .getSiblingFile("panel_icon_font.png");
    // Removed first because the stream would otherwise append to the sheet of an earlier run. The
    // result of writing is not checked, as the sheet plays no part in passing.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(sheet, out);
}

// The logo code point (featured presets, the maker's banks, the tours) draws the product's mark, a star in
// a ring, as the reference picture holds it; the open padlock keeps its own code point. On a mismatch the
// drawn picture is written beside the test program for a person to compare.
TEST_F(BundleFontsTest, TheLogoCodePointDrawsTheReferenceMarkNotAPadlock)
{
    const juce::Font icons = Fonts().GetFont("Ondrel.ttf");
    // Draws one glyph white on black at a fixed size and position, so that two pictures can be
    // compared pixel by pixel.
    const auto draw = [&icons](juce::juce_wchar codePoint) {
        juce::Image image(juce::Image::RGB, 64, 64, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        g.setColour(juce::Colours::white);
        g.setFont(icons.withHeight(56.0f));
        g.drawText(juce::String::charToString(codePoint), image.getBounds(), juce::Justification::centred, false);
        return image;
    };
    const juce::Image logo = draw(0xE900);
    // Needed in two places: when the reference cannot be loaded and when too many pixels differ.
    const auto keepDrawn = [&logo] {
        const juce::File file = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                                    .getSiblingFile("logo-e900-drawn.png");
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(logo, out);
    };
    const juce::Image reference = juce::ImageFileFormat::loadFrom(
        juce::File(juce::String::fromUTF8(OrvexTest::BuildTreePath(ORVEX_ICONFONT_REFERENCES))).getChildFile("logo-e900.png"));
    // The picture has to be written before the assertion, which leaves the test at once.
    if (!reference.isValid())
        keepDrawn();
    ASSERT_TRUE(reference.isValid());
    // The comparison below walks one image and reads the other at the same positions, so the sizes
    // must agree first.
    ASSERT_EQ(reference.getBounds(), logo.getBounds());
    // Pixels whose ink differs by more than half: a glyph's anti-aliased edge may move a little, no more.
    const auto differing = [](const juce::Image& a, const juce::Image& b) {
        // Counts in both directions: ink that is missing and ink that should not be there.
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += std::abs(a.getPixelAt(x, y).getBrightness() - b.getPixelAt(x, y).getBrightness()) > 0.5f;
        return count;
    };
    const int inked = CountInkedPixels(reference);
    // The allowance below is a share of this count, so a blank or nearly blank reference would
    // make it meaningless. Just above 400 inked pixels, 8 may differ.
    ASSERT_GT(inked, 400);
    const int off = differing(logo, reference);
    // One fiftieth is 2 percent: with 1000 inked pixels, 20 may differ and 21 fail.
    if (off > inked / 50)
        keepDrawn();
    EXPECT_LE(off, inked / 50) << off << " of " << inked << " inked pixels differ from the reference";
    // The opposite check: another glyph must differ by more than a quarter of the ink, which also
    // shows that the comparison can tell shapes apart.
    EXPECT_GT(differing(draw(0xEA82), reference), inked / 4) << "the open padlock is a glyph of its own";
}

TEST_F(BundleFontsTest, LookAndFeelFindsItsIconAndMenuFontsWithoutComplaint)
{
    // Set up before the look and feel is created, so that messages logged during its construction
    // are recorded too.
    GuiLogRecorder log;
    ALookAndFeel& lookAndFeel = *ALookAndFeel::GetInstance();
    EXPECT_EQ(lookAndFeel.GetIconFont().getTypefaceName(), "Ondrel");
    EXPECT_EQ(lookAndFeel.GetMenuFont().getTypefaceName(), "Inter");
    // A missing font would be logged as an error of category "description" and replaced.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find(" | description | error"), std::string::npos) << line;
    // Asked for after the log has been searched, so the loop above speaks only for what came
    // before.
    EXPECT_EQ(lookAndFeel.GetFontAwesomeFont().getTypefaceName(), "FontAwesome");
}

TEST_F(BundleFontsTest, LookAndFeelFileSetsTheMenuAndComboBoxColours)
{
    // Checked by itself so that a file absent from the bundle is not mistaken for a parsing
    // problem.
    ASSERT_TRUE(std::filesystem::exists(kBundleResources / "gui_xml/lookandfeel.xml"));
    // The string holds no colours, only the name of the shipped file, so loading goes through the
    // bundle's resource path.
    const auto document = xml_tools::ParseString(
        "<rootnode><lookandfeel><xmlfile filename='gui_xml/lookandfeel.xml'/></lookandfeel></rootnode>", false);
    Ondrel::JuceOndrelLib::BasicShared context;
    ALookAndFeel& lookAndFeel = *ALookAndFeel::GetInstance();
    // Ends the test on an exception, since the colour checks mean nothing after a failed load.
    ASSERT_NO_THROW(lookAndFeel.InitFromXML(document->Root()->first_node("lookandfeel"), context));

    const Ondrel::JuceOndrelLib::AColour& named = *Ondrel::JuceOndrelLib::AColour::GetInstance();
    struct Case { const char* name; int id; juce::uint32 argb; };
    // Each row ties a colour name to the JUCE colour id it must reach, with the expected value as
    // alpha, red, green, blue. The combo box text colour is checked through the arrow.
    const Case cases[] = {
        {"popupmenu-bg", juce::PopupMenu::backgroundColourId, 0xff24272c},
        {"popupmenu-active-bg", juce::PopupMenu::highlightedBackgroundColourId, 0xffe8a33d},
        {"popupmenu-active-text", juce::PopupMenu::highlightedTextColourId, 0xff15171a},
        {"combobox-bg", juce::ComboBox::backgroundColourId, 0xff15171a},
        {"combobox-text", juce::ComboBox::arrowColourId, 0xffe4e6ea},
    };
    for (const Case& c : cases) {
        // The name is looked up in the colour table, the id in the look and feel: a colour that
        // was stored but not applied passes here and fails on the next line.
        EXPECT_EQ(named.GetColour(c.name).getARGB(), c.argb) << c.name;
        EXPECT_EQ(lookAndFeel.findColour(c.id).getARGB(), c.argb) << c.name;
    }
}

TEST(PanelArtTool, DrawsEveryGuiSizeAndTheSameBytesOnEveryRun)
{
    TemporaryFolder first;
    TemporaryFolder second;
    juce::String error;
    const auto resolutions = PanelArt::ReadResolutions(juce::File(juce::String::fromUTF8(OrvexTest::BuildTreePath(ORVEX_PANEL_LAYOUT))), error);
    // With an empty list WriteAll would succeed without drawing, and the loop below would check
    // nothing.
    ASSERT_FALSE(resolutions.empty()) << error;
    ASSERT_TRUE(PanelArt::WriteAll(juce::File(first.Path()), resolutions, error)) << error;
    ASSERT_TRUE(PanelArt::WriteAll(juce::File(second.Path()), resolutions, error)) << error;
    for (const PanelArt::Resolution& resolution : resolutions)
        for (const char* file : {PanelArt::kBackgroundFile, PanelArt::kGrainFile}) {
            const std::filesystem::path relative = std::filesystem::path(resolution.folder) / file;
            const std::string bytes = ReadBytes(std::filesystem::path(first.Path()) / relative);
            // Two files that cannot be read both give empty strings and would compare equal, so
            // emptiness is ruled out first.
            EXPECT_FALSE(bytes.empty()) << relative;
            EXPECT_EQ(bytes, ReadBytes(std::filesystem::path(second.Path()) / relative)) << relative;
            // Ties the bundle to the present drawing code: after a change to PanelArt, this fails
            // until the resources are built again.
            EXPECT_EQ(bytes, ReadBytes(kBundleResources / relative)) << relative << ": the bundle's copy is stale";
        }

    // Not a flat fill: the panel has its strips and light.
    const juce::Image background = PanelArt::DrawBackground(1800, 1250);
    // At scale 1 the title strip covers rows 0 to 55, so the first point lies in it and the second
    // on the plate.
    EXPECT_NE(background.getPixelAt(900, 20), background.getPixelAt(900, 600));
    // The foot strip starts at row 1236, so both points lie on the plate, where the gradients and
    // the grain set the colour.
    EXPECT_NE(background.getPixelAt(900, 600), background.getPixelAt(900, 1100));

    TemporaryFolder blocked;
    // A plain file already has the name of the first size's folder, so the folder cannot be
    // created and WriteAll stops there.
    blocked.WriteFile("60%", "a file where the folder should be");
    EXPECT_FALSE(PanelArt::WriteAll(juce::File(blocked.Path()), resolutions, error));
    EXPECT_TRUE(error.startsWith("cannot create ")) << error;
}

// The sizes come from the layout table's resolution rows, in their order; a row without a usable size
// or a table without any refuses to draw.
TEST(PanelArtTool, ReadsTheGuiSizesFromTheLayoutTable)
{
    juce::String error;
    const auto shipped = PanelArt::ReadResolutions(juce::File(juce::String::fromUTF8(OrvexTest::BuildTreePath(ORVEX_PANEL_LAYOUT))), error);
    ASSERT_EQ(shipped.size(), 3u) << error;
    // Checking the first and last entries fixes the order of the rows: 60 percent of 1800 x 1250
    // is 1080 x 750.
    EXPECT_EQ(shipped[0].folder, "60%");
    EXPECT_EQ(shipped[0].width, 1080);
    EXPECT_EQ(shipped[0].height, 750);
    EXPECT_EQ(shipped[2].folder, "100%");
    EXPECT_EQ(shipped[2].width, 1800);
    EXPECT_EQ(shipped[2].height, 1250);

    // The table's text, the number of sizes expected from it and a part of the message.
    struct Case {
        const char* table;
        size_t count;
        const char* error;
    };
    // Counting cells from 0 at the tabs, the name is cell 2, the width 6 and the height 7. The
    // rows try, in order: other rows around a good one, a negative width, a height of eight
    // digits, no name, a row cut short and a table without a resolution row.
    const Case cases[] = {
        {"row\n# comment\nresolution\t\t50%\t\t0\t0\t900\t625\t\t\nmodule\th\tf.xml\t\t0\t0\t9\t9\t\t\n", 1, ""},
        {"resolution\t\t50%\t\t0\t0\t-900\t625\t\t\n", 0, "a resolution names its folder"},
        {"resolution\t\t50%\t\t0\t0\t900\t99999999\t\t\n", 0, "a resolution names its folder"},
        {"resolution\t\t\t\t0\t0\t900\t625\t\t\n", 0, "a resolution names its folder"},
        {"resolution\t\t50%\n", 0, "a resolution names its folder"},
        {"module\th\tf.xml\t\t0\t0\t9\t9\t\t\n", 0, "no resolution row"},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        folder.WriteFile("layout.tsv", c.table);
        // ReadResolutions sets the message only on failure, so the text of an earlier case would
        // otherwise remain and could be matched by mistake.
        error.clear();
        const auto read = PanelArt::ReadResolutions(juce::File(folder.Path()).getChildFile("layout.tsv"), error);
        EXPECT_EQ(read.size(), c.count) << c.table;
        EXPECT_TRUE(error.contains(c.error)) << c.table << ": " << error;
    }
    // A missing table is reported differently from a malformed one, with no line number, as
    // nothing was read.
    EXPECT_TRUE(PanelArt::ReadResolutions(juce::File("/nonexistent/layout.tsv"), error).empty());
    EXPECT_TRUE(error.startsWith("cannot read ")) << error;
}
