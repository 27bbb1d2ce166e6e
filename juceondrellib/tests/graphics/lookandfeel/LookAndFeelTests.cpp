/*
 * Covers how a look and feel gets its colours, settings and icon font, and then checks some of its
 * drawing pixel by pixel. The fixture tests feed XML text to InitFromXML and look at the object,
 * at the shared colour table or at the error text. The singleton writes named colours to that
 * table, whereas other instances keep theirs to themselves, so the fixture drops the singletons
 * before and after each test. The drawing tests at the end use no fixture, so nothing is reset
 * around them.
 */
#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "GuiTestSupport.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <memory>

using Ondrel::JuceOndrelLib::AColour;
using Ondrel::JuceOndrelLib::AFont;
using Ondrel::JuceOndrelLib::ALookAndFeel;
using Ondrel::JuceOndrelLib::BaseLookAndFeel;
using Ondrel::JuceOndrelLib::BasicShared;

namespace {

// A fresh singleton, named colours and fonts, with a resource folder of its own.
class LookAndFeelTest : public testing::Test {
protected:
    // Constructor and destructor both reset, so a test neither inherits colours or fonts from an
    // earlier one nor leaves its own behind. AFont has to be included, because one test checks
    // that it does not exist yet.
    LookAndFeelTest() { Reset(); }
    ~LookAndFeelTest() override { Reset(); }
    static void Reset()
    {
        CSingleton<ALookAndFeel>::DestroyInstance();
        CSingleton<AColour>::DestroyInstance();
        CSingleton<AFont>::DestroyInstance();
    }
    // The reference is good only until the next Reset, so tests ask for it anew instead of keeping
    // it.
    ALookAndFeel& Singleton() { return *ALookAndFeel::GetInstance(); }
    // Reads the "lookandfeel" element of the text into the look and feel.
    void Read(BaseLookAndFeel& lookAndFeel, const std::string& text)
    {
        // The document has to outlive the call, since InitFromXML works on the root inside it.
        auto document = xml_tools::ParseString(text, false);
        lookAndFeel.InitFromXML(document->Root(), mContext);
    }
    std::string ReadError(BaseLookAndFeel& lookAndFeel, const std::string& text)
    {
        // An exception from the read is turned into its message, so tests can compare plain
        // strings. Whatever was applied before the exception stays in the look and feel.
        return CExceptionMessage([&] { Read(lookAndFeel, text); });
    }

    ResourceFolderFixture mResources;
    BasicShared mContext;
};

TEST_F(LookAndFeelTest, NewLookAndFeelHasItsDefaults)
{
    const BaseLookAndFeel lookAndFeel("widget");
    const std::map<std::string, float> numeric = {
        {"combo-roundedcorner", 5.0f},     {"combo-two-triangles", 0.0f},   {"combo-txt-padding", 2.0f},
        {"scrollbar-roundedcorner", 0.0f}, {"scrollbar-thumbindent", 2.0f}, {"popupmenu-item-height", 32.0f},
        {"popupmenu-rounded-corner-size", 0.0f}};
    // The whole map is compared, so a new default has to be added here too. The keys matter beyond
    // their values: a constant whose name has no default is refused when read from XML.
    EXPECT_EQ(lookAndFeel.NumericSettings(), numeric);
    const std::map<std::string, std::string> text = {{"popupmenu-submenu-icon", ""}, {"popupmenu-tick-icon", ""}};
    EXPECT_EQ(lookAndFeel.TextSettings(), text);
    EXPECT_TRUE(lookAndFeel.UsesLibraryToggleLook());
    EXPECT_EQ(BaseLookAndFeel::PopupMenuSeparatorColourId, 0x2000500);
    EXPECT_EQ(lookAndFeel.findColour(juce::TooltipWindow::backgroundColourId).getARGB(), 0xff103d6au);
    EXPECT_EQ(lookAndFeel.findColour(juce::TextButton::textColourOnId).getARGB(), 0xff99b9e7u);
}

TEST_F(LookAndFeelTest, CopyTakesTheListedColoursAndTheSettingsOfABaseLookAndFeel)
{
    BaseLookAndFeel source("source");
    source.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xff123456));
    source.setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xff222222));
    source.setColour(BaseLookAndFeel::PopupMenuSeparatorColourId, juce::Colour(0xff654321));
    Read(source, "<lookandfeel><constants name='combo-txt-padding' value='7'/><user_togglebutton/></lookandfeel>");
    const BaseLookAndFeel copy("copy", source);
    EXPECT_EQ(copy.findColour(juce::Slider::textBoxOutlineColourId).getARGB(), 0xff123456u);
    EXPECT_EQ(copy.findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xff222222u);
    // The separator colour is not among those taken over, so the copy does not show the source's
    // value, although settings and the toggle look do come across.
    EXPECT_NE(copy.findColour(BaseLookAndFeel::PopupMenuSeparatorColourId).getARGB(), 0xff654321u);
    EXPECT_FLOAT_EQ(copy.GetNumericSetting("combo-txt-padding"), 7.0f);
    EXPECT_FALSE(copy.UsesLibraryToggleLook());

    juce::LookAndFeel_V4 plain;
    plain.setColour(juce::ComboBox::arrowColourId, juce::Colour(0xff0000ff));
    const BaseLookAndFeel fromJuce("juce", plain);
    EXPECT_EQ(fromJuce.findColour(juce::ComboBox::arrowColourId).getARGB(), 0xff0000ffu);
    // A plain JUCE look and feel hands over its colours only; the toggle look starts at the
    // library's default.
    EXPECT_TRUE(fromJuce.UsesLibraryToggleLook());
}

