// The step piano roll's painting, sampled from software images (written as
// PNGs beside the test output when a test fails).
#include "PaintProbe.h"
#include "PianoRollTestSupport.h"
#include "mapping/PotardMappingVariant.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Bench = StepRollBench;

// All five are opaque, so a sampled pixel can be compared exactly, by its whole ARGB value,
// wherever nothing blends over it.
const juce::Colour kDark{0xff4c4c4c}, kLight{0xff545454}, kInactive{0xff404040}, kSteps{0xff202020},
    kPlayback{0xffff4040};

// Calls PaintContent directly on the probe's graphics, so a test sees what the roll paints at that
// moment and has to paint again after changing a parameter.
void PaintRoll(PaintProbe& probe, PianoRoll& roll)
{
    probe.Paint([&roll](juce::Graphics& g) { roll.PaintContent(g); });
}

TEST(PianoRollPaintTest, BackgroundBands)
{
    // Each x ends in 5 to stay clear of the vertical grid lines, which fall on multiples of 10 at
    // 10 pixels a step.
    struct Case {
        unsigned steps;
        std::vector<std::pair<int, juce::Colour>> samples; // x at the middle row's centre
    };
    // Three steps get no band at all, so the transparent background shows through. Six are dark
    // throughout. With ten the shade changes after five steps: x = 45 lies in step 4 and is dark,
    // x = 55 lies in step 5 and is light.
    const std::vector<Case> cases{
        {3, {{15, juce::Colours::transparentBlack}, {25, juce::Colours::transparentBlack}}},
        {6, {{5, kDark}, {35, kDark}, {55, kDark}}},
        {10, {{5, kDark}, {45, kDark}, {55, kLight}, {95, kLight}}},
    };
    for (const Case& c : cases) {
        Bench bench(2, c.steps);
        PianoRoll& roll = bench.Make();
        PaintProbe probe(roll.getWidth(), roll.getHeight(), juce::Colours::transparentBlack,
                         "bands-" + std::to_string(c.steps));
        PaintRoll(probe, roll);
        for (const auto& [x, colour] : c.samples)
            EXPECT_EQ(probe.At(x, 15).getARGB(), colour.getARGB()) << c.steps << " steps, x " << x;
        // The grid lines stay one pixel wide.
        EXPECT_EQ(probe.At(10, 15).getARGB(), 0xff404040u);
        // This is the line between the two rows, sampled halfway between vertical lines. It is
        // expected for three steps too, where no band is painted.
        EXPECT_EQ(probe.At(5, 10).getARGB(), 0xff404040u);
    }
}

TEST(PianoRollPaintTest, KeyColouredRows)
{
    const juce::Colour darkened(0xff3f3f3f); // 0x4c times 0.833333, truncated
    // -11 and 1 are the same offset modulo 12, so both must give the same rows. The negative one
    // checks that the roll wraps below zero.
    for (int offset : {0, 1, -11}) {
        Bench bench(24, 4);
        PianoRoll& roll = bench.Make("color-key-rows='true' color-key-rows-offset='" + std::to_string(offset) + "'");
        PaintProbe probe(roll.getWidth(), roll.getHeight(), juce::Colours::transparentBlack,
                         "key-rows-" + std::to_string(offset));
        PaintRoll(probe, roll);
        for (int r = 0; r < 24; ++r) {
            // The % operator keeps the sign of its left side, so 12 is added before the second
            // one. Row 0 with offset -11 gives -11, then 1, and so counts as a black key.
            const int pitchRow = ((r + offset) % 12 + 12) % 12;
            // Rows run downwards in pitch: with row 0 as B, these five are A#, G#, F#, D# and C#.
            const bool black = pitchRow == 1 || pitchRow == 3 || pitchRow == 5 || pitchRow == 8 || pitchRow == 10;
            EXPECT_EQ(probe.At(15, r * 10 + 5).getARGB(), (black ? darkened : kDark).getARGB())
                << "offset " << offset << " row " << r;
        }
    }
}

