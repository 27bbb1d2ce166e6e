// The multi-band EQ built through the GUI builder over fake parameters: its
// bands and handles, the column frequencies and grid, the summed curve, the
// handle edits, the edited band, the colour slots and its painting.
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"
#include "LogLines.h"
#include "PaintProbe.h"

#include "widgets/eq/MultiBandEQ.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Band;
using Ondrel::JuceOndrelLib::MultiBandEQ;

constexpr const char* kMappings = "default-freq-mapping='1' default-gain-mapping='1' default-q-mapping='1'";

// Ids: per band b (0, 1): F 4b, G 4b+1, Q 4b+2, On 4b+3; then Edited 8, Scale 9.
class EqBench : public ButtonBench {
public:
    // The nesting of the loops gives the ids described above. Each band starts in the middle of
    // its ranges, which is 0 dB, and switched on.
    EqBench()
    {
        for (int b = 0; b < 2; ++b)
            for (const char* role : {"F", "G", "Q", "On"}) {
                FakeParameter parameter{role + std::to_string(b)};
                parameter.value = 0.5f;
                if (std::string(role) == "On")
                    parameter.value = 1.0f;
                mParameters.push_back(parameter);
            }
        FakeParameter edited{"Edited"};
        // Two items stand for two bands. A view that binds EditedBand must therefore declare two
        // bands, or the build fails.
        edited.items = {"0", "1"};
        FakeParameter scale{"Scale"};
        // Scale 1 shows the curve at its full height.
        scale.value = 1.0f;
        mParameters.push_back(edited);
        mParameters.push_back(scale);
    }
    // Inside this class the name hides the Band type, so members that need the type have to spell
    // it out.
    static std::string Band(int b, const std::string& type)
    {
        const std::string n = std::to_string(b);
        return "<band type='" + type + "' " + kMappings + "><multiple_params title='Freq' param='F" + n +
               "'/><multiple_params title='Gain' param='G" + n + "'/><multiple_params title='Q' param='Q" + n +
               "'/><multiple_params title='Active' param='On" + n + "'/></band>";
    }
    // The default height of 101 puts the centre line on a whole pixel, (101 - 1) / 2 = 50.
    MultiBandEQ& Make(const std::string& attributes, const std::string& bands, int w = 300, int h = 101)
    {
        if (!Build("<multibandeq title='eq' x='0' y='0' w='" + std::to_string(w) + "' h='" + std::to_string(h) +
                   "' " + attributes + ">" + bands + "</multibandeq>"))
            throw std::runtime_error(Error());
        return Get<MultiBandEQ>("eq");
    }
    // Takes the interface that both the editor and a band implement, so one helper serves the ids
    // of either. The reference cast throws if the controller is of another type.
    static FakeController& Of(Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled& binding, int id)
    {
        return dynamic_cast<FakeController&>(*binding.FindParameterController(static_cast<uint32_t>(id)));
    }
};

const std::string kRoles = "<multiple_params title='EditedBand' param='Edited'/><multiple_params title='Scale' "
                           "param='Scale'/>";

TEST(MultiBandEQ, NoBandsAndTheBandCountCheck)
{
    EqBench bench;
    MultiBandEQ& eq = bench.Make("", "");
    EXPECT_EQ(eq.GetPointCount(), 0u);
    for (const float y : eq.GetSumCurve())
        EXPECT_FLOAT_EQ(y, 50.0f) << "flat at (h - 1) / 2";

    EqBench mismatch;
    // Calls Build directly, since Make would turn the expected failure into an exception. One band
    // stands against the two items of the EditedBand parameter.
    EXPECT_FALSE(mismatch.Build("<multibandeq title='eq' x='0' y='0' w='300' h='101'>" + kRoles + EqBench::Band(0, "Peak") +
                                "</multibandeq>"));
    EXPECT_NE(mismatch.GetLastError().find("multibandeq eq: the number of bands (1) must match the number of values "
                                           "in the EditedBand param (2)."),
              std::string::npos)
        << mismatch.GetLastError();
}