TEST_F(LookAndFeelTest, SingletonTakesTheNamedColoursWithoutAnElement)
{
    // A null element is accepted: nothing is read from XML, but the combo box colours are still
    // set from the named ones.
    Singleton().InitFromXML(nullptr, mContext);
    EXPECT_EQ(Singleton().findColour(juce::ComboBox::backgroundColourId).getARGB(), 0xff050505u);
    for (const int id : {juce::ComboBox::textColourId, juce::ComboBox::buttonColourId, juce::ComboBox::arrowColourId})
        EXPECT_EQ(Singleton().findColour(id).getARGB(), 0xffffffffu);
}

TEST_F(LookAndFeelTest, ColoursGoToTheTableForTheSingletonAndToTheCopyOnly)
{
    // On the singleton, a colour element changes the shared table, and where the name belongs to a
    // JUCE colour, that colour as well. The name must already be in the table, which is why "x" is
    // refused.
    Read(Singleton(), "<lookandfeel><colour name='popupmenu-bg' value='#ff202020'/>"
                      "<colour name='window-bg' value='#ff303030'/></lookandfeel>");
    EXPECT_EQ(AColour::GetInstance()->GetColour("popupmenu-bg").getARGB(), 0xff202020u);
    EXPECT_EQ(AColour::GetInstance()->GetColour("window-bg").getARGB(), 0xff303030u);
    EXPECT_EQ(Singleton().findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xff202020u);
    EXPECT_EQ(ReadError(Singleton(), "<lookandfeel><colour name='x' value='#ff000000'/></lookandfeel>"),
              "Colour x not defined.");

    // The copy starts with the singleton's colours, but its own reads stop at itself: popupmenu-bg
    // becomes ff404040 here, while the singleton and the table keep ff202020.
    BaseLookAndFeel copy("widget", Singleton());
    Read(copy, "<lookandfeel><colour name='popupmenu-bg' value='#ff404040'/></lookandfeel>");
    EXPECT_EQ(copy.findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xff404040u);
    EXPECT_EQ(Singleton().findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xff202020u);
    EXPECT_EQ(AColour::GetInstance()->GetColour("popupmenu-bg").getARGB(), 0xff202020u);
    // The name window-bg exists in the table, yet a copy accepts only the names that map to look
    // and feel colours, so the error differs from the one for an unknown name.
    EXPECT_EQ(ReadError(copy, "<lookandfeel><colour name='window-bg' value='#ff000000'/></lookandfeel>"),
              "Colour window-bg is not a part of the colors available for look'n'feel customization.");
    Read(copy, "<lookandfeel><colour name='combobox-text' value='#ff00ff00'/></lookandfeel>");
    // One name can set several JUCE colours: the text name also recolours the arrow.
    EXPECT_EQ(copy.findColour(juce::ComboBox::arrowColourId).getARGB(), 0xff00ff00u);
}

