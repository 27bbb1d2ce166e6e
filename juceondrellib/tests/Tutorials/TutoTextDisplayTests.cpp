/*
 * Covers a display that turns a list of items into stacked child components and takes their total
 * height as its own. Make builds one from XML that carries the styles; the tests then call
 * SetTextItems and UpdateText and read the children's bounds. An item's number selects its text
 * style, or a picture in the case of 8. Spacing, wrapping to the given width, picture proportions
 * and the scale of an OndrelContext all feed into the heights checked here.
 */
#include "Tutorials/TutoTextDisplay.h"

#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "GuiFixtures.h"
#include "GuiTestSupport.h"
#include "MutableXml.h"
#include "PaintProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;
using Tutorials::TextItem;
using Tutorials::TutoTextDisplay;

class TutoTextDisplayTest : public ::testing::Test {
protected:
    // The styles ask for Inter-Regular.ttf, so the test font is copied to the resource folder
    // under that name.
    TutoTextDisplayTest() { mResources.Copy(kDejaVuSans, "fonts/Inter-Regular.ttf"); }

    std::unique_ptr<TutoTextDisplay> Make(const std::string& children, int width = 300)
    {
        OrvexTest::MutableXml xml("<tuto_text_display title='Tuto'>" + children + "</tuto_text_display>");
        std::unique_ptr<DeclarativeUI::SmartComponent> made =
            TutoTextDisplay::Create(xml.Root(), "Tutorial_TextDisplay", mShared);
        // Create returns the base type; release() and the cast hand ownership to the derived
        // pointer, which is valid only while Create makes a TutoTextDisplay.
        std::unique_ptr<TutoTextDisplay> display(static_cast<TutoTextDisplay*>(made.release()));
        // The width decides where text wraps; the height of 10 is replaced by UpdateText.
        display->setBounds(0, 0, width, 10);
        return display;
    }

    static std::vector<juce::Rectangle<int>> ChildBounds(const TutoTextDisplay& display)
    {
        std::vector<juce::Rectangle<int>> bounds;
        for (int index = 0; index < display.getNumChildComponents(); ++index)
            bounds.push_back(display.getChildComponent(index)->getBounds());
        return bounds;
    }

    ResourceFolderFixture mResources;
    DeclarativeUI::SShared mShared;
};

// text-y is the spacing below an item, here 12 after a title and 6 after a body.
const std::string kStyles = "<title font='Inter-Regular.ttf' fontsize='40' text-color='ffff0000' text-y='12'/>"
                            "<body font='Inter-Regular.ttf' fontsize='20' text-color='ffffffff' text-y='6' uppercase='1'/>";

TEST_F(TutoTextDisplayTest, StacksTheItemsAndTakesTheirHeight)
{
    auto display = Make(kStyles);
    display->SetTextItems({TextItem{0, "Filters"}, TextItem{2, "The filter shapes the tone."},
                           TextItem{2, "A longer paragraph that has to wrap onto more than one line in a narrow box."}});
    display->UpdateText();
    ASSERT_EQ(display->getNumChildComponents(), 3);
    const std::vector<std::string> names = {"TutoTextDisplay_title_0", "TutoTextDisplay_body_1",
                                            "TutoTextDisplay_body_2"};
    const auto bounds = ChildBounds(*display);
    int y = 0;
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(display->getChildComponent(index)->getName().toStdString(), names[index]);
        EXPECT_EQ(bounds[index].getY(), y) << index;
        EXPECT_EQ(bounds[index].getWidth(), 300);
        // The gap after the last item counts too, so y ends as the display's full height.
        y += bounds[index].getHeight() + (index == 0 ? 12 : 6);
    }
    EXPECT_GT(bounds[2].getHeight(), bounds[1].getHeight()); // wrapped
    EXPECT_EQ(display->getHeight(), y);
    EXPECT_EQ(display->GetTextStyle(2).colour, juce::Colours::white);
    EXPECT_TRUE(display->GetTextStyle(2).uppercase);

    OrvexTest::PaintProbe probe(300, display->getHeight(), juce::Colours::darkslategrey, "stacked");
    probe.PaintComponent(*display);

    // A new width rebuilds the run there; no items keeps the previous text.
    display->setSize(600, display->getHeight());
    display->LayoutChildren();
    EXPECT_EQ(ChildBounds(*display)[0].getWidth(), 600);
    display->SetTextItems({});
    display->UpdateText();
    EXPECT_EQ(display->getNumChildComponents(), 3);
}

