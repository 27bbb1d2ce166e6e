// The fader thumb mix-in on the attribute-free slider view: how its XML is
// read and checked, what it draws, where it hits, how a press outside the
// thumb jumps, and its slots.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "LogLines.h"
#include "PaintProbe.h"
#include "widgets/sliders/SliderFactoryFixture.h"
#include "widgets/sliders/features/WithFader.h"

#include <gtest/gtest.h>

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

// Builds fader sliders from XML through the factory and checks them from four sides: the fields
// the XML leaves behind, the pixels drawn into a probe, the handling of presses, and changes made
// through slots or the attribute map. Vertical gives most tests a laid-out slider on Cutoff, which
// is parameter 2 of the table, and Fader reaches the mix-in behind the ISlider interface. The cast
// is to a reference, so a slider without the mix-in throws instead of yielding null. Geometry
// checks rest on a 200 px track, where a value of 0.5 centres the thumb on y 100.
class SliderFader : public SliderFactoryFixture {
protected:
    // The fader mix-in of a built fader composition.
    static WithFader& Fader(ISlider& slider) { return dynamic_cast<WithFader&>(slider); }

    // A vertical fader 40 x 200 (also its reference height) bound to Cutoff.
    std::unique_ptr<ISlider> Vertical(const std::string& attributes)
    {
        auto slider = Build(R"(<slider param="Cutoff" type="fader" )" + attributes + "/>");
        // The bounds are set before UpdateAfterChildrenLoading so that this step already finds the
        // 40 x 200 size.
        slider->setBounds(0, 0, 40, 200);
        slider->UpdateAfterChildrenLoading();
        return slider;
    }
};

TEST_F(SliderFader, BuildErrorsAndReadings)
{
    // The second image is 2 px taller than the first, and the third differs from it in colour
    // alone. A hover image has to match in size, not in content.
    const std::string image = Png("thumb.png", 30, 12, juce::Colours::red);
    const std::string other = Png("other.png", 30, 14, juce::Colours::red);
    const std::string same = Png("same.png", 30, 12, juce::Colours::blue);
    struct Case {
        std::string attributes;
        std::string error;
    };
    // A size or an image is required, and a hover image needs a normal one even when a size is
    // given. Shape names are case-sensitive, so "Circle" is refused.
    const Case errors[] = {
        {"", "Fader s needs a fader-image or a fader-size"},
        {R"(fader-size="10" fader-shape="square")", "s: Fader shape square doesn't exist."},
        {R"(fader-size="10" fader-shape="Circle")", "s: Fader shape Circle doesn't exist."},
        {"fader-image=\"" + image + "\" fader-image-hover=\"" + other + "\"",
         "The sizes of images fader-image and fader-image-hover do not match"},
        {R"(fader-size="10" fader-with-text="1" fader-with-static-text="true")",
         "s: cannot have both fader-display-text and fader-display-static-text."},
        {R"(fader-size="10" fader-image-hover="x.png")", "Fader s needs a fader-image to have a fader-image-hover"},
        {R"(fader-image="missing.png")", "Fader image missing.png doesn't exist."},
    };
    for (const Case& c : errors)
        EXPECT_EQ(Error(R"(<slider type="fader" )" + c.attributes + "/>"), c.error) << c.attributes;

    // An image without a size: the thumb is as long as the image along the axis.
    EXPECT_EQ(Fader(*Build("<slider type=\"fader\" fader-image=\"" + image + "\" fader-image-hover=\"" + same +
                           "\"/>"))
                  .mFaderSize,
              12.0f);
    EXPECT_EQ(Fader(*Build("<slider type=\"fader\" horizontal=\"1\" fader-image=\"" + image + "\"/>")).mFaderSize,
              30.0f);

    struct Glow {
        const char* attributes;
        bool glow;
        float size;
    };
    // Giving a glow size turns the glow on by itself, unless fader-glow says false, in which case
    // the size is still stored. Without a given size it is 17, whether the glow is on or off.
    const Glow glows[] = {
        {R"(fader-size="10")", false, 17.0f},
        {R"(fader-size="10" fader-glow-size="5")", true, 5.0f},
        {R"(fader-size="10" fader-glow-size="5" fader-glow="false")", false, 5.0f},
        {R"(fader-size="10" fader-glow="1")", true, 17.0f},
    };
    for (const Glow& c : glows) {
        auto slider = Build(std::string(R"(<slider type="fader" )") + c.attributes + "/>");
        EXPECT_EQ(Fader(*slider).mGlow, c.glow) << c.attributes;
        EXPECT_EQ(Fader(*slider).mGlowSize, c.size) << c.attributes;
    }
    auto padded = Build(R"(<slider type="fader" fader-size="10" fader-padding-width="-3" fader-padding-height="2"/>)");
    // Negative padding is clamped to 0, while the positive height is kept as given.
    EXPECT_EQ(Fader(*padded).mPaddingWidth, 0);
    EXPECT_EQ(Fader(*padded).mPaddingHeight, 2);
    auto hover = Build(R"(<slider type="fader" fader-size="10" fader-color="ff112233"/>)");
    EXPECT_EQ(Fader(*hover).mHoverColour.getARGB(), 0xFF112233u); // the hover colour defaults to the fill
}