TEST_F(LookAndFeelTest, SettingsAndTheirErrors)
{
    BaseLookAndFeel lookAndFeel("widget");
    Read(lookAndFeel, "<lookandfeel><constants name='popupmenu-item-height' value='20'/>"
                      "<constants name='combo-roundedcorner' value='round'/>"
                      "<string name='popupmenu-tick-icon' value='v'/></lookandfeel>");
    // A value that is not a number raises no error; it reads as 0 and replaces the default of 5.
    EXPECT_FLOAT_EQ(lookAndFeel.GetNumericSetting("combo-roundedcorner"), 0.0f);
    EXPECT_EQ(lookAndFeel.GetTextSetting("popupmenu-tick-icon"), "v");
    lookAndFeel.SetScale(1.5f);
    // The item height of 20 times the scale of 1.5 gives 30.
    EXPECT_FLOAT_EQ(lookAndFeel.getPopupMenuFont().getHeightInPoints(), 30.0f);

    const std::pair<const char*, const char*> cases[] = {
        {"<lookandfeel><constants name='foo' value='1'/></lookandfeel>",
         "Attribute foo not initialized on lookandfeel CTOR"},
        {"<lookandfeel><string name='foo' value='1'/></lookandfeel>",
         "Attribute foo not initialized on lookandfeel <string>"},
        {"<lookandfeel><foo/></lookandfeel>", "[XML] Invalid Node in LookAndFeel: foo"},
        {"<lookandfeel><constants name='combo-txt-padding'/></lookandfeel>", "Attribute (value) required not defined"},
    };
    // A result of 0 from rfind with position 0 means that the text starts with the message, so
    // anything appended after it is accepted.
    for (const auto& [text, message] : cases)
        EXPECT_EQ(ReadError(lookAndFeel, text).rfind(message, 0), 0u) << text << " gave " << ReadError(lookAndFeel, text);
    // Nodes before the failing one keep their effect; the toggle look is off wherever the node is.
    EXPECT_NE(ReadError(lookAndFeel, "<lookandfeel><constants name='combo-txt-padding' value='9'/>"
                                     "<user_togglebutton/><bad/></lookandfeel>"),
              "(no exception)");
    EXPECT_FLOAT_EQ(lookAndFeel.GetNumericSetting("combo-txt-padding"), 9.0f);
    EXPECT_FALSE(lookAndFeel.UsesLibraryToggleLook());
}

TEST_F(LookAndFeelTest, IncludedFiles)
{
    BaseLookAndFeel lookAndFeel("widget");
    // The recorder has to exist before the read, or the log line would be missed.
    GuiLogRecorder log;
    Read(lookAndFeel, "<lookandfeel><xmlfile filename='missing.xml'/></lookandfeel>");
    // A missing file is no error: the read goes through and leaves one info line.
    EXPECT_EQ(log.CountGui("info", "Read xmlfilecomponent "), 1u);

    // Write returns the path of the new file, which the error is expected to name after "rootnode
    // in file".
    const std::string noRoot = mResources.Write("noroot.xml", "<other/>");
    EXPECT_NE(ReadError(lookAndFeel, "<lookandfeel><xmlfile filename='noroot.xml'/></lookandfeel>")
                  .find("rootnode in file " + noRoot),
              std::string::npos);

    mResources.Write("empty.xml", "<rootnode><other/></rootnode>");
    Read(lookAndFeel, "<lookandfeel><xmlfile filename='empty.xml'/></lookandfeel>");
    // A file with a rootnode but no lookandfeel element changes nothing. The comparison with a new
    // object also shows that the two reads before it left the settings alone.
    EXPECT_EQ(lookAndFeel.NumericSettings(), BaseLookAndFeel("fresh").NumericSettings());

    mResources.Write("inner.xml", "<rootnode><lookandfeel><constants name='combo-txt-padding' value='4'/>"
                                  "</lookandfeel></rootnode>");
    mResources.Write("outer.xml", "<rootnode><lookandfeel><xmlfile filename='inner.xml'/></lookandfeel></rootnode>");
    // Includes may be nested: the value 4 arrives through outer.xml and then inner.xml.
    Read(lookAndFeel, "<lookandfeel><xmlfile filename='outer.xml'/></lookandfeel>");
    EXPECT_FLOAT_EQ(lookAndFeel.GetNumericSetting("combo-txt-padding"), 4.0f);

    // A file that comes back through its own includes is refused, not read for ever.
    mResources.Write("a.xml", "<rootnode><lookandfeel><xmlfile filename='b.xml'/></lookandfeel></rootnode>");
    mResources.Write("b.xml", "<rootnode><lookandfeel><xmlfile filename='a.xml'/></lookandfeel></rootnode>");
    // Reading a.xml leads to b.xml and back to a.xml; the second arrival is what raises the error.
    EXPECT_NE(ReadError(lookAndFeel, "<lookandfeel><xmlfile filename='a.xml'/></lookandfeel>").find("includes itself"),
              std::string::npos);
}

