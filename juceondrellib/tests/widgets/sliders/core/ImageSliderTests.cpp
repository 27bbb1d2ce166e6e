// The image-strip view: which frame a value shows (with and without a value
// table), its marker strip, hover strip and alpha hit test, the repaints it
// asks for, its attribute map and its build errors.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "PaintProbe.h"
#include "widgets/sliders/RepaintCounter.h"
#include "widgets/sliders/SliderFactoryFixture.h"
#include "mapping/TablePotardMapping.h"
#include "widgets/sliders/views/ImageSlider.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

// The view alone, counting the whole-area repaints it asks for.
class CountingImageSlider : public ImageSlider {
public:
    using ImageSlider::ImageSlider;
    // Replaces the base's repaint by a count, so a test can tell exactly how many requests one
    // update makes.
    void RepaintWholePaintingArea() override { ++repaints; }
    int repaints = 0;
};

// Writes generated strips to the resource folder and builds sliders on them. The frame count a
// slider uses comes from the number at the end of the file name, not from the strip's contents.
class ImageStripView : public SliderFactoryFixture {
protected:
    // count frames of size x size under name (".png" and ".astr"), frame n coloured colour(n).
    std::string Strip(const std::string& name, int count, int size, const std::function<juce::Colour(int)>& colour)
    {
        // Needs a count of at least 1, since the first frame is also written as the plain PNG.
        // That PNG's path is what the "image" attribute gets; the strip with all the frames lies
        // beside it under the same base name.
        std::vector<std::string> frames;
        for (int n = 1; n <= count; ++n)
            frames.push_back(EncodePng(size, size, colour(n)));
        mResources.Write(name + ".astr", EncodeStrip(size, size, frames));
        return mResources.Write(name + ".png", frames.front());
    }
    std::unique_ptr<ISlider> Make(const std::string& attributes)
    {
        return Build(R"(<slider view="imageslider" param="Cutoff" )" + attributes + "/>");
    }
    static ImageSlider& Of(ISlider& slider) { return dynamic_cast<ImageSlider&>(slider); }
};

// Every repaint JUCE is asked for, from the slider base too: a value that keeps
// the frame asks for none, a new frame for some; another view repaints on every value.
TEST_F(ImageStripView, OnlyANewFrameAsksForARepaint)
{
    const std::string strip = Strip("knob_10", 10, 8, [](int n) { return juce::Colour::greyLevel(n / 10.0f); });
    mTable.params[2].value = 0.5f;
    auto slider = Make("image=\"" + strip + "\"");
    // Shows frame 6 before the counter is attached, so that the first change of frame is not
    // counted.
    slider->UpdateViewFromModel(2);
    RepaintCounter repaints(*slider);
    for (const float v : {0.51f, 0.55f, 0.599f}) {
        mTable.params[2].value = v;
        slider->UpdateViewFromModel(2);
    }
    EXPECT_EQ(repaints.Take(), 0);
    // 0.6 * 10 reaches 6, which is frame 7; the values before it stay between 5 and 6, which is
    // frame 6.
    mTable.params[2].value = 0.6f;
    slider->UpdateViewFromModel(2);
    EXPECT_EQ(Of(*slider).GetFrame(), 7);
    EXPECT_GE(repaints.Take(), 1);

    auto bar = Build(R"(<slider view="softbar" param="Cutoff"/>)");
    bar->setBounds(0, 0, 100, 20);
    RepaintCounter barRepaints(*bar);
    // This step from 0.6 to 0.61 would leave the ten-frame strip on frame 7, yet the bar has to
    // repaint for it.
    mTable.params[2].value = 0.61f;
    bar->UpdateViewFromModel(2);
    EXPECT_EQ(barRepaints.Take(), 1);
}

