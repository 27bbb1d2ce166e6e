// The vocal-filter pad built through the GUI builder over fake parameters:
// the circle that bounds a drag, the press rule, the move off the centre and
// its painting.
#include "GuiFixtures.h"
#include "PadTestSupport.h"
#include "PaintProbe.h"

#include "widgets/pads/VocalFilterComponentXY.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::VocalFilterComponentXY;

// Holds X as id 0 and Y as id 1, both at 0.5, so a pad starts with its marker in the centre. The
// expected writes rely on those ids and that start.
class VocalBench : public PadBench {
public:
    VocalBench() : PadBench({"X", "Y"})
    {
        Parameter("X").value = 0.5f;
        Parameter("Y").value = 0.5f;
    }
    VocalFilterComponentXY& Make(int w, int h, const std::string& attributes = "")
    {
        // The two parameter elements have no titles, so X and Y are told apart by their order and
        // must not be swapped.
        return BuildOrThrow<VocalFilterComponentXY>("<vocalfilter title='V' x='0' y='0' w='" + std::to_string(w) +
                                                        "' h='" + std::to_string(h) + "' " + attributes +
                                                        "><multiple_params param='X'/><multiple_params "
                                                        "param='Y'/></vocalfilter>",
                                                    "V");
    }
};

juce::MouseEvent At(juce::Component& c, int x, int y)
{
    return MouseAt(c, juce::ModifierKeys::leftButtonModifier, static_cast<float>(x), static_cast<float>(y));
}

TEST(VocalFilter, DragsStayInsideTheCircle)
{
    VocalBench bench;
    VocalFilterComponentXY& pad = bench.Make(100, 100);
    bench.TakeWrites();
    // The pointer is moved without a button press first, and the pad has to ignore it.
    pad.mouseDrag(At(pad, 150, 50));
    EXPECT_TRUE(bench.TakeWrites().empty()) << "no press, no drag";
    pad.mouseDown(At(pad, 80, 50));
    EXPECT_TRUE(bench.TakeWrites().empty()) << "a press alone moves nothing";
    // The pointer is 100 pixels right of the centre (50, 50), but the radius is 50. It is pulled
    // back to (100, 50), which gives x = 100 / 100 = 1.0 and leaves y at 0.5.
    pad.mouseDrag(At(pad, 150, 50));
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"0=1.0000", "1=0.5000"}));
    EXPECT_FLOAT_EQ(pad.GetX(), 1.0f);
    pad.mouseDrag(At(pad, 60, 40));
    // The Y parameter is the pad's y turned round: pixel 40 of 100 is 0.4 from the top and is
    // written as 1 - 0.4 = 0.6.
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"0=0.6000", "1=0.6000"})) << "inside: as it is";
    // The release ends the drag, so the move after it must not write.
    pad.mouseUp(At(pad, 60, 40));
    pad.mouseDrag(At(pad, 10, 10));
    EXPECT_TRUE(bench.TakeWrites().empty());

    // 200 x 50: a circle of radius sqrt(200 x 50) / 2 = 50 pixels, not an ellipse.
    VocalBench wide;
    VocalFilterComponentXY& flat = wide.Make(200, 50);
    wide.TakeWrites();
    flat.mouseDown(At(flat, 100, 25));
    // The centre is (100, 25) and the pointer 100 pixels below it, so the point stops at (100,
    // 75). The Y parameter gets 1 - 75 / 50 = -0.5.
    flat.mouseDrag(At(flat, 100, 125));
    EXPECT_EQ(wide.TakeWrites(), (std::vector<std::string>{"0=0.5000", "1=-0.5000"}))
        << "50 pixels below the centre: y = 75 / 50";
    // 200 pixels to the right is cut to 50, giving the point (150, 25) and x = 150 / 200 = 0.75.
    flat.mouseDrag(At(flat, 300, 25));
    EXPECT_EQ(wide.TakeWrites(), (std::vector<std::string>{"0=0.7500", "1=0.5000"}));
}