TEST(PianoRollPaintTest, NoteBodies)
{
    // 100 pixels a step, 40 a row.
    Bench bench(2, 4);
    PianoRoll& roll = bench.Make("", Bench::Roles(Bench::kGridRoles), 400, 80);
    // Each entry is row, step, length. The length is in steps, and the body ends 5 pixels short of
    // it: 1 x 100 - 5 = 95 and 2.5 x 100 - 5 = 245.
    bench.SetCells(Bench::kState, {{0, 0, 1.0f}, {1, 0, 2.5f}});
    PaintProbe probe(400, 80, juce::Colours::transparentBlack, "note-bodies");
    PaintRoll(probe, roll);
    // Length 1: 95 pixels wide, rows 1 to 38 of its 40.
    EXPECT_EQ(probe.At(50, 1).getARGB(), kSteps.getARGB());
    EXPECT_EQ(probe.At(50, 38).getARGB(), kSteps.getARGB());
    EXPECT_EQ(probe.At(50, 39).getARGB(), kDark.getARGB());
    EXPECT_EQ(probe.At(94, 20).getARGB(), kSteps.getARGB());
    // The width is exclusive: a body of 95 pixels from x = 0 covers 0 to 94, so 95 already shows
    // the background.
    EXPECT_EQ(probe.At(95, 20).getARGB(), kDark.getARGB());
    // Length 2.5: 245 pixels wide.
    EXPECT_EQ(probe.At(244, 60).getARGB(), kSteps.getARGB());
    EXPECT_EQ(probe.At(245, 60).getARGB(), kDark.getARGB());
}

TEST(PianoRollPaintTest, ValueTextAndVelocity)
{
    // Paints one note of length 2, which covers x = 0 to 194, with the given parameter values. The
    // bench ends with the call, so only the painted probe is handed back.
    const auto paint = [](const std::string& attributes, float param1, float param2, const std::string& label) {
        Bench bench(1, 4);
        PianoRoll& roll = bench.Make(attributes, Bench::Roles(Bench::kGridRoles), 400, 40);
        roll.SetTextColour(juce::Colours::white); // the drawable's text colour (none by default)
        bench.SetCells(Bench::kState, {{0, 0, 2.0f}});
        bench.SetCells(Bench::kParam1, {{0, 0, param1}});
        bench.SetCells(Bench::kParam2, {{0, 0, param2}});
        auto probe = std::make_unique<PaintProbe>(400, 40, juce::Colours::transparentBlack, label);
        PaintRoll(*probe, roll);
        return probe;
    };
    // The same text drawn by hand where the roll draws it: 0.8 of the body's width from a tenth of a step.
    const auto reference = [](const std::string& text, juce::Justification justification) {
        Bench bench(1, 4);
        PianoRoll& roll = bench.Make();
        auto probe = std::make_unique<PaintProbe>(400, 40);
        probe->Paint([&](juce::Graphics& g) {
            g.setColour(juce::Colours::white);
            g.setFont(roll.Text().GetFont());
            // The body is 195 pixels wide, and 0.8 of that is 156. A tenth of a 100-pixel step
            // gives x = 10, and the 38 rows from y = 1 are the body's height.
            g.drawText(text, juce::Rectangle<int>(10, 1, 156, 38), justification, true);
        });
        return probe;
    };
    // Goes through the strongly inked pixels of the reference text and counts in "same" those
    // where the roll's pixel is no longer the body colour. Faint glyph edges are skipped. Equal
    // counts mean the roll's text covers the whole reference.
    const auto textPixels = [](const PaintProbe& probe, const PaintProbe& text) {
        int same = 0, inked = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 195; ++x)
                if (text.At(x, y).getAlpha() > 200) {
                    ++inked;
                    same += probe.At(x, y).getARGB() != kSteps.getARGB() ? 1 : 0;
                }
        return std::make_pair(same, inked);
    };
    // With C-2 as note 0, E3 is 64 and D#3 is 63. On a scale of 0 to 127 the value 0.5 falls on
    // 63.5, so the two references tell rounding up from cutting off.
    const auto asNote = paint("show-param-in-step='true' show-param1-as-note='true'", 0.5f, 1.0f, "param1-as-note");
    const auto e3 = reference("E3", juce::Justification::topLeft);
    const auto [same, inked] = textPixels(*asNote, *e3);
    // Without this an empty reference would pass the next check with 0 equal to 0.
    EXPECT_GT(inked, 20);
    EXPECT_EQ(same, inked) << "E3 where the roll drew its text";
    const auto d3 = reference("D#3", juce::Justification::topLeft);
    EXPECT_LT(textPixels(*asNote, *d3).first, textPixels(*asNote, *d3).second);

    // A mapped value that rounds to 0 hides the note; 0.6 shows "1" centred.
    const auto hidden = paint("show-param-in-step='true'", 0.2f, 1.0f, "param1-zero");
    // x = 150 is inside the note's body but to the right of these short texts, so it shows the
    // body or the background and never a glyph.
    EXPECT_EQ(hidden->At(150, 30).getARGB(), kDark.getARGB());
    const auto one = paint("show-param-in-step='true'", 0.6f, 1.0f, "param1-one");
    EXPECT_EQ(one->At(150, 30).getARGB(), kSteps.getARGB());
    const auto [oneSame, oneInked] = textPixels(*one, *reference("1", juce::Justification::centred));
    EXPECT_EQ(oneSame, oneInked);

    // Velocity shading: alpha 128 for 0.5 (127.5 to even), full without the value text.
    const auto shaded = paint("show-param-in-step='true' show-param1-as-note='true' show-param2-as-velocity='true'",
                              0.5f, 0.5f, "velocity");
    // The tolerance of 1 allows for rounding when the half-transparent body is blended over the
    // dark band.
    EXPECT_TRUE(NearColour(shaded->At(150, 30), kDark.overlaidWith(kSteps.withAlpha(static_cast<juce::uint8>(128))), 1))
        << shaded->At(150, 30).toString();
    const auto plain = paint("show-param2-as-velocity='true'", 0.5f, 0.5f, "velocity-no-text");
    EXPECT_EQ(plain->At(150, 30).getARGB(), kSteps.getARGB());
}