TEST_F(TutoTextDisplayTest, DefaultStylesAndOneLine)
{
    auto display = Make("");
    for (std::size_t style = 0; style < TutoTextDisplay::kStyleCount; ++style) {
        EXPECT_FLOAT_EQ(display->GetTextStyle(style).fontsize, 26.0f);
        EXPECT_EQ(display->GetTextStyle(style).colour, juce::Colours::white);
        EXPECT_FLOAT_EQ(display->GetTextStyle(style).textY, 8.0f);
    }
    display->SetTextItems({TextItem{2, "Short"}});
    display->UpdateText();
    // The font's height is 26, so with the default spacing of 8 the display is 34 high.
    const int line = static_cast<int>(juce::Font().withHeight(26.0f).getHeight());
    ASSERT_EQ(display->getNumChildComponents(), 1);
    EXPECT_EQ(display->getChildComponent(0)->getHeight(), line);
    EXPECT_EQ(display->getHeight(), line + 8);
}

TEST_F(TutoTextDisplayTest, PicturesFillTheWidthWithoutSpacing)
{
    mResources.Write("bitmap/tutorials/filter.png", EncodePng(400, 200, juce::Colours::orange));
    auto display = Make("");
    display->SetTextItems({TextItem{8, "filter.png"}, TextItem{8, "missing.png"}});
    display->UpdateText();
    const auto bounds = ChildBounds(*display);
    ASSERT_EQ(bounds.size(), 2u);
    // 400 x 200 at a width of 300 becomes 300 * 200 / 400 = 150 high. The missing file still gets
    // a child, of height 0, and neither adds spacing.
    EXPECT_EQ(bounds[0], juce::Rectangle<int>(0, 0, 300, 150));
    EXPECT_EQ(bounds[1], juce::Rectangle<int>(0, 150, 300, 0));
    EXPECT_EQ(display->getHeight(), 150);
}

// Under a shrinking scale a block is laid out and drawn at the readable height (9 pixels, never more
// than its own height at scale 1), and its box holds every wrapped line; at larger scales the height
// follows the scale.
TEST_F(TutoTextDisplayTest, TextUnderAShrinkingScaleStaysReadableAndInsideItsBox)
{
    const std::string text = "Every module has jacks: outputs send a signal, inputs receive one.";
    const std::string styles = "<body font='Inter-Regular.ttf' fontsize='14' text-color='ffffffff' text-y='10'/>"
                               "<tips font='Inter-Regular.ttf' fontsize='8' text-color='ffffffff' text-y='10'/>";
    struct Case {
        float scale;
        int style;
        float height;
    };
    // 14 * 0.6 = 8.4 is raised to 9. 8 * 0.6 = 4.8 is raised too, but stops at its own height of
    // 8. From 14 * 0.8 = 11.2 on, the scaled height is above 9 and is used as it is.
    for (const Case& c : {Case{0.6f, 2, 9.0f}, Case{0.6f, 7, 8.0f}, Case{0.8f, 2, 11.2f}, Case{1.0f, 2, 14.0f},
                          Case{1.5f, 2, 21.0f}}) {
        // Declared before the display, which is given a pointer to it, so that it is destroyed
        // later.
        DeclarativeUI::OndrelContext context;
        context.SetScale(c.scale);
        auto display = Make(styles, 120);
        display->SetContext(&context);
        display->SetTextItems({TextItem{c.style, text}});
        display->UpdateText();
        ASSERT_EQ(display->getNumChildComponents(), 1);
        auto& block = static_cast<DeclarativeUI::SmartComponent&>(*display->getChildComponent(0));
        const juce::Font drawn = block.Text().GetFont();
        EXPECT_FLOAT_EQ(drawn.getHeight(), c.height) << c.scale << " style " << c.style;
        juce::GlyphArrangement lines;
        // Wraps the same text in the drawn font at width 120, independently of the display, to get
        // the height that the box must hold.
        lines.addJustifiedText(drawn, text, 0.0f, 0.0f, 120.0f, juce::Justification::horizontallyJustified);
        EXPECT_GE(static_cast<float>(block.getHeight()), lines.getBoundingBox(0, -1, true).getHeight())
            << c.scale << " style " << c.style << ": the box cuts the text";
        // The spacing follows the scale even where the text height does not: 10 * 0.6 gives 6.
        EXPECT_EQ(display->getHeight(), block.getHeight() + static_cast<int>(10 * c.scale));
    }
}

TEST_F(TutoTextDisplayTest, StyleWithoutFontIsRefused)
{
    // An absent style element gets the defaults, as Make("") shows, but one that is present must
    // name its font.
    EXPECT_NE(CExceptionMessage([&] { Make("<body fontsize='20' text-color='ffffffff' text-y='6'/>"); })
                  .find("Attribute (font) required not defined"),
              std::string::npos);
}

} // namespace
