// The CPU meter's percentage text, the about box's labels and closing, and
// the modulation drag-source display's answers on behalf of its source.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"

#include "buildinfo/BuildInfo.h"
#include "widgets/panel/AboutPanel.h"
#include "widgets/panel/CpuMeter.h"
#include "widgets/modulation/ModulationDragSourceDisplay.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::AboutPanel;
using Ondrel::JuceOndrelLib::CpuMeter;
using Ondrel::JuceOndrelLib::IDragSource;
using Ondrel::JuceOndrelLib::ModulationDragSourceDisplay;

// --- CPU meter ----------------------------------------------------------------------------

TEST(CpuMeter, WholePercentTextChangesOnlyWithThePercentage)
{
    ButtonBench bench;
    bench.mParameters = {FakeParameter{"Load"}};
    ASSERT_TRUE(bench.Build("<cpumeter title='cpu' x='0' y='0' w='60' h='20' param='Load' bg-color='ff202020' "
                            "text-color='ff40ff40' text-size='14'/>"))
        << bench.Error();
    CpuMeter& meter = bench.Get<CpuMeter>("cpu");
    // The journal is attached before the first update, so the change to the first "0%" is counted
    // too.
    SignalJournal journal;
    journal.Watch<>(meter, "TextChangedVoid");
    int textChanges = 0;

    struct Step {
        float value;
        const char* text;
        int changes; // text changes so far
    };
    // The value times 100 is cut to a whole number toward zero, with no limit at 0 or 100: 0.379
    // gives 37.9 and so 37, 1.5 gives 150, and -0.015 gives -1.5 and so -1. The changes column is
    // a running total, so the order of the rows matters.
    const Step steps[] = {
        {0.0f, "0%", 1},   // the first update always sets the text
        {0.372f, "37%", 2},
        {0.379f, "37%", 2}, // same whole percentage: no text change, no repaint
        {0.999f, "99%", 3}, // truncated, not rounded
        {1.5f, "150%", 4},
        {-0.015f, "-1%", 5}, // toward zero
    };
    for (const Step& step : steps) {
        ButtonBench::ControllerOf(meter).SetValueFromHost(step.value);
        meter.UpdateViewFromModel(-1);
        textChanges += static_cast<int>(journal.Take().size());
        EXPECT_EQ(meter.GetText(), step.text) << step.value;
        EXPECT_EQ(textChanges, step.changes) << step.value;
    }

    ButtonBench::ControllerOf(meter).SetValueFromHost(0.37f);
    meter.UpdateViewFromModel(-1);
    PaintProbe probe(60, 20, juce::Colours::transparentBlack, "cpu");
    probe.PaintComponent(meter);
    probe.Save("37");
    EXPECT_EQ(probe.At(1, 1), juce::Colour(0xff202020u)) << "the fill colour covers the whole meter";
    // The text colour has red 64 and green 255, and the fill has 32 in each channel, so the
    // condition matches text pixels and not background ones. The low bound of 10 leaves room for
    // differences in font drawing.
    EXPECT_GT(probe.Count([](juce::Colour c) { return c.getGreen() > 150 && c.getRed() < 150; }), 10)
        << "the text is drawn in its colour";
}

TEST(CpuMeter, FirstUpdateSetsTheTextEvenWhenItMatches)
{
    ButtonBench bench;
    bench.mParameters = {FakeParameter{"Load"}};
    ASSERT_TRUE(bench.Build("<cpumeter title='cpu' x='0' y='0' w='60' h='20' param='Load' text='0%'/>"))
        << bench.Error();
    CpuMeter& meter = bench.Get<CpuMeter>("cpu");
    // The remembered percentage starts at -1, so a first value of 0 differs from it and is taken
    // up, even though the tag already gave the text "0%".
    EXPECT_EQ(meter.GetLastPercent(), -1);
    meter.UpdateViewFromModel(-1);
    EXPECT_EQ(meter.GetLastPercent(), 0);
    EXPECT_EQ(meter.GetText(), "0%");
}

// --- about panel --------------------------------------------------------------------------

class AboutPanelTest : public ::testing::Test {
protected:
    // Throws instead of using ASSERT_TRUE, which needs a function returning void; GoogleTest
    // reports the exception as a failure. The panel is built with hide='1', so a test has to call
    // Open before it clicks or paints.
    AboutPanel& Build(const std::string& children)
    {
        if (!mBench.Build("<aboutpanel title='AboutPanel' x='50' y='50' w='300' h='200' hide='1'>" + children +
                          "</aboutpanel>"))
            throw std::runtime_error(mBench.Error());
        return mBench.Get<AboutPanel>("AboutPanel");
    }
    std::string TextOf(const std::string& name) { return mBench.Get<DUI::SmartComponent>(name).GetText(); }