TEST_F(SliderFader, ReleasePositionIsForcedOnlyFromAPressToItsRelease)
{
    // The default depends on another attribute: a slider with an automatic reset releases to the
    // middle, others to the value. An explicit drag-release-pos is kept as written.
    EXPECT_EQ(Vertical(R"(fader-size="10")")->mDragReleasePos, ISliderAttribute::kValue);
    EXPECT_EQ(Vertical(R"(fader-size="10" automatic-reset-ms="100")")->mDragReleasePos, ISliderAttribute::kMiddle);
    auto own = Vertical(R"(fader-size="10" drag-release-pos="click")");
    EXPECT_EQ(own->mDragReleasePos, ISliderAttribute::kClick);
    EXPECT_FALSE(Fader(*own).mForceDragReleasePos);

    auto forced = Vertical(R"(fader-size="10" drag-release-pos="click" fader-force-drag-release-pos="1")");
    ParamId id = 2;
    // A release before any press restores nothing.
    forced->InterceptMouseEvent(ISlider::kRelease, TimedMouseAt(*forced, {20, 100}), id);
    EXPECT_EQ(forced->mDragReleasePos, ISliderAttribute::kClick);
    // The press puts kValue in place of the configured position and the release brings kClick
    // back, so the override lasts for one gesture.
    forced->InterceptMouseEvent(ISlider::kPress, TimedMouseAt(*forced, {20, 100}), id);
    EXPECT_EQ(forced->mDragReleasePos, ISliderAttribute::kValue);
    forced->InterceptMouseEvent(ISlider::kRelease, TimedMouseAt(*forced, {20, 100}), id);
    EXPECT_EQ(forced->mDragReleasePos, ISliderAttribute::kClick);
}

