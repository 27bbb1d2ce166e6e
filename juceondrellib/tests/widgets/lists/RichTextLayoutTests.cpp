// The rich text widget: how XML text becomes runs (indentation, line breaks,
// nested fonts), the sizes at a scale, live parameter texts and its errors,
// read back from the laid-out text run by run.
#include "FileWidgetTestSupport.h"
#include "PaintProbe.h"

#include "DeclarativeUI/views/OndrelContext.h"
#include "widgets/lists/TextLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::TextLayout;

// A rich text named T of 300 × 100 around the content.
class RichTextTest : public ::testing::Test {
protected:
    // Parameter 0 has a ready value text and parameter 1 holds raw data; the content refers to
    // them by name, and SetParamIdData by index.
    RichTextTest()
    {
        FakeParameter cutoff{"Cutoff"};
        cutoff.valueText = "440 Hz";
        mBench.mParameters = {cutoff, DataParameter("Name", 8)};
        // Eight bytes to match the declared size. The letters after the first zero must not show
        // up in the text.
        mBench.mParameters[1].data = {'a', 'b', 'c', '\0', 'd', 'e', 'f', '\0'};
    }
    // The attributes come after the defaults of green text at size 14. No test uses an earlier
    // reference once it has built again.
    TextLayout& Build(const std::string& content, const std::string& attributes = {})
    {
        mBench.MustBuild("<text-layout title='T' x='0' y='0' w='300' h='100' text-color='FF00FF00' fontsize='14' " +
                         attributes + ">" + content + "</text-layout>");
        return mBench.Get<TextLayout>("T");
    }
    // The laid-out text, line by line.
    static std::vector<std::string> Lines(const TextLayout& layout)
    {
        std::vector<std::string> lines;
        const juce::String all = layout.GetAttributedText().getText();
        for (const juce::TextLayout::Line& line : layout.GetLayout()) {
            juce::String text;
            // A run holds only a character range, counted over the whole text and not over its
            // line, so the words are cut from the full string.
            for (const juce::TextLayout::Run* run : line.runs)
                text += all.substring(run->stringRange.getStart(), run->stringRange.getEnd());
            // A line can include its own line break; trimming it makes an empty line compare equal
            // to "".
            lines.push_back(text.trimCharactersAtEnd("\n").toStdString());
        }
        return lines;
    }
    static std::string RunText(const TextLayout::AttributedString& run)
    {
        // Works for text runs only: std::get throws when the run holds something else, such as a
        // parameter.
        return std::get<std::string>(run.content);
    }

    FileBench mBench;
};

TEST(RichTextProcessing, IndentationGoesSpacesOnOneLineStay)
{
    // A line break goes together with the indentation after it, but spaces before it stay. So
    // "Hello " and "world" keep their gap, while "joined" and "right" run together. Leading spaces
    // on the first line also stay, since no break comes before them.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"  two  spaces  ", "  two  spaces  "},
        {"\n      Hello \n      world\n    ", "Hello world"},
        {"\n\tjoined\n\tright", "joinedright"},
        {"  kept\n   next", "  keptnext"},
        {"end\n", "end"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TextLayout::ProcessText(text), expected) << text;
}

TEST_F(RichTextTest, RunsFromIndentedTextBreaksAndNestedFonts)
{
    // Two breaks in a row leave an empty line between "second" and "fourth".
    TextLayout& layout = Build("<content>\n    First \n    line<br/>second<br/><br/>fourth</content>");
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"First line", "second", "", "fourth"}));

    TextLayout& nested = Build("<content><font text-color='FFFF0000' fontsize='20'>a<font fontsize='10' "
                               "font='fontawesome-webfont.ttf'>b</font>c</font>d</content>");
    const TextLayout::Runs& runs = nested.GetRuns();
    // One run for each stretch of text between font changes: a, b, c and d.
    ASSERT_EQ(runs.size(), 4u);
    const juce::Colour red(0xFFFF0000u);
    const juce::Colour green(0xFF00FF00u);
    EXPECT_EQ(RunText(runs[0]) + RunText(runs[1]) + RunText(runs[2]) + RunText(runs[3]), "abcd");
    EXPECT_EQ(runs[1].colour, red); // inherited from the outer font
    EXPECT_EQ(runs[1].size, 10.0f);
    EXPECT_TRUE(runs[1].font.has_value());
    EXPECT_EQ(runs[2].size, 20.0f); // back to the outer properties
    EXPECT_FALSE(runs[2].font.has_value());
    // The d stands outside both fonts, so its run stores no colour; the component's green is
    // filled in only when the attributed text is made.
    EXPECT_FALSE(runs[3].colour.has_value());

    const juce::AttributedString& text = nested.GetAttributedText();
    ASSERT_EQ(text.getNumAttributes(), 4);
    EXPECT_EQ(text.getAttribute(0).colour, red);
    EXPECT_EQ(text.getAttribute(3).colour, green); // the component's text colour
    EXPECT_FLOAT_EQ(text.getAttribute(0).font.getHeightInPoints(), 20.0f);
    EXPECT_FLOAT_EQ(text.getAttribute(1).font.getHeightInPoints(), 10.0f);
    EXPECT_NE(text.getAttribute(1).font.getTypefaceName(), text.getAttribute(0).font.getTypefaceName());
    // 36 is JUCE's horizontallyCentred (4) plus verticallyCentred (32).
    EXPECT_EQ(text.getJustification().getFlags(), 36); // centred both ways by default
    EXPECT_FALSE(nested.IsTextShown());               // the plain text never paints under it
}