    ButtonBench mBench;
};

// Name and Version lie one level down, in the content component, while BuildArch and BuildTime lie
// one level deeper, in the scrollable one. The test of filling at every depth relies on this
// nesting.
constexpr const char* kLabels =
    "<smartcomponent title='AboutPanel_Content' x='0' y='0' w='300' h='150'>"
    "<label title='AboutPanel_Name' x='10' y='10' w='280' h='30' text-size='20' text-color='ffffffff'/>"
    "<label title='AboutPanel_Version' x='10' y='50' w='280' h='20' text-color='ffffffff'/>"
    "<smartcomponent title='AboutPanel_ScrollableContent' x='0' y='80' w='300' h='60'>"
    "<label title='AboutPanel_BuildArch' x='10' y='0' w='280' h='20' text-color='ffffffff'/>"
    "<label title='AboutPanel_BuildTime' x='10' y='25' w='280' h='20' text-color='ffffffff'/>"
    "</smartcomponent></smartcomponent>";

TEST_F(AboutPanelTest, FillsItsLabelsAtEveryDepth)
{
    AboutPanel& panel = Build(kLabels);
    // 27 is 16 + 8 + 2 + 1, one bit for each of the four options named in the message.
    EXPECT_EQ(panel.GetOptions(), 27) << "close on click and Escape, darkening, centred";
    EXPECT_EQ(TextOf("AboutPanel_Name"), "Orvex V3");
    EXPECT_EQ(TextOf("AboutPanel_Version"), Ondrel::JuceOndrelLib::BuildInfo::Version());
    EXPECT_EQ(TextOf("AboutPanel_BuildArch"), "(x64)");
    // A day below 10 is padded with a space, hence the space in the pattern's first day character.
    // The digits after the last underscore are the build number, which is compared with BuildInfo
    // separately.
    const std::string stamp = TextOf("AboutPanel_BuildTime");
    // The compiler's forms: "Dec  7 2026-09:05:01_1".
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"([A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}-[0-2][0-9]:[0-5][0-9]:[0-5][0-9]_[0-9]+)")))
        << stamp;
    EXPECT_EQ(stamp.substr(stamp.rfind('_') + 1), Ondrel::JuceOndrelLib::BuildInfo::BuildNumber());
    EXPECT_EQ(panel.GetContent(), &mBench.Get<DUI::SmartComponent>("AboutPanel_Content"));
    EXPECT_EQ(panel.GetScrollableContent(), &mBench.Get<DUI::SmartComponent>("AboutPanel_ScrollableContent"));

    panel.Background().SetColour(juce::Colour(0xff303050u));
    panel.Open();
    PaintProbe probe(panel.getWidth(), panel.getHeight(), juce::Colours::black, "about");
    probe.PaintComponent(panel);
    probe.Save();
    EXPECT_GT(probe.Count([](juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200; }), 50)
        << "white label texts";
}

// A label that already has a text keeps it, and one without gets the default. The architecture and
// time labels are absent here, and the build must still succeed, since Build throws otherwise.
TEST_F(AboutPanelTest, TextsFromTheGuiWinAndMissingLabelsAreSkipped)
{
    Build("<label title='AboutPanel_Name' x='0' y='0' w='100' h='20' text='Custom'/>"
          "<label title='AboutPanel_Version' x='0' y='20' w='100' h='20'/>");
    EXPECT_EQ(TextOf("AboutPanel_Name"), "Custom");
    EXPECT_EQ(TextOf("AboutPanel_Version"), Ondrel::JuceOndrelLib::BuildInfo::Version());
}

TEST_F(AboutPanelTest, AnyClickClosesIt)
{
    AboutPanel& panel = Build(kLabels);
    for (const char* clicked : {"AboutPanel_Content", "AboutPanel_ScrollableContent", "AboutPanel_TransparentPanel"}) {
        // Reopened in each round, because the click of the round before closed the panel.
        panel.Open();
        ASSERT_TRUE(panel.isVisible());
        DUI::SmartComponent& target = std::string(clicked) == "AboutPanel_TransparentPanel"
                                          ? panel.GetTransparentPanel()
                                          : mBench.Get<DUI::SmartComponent>(clicked);
        Click(target);
        EXPECT_FALSE(panel.isVisible()) << clicked;
    }

    // This panel has no children at all, so GetContent gives null and the transparent background
    // is the one thing left to click.
    ButtonBench bare;
    ASSERT_TRUE(bare.Build("<aboutpanel title='AboutPanel' x='0' y='0' w='100' h='100' hide='1'/>")) << bare.Error();
    AboutPanel& empty = bare.Get<AboutPanel>("AboutPanel");
    EXPECT_EQ(empty.GetContent(), nullptr);
    empty.Open();
    Click(empty.GetTransparentPanel());
    EXPECT_FALSE(empty.isVisible()) << "no content components: the background still closes it";
}