// A look and feel is made at every plug-in start, editor or not: the font list is
// read only once a close button needs its icon.
TEST_F(LookAndFeelTest, FontsAreReadAtTheFirstCloseButtonNotAtConstruction)
{
    BaseLookAndFeel lookAndFeel("widget");
    // The call is made only to create the singleton, so that the next line covers both kinds of
    // construction.
    Singleton();
    EXPECT_FALSE(CSingleton<AFont>::Exists());

    const std::unique_ptr<juce::Button> close(lookAndFeel.createDocumentWindowButton(juce::DocumentWindow::closeButton));
    EXPECT_TRUE(CSingleton<AFont>::Exists());
    auto* drawable = dynamic_cast<juce::DrawableButton*>(close.get());
    ASSERT_NE(drawable, nullptr);
    // The icon is a piece of text in the icon font rather than a bitmap, so the glyph and its
    // colour can be checked directly.
    const auto* image = dynamic_cast<const juce::DrawableText*>(drawable->getNormalImage());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getText(), juce::String::charToString(0xE905));
    EXPECT_EQ(image->getColour().getARGB(), 0xffffffffu);
}

TEST_F(LookAndFeelTest, MissingIconFontIsLoggedAndReplaced)
{
    GuiLogRecorder log;
    BaseLookAndFeel lookAndFeel("widget");
    const juce::Font font = lookAndFeel.GetIconFont();
    EXPECT_FLOAT_EQ(font.getHeight(), 15.0f);
    size_t described = 0;
    // Each line adds 1 only if it holds both the description marker and the font's file name; one
    // such line is enough.
    for (const std::string& line : log.Lines())
        described += line.find(" | description ") != std::string::npos && line.find("Ondrel.ttf") != std::string::npos;
    EXPECT_GE(described, 1u);

    const juce::uint32 colours[] = {0xffffffffu, 0xffc4c4c4u, 0xff9f9f9fu};
    // The three images share one glyph and differ only in colour, from white for index 0 to the
    // darkest grey for index 2.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lookAndFeel.CloseButtonImage(i).getText(), juce::String::charToString(0xE905));
        EXPECT_EQ(lookAndFeel.CloseButtonImage(i).getColour().getARGB(), colours[i]);
    }
}

} // namespace