TEST_F(RichTextTest, SizesFollowTheScaleOnlyWhereSet)
{
    TextLayout& layout = Build("<content><font fontsize='12'>big</font>plain</content>");
    Ondrel::JuceOndrelLib::DeclarativeUI::OndrelContext context;
    // The run with its own fontsize goes from 12 to 24 points at scale 2. The run without one is
    // compared with the font of the component's plain text at each scale.
    for (const float scale : {1.0f, 2.0f}) {
        context.SetScale(scale);
        layout.SetContext(&context);
        // The context is set first and the children are laid out after it, so the sizes are read
        // under the new scale.
        layout.LayoutChildren();
        const juce::AttributedString& text = layout.GetAttributedText();
        EXPECT_FLOAT_EQ(text.getAttribute(0).font.getHeightInPoints(), 12.0f * scale) << scale;
        EXPECT_FLOAT_EQ(text.getAttribute(1).font.getHeightInPoints(), layout.Text().GetFont().getHeightInPoints())
            << scale;
    }
    // The context is local to this test while the widget lives in the fixture's bench, so it has
    // to be detached before the context is destroyed.
    layout.SetContext(nullptr);
}

TEST_F(RichTextTest, ParameterRunsShowCurrentTexts)
{
    TextLayout& layout = Build("<content>f=<param param='Cutoff'/> n=<param param='Name'/></content>");
    EXPECT_EQ(layout.GetAttributedText().getText(), "f=440 Hz n=abc"); // data up to its first zero byte
    const std::vector<char> renamed{'B', 'a', 's', 's', '\0', 'x', 'x', '\0'};
    // Index 1 is "Name" in the fixture, and 8 is the full size of the data, zero bytes included.
    // The new text shows without another build.
    layout.SetParamIdData(1, renamed.data(), 8, true);
    EXPECT_EQ(layout.GetAttributedText().getText(), "f=440 Hz n=Bass");
    // Checks the laid-out lines as well, since an updated string alone would not show that the
    // layout was made again.
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"f=440 Hz n=Bass"}));

    PaintProbe probe(300, 100, juce::Colours::black, "parameter-text");
    probe.PaintComponent(layout);
    probe.Save();
    // Counts pixels that are clearly green, the text colour given by Build, on the black ground.
    EXPECT_GT(probe.Count([](juce::Colour c) { return c.getGreen() > 128 && c.getRed() < 64; }), 50);
}

TEST_F(RichTextTest, BuildErrorsAndNoContent)
{
    // Elements and plain text both count as forbidden children, and the message names what was
    // found: "b" for an element, "x" for text. Unknown nodes are refused inside a font too.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<content><param/></content>", "Attribute (param) required not defined"},
        {"<content><br>x</br></content>", "[TextLayout] node <br> can't have child nodes ! (Found x)"},
        {"<content><param param='Cutoff'><b/></param></content>",
         "[TextLayout] node <param> can't have child nodes ! (Found b)"},
        {"<content><b>bold</b></content>", "[TextLayout] found unknown node <b> !"},
        {"<content><font><i/></font></content>", "[TextLayout] found unknown node <i> !"},
    };
    for (const auto& [content, message] : cases) {
        EXPECT_FALSE(mBench.Build("<text-layout title='T' x='0' y='0' w='300' h='100'>" + content + "</text-layout>"));
        // rfind with position 0 finds the message only at the very start, so text may follow it
        // but not precede it.
        EXPECT_EQ(mBench.Error().rfind(message, 0), 0u) << mBench.Error() << " / " << message;
    }
    // Empty content leaves out the content node altogether, which is allowed and builds without
    // error.
    TextLayout& empty = Build({}, "text='plain'");
    EXPECT_TRUE(empty.GetRuns().empty());
    EXPECT_EQ(empty.GetLayout().getNumLines(), 0);
    PaintProbe probe(300, 100, juce::Colours::black, "no-content");
    probe.PaintComponent(empty);
    EXPECT_EQ(probe.CountPainted(), 0); // neither runs nor the plain text
}

} // namespace
