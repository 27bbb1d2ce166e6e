// The combo box's look: the text area beside the drop-down glyph, the shown
// text and its signal, the glyph's hover colour and the responsive glyph.
#include "ComboboxTestSupport.h"

#include "DeclarativeUI/views/OndrelContext.h"

namespace {

using namespace OrvexTest;

// A chevron of the icon font used for the glyph in these tests.
const std::string kChevron = "custom-dropdown-icon='&#xf078;' drop-down-font='fontawesome-webfont.ttf' ";

// Tells apart an absent display-drop-down, where the other drop-down attributes are not even read
// and the size keeps its -1, from the value false, where they are read but take no room from the
// text.
TEST(ComboboxView, DropDownAttributesNeedDisplayDropDown)
{
    ComboBench absent;
    Combobox& plain = absent.One("param='Wave' drop-down-size='12' dropdown-icon-offset-x='4' drop-down-on-left='true'");
    EXPECT_FALSE(plain.mDropDownDisplayed);
    EXPECT_EQ(plain.mDropDownSize, -1.0f) << "not read without display-drop-down";
    EXPECT_EQ(plain.Text().GetResolvedRect(), juce::Rectangle<float>(0, 0, 100, 20));
    EXPECT_FALSE(plain.Text().IsEllipsisOn());

    ComboBench off;
    Combobox& hidden = off.One("param='Wave' display-drop-down='false' drop-down-size='12' dropdown-icon-offset-x='4'");
    EXPECT_FALSE(hidden.mDropDownDisplayed);
    EXPECT_EQ(hidden.mDropDownSize, 12.0f) << "read, but neither drawn nor reserved";
    EXPECT_EQ(hidden.Text().GetResolvedRect().getWidth(), 100.0f);
    // The glyph box is recorded while painting, so the component has to be painted before the
    // empty box means anything.
    PaintProbe probe(100, 20);
    probe.PaintComponent(hidden);
    EXPECT_TRUE(hidden.GetLastDropDownBox().isEmpty());
}

// The room reserved is (size + offset) * scale, taken from a width of 100. The glyph on the right
// only narrows the text area, on the left it also moves it.
TEST(ComboboxView, TextAreaLeavesTheGlyphItsRoom)
{
    struct Case {
        const char* size;
        const char* offset;
        float scale;
        bool onLeft;
        float textX;
        float textWidth;
    };
    // A size of -1 takes 20 pixels, the height of the box, while 0 takes none. 12 + 4 leaves 84 at
    // scale 1 and 100 - 32 = 68 at scale 2. On the left, -1 with offset 2 starts the text at 22
    // and leaves 78.
    for (const Case& c : std::vector<Case>{{"-1", "0", 1.0f, false, 0, 80},
                                           {"0", "0", 1.0f, false, 0, 100},
                                           {"12", "4", 1.0f, false, 0, 84},
                                           {"12", "4", 2.0f, false, 0, 68},
                                           {"12", "4", 1.0f, true, 16, 84},
                                           {"-1", "2", 1.0f, true, 22, 78}}) {
        ComboBench bench;
        Combobox& box = bench.One(std::string("param='Wave' display-drop-down='true' drop-down-size='") + c.size +
                                  "' dropdown-icon-offset-x='" + c.offset + "' drop-down-on-left='" +
                                  (c.onLeft ? "true" : "false") + "'");
        Ondrel::JuceOndrelLib::DeclarativeUI::OndrelContext context;
        context.SetScale(c.scale);
        box.SetContext(&context);
        // The scale changed after the box was built, so the layout is run again by hand.
        box.LayoutDropDown();
        const std::string what = std::string(c.size) + "," + c.offset + "," + std::to_string(c.scale);
        EXPECT_EQ(box.Text().GetResolvedRect().getWidth(), c.textWidth) << what;
        EXPECT_EQ(box.Text().GetResolvedRect().getX(), c.textX) << what;
        EXPECT_TRUE(box.Text().IsEllipsisOn()) << "a drop-down ends long texts in an ellipsis";
        // The area must be worked out from the full bounds each time. Starting from the previous
        // result would move the text from 16 to 32.
        box.LayoutDropDown();
        EXPECT_EQ(box.Text().GetResolvedRect().getX(), c.textX) << what << ": a second layout does not shift again";
        // The context is a local that dies before the bench that holds the box, so the box must
        // let go of it first.
        box.SetContext(nullptr);
    }
}

// The character limit and the caption act separately on what is shown and what is signalled. A
// limit of 0 shows nothing but still signals a change, with an empty text.
TEST(ComboboxView, ShownTextAndTextChanged)
{
    ComboBench bench;
    bench.mParameters[0].value = 0.5f;
    Combobox& cut = bench.One("param='Wave' nb-char-max='0'");
    ComboJournal journal(cut);
    EXPECT_EQ(cut.GetText(), "");
    HostSets(cut, 1.0f);
    EXPECT_EQ(cut.GetText(), "");
    EXPECT_EQ(journal.TakeOf("TextChanged"), std::vector<std::string>{"TextChanged()"});

    ComboBench captioned;
    // The caption has four letters and is shown whole despite the limit of 3. The signal carries
    // the item's name cut to that limit, Square to Squ.
    Combobox& box = captioned.One("param='Wave' default-text='Wave' nb-char-max='3'");
    ComboJournal captions(box);
    EXPECT_EQ(box.GetText(), "Wave");
    HostSets(box, 1.0f);
    EXPECT_EQ(box.GetText(), "Wave") << "the caption whatever the item";
    EXPECT_EQ(captions.TakeOf("TextChanged"), std::vector<std::string>{"TextChanged(Squ)"}) << "the item's text, cut";
}

TEST(ComboboxView, GlyphTakesTheHoverColourWhileHovered)
{
    ComboBench bench;
    Combobox& box = bench.One("param='Wave' display-drop-down='true' drop-down-size='16' text-color='ffffffff' " +
                              kChevron + "drop-down-color='ffff0000' drop-down-hover-color='ff00ff00'");
    // Paints anew on each call, then counts the pixels in the glyph's box that have exactly the
    // wanted colour. Blended edge pixels don't count, so the checks ask for more than 10 and not
    // for an exact number.
    const auto glyphPixels = [&box](juce::Colour wanted) {
        PaintProbe probe(100, 20, juce::Colours::black, wanted == juce::Colour(0xff00ff00) ? "hover" : "plain");
        probe.PaintComponent(box);
        // Clipped to the component, so the loops never read outside the painted area.
        const juce::Rectangle<int> glyph = box.GetLastDropDownBox().getIntersection(box.getLocalBounds());
        int count = 0;
        for (int y = glyph.getY(); y < glyph.getBottom(); ++y)
            for (int x = glyph.getX(); x < glyph.getRight(); ++x)
                count += probe.At(x, y) == wanted ? 1 : 0;
        return count;
    };
    EXPECT_GT(glyphPixels(juce::Colour(0xffff0000)), 10);
    EXPECT_TRUE(box.RepaintsOnMouseActivity()) << "a hover colour repaints on mouse activity";
    // Replaces the real mouse position, which a test cannot rely on.
    box.mForcedHover = true;
    EXPECT_GT(glyphPixels(juce::Colour(0xff00ff00)), 10);
    EXPECT_EQ(glyphPixels(juce::Colour(0xffff0000)), 0);
    box.mForcedHover = false;
    EXPECT_GT(glyphPixels(juce::Colour(0xffff0000)), 10) << "the plain colour after the exit";
}

// Two attributes can set the hover text colour. text-color-hover applies only when
// hover-text-color is absent, whatever their order in the XML might suggest.
TEST(ComboboxView, HoverTextColourOnlyWithoutOwnHoverColour)
{
    ComboBench bench;
    Combobox& box = bench.One("param='Wave' text-color='ff101010' text-color-hover='ff202020'");
    EXPECT_EQ(box.GetHoverDrawable().Text().GetColour(), juce::Colour(0xff202020));
    EXPECT_TRUE(box.RepaintsOnMouseActivity());

    ComboBench own;
    Combobox& kept = own.One("param='Wave' text-color='ff101010' hover-text-color='ff303030' text-color-hover='ff202020'");
    EXPECT_EQ(kept.GetHoverDrawable().Text().GetColour(), juce::Colour(0xff303030))
        << "a hover drawable colour of its own wins";
}

// The responsive glyph follows the end of the text, so a fixed horizontal offset contradicts it
// and the build fails. Without an offset the glyph moves left as far as a short text allows.
TEST(ComboboxView, ResponsiveGlyphHugsTheText)
{
    ComboBench bad;
    EXPECT_FALSE(bad.Build("<combobox title='r' x='0' y='0' w='100' h='20' param='Wave' display-drop-down='true' "
                           "responsive-drop-down='true' dropdown-icon-offset-x='2'/>"));
    EXPECT_EQ(bad.Error(), "Incompatible attributes ('dropdown-icon-offset-x' and 'responsive-drop-down') on component r");

    ComboBench bench;
    Combobox& box = bench.One("param='Wave' display-drop-down='true' responsive-drop-down='true' drop-down-size='10' "
                              "text-justify='l' " + kChevron);
    PaintProbe probe(100, 20);
    probe.PaintComponent(box);
    // Despite its name GetTextWidth returns a rectangle; its right edge is where the text ends
    // inside the box.
    const juce::Rectangle<float> text = box.Text().GetTextWidth(box.Text().GetDisplayText(), true);
    const juce::Rectangle<int> glyph = box.GetLastDropDownBox();
    // Allows the glyph to start at most half its own width after the end of the text.
    EXPECT_LE(glyph.getX(), static_cast<int>(text.getRight() + 0.5f * glyph.getWidth()));
    EXPECT_LT(glyph.getRight(), 80) << "pulled left from the right edge towards the short text";
}

} // namespace