TEST(MultiBandEQ, ColumnsGridAndHandles)
{
    EqBench bench;
    MultiBandEQ& eq = bench.Make("", EqBench::Band(0, "Peak") + EqBench::Band(1, "LowShelf"));
    ASSERT_EQ(eq.GetPointCount(), 2u);
    // A handle is named after the editor's title and its band's index.
    EXPECT_EQ(eq.GetPoint(1).getName(), juce::String("eq1"));
    EXPECT_EQ(eq.GetPoint(0).getWidth(), 64);
    const auto& f = eq.GetFrequencies();
    // One frequency for each pixel column, running from 10 Hz in the first to 30 kHz in the last.
    ASSERT_EQ(f.size(), 300u);
    EXPECT_NEAR(f.front(), 10.0f, 1e-3f);
    EXPECT_NEAR(f.back(), 30000.0f, 1.0f);
    const auto& minor = eq.GetMinorGridColumns();
    const auto& major = eq.GetMajorGridColumns();
    // The three major columns stand for 100 Hz, 1 kHz and 10 kHz.
    ASSERT_EQ(major.size(), 3u);
    for (std::size_t k = 0; k < major.size(); ++k) {
        const float decade = 100.0f * std::pow(10.0f, static_cast<float>(k));
        EXPECT_GE(f[major[k]], decade) << "the first column at or above the decade";
        // Together with the line before, this proves the column is the first one to reach the
        // decade: the one to its left is still below it.
        EXPECT_LT(f[major[k] - 1], decade);
    }
    EXPECT_EQ(minor.back(), 299u) << "30 kHz is a minor column";
    EXPECT_GE(f[minor.front()], 20.0f);
    EXPECT_LT(f[minor.front() - 1], 20.0f);

    EqBench narrow;
    // With two columns, both ends of the range must still be hit exactly.
    MultiBandEQ& two = narrow.Make("", "", 2, 20);
    EXPECT_NEAR(two.GetFrequencies()[0], 10.0f, 1e-3f);
    EXPECT_NEAR(two.GetFrequencies()[1], 30000.0f, 1.0f);

    // Inactive: out of the sum and hidden, back when "Active" rises above 0.5.
    Band& peak = *eq.GetBands()[0];
    EqBench::Of(peak, 1).SetValueFromHost(1.0f); // +15 dB
    peak.UpdateViewFromModel(1);
    EXPECT_TRUE(eq.GetPoint(0).isVisible());
    // y grows downwards, so the smallest value is the top of the curve. At +15 dB it must come
    // within 5 pixels of the upper edge.
    EXPECT_LT(*std::min_element(eq.GetSumCurve().begin(), eq.GetSumCurve().end()), 5.0f) << "the peak";
    EqBench::Of(peak, 3).SetValueFromHost(0.5f);
    peak.UpdateViewFromModel(3);
    EXPECT_FALSE(eq.GetPoint(0).isVisible());
    // The other band is still at 0 dB, so without the peak the sum is flat at 50 again.
    EXPECT_FLOAT_EQ(*std::min_element(eq.GetSumCurve().begin(), eq.GetSumCurve().end()), 50.0f);
    EqBench::Of(peak, 3).SetValueFromHost(0.6f);
    peak.UpdateViewFromModel(3);
    EXPECT_TRUE(eq.GetPoint(0).isVisible());
}

TEST(MultiBandEQ, HandleEdits)
{
    EqBench bench;
    MultiBandEQ& eq = bench.Make("", kRoles + EqBench::Band(0, "Peak") + EqBench::Band(1, "HiShelf"));
    Band& peak = *eq.GetBands()[0];
    const auto left = juce::ModifierKeys::leftButtonModifier;
    bench.Calls().values.clear();
    // Pressing a handle makes its band the edited one. Index 1 of two items is written as position
    // 1.0 to id 8.
    eq.OnPointPressed(&eq.GetPoint(1), 1, {}, MouseAt(eq, left));
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_EQ(bench.Calls().values[0].id, 8);
    EXPECT_FLOAT_EQ(bench.Calls().values[0].value, 1.0f) << "the edited band";

    // The point lies outside the view to the upper left. The x is held at the first column, 10 Hz,
    // and the band then raises that to its own minimum of 20.
    eq.OnPointDragged(&eq.GetPoint(0), 0, {-50, -50}, MouseAt(eq, left));
    EXPECT_FLOAT_EQ(peak.GetFrequency(), 20.0f) << "10 Hz asked, the band clamps";
    EXPECT_FLOAT_EQ(peak.GetGain(), 15.0f);
    // The opposite corner: the last column is 30 kHz, which the band lowers to 20 kHz. This leaves
    // the band at -15 dB, the cut that the Q drag below depends on.
    eq.OnPointDragged(&eq.GetPoint(0), 0, {1000, 1000}, MouseAt(eq, left | juce::ModifierKeys::ctrlModifier));
    EXPECT_FLOAT_EQ(peak.GetFrequency(), 20000.0f) << "a left drag with Ctrl still moves frequency and gain";
    EXPECT_FLOAT_EQ(peak.GetGain(), -15.0f);

    // Q: a right drag down by 60 pixels on a cut lowers the Q position by 0.1.
    const float q = peak.GetQ();
    const auto right = juce::ModifierKeys::rightButtonModifier;
    eq.OnPointPressed(&eq.GetPoint(0), 0, {}, MouseAt(eq, right, 10.0f, 10.0f));
    // The handle position passed is empty, as in the press; the change comes from the mouse's own
    // y, 70 - 10 = 60 pixels. A step of 0.1 over the Q range of 0.1 to 2.0 is 0.19.
    eq.OnPointDragged(&eq.GetPoint(0), 0, {}, MouseAt(eq, right, 10.0f, 70.0f));
    EXPECT_NEAR(peak.GetQ(), q - 0.1f * 1.9f, 1e-4f);

    // A double click resets the gain to 0 dB and leaves the frequency where the last drag put it.
    eq.OnPointDoubleClicked(&eq.GetPoint(0), 0, MouseAt(eq, left));
    EXPECT_FLOAT_EQ(peak.GetGain(), 0.0f);
    EXPECT_FLOAT_EQ(peak.GetFrequency(), 20000.0f);

    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 0.25f;
    const float before = peak.GetQ();
    eq.OnPointWheelMoved(&eq.GetPoint(0), 0, MouseAt(eq, left), wheel);
    EXPECT_GT(peak.GetQ(), before);

    EqBench::Of(eq, 8).SetIndexFromHost(0);
    // The choice now comes from the host instead of a press, and the circle has to move to band
    // 0's handle and leave band 1's.
    eq.UpdateViewFromModel(8);
    EXPECT_TRUE(eq.GetPoint(0).GetLook().circled);
    EXPECT_FALSE(eq.GetPoint(1).GetLook().circled);
}