TEST_F(SliderFader, PaintsTheShapeOrNothingAndHitsOnlyTheThumb)
{
    mTable.params[2].value = 0.5f;
    // A red rectangle 20 long at 0.5 on a 200 px track: rows 90..109.
    auto fader = Vertical(R"(fader-size="20" fader-color="ffff0000" enable-hit-test="1")");
    PaintProbe probe(40, 200, juce::Colours::transparentBlack, "rectangle");
    probe.PaintComponent(*fader);
    EXPECT_EQ(probe.At(20, 90), juce::Colours::red);
    EXPECT_EQ(probe.At(20, 109), juce::Colours::red);
    EXPECT_EQ(probe.At(20, 89).getAlpha(), 0);
    EXPECT_EQ(probe.At(20, 110).getAlpha(), 0);
    EXPECT_TRUE(fader->hitTest(20, 95));
    EXPECT_FALSE(fader->hitTest(20, 50));
    probe.Save("rectangle");

    // No fill colour is given here, so there is no shape to draw and none to hit.
    auto none = Vertical(R"(fader-size="20" enable-hit-test="1")");
    PaintProbe empty(40, 200);
    empty.PaintComponent(*none);
    EXPECT_EQ(empty.CountPainted(), 0);
    // Steps of 10 include y 90 and y 100, which a filled thumb of this size would cover.
    for (int y = 0; y < 200; y += 10)
        EXPECT_FALSE(none->hitTest(20, y)) << y;

    // A circle of diameter 20 with padding that does not apply to it.
    auto circle = Vertical(R"(fader-size="20" fader-shape="circle" fader-color="ff00ff00" fader-padding-width="15")");
    PaintProbe round(40, 200, juce::Colours::transparentBlack, "circle");
    round.PaintComponent(*circle);
    // JUCE's lime is the full green ff00ff00 used as the fill; its colour named green is darker.
    // The comparison is approximate to allow for smoothed edges.
    EXPECT_TRUE(NearColour(round.At(20, 100), juce::Colours::lime));
    // The middle of this pixel is 8.5 px from the centre on both axes, about 12 px away and beyond
    // the radius of 10. On row 100 the same column is within the radius.
    EXPECT_EQ(round.At(11, 91).getAlpha(), 0); // outside the circle, inside its box
    EXPECT_TRUE(NearColour(round.At(11, 100), juce::Colours::lime));
    round.Save("circle");
}

TEST_F(SliderFader, VerticalArrowsSitAboveAndBelowTheThumb)
{
    mTable.params[2].value = 0.5f;
    auto fader = Vertical(R"(fader-size="20" fader-color="ffff0000" fader-display-arrows="1"
                             fader-arrows-font="DejaVu Sans" fader-arrows-size="14" fader-arrows-color="ff0000ff"
                             fader-arrow-next-icon="A" fader-arrow-prev-icon="V" fader-arrows-spacing="2")");
    PaintProbe probe(40, 200, juce::Colours::transparentBlack, "arrows");
    probe.PaintComponent(*fader);
    // Counts pixels that are strongly blue with little red, which leaves out the red thumb, the
    // empty background and the faint edges of the glyphs.
    const auto blueIn = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 40; ++x)
                count += probe.At(x, y).getBlue() > 200 && probe.At(x, y).getRed() < 50 ? 1 : 0;
        return count;
    };
    // A 14 px glyph and the 2 px spacing fit in the 20 rows next to the thumb. The count is a
    // lower limit because the exact pixels depend on how the font is drawn.
    EXPECT_GT(blueIn(70, 90), 10);   // next glyph above the thumb (rows 90..109)
    EXPECT_GT(blueIn(110, 130), 10); // previous glyph below it
    EXPECT_EQ(blueIn(0, 60), 0);
    EXPECT_EQ(blueIn(140, 200), 0);
    probe.Save("arrows");
}

TEST_F(SliderFader, PressOutsideTheThumbJumpsToThePointer)
{
    mTable.params[2].value = 0.5f;
    auto fader = Vertical(R"(fader-size="20" fader-color="ffff0000")");
    ParamId id = 2;
    // y 100 is on the thumb, so the press is left to the slider: the call returns false and no
    // parameter call is made.
    EXPECT_FALSE(fader->InterceptMouseEvent(ISlider::kPress, TimedMouseAt(*fader, {20, 100}), id));
    EXPECT_TRUE(mTable.journal.calls.empty());
    // y 50 is above the thumb, whose top row is 90. The value comes from the pointer over the full
    // height, 1 - 50 / 200 = 0.75; over the 180 px the thumb can travel it would be about 0.78.
    EXPECT_TRUE(fader->InterceptMouseEvent(ISlider::kPress, TimedMouseAt(*fader, {20, 50}), id));
    EXPECT_NEAR(mTable.params[2].value, 0.75f, 1e-4f);
    ASSERT_FALSE(mTable.journal.calls.empty());
    // The gesture must be opened before the new value is written, so begin comes first in the
    // journal.
    EXPECT_EQ(mTable.journal.calls.front(), "begin 2");
    // Without "jump-to-mouse" the press goes to the slider's own drag.
    auto still = Vertical(R"(fader-size="20" fader-color="ffff0000" jump-to-mouse="false")");
    EXPECT_FALSE(still->InterceptMouseEvent(ISlider::kPress, TimedMouseAt(*still, {20, 10}), id));
    // A press for another parameter is not the thumb's.
    ParamId other = 3;
    // The position would cause a jump, but the id differs from the slider's own parameter 2.
    EXPECT_FALSE(fader->InterceptMouseEvent(ISlider::kPress, TimedMouseAt(*fader, {20, 10}), other));
}