TEST(VocalFilter, InitCurrentXYMovesOffTheCentreOnly)
{
    {
        VocalBench bench;
        VocalFilterComponentXY& pad = bench.Make(100, 100);
        bench.TakeWrites();
        pad.InitCurrentXY();
        // The pad moves to (0.6, 0.6) in its own coordinates, where y grows downwards. The
        // parameter therefore gets 1 - 0.6 = 0.4, although GetY() gives 0.6.
        EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"0=0.6000", "1=0.4000"}));
        EXPECT_FLOAT_EQ(pad.GetX(), 0.6f);
        EXPECT_FLOAT_EQ(pad.GetY(), 0.6f);
        pad.InitCurrentXY();
        EXPECT_TRUE(bench.TakeWrites().empty()) << "no longer at the centre";
    }
    VocalBench busy;
    // The marker is at the centre here too, so the busy flag alone accounts for the missing
    // writes.
    busy.Parameter("X").busy = true;
    VocalFilterComponentXY& pad = busy.Make(100, 100);
    busy.TakeWrites();
    pad.InitCurrentXY();
    EXPECT_TRUE(busy.TakeWrites().empty()) << "a preset is being applied";
}

TEST(VocalFilter, SlotAndDeclarationErrors)
{
    VocalBench bench;
    // One parameter is too few: the pad needs both X and Y.
    EXPECT_FALSE(bench.Build("<vocalfilter title='V' x='0' y='0' w='10' h='10' param='X'/>"));
    EXPECT_EQ(bench.Error(), "VocalFilterComponentXY V: needs to have at least X and Y params.");
    // The same bench builds a valid pad after the refused one, and the slot is looked up by its
    // lower-case name.
    VocalFilterComponentXY& pad = bench.Make(100, 100);
    DUI::SignalInfo slot;
    EXPECT_TRUE(pad.GetSlot("initcurrentxy", slot));
}

TEST(VocalFilter, CentredMarkerHasNoCircle)
{
    VocalBench bench;
    // A white foreground on the black probes lets the checks tell marker, rim and fill apart by
    // brightness alone.
    VocalFilterComponentXY& pad = bench.Make(100, 100, "fg-color='0xffffffff'");
    EXPECT_FLOAT_EQ(pad.CircleRadius(), 0.0f);
    PaintProbe centred(100, 100, juce::Colours::black, "centred");
    centred.PaintComponent(pad);
    EXPECT_GT(centred.At(50, 50).getBrightness(), 0.7f) << "the marker";
    EXPECT_EQ(centred.At(50, 20), juce::Colours::black) << "no circle";

    pad.mouseDown(At(pad, 50, 50));
    // x becomes 90 / 100 = 0.9. The radius is the marker's distance from the centre, so the marker
    // centre lies at 76 x 0.9 + 12 = 80.4 and the radius is 80.4 - 50 = 30.4.
    pad.mouseDrag(At(pad, 90, 50));
    EXPECT_NEAR(pad.CircleRadius(), 30.4f, 0.01f) << "(100 - 24) x 0.9 + 12 - 50";
    PaintProbe moved(100, 100, juce::Colours::black, "moved");
    moved.PaintComponent(pad);
    // (50, 20) is 30 pixels above the centre and so falls on the rim of radius 30.4. The same
    // pixel was black while the radius was 0.
    EXPECT_GT(moved.At(50, 20).getBrightness(), 0.5f) << "the rim through the marker";
    // The marker has left the centre, so this pixel now shows the circle's fill.
    EXPECT_NEAR(moved.At(50, 50).getBrightness(), 0.2f, 0.05f) << "the faint fill";
}

TEST(VocalFilter, HiddenControlIgnoresModelChanges)
{
    VocalBench bench;
    VocalFilterComponentXY& pad = bench.Make(100, 100);
    // The bench builds the pad without showing it, so the update must leave x at its starting 0.5
    // and not take over 0.9.
    PadBench::EntryController(pad, 0).SetValueFromHost(0.9f);
    pad.UpdateViewFromModel(0);
    EXPECT_FLOAT_EQ(pad.GetX(), 0.5f) << "not showing: the value waits";
}

} // namespace