namespace {

TEST(LookAndFeelDrawing, GlowIsFourWideningStrokesOfGrowingAlpha)
{
    BaseLookAndFeel lookAndFeel("glow");
    // The software image type keeps the pixels in ordinary memory, where they can be read back one
    // by one.
    juce::Image image(juce::Image::ARGB, 100, 40, true, juce::SoftwareImageType());
    {
        // The inner block ends the Graphics object before any pixel is read.
        juce::Graphics g(image);
        juce::Path line;
        line.startNewSubPath(0.0f, 20.0f);
        line.lineTo(100.0f, 20.0f);
        lookAndFeel.DrawGlow(g, line, juce::Colours::white, 10.0f);
    }
    // Rows 24 and 23 lie in the widest band only (alpha 255 x 0.02), then in the two widest.
    EXPECT_NEAR(image.getPixelAt(50, 24).getAlpha(), 5, 1);
    EXPECT_NEAR(image.getPixelAt(50, 23).getAlpha(), 15, 1);
    EXPECT_GT(image.getPixelAt(50, 20).getAlpha(), image.getPixelAt(50, 22).getAlpha());
    // The widest stroke is 10 pixels around y 20 and so covers rows 15 to 24; row 26 is outside
    // it.
    EXPECT_EQ(image.getPixelAt(50, 26).getAlpha(), 0);

    // The gradient's stop alphas are scaled in turn by 0.2, 0.5, 0.6 and 0.8, rounding each time.
    juce::ColourGradient gradient(juce::Colours::white, 0.0f, 0.0f, juce::Colours::red, 100.0f, 0.0f, false);
    juce::Graphics g(image);
    juce::Path line;
    line.startNewSubPath(0.0f, 10.0f);
    line.lineTo(100.0f, 10.0f);
    lookAndFeel.DrawGradientGlow(g, line, gradient, 4.0f);
    // The gradient passed in is itself changed: its alpha goes 255, 51, 26, 16, 13. Rounding only
    // once at the end would give 12. A caller that needs the original must pass a copy.
    EXPECT_EQ(gradient.getColour(0).getAlpha(), 13);
    EXPECT_EQ(gradient.getColour(1).getAlpha(), 13);
}

TEST(LookAndFeelDrawing, TooltipDrawsNothingAndLogsEveryCallAndFixedMetrics)
{
    GuiLogRecorder log;
    BaseLookAndFeel lookAndFeel("tooltip");
    juce::Image image(juce::Image::ARGB, 20, 20, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    lookAndFeel.drawTooltip(g, "tip", 20, 20);
    lookAndFeel.drawTooltip(g, "tip", 20, 20);
    // Two calls leave two lines, so the message is not limited to the first call.
    EXPECT_EQ(log.CountGui("error", "A reactiver si c'est necessaire"), 2u);
    EXPECT_EQ(image.getPixelAt(10, 10).getAlpha(), 0);
    EXPECT_EQ(lookAndFeel.getAlertBoxWindowFlags(), 0x40000100);
    EXPECT_EQ(lookAndFeel.getDefaultScrollbarWidth(), 5);
    EXPECT_EQ(lookAndFeel.getAlertWindowButtonHeight(), 20);
}

} // namespace

namespace {

TEST(LookAndFeelDrawing, ScrollBarThumbIsInsetAndAnEmptyThumbDrawsNothing)
{
    BaseLookAndFeel lookAndFeel("bar");
    lookAndFeel.setColour(juce::ScrollBar::backgroundColourId, juce::Colour(0xff0000ff));
    lookAndFeel.setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xffffffff));
    juce::ScrollBar bar(true);
    // The colours are set on the look and feel, not on the bar, and a colour lookup through the
    // bar reaches them only while the two are attached.
    bar.setLookAndFeel(&lookAndFeel);
    juce::Image image(juce::Image::ARGB, 10, 100, true, juce::SoftwareImageType());
    {
        juce::Graphics g(image);
        lookAndFeel.drawScrollbar(g, bar, 0, 0, 10, 100, true, 20, 0, false, false);
    }
    // With a thumb size of 0 not even the track is drawn. The second drawing uses the same image
    // and relies on it still being transparent.
    EXPECT_EQ(image.getPixelAt(5, 50).getAlpha(), 0);
    {
        juce::Graphics g(image);
        lookAndFeel.drawScrollbar(g, bar, 0, 0, 10, 100, true, 20, 40, false, false);
    }
    // Thumb from x 2 to 8 and y 22 to 58, square corners; the track around it.
    EXPECT_EQ(image.getPixelAt(2, 22).getARGB(), 0xffffffffu);
    EXPECT_EQ(image.getPixelAt(7, 57).getARGB(), 0xffffffffu);
    EXPECT_EQ(image.getPixelAt(1, 30).getARGB(), 0xff0000ffu);
    EXPECT_EQ(image.getPixelAt(8, 30).getARGB(), 0xff0000ffu);
    EXPECT_EQ(image.getPixelAt(5, 58).getARGB(), 0xff0000ffu);
    bar.setLookAndFeel(nullptr);
}

} // namespace
