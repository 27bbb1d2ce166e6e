// The code box: XML-like text in three colours, every byte kept, and the
// editor's text equal to the displayed text.
#include "TextBoxTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

using namespace OrvexTest;

// A run of characters of one colour.
struct ColourRun {
    std::string text;
    juce::uint32 colour;
    bool operator==(const ColourRun& other) const { return text == other.text && colour == other.colour; }
};

std::ostream& operator<<(std::ostream& stream, const ColourRun& run)
{
    return stream << "{" << run.text << ", " << std::hex << run.colour << std::dec << "}";
}

// The editor keeps its coloured sections private: each character's colour is
// read from a rendering, as the strongest pixel of its cell (blanks skipped),
// taken as the nearest of the three colours of the box.
juce::uint32 Nearest(juce::Colour c)
{
    juce::uint32 best = 0;
    int bestDistance = INT_MAX;
    for (juce::uint32 candidate : {CodeBox::kPlainColour, CodeBox::kCharacterColour, CodeBox::kStringColour}) {
        const juce::Colour k(candidate);
        const int d = std::abs(k.getRed() - c.getRed()) + std::abs(k.getGreen() - c.getGreen()) +
                      std::abs(k.getBlue() - c.getBlue());
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

std::vector<ColourRun> ColourRuns(CodeBox& box, const std::string& text)
{
    juce::TextEditor& editor = box.GetEditor();
    const juce::Image image = editor.createComponentSnapshot(editor.getLocalBounds(), true);
    std::vector<ColourRun> runs;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        if (text[static_cast<std::size_t>(i)] == ' ')
            continue;
        const juce::Rectangle<int> cell = editor.getTextBounds({i, i + 1}).getBounds();
        juce::uint32 colour = 0;
        int strongest = 0;
        for (int y = cell.getY(); y < cell.getBottom(); ++y)
            for (int x = cell.getX(); x < cell.getRight(); ++x)
                if (const juce::Colour c = image.getPixelAt(x, y); c.getAlpha() > strongest) {
                    strongest = c.getAlpha();
                    colour = c.withAlpha(1.0f).getARGB();
                }
        colour = Nearest(juce::Colour(colour));
        if (!runs.empty() && runs.back().colour == colour)
            runs.back().text += text[static_cast<std::size_t>(i)];
        else
            runs.push_back({std::string(1, text[static_cast<std::size_t>(i)]), colour});
    }
    return runs;
}

class CodeBoxTest : public ::testing::Test {
protected:
    CodeBox& Build()
    {
        CodeBox& box = mBench.BuildBox<CodeBox>("editable='true' multiline='true' fontsize='20'", "codebox");
        box.setSize(400, 60);
        return box;
    }
    TextBoxBench mBench;
};

TEST_F(CodeBoxTest, ThreeColours)
{
    CodeBox& box = Build();
    const std::string text = "<a b=\"c\"/>";
    box.SetHighlightedText(text);
    const juce::uint32 grey = CodeBox::kCharacterColour, blue = CodeBox::kPlainColour, orange = CodeBox::kStringColour;
    EXPECT_EQ(ColourRuns(box, text), (std::vector<ColourRun>{{"<", grey}, {"ab", blue}, {"=", grey}, {"\"c\"", orange},
                                                       {"/>", grey}}));
    EXPECT_EQ(box.GetEditor().getText().toStdString(), text);
    EXPECT_EQ(box.GetText(), text);
    EXPECT_EQ(box.GetEditor().findColour(juce::TextEditor::textColourId), juce::Colour(blue));
}

TEST_F(CodeBoxTest, UnclosedQuoteAndPlainEdges)
{
    CodeBox& box = Build();
    const std::string text = "x\"y</";
    box.SetHighlightedText(text);
    EXPECT_EQ(ColourRuns(box, text),
              (std::vector<ColourRun>{{"x", CodeBox::kPlainColour}, {"\"y</", CodeBox::kStringColour}}));
    const std::string tail = "a=\"q\"tail";
    box.SetHighlightedText(tail);
    EXPECT_EQ(ColourRuns(box, tail), (std::vector<ColourRun>{{"a", CodeBox::kPlainColour}, {"=", CodeBox::kCharacterColour},
                                                       {"\"q\"", CodeBox::kStringColour},
                                                       {"tail", CodeBox::kPlainColour}}));
    EXPECT_EQ(box.GetEditor().getText().toStdString(), tail);
}

TEST(CodeBoxLongText, KeepsEveryColourAndItsHistoryStaysHarmless)
{
    // Enough runs for the fill to build the text in several pieces and put them back together,
    // in an editable box and in one whose editor is disabled.
    const std::string unit = "<a b=\"c\"/> ";
    std::string text;
    std::vector<ColourRun> expected;
    const juce::uint32 grey = CodeBox::kCharacterColour, blue = CodeBox::kPlainColour, orange = CodeBox::kStringColour;
    for (int i = 0; i < 40; ++i) {
        text += unit;
        // Blanks are skipped, so the grey "/>" of one unit and the "<" of the next read as one run.
        for (const ColourRun& run : std::vector<ColourRun>{{"<", grey}, {"ab", blue}, {"=", grey}, {"\"c\"", orange},
                                                            {"/>", grey}}) {
            if (!expected.empty() && expected.back().colour == run.colour)
                expected.back().text += run.text;
            else
                expected.push_back(run);
        }
    }
    for (const char* editable : {"true", "false"}) {
        SCOPED_TRACE(std::string("editable ") + editable);
        TextBoxBench bench;
        CodeBox& box = bench.BuildBox<CodeBox>(std::string("editable='") + editable + "' multiline='true' fontsize='20'",
                                               "codebox");
        box.setSize(420, 330);
        const bool enabled = box.GetEditor().isEnabled();
        box.SetHighlightedText(text);
        EXPECT_EQ(box.GetEditor().isEnabled(), enabled);
        EXPECT_EQ(box.GetEditor().getText().toStdString(), text);
        EXPECT_EQ(ColourRuns(box, text), expected);
        // Neither undo nor redo changes the filled text.
        box.GetEditor().setEnabled(true);
        box.GetEditor().undo();
        EXPECT_EQ(box.GetEditor().getText().toStdString(), text);
        box.GetEditor().redo();
        EXPECT_EQ(box.GetEditor().getText().toStdString(), text);
        EXPECT_EQ(ColourRuns(box, text), expected);
        // A shorter text afterwards replaces it completely.
        box.SetHighlightedText("<b/>");
        EXPECT_EQ(box.GetEditor().getText().toStdString(), "<b/>");
    }
}

TEST_F(CodeBoxTest, NoByteLostNoUndoStepAndEmptyClears)
{
    CodeBox& box = Build();
    TextBoxJournal journal(box);
    const std::string text = "<node a=\"1\" b='2'>\n  <child/>\n</node> \"open";
    box.SetHighlightedText(text);
    EXPECT_EQ(box.GetEditor().getText().toStdString(), text);
    EXPECT_EQ(box.GetText(), text);
    // The fill adds no undo step: undo leaves the text alone.
    box.GetEditor().undo();
    EXPECT_EQ(box.GetEditor().getText().toStdString(), text);
    // A later commit keeps the colours: the text is already displayed.
    box.CommitText();
    EXPECT_TRUE(journal.Take().empty());
    box.SetHighlightedText("");
    EXPECT_TRUE(box.GetEditor().isEmpty());
    EXPECT_EQ(box.GetText(), "");
}

} // namespace
