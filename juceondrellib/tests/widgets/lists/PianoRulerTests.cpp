// The piano ruler: its keys, octave lines and labels, the hovered note's label,
// and the drags that scroll and zoom the zoomable view it drives.
#include "ButtonTestSupport.h"
#include "PaintProbe.h"

#include "widgets/lists/PianoRuler.h"
#include "widgets/lists/ZoomableComponent.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::PianoRuler;
using Ondrel::JuceOndrelLib::ZoomableComponent;

// A ruler "Ruler" of 40 x 240 beside a view "View" of 100 x 200 over a 100 x 400 panel.
struct RulerBench : ButtonBench {
    explicit RulerBench(const std::string& attributes = {}, const std::string& view = "View")
    {
        built = Build("<zoomablecomponent title='View' x='50' y='0' w='100' h='200' attached_comp='Panel'>"
                      "<label title='Panel' x='0' y='0' check-bounds='false' w='100' h='400'/></zoomablecomponent>"
                      "<pianoruler title='Ruler' x='0' y='0' w='40' h='240' zoomable-comp='" + view + "' " +
                      attributes + "/>");
        if (built) {
            ruler = &Get<PianoRuler>("Ruler");
            panel = &Get<DUI::SmartComponent>("Panel");
            ruler->SetTextColour(juce::Colours::red);
            ruler->Border().SetColour(juce::Colours::blue);
        }
    }
    std::unique_ptr<PaintProbe> Paint(const std::string& label)
    {
        auto probe =
            std::make_unique<PaintProbe>(ruler->getWidth(), ruler->getHeight(), juce::Colours::transparentBlack, label);
        probe->Paint([this](juce::Graphics& g) { ruler->PaintContent(g); });
        return probe;
    }
    static bool Red(juce::Colour c) { return c.getRed() > 120 && c.getGreen() < 80 && c.getBlue() < 80; }
    static int RedIn(const PaintProbe& probe, int top, int bottom)
    {
        int count = 0;
        for (int y = std::max(0, top); y < std::min(probe.Height(), bottom); ++y)
            for (int x = 0; x < 20; ++x)
                count += Red(probe.At(x, y)) ? 1 : 0;
        return count;
    }
    bool built = false;
    PianoRuler* ruler = nullptr;
    DUI::SmartComponent* panel = nullptr;
};

TEST(PianoRulerTest, DefaultKeysAndLabels)
{
    RulerBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    EXPECT_EQ(bench.ruler->GetLowestNote(), 0);
    EXPECT_EQ(bench.ruler->GetNoteCount(), 128);
    const auto probePtr = bench.Paint("ruler-default");
    const PaintProbe& probe = *probePtr;
    // 240 / 128 = 1.875 pixels a row: the top row is G8 (white), the row under it F#8 (black).
    EXPECT_EQ(probe.At(30, 0).getARGB(), 0xffffffffu);
    EXPECT_EQ(probe.At(30, 2).getARGB(), 0xff000000u);
    EXPECT_EQ(probe.At(10, 5).getAlpha(), 0); // the left half stays free
    // "C-2" just above the bottom edge (its line falls on the edge); C8's line at y 15 across the ruler.
    EXPECT_GT(RulerBench::RedIn(probe, 225, 240), 5);
    EXPECT_EQ(probe.At(30, 15).getARGB(), juce::Colour(juce::Colours::blue).getARGB());
}

TEST(PianoRulerTest, OneOctave)
{
    RulerBench bench("minimum-midi-note='36' nb-notes='12'");
    ASSERT_TRUE(bench.built) << bench.Error();
    const auto probePtr = bench.Paint("ruler-octave");
    const PaintProbe& probe = *probePtr;
    // 20 pixels a row, from B1 at the top down to C1.
    const std::vector<bool> black{false, true, false, true, false, true, false, false, true, false, true, false};
    for (int r = 0; r < 12; ++r)
        EXPECT_EQ(probe.At(30, r * 20 + 10).getARGB(), black[static_cast<std::size_t>(r)] ? 0xff000000u : 0xffffffffu)
            << r;
    // F1 over E1: a line across the key half only (boundary 7, y 140).
    EXPECT_EQ(probe.At(30, 140).getARGB(), juce::Colour(juce::Colours::blue).getARGB());
    EXPECT_EQ(probe.At(5, 140).getAlpha(), 0);
    // "C1" above the bottom edge; "C2" above the top edge, clipped away.
    EXPECT_GT(RulerBench::RedIn(probe, 220, 240), 5);
    EXPECT_EQ(RulerBench::RedIn(probe, 0, 20), 0);
}