TEST(PianoRollPaintTest, TracksPlaybackAndOffShading)
{
    Bench bench(2, 4);
    PianoRoll& roll = bench.Make("", Bench::Roles(Bench::kGridRoles) + Bench::Roles({"TrackLength", "OnOff"}), 400, 80);
    {
        PaintProbe probe(400, 80, juce::Colours::transparentBlack, "full-track");
        PaintRoll(probe, roll);
        // The track's end is marked at its length times 100 pixels. For the full four steps that
        // would be x = 400, just outside the image, so the line is expected in the last column.
        EXPECT_EQ(probe.At(399, 20).getARGB(), 0xffffffffu);
        EXPECT_EQ(probe.At(398, 20).getARGB(), kDark.getARGB());
    }
    bench.SetIndex(Bench::kTrackLength, 1); // two steps
    // Halfway from step 0 to step 3 is 1.5, which puts the playback line at x = 150. While
    // stopped, that pixel must stay dark.
    bench.SetValue(Bench::kCurrentStep, 0.5f); // step 1.5
    {
        PaintProbe probe(400, 80, juce::Colours::transparentBlack, "stopped");
        PaintRoll(probe, roll);
        EXPECT_EQ(probe.At(200, 20).getARGB(), 0xffffffffu);
        EXPECT_EQ(probe.At(250, 60).getARGB(), kInactive.getARGB());
        EXPECT_EQ(probe.At(399, 60).getARGB(), kInactive.getARGB());
        EXPECT_EQ(probe.At(150, 20).getARGB(), kDark.getARGB());
    }
    bench.SetValue(Bench::kIsRunning, 1.0f);
    {
        PaintProbe probe(400, 80, juce::Colours::transparentBlack, "running");
        PaintRoll(probe, roll);
        EXPECT_EQ(probe.At(150, 20).getARGB(), kPlayback.getARGB());
        EXPECT_EQ(probe.At(150, 60).getARGB(), kPlayback.getARGB());
    }
    // Off: everything under the inactive colour.
    bench.SetCells(Bench::kState, {{0, 0, 1.0f}});
    bench.SetValue(Bench::kOnOff, 0.0f);
    PaintProbe probe(400, 80, juce::Colours::transparentBlack, "off");
    PaintRoll(probe, roll);
    // The points lie on the note, on the playback line of the still running roll, past the track's
    // end and on the grid's corner, so the shading has to cover all of these.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{50, 20}, {150, 20}, {399, 70}, {0, 0}})
        EXPECT_EQ(probe.At(x, y).getARGB(), kInactive.getARGB()) << x << "," << y;
}

