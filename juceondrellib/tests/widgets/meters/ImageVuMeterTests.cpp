// The image level meter: strip frames for the level and the peak, the
// default peak strip path, peak frames laid along the meter, the cropped
// single image and the image load errors.
#include "MeterImageBench.h"
#include "PaintProbe.h"

#include "widgets/meters/ImageVuMeter.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ImageVuMeter;

// Positions follow the parameter's own scale.
class ImageMeterBench : public MeterImageBench<ImageVuMeter> {
public:
    // The mapping is fixed for every tag this bench builds, so a test's Set(0.5f) means half the
    // meter's length rather than a level that first goes through the PPM scale.
    ImageMeterBench() : MeterImageBench<ImageVuMeter>("imagevumeter", "vu-mapping='param'") {}
};

// Strip numbers its frames from 1, so frame 1 has red 20 and frame 10 has red 200, and a painted
// pixel tells which frame was drawn. The cast to uint8 keeps shades distinct up to n = 12 (240); n
// = 13 gives 260 and wraps to 4.
juce::Colour Shade(int n)
{
    return juce::Colour(static_cast<juce::uint8>(n * 20), 0, 0);
}

TEST(ImageVuMeter, StripFramesFollowTheLevelAndRepaintOnlyOnAFrameChange)
{
    ImageMeterBench bench;
    bench.Strip("vu", 10, 20, 100, Shade);
    // No peak-image is given below, so the meter looks for the strip's name with the frame count
    // added, here vu10.png. Without this file the build fails.
    bench.Write("vu10.png", EncodePng(20, 100, juce::Colours::white));
    ASSERT_TRUE(bench.Build("image-nb='10' fg-image='vu.png' release-time='0' peak-hold-time='0'")) << bench.Error();
    ImageVuMeter& meter = bench.Meter();
    EXPECT_FALSE(meter.isTimerRunning()) << "no release and no peak: the meter follows the parameter";
    struct Case {
        float position;
        int frame;
    };
    // With ten frames each one covers a tenth of the range: 0.15 x 10 = 1.5 lies in the second
    // tenth, hence frame 2. Position 1.0 would give an eleventh frame, so full scale and anything
    // above it stay on frame 10.
    for (const Case& c : {Case{0.0f, 1}, Case{0.05f, 1}, Case{0.099f, 1}, Case{0.15f, 2}, Case{0.5f, 6},
                          Case{0.9f, 10}, Case{1.0f, 10}, Case{1.3f, 10}}) {
        bench.Set(c.position);
        EXPECT_EQ(meter.GetLevelFrame(), c.frame) << c.position;
    }
    // The count is read after this move, so the change from the loop's last frame 10 to frame 2 is
    // not part of it. From there 0.17 stays in frame 2, 0.25 enters frame 3 and 0.26 stays there.
    bench.Set(0.15f);
    const int before = meter.GetRepaintRequests();
    bench.Set(0.17f);
    EXPECT_EQ(meter.GetRepaintRequests(), before) << "same frame";
    bench.Set(0.25f);
    EXPECT_EQ(meter.GetRepaintRequests(), before + 1) << "frame 2 to 3";
    bench.Set(0.26f);
    EXPECT_EQ(meter.GetRepaintRequests(), before + 1);

    // The probe has the size of one frame, so the strip is drawn without scaling and the pixel
    // keeps the frame's exact colour.
    PaintProbe probe(20, 100, juce::Colours::transparentBlack, "strip");
    probe.PaintComponent(meter);
    EXPECT_EQ(probe.At(10, 50), Shade(3)) << "frame 3 fills the meter";
}

TEST(ImageVuMeter, DefaultPeakStripPathCarriesTheFrameCount)
{
    // Strip writes only vu.astr and vu.png, so the foreground loads and the default peak path is
    // what fails.
    ImageMeterBench missing;
    missing.Strip("vu", 12, 20, 100, Shade);
    EXPECT_FALSE(missing.Build("image-nb='12' fg-image='vu.png'"));
    EXPECT_NE(missing.Error().find("Can't find image vu12.png for vumeter m"), std::string::npos) << missing.Error();

    ImageMeterBench present;
    present.Strip("vu", 12, 20, 100, Shade);
    present.Write("vu12.png", EncodePng(20, 100, juce::Colours::white));
    ASSERT_TRUE(present.Build("image-nb='12' fg-image='vu.png'")) << present.Error();
    EXPECT_TRUE(present.Meter().GetPeakFrames().empty()) << "a single peak image";
}

TEST(ImageVuMeter, UnloadableImagesNameThePathAndTheMeter)
{
    struct Case {
        std::string attributes;
        std::string message;
    };
    // With image-nb the message speaks of an image strip, without it of an image. In the last case
    // the foreground loads, so the error comes from the peak image.
    for (const Case& c : {Case{"image-nb='4' fg-image='none.png'", "Can't find image strip none.png for vumeter m"},
                          Case{"fg-image='none.png'", "Can't find image none.png for vumeter m"},
                          Case{"fg-image='one.png' peak-image='nopeak.png'",
                               "Can't find image nopeak.png for vumeter m"}}) {
        ImageMeterBench bench;
        bench.Write("one.png", EncodePng(20, 100, juce::Colours::green));
        EXPECT_FALSE(bench.Build(c.attributes)) << c.attributes;
        EXPECT_NE(bench.Error().find(c.message), std::string::npos) << bench.Error();
    }
}