TEST(ImageSliderFrames, ValueToFrame)
{
    // The table's entries are spread evenly over 0..1: with three of them 0.25 lies halfway
    // between the first two and gives 0.4.
    const Ondrel::MappingTools::TablePotardMapping spread({0.0f, 0.8f, 1.0f});
    const Ondrel::MappingTools::TablePotardMapping half({0.0f, 0.5f});
    struct Case {
        int n;
        float v;
        const Ondrel::MappingTools::TablePotardMapping* table;
        int frame;
    };
    // The frame is the whole part of value times count, plus 1, held at the count. For 64 frames,
    // 0.25 through the first table is 0.4 * 64 = 25.6, frame 26, and 0.75 is 0.9 * 64 = 57.6,
    // frame 58. The second table ends at 0.5, so 1.0 gives 32 and frame 33. A count of zero or
    // less gives frame 1.
    const Case cases[] = {
        {10, 0.0f, nullptr, 1},   {10, 0.999f, nullptr, 10}, {10, 1.0f, nullptr, 10}, {64, 0.25f, &spread, 26},
        {64, 0.75f, &spread, 58}, {64, 1.0f, &half, 33},     {0, 0.5f, nullptr, 1},   {-3, 0.5f, nullptr, 1},
        // Outside 0..1 the value is held at the ends.
        {64, 1.5f, &spread, 64},  {64, -0.5f, &spread, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageSlider::FrameFor(c.n, c.v, c.table), c.frame) << c.n << " at " << c.v;

    // The count is the number between the last underscore and the extension; a plus sign is
    // accepted, and 0 is a count that was read, not a missing one.
    for (const auto& [path, count] : {std::pair{"knob_65.png", 65}, std::pair{"a/b_0.png", 0}, std::pair{"x_+4.png", 4}})
        EXPECT_EQ(ImageSlider::CountFromFileName(path), count) << path;
    // No underscore, no digits, trailing letters or a fraction all mean that the name gives no
    // count.
    for (const char* path : {"knob.png", "knob_.png", "knob_12a.png", "knob_1.5.png"})
        EXPECT_FALSE(ImageSlider::CountFromFileName(path)) << path;
}

TEST_F(ImageStripView, FramesMarkerAndRepaints)
{
    const std::string strip = Strip("knob_10", 10, 8, [](int n) { return juce::Colour::greyLevel(n / 10.0f); });
    const std::string marker = Strip("needle_4", 4, 6, [](int) { return juce::Colours::red; });
    // The name is the marker's base name "needle_4" followed by frame number 1. Its height of 5
    // differs from the strip's 6, so the expected size below can only have come from this file.
    Png("needle_41.png", 6, 5, juce::Colours::red); // the marker's first frame file gives its default size
    mXml = std::make_unique<MutableXml>("<slider param=\"Cutoff\" image=\"" + strip + "\" marker-image=\"" + marker +
                                        "\" marker-x=\"2\" marker-y=\"3\"/>");
    mTable.params[2].value = 0.5f;
    // Built directly rather than by the factory, because the counting subclass is needed.
    CountingImageSlider slider("s", ISliderAttribute{}, &mTable, {2});
    slider.SetSpecificAttributes(mXml->Root(), mShared);
    EXPECT_EQ(slider.getBounds(), juce::Rectangle<int>(0, 0, 8, 8)); // from the strip's frame
    EXPECT_EQ(slider.mImageNb, 10);
    EXPECT_EQ(slider.mMarkerImageNb, 4);
    EXPECT_EQ(juce::Rectangle<int>(slider.mMarkerX, slider.mMarkerY, slider.mMarkerW, slider.mMarkerH),
              juce::Rectangle<int>(2, 3, 6, 5));
    slider.UpdateViewFromModel(2);
    EXPECT_EQ(slider.GetFrame(), 6);
    // The move from the initial frame to frame 6 is the first request; reading the attributes made
    // none.
    EXPECT_EQ(slider.repaints, 1);
    for (float v : {0.51f, 0.55f, 0.599f}) { // the same frame: no repaint
        mTable.params[2].value = v;
        slider.UpdateViewFromModel(2);
    }
    EXPECT_EQ(slider.repaints, 1);
    mTable.params[2].value = 0.6f;
    slider.UpdateViewFromModel(2);
    EXPECT_EQ(slider.GetFrame(), 7);
    EXPECT_EQ(slider.repaints, 2);

    // The marker's repaint area: the scaled rectangle inside the painting area, or nothing.
    slider.UpdateAfterChildrenLoading(); // the reference height: 8
    EXPECT_EQ(slider.GetMarkerRepaintArea(), juce::Rectangle<int>(2, 3, 6, 5));
    // Twice the reference height doubles the marker's position and size.
    slider.setSize(16, 16);
    EXPECT_EQ(slider.GetMarkerRepaintArea(), juce::Rectangle<int>(4, 6, 12, 10));
    // At scale 2 this puts the marker at x 40, outside the 16 px wide area, so there is nothing
    // left to repaint.
    slider.mMarkerX = 20;
    EXPECT_TRUE(slider.GetMarkerRepaintArea().isEmpty());

    // Marker frames: value 1 shows frame 4, 0.5 frame 3 (all red here: the marker is drawn where it lies).
    slider.mMarkerX = 2;
    PaintProbe probe(16, 16, juce::Colours::transparentBlack, "marker");
    probe.Paint([&](juce::Graphics& g) { slider.DrawValueMarker(g, juce::Colours::white, juce::Colour(0x00FFFFFFu), 2, 1.0f); });
    // (5, 8) lies inside the scaled marker, which begins at (4, 6); (2, 2) lies outside and must
    // stay transparent.
    EXPECT_EQ(probe.At(5, 8), juce::Colours::red);
    EXPECT_EQ(probe.At(2, 2).getAlpha(), 0);
}

TEST_F(ImageStripView, ZeroFramesHoverAndAlphaHits)
{
    // A strip named knob_0: nothing painted, the frame stays 1.
    const std::string none = Strip("knob_0", 2, 8, [](int) { return juce::Colours::red; });
    auto empty = Make("image=\"" + none + "\"");
    EXPECT_EQ(Of(*empty).mImageNb, 0);
    empty->UpdateViewFromModel(2);
    EXPECT_EQ(Of(*empty).GetFrame(), 1);
    PaintProbe nothing(8, 8, juce::Colours::transparentBlack, "zero");
    nothing.PaintComponent(*empty);
    EXPECT_EQ(nothing.CountPainted(), 0);

    // Frame 1 has alpha 63, frame 2 alpha 64; the hover strip shows while hovered.
    const std::string strip = Strip("hit_2", 2, 8, [](int n) { return juce::Colour(n == 1 ? 0x3FFF0000u : 0x40FF0000u); });
    const std::string hover = Strip("hover_2", 2, 8, [](int) { return juce::Colours::blue; });
    mTable.params[2].value = 0.0f;
    auto slider = Make("image=\"" + strip + "\" hover-image=\"" + hover + "\"");
    slider->UpdateViewFromModel(2);
    // Value 0 selects the frame with alpha 63, which the mouse passes through; value 1 selects the
    // one with alpha 64, the lowest alpha here that is hit.
    EXPECT_FALSE(slider->hitTest(4, 4));
    mTable.params[2].value = 1.0f;
    slider->UpdateViewFromModel(2);
    EXPECT_TRUE(slider->hitTest(4, 4));
    slider->mouseEnter(TimedMouseAt(*slider, {4, 4}));
    PaintProbe hovered(8, 8, juce::Colours::transparentBlack, "hover");
    hovered.PaintComponent(*slider);
    // The hover frame is opaque, so pure blue means that no red from the normal strip shows
    // through.
    EXPECT_EQ(hovered.At(4, 4), juce::Colours::blue);
    slider->mouseExit(TimedMouseAt(*slider, {40, 4}));
    EXPECT_FALSE(Of(*slider).IsHovered());
}

TEST_F(ImageStripView, MapAndErrors)
{
    const std::string strip = Strip("knob_4", 4, 8, [](int) { return juce::Colours::red; });
    auto slider = Make("image=\"" + strip + "\"");
    const AttributesMap& map = slider->GetAttributesMap();
    // The map's default of 1 does not stand in for a missing count when the view is built: the
    // image without a number in its name still fails below.
    EXPECT_EQ(static_cast<int>(map.GetEntry("image-nb").defaultValue), 1);
    for (const char* name : {"marker-image-nb", "marker-x", "marker-y", "marker-w", "marker-h"})
        EXPECT_EQ(static_cast<int>(map.GetEntry(name).defaultValue), 0) << name;
    const std::string single = Png("knob.png", 8, 8, juce::Colours::red);
    // Each message is compared whole, with "s" as the slider's name. The table limits are tried on
    // both sides, as -0.1 and 1.5.
    const std::pair<std::string, std::string> cases[] = {
        {"", "s: Attribute (image) required not defined"},
        {"image=\"" + single + "\"", "s: Attribute (image-nb) required not defined"},
        {R"(image="missing_4.png")", "Can't find image strip missing_4.png for slider s"},
        {"image=\"" + strip + "\" hover-image=\"gone_4.png\"", "Can't find (hover) image strip gone_4.png for slider s"},
        {"image=\"" + strip + "\" marker-image=\"gone_4.png\"", "Can't find marker image strip gone_4.png for slider s"},
        {"image=\"" + strip + "\" image-mapping-table=\"-0.1, 1\"",
         "Can't read attribute image-mapping-table (must be bounded between 0 and 1) for slider s"},
        {"image=\"" + strip + "\" image-mapping-table=\"0, 1.5\"",
         "Can't read attribute image-mapping-table (must be bounded between 0 and 1) for slider s"},
    };
    for (const auto& [attributes, message] : cases)
        EXPECT_EQ(Error(R"(<slider view="imageslider" param="Cutoff" )" + attributes + "/>"), message) << attributes;
    // The order of the entries is checked by the mapping itself, which throws a standard
    // exception. It is therefore caught here by type, and its text is compared character for
    // character.
    try {
        Make("image=\"" + strip + "\" image-mapping-table=\"0.2, 0.1\"");
        ADD_FAILURE() << "a decreasing table was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "TablePotardMapping: table is not striclty increasing.");
    }
    // Table entries may be expressions: 0.25*2 is read as 0.5, which keeps the table increasing.
    EXPECT_TRUE(Of(*Make("image=\"" + strip + "\" image-mapping-table=\"0, 0.25*2, 1\"")).HasImageMapping());
}

} // namespace
