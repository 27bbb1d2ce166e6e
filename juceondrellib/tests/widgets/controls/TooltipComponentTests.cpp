// The tooltip bubble: the main record, the marker file's raw texts, its size
// from the text, its placement beside or at a point of its target (and the
// flip to the left), its painting, and template mode.
#include "BuildPassTestSupport.h"
#include "GuiFixtures.h"
#include "PaintProbe.h"
#include "UIBuilderTestSupport.h"

#include "widgets/controls/TooltipComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::TooltipComponent;
using DUI::ParamDisplayInfo;

ParamDisplayInfo Record(const std::string& text, int flag = 0, uint32_t colour = 0x00FFFFFF,
                        const std::string& valueString = {}, const std::string& paramText = {})
{
    ParamDisplayInfo info;
    info.text = text;
    info.flag = flag;
    info.colour = colour;
    info.valueString = valueString;
    info.paramName = paramText;
    return info;
}

// The program-data folder pointed at a fresh folder while it lives, with the marker file or not.
class DataFolder {
public:
    explicit DataFolder(bool withMarker)
    {
        if (const char* previous = std::getenv("ORVEX_DATA_DIR"))
            mPrevious = previous;
        if (withMarker)
            mFolder.Write("Ondrel/tooltipmode.txt", "");
        setenv("ORVEX_DATA_DIR", mFolder.Path().c_str(), 1);
    }
    ~DataFolder()
    {
        if (mPrevious)
            setenv("ORVEX_DATA_DIR", mPrevious->c_str(), 1);
        else
            unsetenv("ORVEX_DATA_DIR");
    }

private:
    ResourceFolderFixture mFolder;
    std::optional<std::string> mPrevious;
};

// A bubble 21 high in a 400 x 300 parent, pointing at a 40 x 40 target at (100, 100).
struct BubbleBench {
    BubbleBench()
    {
        parent.setSize(400, 300);
        parent.addAndMakeVisible(target);
        target.setBounds(100, 100, 40, 40);
        parent.addAndMakeVisible(bubble);
        bubble.setSize(0, 21);
        bubble.SetTarget(&target);
    }
    void Show(const std::string& text)
    {
        bubble.setSize(bubble.getWidth(), 21);
        bubble.SetContent({Record(text)});
    }

    DUI::SmartComponent parent{"parent"};
    DUI::SmartComponent target{"target"};
    TooltipComponent bubble{"Message Manager_Pop"};
};

TEST(TooltipComponent, TheMainRecordAndAnEmptyText)
{
    BubbleBench bench;
    bench.bubble.SetContent({Record("first"), Record("second")});
    EXPECT_EQ(bench.bubble.GetText(), "first");
    EXPECT_EQ(bench.bubble.GetTextColour(), juce::Colour(0xFFFFFFFF)) << "no entry colour: white";
    bench.bubble.SetContent({Record("first"), Record("second", 1, 0xFF00FF00)});
    EXPECT_EQ(bench.bubble.GetText(), "second");
    EXPECT_EQ(bench.bubble.GetTextColour(), juce::Colour(0xFF00FF00));

    // An empty text keeps size and text and still changes the colours.
    const juce::Rectangle<int> before = bench.bubble.getBounds();
    bench.bubble.SetColours(juce::Colour(0xFF112233), juce::Colour(0xFF445566));
    bench.bubble.SetContent({Record("")});
    EXPECT_EQ(bench.bubble.getBounds(), before);
    EXPECT_EQ(bench.bubble.GetText(), "second");
    EXPECT_EQ(bench.bubble.GetTextColour(), juce::Colour(0xFF112233));
    EXPECT_EQ(bench.bubble.Background().GetColour(), juce::Colour(0xFF445566));
    // An empty list changes nothing at all.
    bench.bubble.SetContent({});
    EXPECT_EQ(bench.bubble.GetTextColour(), juce::Colour(0xFF112233));
}

TEST(TooltipComponent, TheMarkerFileAppendsTheRawTexts)
{
    for (const bool marker : {true, false}) {
        const DataFolder folder(marker);
        TooltipComponent bubble("bubble");
        bubble.setSize(0, 21);
        EXPECT_EQ(bubble.IsTooltipMode(), marker);
        bubble.SetContent({Record("50 %", 0, 0x00FFFFFF, "0.500000", "P")});
        EXPECT_EQ(bubble.GetText(), marker ? "50 % [P:0.500000]" : "50 %");
    }
}