TEST(MultiBandEQ, ColourSlotsAndPainting)
{
    // Set up before the editor, so that the message about the rejected colour is caught.
    LogLines log;
    EqBench bench;
    MultiBandEQ& eq = bench.Make("bg-color='ff000000' fg-color='ffffffff' grid-color='ff404040'",
                                 kRoles + EqBench::Band(0, "Peak") + EqBench::Band(1, "LowShelf"));
    eq.SetPointsColour("ff00ff00");
    EXPECT_EQ(eq.pointLook.colour, juce::Colour(0xff00ff00));
    // The colour must reach handles that already exist, not just the shared look.
    EXPECT_EQ(eq.GetPoint(1).GetLook().colour, juce::Colour(0xff00ff00));
    // A colour name is not accepted: the old colour stays and a log line says so.
    eq.SetPointsColour("green");
    EXPECT_EQ(eq.pointLook.colour, juce::Colour(0xff00ff00)) << "no change";
    EXPECT_NE(log.Dump().find("is no ARGB colour"), std::string::npos);
    // This red is the fill under the curve that the painting checks below look for.
    eq.SetAlphaColour("ffff0000");
    EXPECT_EQ(eq.GetAlphaColour(), juce::Colour(0xffff0000));

    Band& peak = *eq.GetBands()[0];
    EqBench::Of(peak, 1).SetValueFromHost(1.0f);
    peak.UpdateViewFromModel(1);
    PaintProbe probe(300, 101, juce::Colours::transparentBlack, "multibandeq");
    probe.Paint([&eq](juce::Graphics& g) { eq.PaintContent(g); });
    // The distance from the start of the sum curve to its smallest y is the pixel column of the
    // peak.
    const int peakX = static_cast<int>(std::min_element(eq.GetSumCurve().begin(), eq.GetSumCurve().end()) -
                                       eq.GetSumCurve().begin());
    // y = 50 is the 0 dB line. The sample is taken two columns beside the peak and allows a small
    // difference in colour.
    EXPECT_TRUE(NearColour(probe.At(peakX + 2, 50), juce::Colour(0xff404040), 6))
        << "the centre line under the peak " << probe.At(peakX + 2, 50).toString();
    // The third major column is the 10 kHz one, sampled near the bottom edge, where the boosted
    // curve does not reach.
    EXPECT_EQ(probe.At(static_cast<int>(eq.GetMajorGridColumns()[2]), 95), juce::Colour(0xff404040))
        << "a major column";
    // y = 20 lies between the top of the peak and the centre line, so it is inside the filled
    // area.
    EXPECT_GT(probe.At(peakX, 20).getRed(), 40) << "the red fill under the peak";

    auto& scale = EqBench::Of(eq, 9);
    // No UpdateViewFromModel follows, so the next painting has to pick up the new scale by itself.
    scale.SetValueFromHost(0.0f);
    PaintProbe flat(300, 101, juce::Colours::transparentBlack, "flat");
    flat.Paint([&eq](juce::Graphics& g) { eq.PaintContent(g); });
    // The same pixel that was red before: at scale 0 the curve lies on the centre line and has no
    // area left to fill.
    EXPECT_LT(flat.At(peakX, 20).getRed(), 10) << "scale 0 collapses the curve";
}

} // namespace