TEST_F(SliderFader, SlotsAndPopupPosition)
{
    mTable.params[2].value = 0.5f;
    auto fader = Vertical(R"(fader-size="20" fader-color="ffff0000")");
    WithFader& thumb = Fader(*fader);
    // Created before the first slot call, so the single line counted below also shows that the
    // accepted colour logged nothing.
    LogLines log;
    // The signature is spelled out and the text wrapped in a std::string so that both match the
    // slot's parameter type.
    CallSlot<void(const std::string&)>(*fader, "SetFaderColor", std::string("FF00FF00"));
    EXPECT_EQ(thumb.mFaderColour.getARGB(), 0xFF00FF00u);
    CallSlot<void(const std::string&)>(*fader, "SetFaderColor", std::string("zz"));
    EXPECT_EQ(thumb.mFaderColour.getARGB(), 0xFF00FF00u); // kept, and logged
    EXPECT_EQ(log.Lines().size(), 1u);
    // Six digits are read as a whole ARGB number, not as an opaque RGB colour. The alpha is
    // therefore 0, and the fill becomes fully transparent.
    CallSlot<void(const std::string&)>(*fader, "SetFaderColor", std::string("00FF00"));
    EXPECT_EQ(thumb.mFaderColour.getARGB(), 0x0000FF00u);
    PaintProbe probe(40, 200);
    probe.PaintComponent(*fader);
    EXPECT_EQ(probe.CountPainted(), 0); // a transparent fill removes the shape
    // A 0x prefix and lower-case digits are accepted as well.
    CallSlot<void(const std::string&)>(*fader, "SetFaderBorderColor", std::string("0xff0000ff"));
    EXPECT_EQ(thumb.mBorderColour.getARGB(), 0xFF0000FFu);

    EXPECT_EQ(fader->GetSliderPopupPosition(), fader->GetPopupPosition()); // no tracking: the slider's own
    auto tracking = Vertical(R"(fader-size="20" fader-color="ffff0000" fader-tooltip-tracking="1")");
    // With tracking, the popup sits at the slider's right edge, x 40, level with the thumb's
    // centre at y 100.
    EXPECT_EQ(tracking->GetSliderPopupPosition(), (std::array<int32_t, 2>{40, 100}));
}

TEST_F(SliderFader, MapWritesStoreWithoutChecks)
{
    auto fader = Vertical(R"(fader-size="20")");
    const AttributesMap& map = fader->GetAttributesMap();
    // An attribute is written in two steps: the parser turns the text into a value, and the setter
    // stores that value on the slider.
    map.GetEntry("fader-shape").setter(*fader, map.GetEntry("fader-shape").parser("moustache-box", "s"));
    EXPECT_EQ(Fader(*fader).mShape, WithFader::SShape::kMoustacheBox);
    // An unknown name is already refused by the parser, so it does not reach a setter.
    EXPECT_THROW(map.GetEntry("fader-shape").parser("square", "s"), Ondrel::CException);
    EXPECT_EQ(static_cast<float>(map.GetEntry("fader-arrows-size").defaultValue), -1.0f);
}

} // namespace