TEST(TooltipComponent, SizeCornerAndPlacementBesideTheTarget)
{
    BubbleBench bench;
    const float textWidth = bench.bubble.Text().GetFont().getStringWidthFloat("ab");
    ASSERT_LT(std::ceil(textWidth), 27.0f) << "a text narrow enough for the 2 x h minimum";
    bench.Show("ab");
    EXPECT_EQ(bench.bubble.getWidth(), 42 + 7);
    EXPECT_EQ(bench.bubble.getHeight(), 21);
    EXPECT_FLOAT_EQ(bench.bubble.GetCornerRadius(), 0.15f * 21.0f);
    // 5 pixels right of the target, centred on its middle: y = 100 + 20 - 10.
    EXPECT_EQ(bench.bubble.getPosition(), juce::Point<int>(145, 110));
    EXPECT_FALSE(bench.bubble.IsOnLeft());

    // A wide text: 0.7 x h + its width.
    bench.Show("a considerably longer value text");
    const float wide = std::ceil(bench.bubble.Text().GetFont().getStringWidthFloat("a considerably longer value text"));
    EXPECT_EQ(bench.bubble.getWidth(), static_cast<int>(0.7f * 21.0f + wide + 7.0f));

    PaintProbe probe(49, 21, juce::Colours::transparentBlack, "bubble");
    bench.Show("ab");
    probe.PaintComponent(bench.bubble);
    probe.Save();
    // The arrow's tip at mid-height of the outer edge; nothing above it there.
    EXPECT_GT(probe.At(1, 10).getAlpha(), 0);
    EXPECT_EQ(probe.At(1, 2).getAlpha(), 0);
    EXPECT_EQ(probe.At(20, 10), juce::Colour(0xFF000000));
}

TEST(TooltipComponent, FlipsLeftAtTheParentsEdgeAndStaysUntilFreshPlacement)
{
    BubbleBench bench;
    bench.target.setBounds(370, 100, 20, 20);
    bench.Show("ab");
    EXPECT_TRUE(bench.bubble.IsOnLeft());
    EXPECT_EQ(bench.bubble.getX(), 370 - 5 - 49);
    // Back in the middle it stays on the left ...
    bench.target.setBounds(100, 100, 40, 40);
    bench.Show("ab");
    EXPECT_TRUE(bench.bubble.IsOnLeft());
    EXPECT_EQ(bench.bubble.getX(), 100 - 5 - 49);
    // ... until the owner places it afresh.
    bench.bubble.SetFreshPlacement();
    bench.Show("ab");
    EXPECT_FALSE(bench.bubble.IsOnLeft());
    EXPECT_EQ(bench.bubble.getX(), 145);

    // "tooltip-on-left" with room on the right: right-aligned 5 pixels past the target, plus the left offset.
    bench.target.mTooltipOnLeft = true;
    bench.bubble.SetOffsets(-3.0f, 0.0f, 0.0f);
    bench.bubble.SetFreshPlacement();
    bench.Show("ab");
    EXPECT_EQ(bench.bubble.getX(), 145 - 3 - 49);
}

TEST(TooltipComponent, PopupPosition)
{
    BubbleBench bench;
    bench.bubble.SetPopupPosition({2147483647, 2147483647});
    bench.Show("ab");
    EXPECT_EQ(bench.bubble.getPosition(), juce::Point<int>(145, 110)) << "both coordinates 2147483647: unset";
    bench.bubble.SetPopupPosition({10, 5});
    bench.Show("ab");
    EXPECT_EQ(bench.bubble.getPosition(), juce::Point<int>(110, 105));
}

TEST(TooltipComponent, TemplateMode)
{
    BubbleBench bench;
    DUI::SmartComponent tpl("tpl");
    DUI::SmartComponent& name = *tpl.AddSmartChild(std::make_unique<DUI::SmartComponent>("tpl_param_name"));
    DUI::SmartComponent& value = *tpl.AddSmartChild(std::make_unique<DUI::SmartComponent>("tpl_param_value"));
    tpl.setSize(80, 30);
    bench.bubble.SelectTemplate(&tpl);
    DUI::SmartComponent* nameLabel = bench.bubble.GetNameLabel();
    EXPECT_EQ(nameLabel, &name);
    EXPECT_EQ(bench.bubble.GetValueLabel(), &value);
    EXPECT_EQ(tpl.getParentComponent(), &bench.bubble);
    bench.bubble.SelectTemplate(&tpl);
    EXPECT_TRUE(tpl.isVisible());
    EXPECT_EQ(bench.bubble.GetNameLabel(), nameLabel);
    EXPECT_EQ(bench.bubble.getNumChildComponents(), 1);

    ParamDisplayInfo info = Record("440 Hz");
    info.name = "Cutoff";
    bench.bubble.SetContent({info});
    EXPECT_EQ(bench.bubble.getWidth(), 80);
    EXPECT_EQ(bench.bubble.getHeight(), 30);
    EXPECT_EQ(name.GetText(), "Cutoff");
    EXPECT_EQ(value.GetText(), "440 Hz");
    EXPECT_EQ(bench.bubble.GetText(), "");
    EXPECT_EQ(bench.bubble.Background().GetColour(), juce::Colour(0x00FFFFFF));
    PaintProbe probe(80, 30);
    probe.Paint([&bench](juce::Graphics& g) { bench.bubble.PaintContent(g); });
    EXPECT_EQ(probe.CountPainted(), 0) << "the bubble paints nothing of its own";

    bench.bubble.SelectTemplate(nullptr);
    EXPECT_FALSE(tpl.isVisible());
    EXPECT_FALSE(bench.bubble.IsTemplateMode());
    tpl.getParentComponent()->removeChildComponent(&tpl);
}

} // namespace