TEST(AboutPanelArchitecture, TranslationRule)
{
    using T = AboutPanel::Translation;
    // A failed query is named like a translated process, not like a native one, while a missing
    // entry counts as native.
    const std::pair<T, const char*> cases[] = {
        {T::kNoSuchEntry, "x64"}, {T::kNative, "x64"}, {T::kTranslated, "Rosetta2"}, {T::kQueryFailed, "Rosetta2"}};
    for (const auto& [translation, name] : cases)
        EXPECT_EQ(AboutPanel::ArchitectureName(translation), name);
    EXPECT_EQ(AboutPanel::QueryTranslation(), T::kNoSuchEntry);
}

// --- drag-source display ------------------------------------------------------------------

// A source that keeps a drag position and answers by the shared rule.
class FakeSource : public juce::Component, public IDragSource {
public:
    void DragEnded() override { ++ended; }
    // Differs from 0, the display's answer without a source, so a forwarded index can be
    // recognised.
    uint8_t GetSourceIndex() const override { return 42; }
    // The dragging flag is tested first, so a position left from earlier does not count when no
    // drag is running. The position is in the source's own coordinates, and the source is passed
    // along for the conversion.
    bool IsDraggedOver(juce::Component* target) const override
    {
        return dragging && IsPositionOver(*this, position, target);
    }
    bool dragging = false;
    juce::Point<int> position;
    int ended = 0;
};

TEST(ModulationDragSourceDisplay, ForwardsToItsSourceOnly)
{
    juce::Component root;
    FakeSource source;
    juce::Component target;
    root.setBounds(0, 0, 400, 400);
    source.setBounds(10, 10, 50, 50);
    target.setBounds(100, 200, 40, 30);
    root.addAndMakeVisible(source);
    root.addAndMakeVisible(target);

    ModulationDragSourceDisplay display("display");
    EXPECT_EQ(display.GetSourceIndex(), 0) << "no source";
    EXPECT_FALSE(display.IsDraggedOver(&target));
    display.DragEnded(); // nothing to forward to

    display.SetSource(&source);
    EXPECT_EQ(display.GetSourceIndex(), 42);
    // With the source's offset the position is (110, 210) in root, inside the target, so the false
    // answer comes from the dragging flag.
    source.position = {100, 200}; // inside, but the source is not dragging
    EXPECT_FALSE(display.IsDraggedOver(&target));
    display.DragEnded();
    EXPECT_EQ(source.ended, 1);

    source.dragging = true;
    // Target spans x 100..139, y 200..229 in root; source positions are offset by (10, 10).
    const std::pair<juce::Point<int>, bool> positions[] = {
        {{90, 190}, true},   // left and top edges: inside
        {{129, 219}, true},  // last pixel inside
        {{130, 200}, false}, // right edge: outside
        {{100, 220}, false}, // bottom edge: outside
        {{89, 200}, false},
    };
    // Adding the source's (10, 10) gives the point in root: (129, 219) becomes (139, 229), the
    // last pixel inside, and (130, 200) becomes (140, 210), just past the right edge. The left and
    // top edges belong to the target, the right and bottom ones do not.
    for (const auto& [position, inside] : positions) {
        source.position = position;
        EXPECT_EQ(display.IsDraggedOver(&target), inside) << position.toString();
    }
    EXPECT_FALSE(display.IsDraggedOver(nullptr));
}

TEST(ModulationDragSourceDisplay, BuiltFromItsTag)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<modulation_drag_source_display title='d' x='0' y='0' w='20' h='20'/>")) << bench.Error();
    auto& display = bench.Get<ModulationDragSourceDisplay>("d");
    EXPECT_EQ(display.GetSource(), nullptr);
    // The display is first seen as a plain juce::Component and then cast sideways to IDragSource.
    // This works because the class derives from both; without the IDragSource base the cast would
    // give null.
    EXPECT_NE(dynamic_cast<IDragSource*>(static_cast<juce::Component*>(&display)), nullptr)
        << "drop targets recognise it by casting the drag's source component";
}

} // namespace