TEST(PianoRulerTest, HoveredNoteHidesAnOverlappedOctaveLabel)
{
    // 10 pixels a row from B2 down to C1: C2 sits on the boundary at y 120.
    RulerBench bench("minimum-midi-note='36' nb-notes='24'");
    ASSERT_TRUE(bench.built) << bench.Error();
    const auto plainPtr = bench.Paint("ruler-plain");
    EXPECT_EQ(plainPtr->At(5, 120).getARGB(), juce::Colour(juce::Colours::blue).getARGB());
    DUI::SignalInfo info;
    ASSERT_TRUE(bench.ruler->GetSlot("SetHoveredNote", info));
    DUI::SignalValueCast<std::function<void(int)>>(info.value)(49); // C#2, its label just over the C2 label
    EXPECT_EQ(bench.ruler->GetHoveredNote(), 49);
    const auto hoveredPtr = bench.Paint("ruler-hovered");
    const PaintProbe& hovered = *hoveredPtr;
    // The C2 line spans the key half only; the hovered note's line (y 110) crosses the ruler.
    EXPECT_EQ(hovered.At(5, 120).getAlpha(), 0);
    EXPECT_EQ(hovered.At(30, 120).getARGB(), juce::Colour(juce::Colours::blue).getARGB());
    EXPECT_EQ(hovered.At(5, 110).getARGB(), juce::Colour(juce::Colours::blue).getARGB());
    EXPECT_GT(RulerBench::RedIn(hovered, 90, 110), 5);
    bench.ruler->SetHoveredNote(-1);
    const auto clearedPtr = bench.Paint("ruler-cleared");
    EXPECT_EQ(clearedPtr->At(5, 110).getAlpha(), 0);
    EXPECT_EQ(clearedPtr->At(5, 120).getARGB(), juce::Colour(juce::Colours::blue).getARGB());
}

TEST(PianoRulerTest, DragsScrollAndZoomTheView)
{
    RulerBench bench("max-zoom='2'");
    ASSERT_TRUE(bench.built) << bench.Error();
    ASSERT_NE(bench.ruler->GetZoomable(), nullptr);
    PianoRuler& ruler = *bench.ruler;
    const auto drag = [&](juce::Point<float> from, juce::Point<float> to) {
        ruler.mouseDown(MouseAtFrom(ruler, from.x, from.y, juce::ModifierKeys::leftButtonModifier, from));
        ruler.mouseDrag(MouseAtFrom(ruler, to.x, to.y, juce::ModifierKeys::leftButtonModifier, from));
    };
    // 3 right, 1 down: zoom by 3 % about the pointer (y 0 keeps the top).
    drag({10.0f, 0.0f}, {13.0f, 1.0f});
    EXPECT_EQ(bench.panel->getHeight(), 412);
    // 1 right, 3 down: scroll by 3 pixels (limited to the view).
    bench.panel->setTopLeftPosition(0, -100);
    drag({10.0f, 50.0f}, {9.0f, 53.0f});
    EXPECT_EQ(bench.panel->getY(), -97);
    // Zooming in stops at the XML height x max zoom; zooming out at the view's height.
    for (int i = 0; i < 40; ++i)
        drag({10.0f, 0.0f}, {50.0f, 0.0f});
    EXPECT_LE(bench.panel->getHeight(), 800);
    EXPECT_GE(bench.panel->getHeight(), 780);
    for (int i = 0; i < 40; ++i)
        drag({50.0f, 0.0f}, {10.0f, 0.0f});
    EXPECT_EQ(bench.panel->getHeight(), 200);
}

TEST(PianoRulerTest, NeedsAZoomableView)
{
    RulerBench missing("", "Nowhere");
    EXPECT_FALSE(missing.built);
    EXPECT_NE(missing.Error().find("Mandatory component "), std::string::npos) << missing.Error();
    RulerBench wrong("", "Panel");
    EXPECT_FALSE(wrong.built);
    EXPECT_NE(wrong.Error().find(" has wrong type."), std::string::npos) << wrong.Error();
}

} // namespace