TEST(PianoRollPaintTest, RubberBandAndSelectionOverTheOffShading)
{
    // At 160 by 80 pixels a cell is 20 by 20, so the drag's end at (70, 50) falls in step 3 of row
    // 2.
    Bench bench(4, 8);
    PianoRoll& roll = bench.Make("multi-select='true'", Bench::Roles(Bench::kGridRoles) + Bench::Roles({"OnOff"}), 160, 80);
    bench.SetCells(Bench::kState, {{1, 2, 2.0f}});
    bench.SetValue(Bench::kOnOff, 0.0f);
    // From the empty cell (0, 0) to (2, 3): a band of four steps by three rows.
    bench.Move(5.0f, 5.0f);
    bench.Press(5.0f, 5.0f);
    // The button is not released, because the band has to be still in progress when the roll is
    // painted.
    bench.DragTo(70.0f, 50.0f);
    ASSERT_EQ(roll.GetDragMode(), PianoRoll::DragRubberBand);
    ASSERT_EQ(roll.GetSelection(), (std::vector<PianoRoll::Cell>{{1, 2}}));
    PaintProbe probe(160, 80, juce::Colours::transparentBlack, "rubber-band");
    PaintRoll(probe, roll);
    // The band's right edge at x = 80 and bottom edge at y = 60, two pixels thick, opaque white.
    EXPECT_EQ(probe.At(79, 30).getARGB(), 0xffffffffu);
    EXPECT_EQ(probe.At(80, 30).getARGB(), kInactive.getARGB());
    EXPECT_EQ(probe.At(100, 59).getARGB(), kInactive.getARGB());
    EXPECT_EQ(probe.At(50, 59).getARGB(), 0xffffffffu);
    // The selected note's outline: its bottom edge is at y = 20 + 0.5 + 19.
    EXPECT_GT(probe.Count([](juce::Colour c) { return c.getARGB() == 0xffffffffu; }), 300);
    // The outline may blend with the shading, so it only has to be brighter than the inactive
    // colour.
    EXPECT_TRUE(probe.At(60, 39).getBrightness() > kInactive.getBrightness()) << probe.At(60, 39).toString();
}

} // namespace

namespace {

using namespace OrvexTest;

// Hostile values stay inside the note names, and a mapped value below zero keeps its sign.
TEST(PianoRollPaintTest, NoteNameLimitsAndNegativeValues)
{
    const auto paintText = [](const std::string& attributes, float param1,
                              std::shared_ptr<const Ondrel::MappingTools::PotardMappingVariant> mapping) {
        StepRollBench bench(1, 4);
        // The mapping has to be in place before Make, which builds the controllers from this
        // parameter table.
        bench.bench.mParameters[StepRollBench::kParam1].mapping = std::move(mapping);
        PianoRoll& roll = bench.Make(attributes, StepRollBench::Roles(StepRollBench::kGridRoles), 400, 40);
        roll.SetTextColour(juce::Colours::white);
        bench.SetCells(StepRollBench::kState, {{0, 0, 2.0f}});
        bench.SetCells(StepRollBench::kParam1, {{0, 0, param1}});
        auto probe = std::make_unique<PaintProbe>(400, 40);
        probe->Paint([&roll](juce::Graphics& g) { roll.PaintContent(g); });
        return probe;
    };
    const auto textOf = [](const std::string& text, juce::Justification justification) {
        StepRollBench bench(1, 4);
        PianoRoll& roll = bench.Make();
        auto probe = std::make_unique<PaintProbe>(400, 40);
        probe->Paint([&](juce::Graphics& g) {
            g.setColour(juce::Colour(0xff202020));
            // The body is painted under the text in the roll's own colour and size, so glyph edges
            // blend as they do in the roll and whole areas can be compared, not just inked pixels.
            g.fillRect(juce::Rectangle<float>(0.0f, 1.0f, 195.0f, 38.0f));
            g.setColour(juce::Colours::white);
            g.setFont(roll.Text().GetFont());
            g.drawText(text, juce::Rectangle<int>(10, 1, 156, 38), justification, true);
        });
        return probe;
    };
    // Stays inside the body, rows 1 to 38 and short of its right edge at 195, so grid and
    // background play no part. One pixel further off than the tolerance is enough to fail.
    const auto sameText = [](const PaintProbe& a, const PaintProbe& b) {
        for (int y = 1; y < 39; ++y)
            for (int x = 0; x < 190; ++x)
                if (!NearColour(a.At(x, y), b.At(x, y), 2))
                    return false;
        return true;
    };
    const std::string asNote = "show-param-in-step='true' show-param1-as-note='true'";
    // 3 and -1 lie outside the range of 0 to 1 and have to end at the highest and lowest note, 127
    // and 0.
    EXPECT_TRUE(sameText(*paintText(asNote, 3.0f, nullptr), *textOf("G8", juce::Justification::topLeft)));
    EXPECT_TRUE(sameText(*paintText(asNote, -1.0f, nullptr), *textOf("C-2", juce::Justification::topLeft)));
    auto signedRange = std::make_shared<Ondrel::MappingTools::PotardMappingVariant>();
    // Over this range 0.2 maps to -10 + 0.2 x 20 = -6.
    signedRange->SetRange(-10.0f, 10.0f);
    EXPECT_TRUE(sameText(*paintText("show-param-in-step='true'", 0.2f, signedRange), *textOf("-6", juce::Justification::centred)));
    // Shows that the comparison is fine enough to notice a lost minus sign.
    EXPECT_FALSE(sameText(*paintText("show-param-in-step='true'", 0.2f, signedRange), *textOf("6", juce::Justification::centred)));
}

} // namespace