TEST(ImageVuMeter, PeakFramesShowWithoutACursorSize)
{
    ImageMeterBench bench;
    bench.Strip("vu", 4, 20, 100, Shade);
    // One colour for all four frames, different from every Shade, so yellow in the painted meter
    // can only come from the peak strip.
    bench.Strip("pk", 4, 20, 25, [](int) { return juce::Colours::yellow; });
    ASSERT_TRUE(bench.Build("image-nb='4' fg-image='vu.png' peak-image='pk.astr' peak-cursor-size='0' "
                            "release-time='400' peak-hold-time='400'"))
        << bench.Error();
    ImageVuMeter& meter = bench.Meter();
    EXPECT_TRUE(meter.IsPeakEnabled()) << "a hold time is enough";
    EXPECT_TRUE(meter.isTimerRunning());
    // The four frames of the peak strip give three entries, one fewer than image-nb.
    ASSERT_EQ(meter.GetPeakFrames().size(), 3u);
    // Laid from the loudest frame down: three frames of 25 rows over 75.
    EXPECT_NEAR(meter.GetPeakFrames()[2].offset, 0.0f, 1e-6f);
    // Offsets and sizes are fractions of the stacked height, measured from the top: entry 0 starts
    // at 50 / 75 and takes 25 / 75.
    EXPECT_NEAR(meter.GetPeakFrames()[0].offset, 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(meter.GetPeakFrames()[0].size, 1.0f / 3.0f, 1e-6f);

    bench.Set(0.8f);
    // This tick must run while the parameter is still at 0.8, as it takes that value over as level
    // and peak. The five ticks at 0 then let the level fall while the peak is still within its
    // hold time.
    meter.timerCallback();
    bench.Set(0.0f);
    for (int i = 0; i < 5; ++i)
        meter.timerCallback();
    EXPECT_EQ(meter.GetPeakFrame(), 2) << "f(0.8) - 1";
    EXPECT_LT(meter.GetDisplayedLevel(), 0.5f);
    PaintProbe probe(20, 100, juce::Colours::transparentBlack, "peakframes");
    probe.PaintComponent(meter);
    // Entry 2 has offset 0 and size 1/3, which is about rows 0 to 33 of 100. Row 80 lies in entry
    // 0's third and must not be yellow.
    EXPECT_EQ(probe.At(10, 10), juce::Colours::yellow) << "entry 2 sits at the top third";
    EXPECT_NE(probe.At(10, 80), juce::Colours::yellow);
}

TEST(ImageVuMeter, SingleImageIsCroppedToTheLevel)
{
    // The image: red top half, green bottom half.
    juce::Image image(juce::Image::ARGB, 20, 100, true);
    {
        // The inner block ends the Graphics context before the image is encoded, so all drawing
        // has reached the pixels by then.
        juce::Graphics g(image);
        g.setColour(juce::Colours::red);
        g.fillRect(0, 0, 20, 50);
        g.setColour(juce::Colour(0xff00ff00));
        g.fillRect(0, 50, 20, 50);
    }
    for (const bool invert : {false, true}) {
        ImageMeterBench bench;
        bench.Write("bar.png", EncodePng(image));
        ASSERT_TRUE(bench.Build(std::string("fg-image='bar.png' release-time='0' peak-hold-time='0' invert='") +
                                (invert ? "true'" : "false'")))
            << bench.Error();
        // Half of 100 rows is lit. Upright shows the image's own rows 50 to 99, inverted its rows
        // 0 to 49. An image squeezed into the lit half would show both colours there, so a single
        // colour proves the crop.
        bench.Set(0.5f);
        PaintProbe probe(20, 100, juce::Colours::transparentBlack, invert ? "inverted" : "upright");
        probe.PaintComponent(bench.Meter());
        const juce::Colour lit = invert ? juce::Colours::red : juce::Colour(0xff00ff00);
        const int litRow = invert ? 10 : 90;
        const int darkRow = invert ? 90 : 10;
        EXPECT_EQ(probe.At(10, litRow), lit) << invert;
        // Rows 49 and 50 are the two sides of the edge, so an error of one row fails here or in
        // the alpha check below.
        EXPECT_EQ(probe.At(10, invert ? 49 : 50), lit) << "50 rows exactly";
        EXPECT_EQ(probe.At(10, darkRow).getAlpha(), 0) << invert;
        EXPECT_EQ(probe.At(10, invert ? 50 : 49).getAlpha(), 0);
    }
}

TEST(ImageVuMeter, SinglePeakImageBandIsEmptyWithoutACursorSize)
{
    for (const int cursor : {0, 10}) {
        ImageMeterBench bench;
        bench.Write("bar.png", EncodePng(20, 100, juce::Colours::blue));
        ASSERT_TRUE(bench.Build("fg-image='bar.png' peak-cursor-size='" + std::to_string(cursor) +
                                "' release-time='400' peak-hold-time='400'"))
            << bench.Error();
        ImageVuMeter& meter = bench.Meter();
        bench.Set(0.5f);
        // The first tick raises the peak to 0.5. The second one, with the parameter at 0, lowers
        // the level while the peak is held, which parts the two.
        meter.timerCallback();
        bench.Set(0.0f);
        meter.timerCallback();
        EXPECT_TRUE(meter.GetPeakFrames().empty());
        EXPECT_GT(meter.GetPeakLevel(), meter.GetDisplayedLevel());
        PaintProbe probe(20, 100, juce::Colours::transparentBlack, "peak" + std::to_string(cursor));
        probe.PaintComponent(meter);
        if (cursor == 0) {
            EXPECT_TRUE(meter.PeakBand().isEmpty());
        } else {
            EXPECT_EQ(meter.PeakBand(), juce::Rectangle<int>(0, 50, 20, 10)) << "from (1 - 0.5) x 100, 10 rows";
            EXPECT_EQ(probe.At(10, 55), juce::Colours::blue);
        }
        EXPECT_EQ(probe.At(10, 20).getAlpha(), 0);
    }
}

} // namespace
