// The image knob view: its image attributes and errors, the centre image's
// placement, the tinted background and span hover images, and its map.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "PaintProbe.h"
#include "widgets/sliders/SliderFactoryFixture.h"
#include "widgets/sliders/views/SoftImageKnob.h"

#include <gtest/gtest.h>

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

// Builds image knobs from markup, sizes them, and checks them in two ways: geometry as the
// rectangles the view reports, drawing as pixels painted into a probe. The images are plain
// one-colour files written by each test, so any sampled pixel can be told apart. Knob() sets the
// bounds before it finishes the loading, so that step already sees the size asked for. The last
// test goes through the attribute map instead of the markup.
class SoftImageKnobView : public SliderFactoryFixture {
protected:
    std::unique_ptr<ISlider> Knob(const std::string& attributes, int width, int height)
    {
        auto knob = Build("<softimageknob param=\"Cutoff\" " + attributes + "/>");
        knob->setBounds(0, 0, width, height);
        knob->UpdateAfterChildrenLoading();
        return knob;
    }
    // A reference cast, so a slider of another type throws std::bad_cast here instead of giving a
    // null pointer.
    static SoftImageKnob& View(ISlider& slider) { return dynamic_cast<SoftImageKnob&>(slider); }
};

TEST_F(SoftImageKnobView, ImagesErrorsAndPlacement)
{
    const std::string centre = Png("centre.png", 20, 10, juce::Colours::red);
    auto only = Knob("center-image=\"" + centre + "\"", 80, 60);
    EXPECT_EQ(only->GetImagePathForKey(SoftImageKnob::kCenterHoverImageKey),
              only->GetImagePathForKey(SoftImageKnob::kCenterImageKey));
    EXPECT_EQ(View(*only).GetCenterImageRect(), juce::Rectangle<float>(0, 0, 20, 10)); // the image's own size

    // One relative extent is enough to leave the image's own size: the width is 0.5 * 80 = 40, and
    // the height, not given, becomes the full 60.
    auto relative = Knob("center-image=\"" + centre + "\" center-image-relative-w=\"0.5\"", 80, 60);
    EXPECT_EQ(View(*relative).GetCenterImageRect(), juce::Rectangle<float>(0, 0, 40, 60));
    auto absolute = Knob("center-image=\"" + centre + "\" center-image-x=\"5\" center-image-y=\"6\" "
                                                      "center-image-relative=\"ignored\"",
                         80, 60);
    EXPECT_EQ(View(*absolute).GetCenterImageRect(), juce::Rectangle<float>(5, 6, 20, 10));
    // No centre image at all is a knob without one.
    EXPECT_FALSE(Knob("", 80, 60)->GetImage(SoftImageKnob::kCenterImageKey).isValid());

    const std::pair<std::string, std::string> errors[] = {
        {R"(center-image="nothere.png")", "Can't find center-image nothere.png for component s"},
        {R"(center-hover-image="nothere.png")", "Can't find center-hover-image nothere.png for component s"},
        {R"(span-hover-image="nothere.png")", "Can't find span-hover-image nothere.png for component s"},
    };
    for (const auto& [attributes, message] : errors)
        EXPECT_EQ(Error("<softimageknob " + attributes + "/>"), message);
}

// The scale is the current height over the height at loading, 60. At 80 x 120 it is 2, so position
// 5,6 and size 20 x 10 become 10,12 and 40 x 20. At 160 x 60 it is 1 again, although the width has
// doubled.
TEST_F(SoftImageKnobView, CentreImageScalesWithTheHeightOnly)
{
    const std::string centre = Png("centre.png", 20, 10, juce::Colours::red);
    auto knob = Knob("center-image=\"" + centre + "\" center-image-x=\"5\" center-image-y=\"6\"", 80, 60);
    const auto redBox = [&](int width, int height) {
        knob->setSize(width, height);
        PaintProbe probe(width, height, juce::Colours::transparentBlack,
                         "centre-" + std::to_string(width) + "x" + std::to_string(height));
        probe.PaintComponent(*knob);
        // Starts from an inverted box, so the first red pixel sets all four edges. With no red
        // pixel the returned width is -1 - width + 1 = -width, which matches no expected box.
        int left = width, top = height, right = -1, bottom = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (NearColour(probe.At(x, y), juce::Colours::red)) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        probe.Save(std::to_string(width) + "x" + std::to_string(height));
        return juce::Rectangle<int>(left, top, right - left + 1, bottom - top + 1);
    };
    EXPECT_EQ(redBox(80, 60), juce::Rectangle<int>(5, 6, 20, 10));
    EXPECT_EQ(redBox(80, 120), juce::Rectangle<int>(10, 12, 40, 20));
    EXPECT_EQ(redBox(160, 60), juce::Rectangle<int>(5, 6, 20, 10));
}

TEST_F(SoftImageKnobView, BackgroundTintAndItsSlot)
{
    const std::string background = Png("bg.png", 8, 8, juce::Colours::white);
    auto knob = Knob("bg-image-color=\"80FF0000\"", 80, 60);
    ASSERT_TRUE(knob->SetImagePath("bg-image", background));
    const auto corner = [&] {
        PaintProbe probe(80, 60, juce::Colours::transparentBlack, "tint");
        probe.PaintComponent(*knob);
        return probe.At(2, 2);
    };
    // Half-transparent red over white: alpha 0x80 is 128/255, which leaves green and blue at about
    // 127 (0x7F) and red at 0xFF.
    EXPECT_TRUE(NearColour(corner(), juce::Colour(0xFFFF7F7Fu))) << corner().toString();
    // Text that is no hexadecimal number removes the tint instead of keeping the old one, so the
    // white image shows unchanged.
    CallSlot<void(const std::string&)>(*knob, "SetBgImageColor", std::string("zz"));
    EXPECT_EQ(View(*knob).mBgImageColor.getARGB(), kNoColour);
    EXPECT_EQ(corner(), juce::Colours::white);
    CallSlot<void(const std::string&)>(*knob, "SetBgImageColor", std::string("0xff0000ff"));
    EXPECT_TRUE(NearColour(corner(), juce::Colours::blue));
}

TEST_F(SoftImageKnobView, MapAddsTheImageEntries)
{
    auto knob = Knob("", 80, 60);
    auto plain = Build("<softknob/>");
    const AttributesMap& map = knob->GetAttributesMap();
    EXPECT_EQ(map.GetName(), "softimageknob");
    // Counted against a plain knob's map, not as a fixed total, so entries added to both knobs
    // don't matter here.
    EXPECT_EQ(map.GetEntries().size(), plain->GetAttributesMap().GetEntries().size() + 9);
    const std::pair<const char*, float> placement[] = {
        {"center-image-x", 0.0f}, {"center-image-y", 0.0f}, {"center-image-w", -1.0f}, {"center-image-h", -1.0f}};
    for (const auto& [name, value] : placement)
        EXPECT_EQ(static_cast<float>(map.GetEntry(name).defaultValue), value) << name;
    // The knob has no centre image, yet its rectangle takes the width, and the getter reads the
    // same value back.
    map.GetEntry("center-image-w").setter(*knob, AttributeValue(12.5f));
    EXPECT_EQ(View(*knob).GetCenterImageRect().getWidth(), 12.5f);
    EXPECT_EQ(static_cast<float>(map.GetEntry("center-image-w").getter(*knob)), 12.5f);
    map.GetEntry("bg-image-color").setter(*knob, AttributeValue(juce::Colour(0x80123456u)));
    EXPECT_EQ(View(*knob).mBgImageColor.getARGB(), 0x80123456u);
}

} // namespace
