// The image-strip slider of the "knob" and "fader" tags: how its XML gives
// the frame count and style, which frame or bar a value shows, its build
// errors and messages, its painting and its hit test.
#include "LogLines.h"
#include "PaintProbe.h"
#include "widgets/sliders/SliderFactoryFixture.h"
#include "widgets/sliders/core/DoubleSlider.h"
#include "widgets/sliders/core/HoverableSlider.h"
#include "widgets/sliders/core/Slider.h"

#include <gtest/gtest.h>

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

// Fixture for the strip slider tests, and the base of the three narrower fixtures further down.
// Parameter values live in mTable, where the XML's "Cutoff" is entry 2. A test writes the table
// first and builds the slider after, because a built slider does not see a table write until
// UpdateViewFromModel is called. mXml holds one document at a time, so building a second slider
// replaces the XML of the first.
class StripSlider : public SliderFactoryFixture {
protected:
    // A strip of count frames of 8 x 8 (or size x size), frame n filled with colour(n), under name (a ".png" and its ".astr").
    std::string Strip(const std::string& name, int count, const std::function<juce::Colour(int)>& colour)
    {
        // The short form fixes the frame size at 8 x 8. That is enough when a test looks at frame
        // numbers or at the alpha of a flat colour.
        return Strip(name, count, 8, colour);
    }
    std::string Strip(const std::string& name, int count, int size, const std::function<juce::Colour(int)>& colour)
    {
        std::vector<std::string> frames;
        // Frames count from 1, as GetFrameIndex does, so colour(n) is the colour of the frame the
        // slider reports as n.
        for (int n = 1; n <= count; ++n)
            frames.push_back(EncodePng(size, size, colour(n)));
        // The .png holds the first frame only and the .astr holds the full strip, so a frame above
        // 1 can only come from the .astr. Callers end name with "_" and the count, as in
        // "knob_64", because the slider takes its frame count from there when the XML has no
        // image-nb.
        const std::string png = mResources.Write(name + ".png", EncodePng(size, size, colour(1)));
        mResources.Write(name + ".astr", EncodeStrip(size, size, frames));
        // The XML names the .png, so that is the path handed back. The .astr is found beside it
        // under the same base name.
        return png;
    }
    // Builds a slider the way a loaded view would have it. The bounds are set before
    // UpdateAfterChildrenLoading because that call takes the current height as the reference
    // height. In the other order the reference would not be the height the test asked for.
    std::unique_ptr<Slider> Make(const std::string& attributes, int width = 100, int height = 100)
    {
        mXml = std::make_unique<MutableXml>("<knob param=\"Cutoff\" " + attributes + "/>");
        auto built = Slider::Create(mXml->Root(), "s", nullptr, mShared);
        // Create returns a pointer to a base type, so ownership is released and taken again under
        // the concrete type, which gives the tests access to Slider's own getters.
        std::unique_ptr<Slider> slider(dynamic_cast<Slider*>(built.release()));
        slider->setBounds(0, 0, width, height);
        slider->UpdateAfterChildrenLoading();
        return slider;
    }
    // Runs the same build as Make and keeps only the exception text. The slider is a temporary, so
    // nothing of it outlives the call.
    std::string MakeError(const std::string& attributes)
    {
        return CExceptionMessage([&] { Make(attributes); });
    }
};

TEST_F(StripSlider, FrameCountsFramesAndPositions)
{
    const std::string strip = Strip("knob_64", 64, [](int) { return juce::Colours::red; });
    const std::string single = Png("knob.png", 8, 8, juce::Colours::red);
    // No image-nb is given here: the 64 comes from the end of the file name. The next case has a
    // name without a number and fails for that reason.
    EXPECT_EQ(Make("image=\"" + strip + "\"")->GetImageCount(), 64);
    EXPECT_EQ(MakeError("image=\"" + single + "\""), "Attribute (image-nb) required not defined");
    // A bar style does not need a strip, so a single image is accepted and the frame count stays
    // 0. alpha-hit-test="0" is what a bar with one image is expected to carry. Without it the
    // build logs a message.
    EXPECT_EQ(Make("image=\"" + single + "\" style=\"kVerticalBar\" alpha-hit-test=\"0\"")->GetImageCount(), 0);

    struct Case {
        float value;
        const char* extra;
        int frame;
    };
    // With 64 frames the value 0 shows frame 1 and the value 1 shows frame 64. 0.5 falls between
    // frames 32 and 33 and takes the upper one. style-reverse turns the range round, so 1 shows
    // frame 1.
    const Case cases[] = {{1.0f, "", 64}, {0.5f, "", 33}, {0.0f, "", 1}, {1.0f, "style-reverse=\"1\"", 1}};
    for (const Case& c : cases) {
        // The value goes into the table before Make, since the frame is worked out while the
        // slider is built.
        mTable.params[2].value = c.value;
        EXPECT_EQ(Make("image=\"" + strip + "\" " + c.extra)->GetFrameIndex(), c.frame) << c.value << c.extra;
    }

    mTable.params[2].value = 0.5f;
    mTable.params[2].items = {"a", "b", "c", "d"};
    // Four items give the positions 0, 1/3, 2/3 and 1. The value 0.5 is 1.5 steps along, which
    // rounds up to step 2, hence 2/3.
    EXPECT_FLOAT_EQ(Make("style=\"kVerticalBar\"")->GetDisplayedPosition(), 2.0f / 3.0f);
    mTable.params[2].items = {"a"};
    // One item leaves no steps to divide the range by, so the position is 0 whatever the value is.
    EXPECT_FLOAT_EQ(Make("style=\"kVerticalBar\"")->GetDisplayedPosition(), 0.0f);
    // The items are cleared so that the sliders built below see a continuous parameter again.
    mTable.params[2].items.clear();

    // inner-width is a fraction of the component, so 1.5 is limited to 1.
    EXPECT_EQ(Make("style=\"kVerticalBar\" inner-width=\"1.5\"")->GetInnerWidth(), 1.0f);
    // One focused colour alone does not count. The background and the border must both be given
    // before the slider has focused colours.
    EXPECT_FALSE(Make("style=\"kVerticalBar\" focused-bg-color=\"ff00ff00\"")->HasFocusedColours());
    EXPECT_TRUE(Make("style=\"kVerticalBar\" focused-bg-color=\"ff00ff00\" focused-border-color=\"ff0000ff\"")
                    ->HasFocusedColours());
    // The word "false" still turns typing on for this attribute, so a layout that wants no typing
    // has to leave type-value out.
    EXPECT_TRUE(Make("style=\"kDraggableText\" type-value=\"false\"")->IsTypeValue());
}

TEST_F(StripSlider, BuildErrorsAndMessages)
{
    // The log capture has to exist before the first Make, because the messages under test are
    // written during the build.
    LogLines log;
    const std::string strip = Strip("knob_4", 4, [](int) { return juce::Colours::red; });
    auto unknown = Make("image=\"" + strip + "\" style=\"kVerticalSlider\"");
    // An unknown style is not an error: the slider is built as a rotary knob, and the only trace
    // is the log line checked below.
    EXPECT_EQ(unknown->GetStyle(), Slider::kRotaryKnob);
    // This is an ASSERT because the next lines index the first entry, which would be out of range
    // on an empty log.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines()[0].category, "description");
    EXPECT_NE(log.Lines()[0].message.find("unknown style :kVerticalSlider, set it to default value kRotaryKnob"),
              std::string::npos);

    // The "_4" lets the build get past the frame count, so the error is about the missing strip
    // and not about image-nb.
    EXPECT_EQ(MakeError(R"(image="missing_4.png")"), "Can't find image strip missing_4.png for slider s");
    // A fader takes a single cursor image, so no count is needed in the name and the message
    // speaks of an image instead of a strip.
    EXPECT_EQ(MakeError(R"(image="nothere.png" style="kVerticalFader")"), "Can't find image nothere.png for slider s");
    // Cutoff has no items here and is therefore continuous, which makes the offset a build error.
    // In a double slider the same text is only logged when the second parameter is selected.
    EXPECT_EQ(MakeError(R"(style="kVerticalBar" discrete-value-offset="1")"),
              "The slider attribute discrete-value-offset can be used only for discrete parameters.");

    // The lines of the earlier builds are dropped so that the count of exactly one belongs to the
    // fader.
    log.Clear();
    const std::string single = Png("cursor.png", 8, 4, juce::Colours::red);
    auto fader = Make("image=\"" + single + "\" style=\"kVerticalFader\"");
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Lines()[0].category, "gui");
    EXPECT_NE(log.Lines()[0].message.find("The Fader/Bar slider s with only one image should have the attribute "
                                          "alpha-hit-test to 0. The fader/bar is not supported in the hittest."),
              std::string::npos);
    EXPECT_TRUE(fader->hitTest(0, 0)); // alpha hit testing is off now
}

TEST_F(StripSlider, BarsIconGhostAndCursorGeometry)
{
    // With the origin at 0.5 and the value at 0.25, a 100 px wide bar covers columns 25 to 49. The
    // four probes sit on both sides of each edge, so a shift of one pixel fails the test.
    mTable.params[2].value = 0.25f;
    auto bar = Make(R"(style="kHorizontalBar" origin="0.5" alpha-hit-test="0")", 100, 20);
    // There is no image, so the bar is drawn in the foreground colour. It is set to a known one
    // for the pixel checks.
    bar->Foreground().SetColour(juce::Colours::red);
    PaintProbe probe(100, 20, juce::Colours::transparentBlack, "bar");
    probe.PaintComponent(*bar);
    EXPECT_EQ(probe.At(24, 10).getAlpha(), 0);
    EXPECT_EQ(probe.At(25, 10), juce::Colours::red);
    EXPECT_EQ(probe.At(49, 10), juce::Colours::red);
    EXPECT_EQ(probe.At(50, 10).getAlpha(), 0);
    probe.Save("horizontal-bar");

    mTable.params[2].value = 0.5f;
    // The bar runs from the origin (top) to the value: rows 0..49.
    auto icon = Make(R"(style="kDraggableIcon" inner-width="0.3")", 100, 100);
    // inner-width 0.3 of 100 px gives a band 30 px wide, columns 15 to 44. The probes use row 25,
    // which lies well inside the painted rows.
    icon->Foreground().SetColour(juce::Colours::blue);
    PaintProbe iconProbe(100, 100, juce::Colours::transparentBlack, "icon");
    iconProbe.PaintComponent(*icon);
    EXPECT_EQ(iconProbe.At(14, 25).getAlpha(), 0);
    EXPECT_EQ(iconProbe.At(15, 25), juce::Colours::blue);
    EXPECT_EQ(iconProbe.At(44, 25), juce::Colours::blue);
    EXPECT_EQ(iconProbe.At(45, 25).getAlpha(), 0);
    iconProbe.Save("icon");

    // The ghost colour pulls both extremes towards grey, white down to CD and black up to 31, and
    // gives both the same alpha, 8E.
    EXPECT_EQ(Slider::GhostColourOf(juce::Colour(0xFFFFFFFFu)).getARGB(), 0x8ECDCDCDu);
    EXPECT_EQ(Slider::GhostColourOf(juce::Colour(0xFF000000u)).getARGB(), 0x8E313131u);

    // The cursor is as wide as the fader, 20 px, so it is drawn unscaled and its height stays 10.
    const std::string cursor = Png("cursor.png", 20, 10, juce::Colours::red);
    auto fader = Make("image=\"" + cursor + "\" style=\"kVerticalFader\" cropping-min=\"5\" alpha-hit-test=\"0\"", 20,
                      200);
    // At value 0 the cursor rests on the bottom edge, 200 - 10 = 190. cropping-min="5" lets it
    // pass the top by 5 px at value 1, so its travel is 195 px and not 190.
    EXPECT_EQ(fader->GetCursorBounds(20, 10, 1.0f).getY(), -5);
    EXPECT_EQ(fader->GetCursorBounds(20, 10, 0.0f).getY(), 190);
}

TEST_F(StripSlider, GhostFramesOnlyWhenAskedAndAlphaHitTest)
{
    mTable.params[2].value = 0.0f;
    // The two alphas, 63 and 64, sit on either side of the hit test's threshold. Each frame is one
    // flat colour, so it does not matter which pixel of it the point (4, 4) falls on.
    const std::string strip = Strip("hit_2", 2, [](int n) { return juce::Colour(n == 1 ? 0x3FFF0000u : 0x40FF0000u); });
    auto knob = Make("image=\"" + strip + "\"");
    EXPECT_FALSE(knob->hitTest(4, 4)); // alpha 63
    mTable.params[2].value = 1.0f;
    // Writing the table does not move the slider by itself. This call brings the shown frame up to
    // date, and the hit test then reads the alpha of frame 2.
    knob->UpdateViewFromModel(2);
    EXPECT_EQ(knob->GetFrameIndex(), 2);
    EXPECT_TRUE(knob->hitTest(4, 4)); // alpha 64

    knob->SetExternalValue(2, 0.9f);
    EXPECT_EQ(knob->GetGhostFrameIndex(), 1); // no "show-ghost": ignored
    auto ghost = Make("image=\"" + strip + "\" show-ghost=\"1\"");
    // With two frames, 0.9 belongs to the second. The ghost follows the external value here, while
    // the slider without show-ghost left its ghost at frame 1.
    ghost->SetExternalValue(2, 0.9f);
    EXPECT_EQ(ghost->GetGhostFrameIndex(), 2);
}

} // namespace

namespace {

TEST_F(StripSlider, ReverseAndDiscretizationSlots)
{
    const std::string strip = Strip("knob_8", 8, [](int) { return juce::Colours::red; });
    mTable.params[2].value = 1.0f;
    auto knob = Make("image=\"" + strip + "\"");
    // The slot is called by its name and its signature, so both must match the registered ones.
    // Reversing takes effect on the position at once, but the frame index is stored and only
    // changes with UpdateViewFromModel.
    CallSlot<void(int)>(*knob, "Reverse", 1);
    EXPECT_FLOAT_EQ(knob->GetDisplayedPosition(), 0.0f);
    EXPECT_EQ(knob->GetFrameIndex(), 8); // no repaint or frame update from the slot itself
    knob->UpdateViewFromModel(2);
    EXPECT_EQ(knob->GetFrameIndex(), 1);
    CallSlot<void(int)>(*knob, "Reverse", 0);
    EXPECT_FLOAT_EQ(knob->GetDisplayedPosition(), 1.0f);
    CallSlot<void(int)>(*knob, "SetNbDiscretizationSteps", 5);
    EXPECT_EQ(knob->mNbDiscretizationSteps, 5);
}

} // namespace

namespace {

// Builds sliders that swap to a second strip while the mouse is over them. It reuses the strip
// writer and the shared XML member of its base.
class HoverableKnob : public StripSlider {
protected:
    // Unlike Make, this sets no bounds: the component takes its size from its strips, which the
    // test checks through getBounds.
    std::unique_ptr<HoverableSlider> MakeHoverable(const std::string& attributes)
    {
        mXml = std::make_unique<MutableXml>("<hoverable_knob param=\"Cutoff\" " + attributes + "/>");
        auto built = HoverableSlider::Create(mXml->Root(), "s", nullptr, mShared);
        return std::unique_ptr<HoverableSlider>(dynamic_cast<HoverableSlider*>(built.release()));
    }
};

TEST_F(HoverableKnob, HoverStripSizeAndHitCircle)
{
    // The two strips differ in size on purpose. The 80 px frame sits in the middle of the 100 px
    // component and covers 10 to 89 on both axes, while the hover frame fills the component from
    // edge to edge.
    const std::string normal = Strip("normal_4", 4, 80, [](int) { return juce::Colours::red; });
    const std::string hover = Strip("hover_4", 4, 100, [](int) { return juce::Colours::blue; });
    auto knob = MakeHoverable("image=\"" + normal + "\" hover-image=\"" + hover + "\" hit-radius=\"0.64\"");
    EXPECT_EQ(knob->getBounds(), juce::Rectangle<int>(0, 0, 100, 100)); // the size of the wider (hover) strip

    // 41 px from the centre: 1681 >= 2500 x 0.64; 39 px: on to the alpha test (opaque here).
    EXPECT_FALSE(knob->hitTest(50 + 41, 50));
    // hit-radius scales the square of the half width, not the radius itself: 50 x 50 x 0.64 =
    // 1600, a circle of 40 px. At 39 px the square is 1521, which is inside, and column 89 is the
    // last one the normal frame covers.
    EXPECT_TRUE(knob->hitTest(50 + 39, 50));

    PaintProbe normalProbe(100, 100, juce::Colours::transparentBlack, "normal");
    normalProbe.PaintComponent(*knob);
    EXPECT_EQ(normalProbe.At(9, 50).getAlpha(), 0);
    EXPECT_EQ(normalProbe.At(10, 10), juce::Colours::red);
    EXPECT_EQ(normalProbe.At(89, 89), juce::Colours::red);
    EXPECT_EQ(normalProbe.At(90, 50).getAlpha(), 0);
    normalProbe.Save("normal");

    // Entering only changes which image key is current. The paint that follows shows that the key
    // decides which strip is drawn.
    knob->mouseEnter(TimedMouseAt(*knob, {50, 50}));
    EXPECT_EQ(knob->GetCurrentImageKey(), HoverableSlider::kHoverImageKey);
    PaintProbe hoverProbe(100, 100, juce::Colours::transparentBlack, "hover");
    hoverProbe.PaintComponent(*knob);
    EXPECT_EQ(hoverProbe.At(0, 0), juce::Colours::blue);
    EXPECT_EQ(hoverProbe.At(99, 99), juce::Colours::blue);
    hoverProbe.Save("hover");
    knob->mouseExit(TimedMouseAt(*knob, {150, 50}));
    EXPECT_EQ(knob->GetCurrentImageKey(), "image");

    // The hover image is required here, so a plain knob's XML does not build as a hoverable one.
    EXPECT_EQ(CExceptionMessage([&] { MakeHoverable("image=\"" + normal + "\""); }),
              "Attribute (hover-image) required not defined");
    // Neither file exists, and the error names the main strip, so that one is looked up before the
    // hover strip.
    EXPECT_EQ(CExceptionMessage([&] { MakeHoverable(R"(image="nothere_4.png" hover-image="x.png")"); }),
              "Can't find image strip nothere_4.png for slider s");
}

} // namespace

namespace {

// Builds sliders that edit two parameters, Cutoff (table entry 2) and Sw (entry 3), with one of
// them shown at a time.
class DoubleKnob : public StripSlider {
protected:
    std::unique_ptr<DoubleSlider> MakeDouble(const std::string& attributes = "style=\"kVerticalBar\"")
    {
        // The second parameter comes from the multiple_params child element and not from an
        // attribute. unbounded-drag="0" is set so that the drags can be given as plain mouse
        // positions.
        mXml = std::make_unique<MutableXml>("<double_knob param=\"Cutoff\" unbounded-drag=\"0\" " + attributes +
                                            "><multiple_params param=\"Sw\"/></double_knob>");
        auto built = DoubleSlider::Create(mXml->Root(), "s", nullptr, mShared);
        std::unique_ptr<DoubleSlider> slider(dynamic_cast<DoubleSlider*>(built.release()));
        slider->setBounds(0, 0, 40, 200);
        slider->UpdateAfterChildrenLoading();
        return slider;
    }
    // A press at y 100, a drag to y and the release, with mods.
    void Gesture(DoubleSlider& slider, float y, juce::ModifierKeys mods = {})
    {
        // The press point is passed with each event, because a drag event carries both where the
        // mouse is and where it went down.
        const juce::Point<float> down{10.0f, 100.0f};
        slider.mouseDown(TimedMouseAt(slider, down, down, mods));
        slider.mouseDrag(TimedMouseAt(slider, {10.0f, y}, down, mods));
        slider.mouseUp(TimedMouseAt(slider, {10.0f, y}, down, mods));
    }
};

TEST_F(DoubleKnob, ModifierGesturesEditTheSecondParameter)
{
    mTable.params[2].value = 0.5f;
    mTable.params[3].value = 0.5f;
    mTable.params[2].defaultValue = 0.1f;
    mTable.params[3].defaultValue = 0.9f;
    auto knob = MakeDouble();
    // Going from y 100 to 75 is 25 px up, and 25 / 250 adds 0.1 to 0.5. The second value is
    // checked too, since a plain drag must leave it alone.
    Gesture(*knob, 75.0f); // 25 px up at 1/250 per pixel
    EXPECT_NEAR(mTable.params[2].value, 0.6f, 1e-4f);
    EXPECT_NEAR(mTable.params[3].value, 0.5f, 1e-6f);

    // Shift sends the same movement to the second parameter for this gesture only. The first keeps
    // the 0.6 it had, and after the release it is the main parameter again.
    Gesture(*knob, 75.0f, juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR(mTable.params[3].value, 0.6f, 1e-4f);
    EXPECT_NEAR(mTable.params[2].value, 0.6f, 1e-4f);
    EXPECT_EQ(knob->GetMainParamId(), 2); // the first parameter is shown again

    // The right button alone edits the second parameter at the normal rate, Ctrl fine-tunes it.
    const auto right = TimedMouseAt(*knob, {}, {}, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    const auto ctrl = TimedMouseAt(*knob, {}, {}, juce::ModifierKeys(juce::ModifierKeys::ctrlModifier));
    // In this slider the right button picks the parameter and does not slow the drag. In the plain
    // slider it does slow it, to 4000 px per range.
    EXPECT_FLOAT_EQ(knob->GetEffectiveSensitivity(right, 3), 1.0f / 250.0f);
    EXPECT_FLOAT_EQ(knob->GetEffectiveSensitivity(ctrl, 3), 1.0f / 4000.0f);

    mTable.journal.calls.clear();
    // One double click puts both parameters back to their own defaults, 0.1 and 0.9, not just the
    // one being shown.
    knob->mouseDoubleClick(TimedMouseAt(*knob, {10.0f, 100.0f}));
    EXPECT_FLOAT_EQ(mTable.params[2].value, 0.1f);
    EXPECT_FLOAT_EQ(mTable.params[3].value, 0.9f);
}

TEST_F(DoubleKnob, TheShownParameterDecidesDiscreteSteps)
{
    mTable.params[2].items = {"a", "b", "c", "d"};
    auto knob = MakeDouble();
    EXPECT_EQ(knob->GetStepCount(), 4);
    // SelectParam takes the position among the slider's own parameters, 0 or 1, and not the table
    // index, 2 or 3. A step count of -1 stands for a continuous parameter.
    knob->SelectParam(1);
    EXPECT_EQ(knob->GetStepCount(), -1); // the continuous second parameter shows as continuous
    knob->SelectParam(0);
    EXPECT_EQ(knob->GetStepCount(), 4);

    // An offset that only the first parameter allows is logged for the second, never thrown.
    LogLines log;
    // This build succeeds because Cutoff still has its four items and the offset is checked
    // against the first parameter.
    auto offset = MakeDouble(R"(style="kVerticalBar" discrete-value-offset="1")");
    log.Clear();
    // Selecting happens while the slider is in use, so the offset that does not fit the continuous
    // parameter gives one log line and the switch still goes through.
    offset->SelectParam(1);
    EXPECT_EQ(offset->GetStepCount(), -1);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Lines()[0].category, "gui");
    EXPECT_NE(log.Lines()[0].message.find("discrete-value-offset can be used only"), std::string::npos);

    EXPECT_EQ(CExceptionMessage([&] { MakeDouble(R"(image="missing_4.png")"); }),
              "Can't find image strip missing_4.png for double slider s");
}

} // namespace

namespace {

TEST_F(StripSlider, CircularDragsAndDiscretizationSteps)
{
    // Plays one whole gesture through the given y positions. The release uses the last of them, so
    // the list must not be empty.
    const auto drag = [](Slider& slider, std::initializer_list<float> ys) {
        const juce::Point<float> down{50.0f, 50.0f};
        slider.mouseDown(TimedMouseAt(slider, down, down));
        for (float y : ys)
            slider.mouseDrag(TimedMouseAt(slider, {50.0f, y}, down));
        slider.mouseUp(TimedMouseAt(slider, {50.0f, *(ys.end() - 1)}, down));
    };
    struct Case {
        float start;
        float y; // 25 px is a tenth of the range
        float shown;
    };
    // Both cases cross an end of the range. 0.95 + 0.1 = 1.05 comes round to 0.05, and 0.02 - 0.1
    // = -0.08 comes round to 0.92. Without circular they would stop at 1 and 0.
    const Case circular[] = {{0.95f, 25.0f, 0.05f}, {0.02f, 75.0f, 0.92f}};
    for (const Case& c : circular) {
        mTable.params[2].value = c.start;
        auto knob = Make(R"(style="kVerticalBar" circular="1" unbounded-drag="0")");
        drag(*knob, {c.y});
        EXPECT_NEAR(knob->GetDisplayedPosition(), c.shown, 1e-4f) << c.start;
    }

    mTable.params[2].value = 0.0f;
    auto stepped = Make(R"(style="kVerticalBar" unbounded-drag="0")");
    // Five steps give the values 0, 0.25, 0.5, 0.75 and 1 on a parameter that is itself
    // continuous.
    CallSlot<void(int)>(*stepped, "SetNbDiscretizationSteps", 5);
    const juce::Point<float> down{50.0f, 50.0f};
    stepped->mouseDown(TimedMouseAt(*stepped, down, down));
    // The first step is reached at 0.1, not at 0.125, which would be halfway to 0.25. That fits
    // rounding value x 5 and dividing by 4: 0.09 x 5 = 0.45 gives step 0, and 0.1 x 5 = 0.5 gives
    // step 1.
    stepped->mouseDrag(TimedMouseAt(*stepped, {50.0f, 50.0f - 22.5f}, down)); // 0.09
    EXPECT_FLOAT_EQ(mTable.params[2].value, 0.0f);
    // The drag has to keep its unrounded distance. Had it gone on from the rounded 0, the 2.5 px
    // since the last event would add only 0.01 and the step would not be reached.
    stepped->mouseDrag(TimedMouseAt(*stepped, {50.0f, 25.0f}, down)); // 0.1
    EXPECT_FLOAT_EQ(mTable.params[2].value, 0.25f);
    stepped->mouseUp(TimedMouseAt(*stepped, {50.0f, 25.0f}, down));

    auto toggle = Make(R"(style="kVerticalBar" unbounded-drag="0")");
    // With two steps the slider works as a switch: a press and release at the same point flips the
    // value, and a second click flips it back.
    CallSlot<void(int)>(*toggle, "SetNbDiscretizationSteps", 2);
    mTable.params[2].value = 0.0f;
    toggle->mouseDown(TimedMouseAt(*toggle, down, down));
    toggle->mouseUp(TimedMouseAt(*toggle, down, down));
    EXPECT_FLOAT_EQ(mTable.params[2].value, 1.0f);
    toggle->mouseDown(TimedMouseAt(*toggle, down, down));
    toggle->mouseUp(TimedMouseAt(*toggle, down, down));
    EXPECT_FLOAT_EQ(mTable.params[2].value, 0.0f);
}

} // namespace

namespace {

// The strip slider's drag rates, the jump to a press outside the cursor, its
// gestures around MIDI learn, the automatic reset and typed values.
class StripSliderMouse : public StripSlider {
protected:
    // A slider loaded at its size (the reference height is its height).
    std::unique_ptr<Slider> Loaded(const std::string& attributes, int width, int height)
    {
        // The two fixed attributes stand in the same element as the caller's, so attributes must
        // not name them again. The first keeps presses independent of image alpha, and the second
        // lets tests drive drags by position.
        auto slider = Make(R"(alpha-hit-test="0" unbounded-drag="0" )" + attributes, width, height);
        slider->UpdateAfterChildrenLoading();
        return slider;
    }
    // Sends a press whose current point and down point are the same. No release follows, so a test
    // can look at the value between press and drag.
    static void Press(Slider& slider, juce::Point<float> at, juce::ModifierKeys mods = {})
    {
        slider.mouseDown(TimedMouseAt(slider, at, at, mods));
    }
};

TEST_F(StripSliderMouse, DragRatesByStyleAndModifiers)
{
    using M = juce::ModifierKeys;
    // pixelsPerRange is the inverse of the sensitivity, the distance that takes a value from 0 to
    // 1. mods holds raw modifier flags, which are turned into a ModifierKeys object in the loop.
    struct Case {
        const char* attributes;
        bool discrete;
        int mods;
        float pixelsPerRange;
    };
    // 200 px high, 300 px wide.
    const Case cases[] = {
        {"", false, 0, 250.0f},
        {"", false, M::ctrlModifier, 4000.0f},
        {"", false, M::rightButtonModifier, 4000.0f},
        {R"(style="kVerticalFader")", true, 0, 400.0f},
        {R"(style="kVerticalFader")", true, M::ctrlModifier, 4000.0f},
        {R"(style="kVerticalBar")", true, 0, 250.0f},
        {R"(style="kVerticalFader" follow-mouse="1")", false, 0, 200.0f},
        {R"(style="kVerticalFader" follow-mouse="1")", false, M::ctrlModifier, 200.0f},
        {R"(style="kHorizontalBar" follow-mouse="1")", false, 0, 300.0f},
        {R"(style="kDraggableText" follow-mouse="1")", false, 0, 250.0f},
    };
    // With follow-mouse the range equals the component's own length, 200 px high or 300 px wide,
    // and Ctrl no longer slows it. kDraggableText keeps the default 250 even then. Having items
    // changes the rate of the fader but not that of the bar.
    for (const Case& c : cases) {
        // The items are replaced in each round, before the slider is built, so a discrete case
        // does not leak into the continuous one after it.
        mTable.params[2].items = c.discrete ? std::vector<std::string>{"a", "b", "c", "d"} : std::vector<std::string>{};
        auto slider = Loaded(c.attributes, 300, 200);
        const float s = slider->GetEffectiveSensitivity(TimedMouseAt(*slider, {}, {}, M(c.mods)), 2);
        EXPECT_FLOAT_EQ(1.0f / s, c.pixelsPerRange) << c.attributes << " mods " << c.mods;
    }
    mTable.params[2].items.clear();

    // The horizontal styles follow x: 60 px right on the default rate.
    mTable.params[2].value = 0.0f;
    auto bar = Loaded(R"(style="kHorizontalBar")", 300, 40);
    Press(*bar, {10.0f, 20.0f});
    // The mouse also moves 20 px up, which must not count: 60 / 250 = 0.24, whereas adding the
    // vertical part would give 0.32.
    bar->mouseDrag(TimedMouseAt(*bar, {70.0f, 0.0f}, {10.0f, 20.0f}));
    bar->mouseUp(TimedMouseAt(*bar, {70.0f, 0.0f}, {10.0f, 20.0f}));
    EXPECT_NEAR(mTable.params[2].value, 0.24f, 1e-5f);
}

TEST_F(StripSliderMouse, PressOutsideTheCursorJumps)
{
    struct Case {
        const char* attributes;
        int width, height;
        juce::Point<float> press;
        float value;
    };
    // A 20 px cursor on a 200 px fader at 0.5 tolerates 10 px either way.
    const Case cases[] = {
        {R"(style="kVerticalFader" fader-cursor-size="20")", 40, 200, {20.0f, 92.0f}, 0.5f},
        {R"(style="kVerticalFader" fader-cursor-size="20")", 40, 200, {20.0f, 80.0f}, 0.6f},
        {R"(style="kVerticalFader" fader-cursor-size="20")", 40, 200, {20.0f, 250.0f}, 0.0f},
        {R"(style="kVerticalFader")", 40, 200, {20.0f, 80.0f}, 0.5f},
        {R"(style="kRotaryKnob" fader-cursor-size="20")", 200, 200, {20.0f, 20.0f}, 0.5f},
        {R"(style="kHorizontalFader" fader-cursor-size="20")", 200, 40, {160.0f, 20.0f}, 0.8f},
        {R"(style="kDraggableIcon" fader-cursor-size="20")", 40, 200, {20.0f, 20.0f}, 0.9f},
    };
    // At 0.5 the cursor's centre is at y 100. A press at 92 is 8 px off and counts as a grab, so
    // the value stays. A press at 80 is 20 px off and jumps to 1 - 80 / 200 = 0.6, and one at 250
    // is limited to 0. Without fader-cursor-size, or on a rotary knob, there is no jump.
    for (const Case& c : cases) {
        mTable.params[2].value = 0.5f;
        auto slider = Loaded(c.attributes, c.width, c.height);
        Press(*slider, c.press);
        EXPECT_NEAR(mTable.params[2].value, c.value, 1e-5f) << c.attributes << " at " << c.press.toString();
        // The drag goes on from where the press put the value: 5 px more.
        const juce::Point<float> to = c.press + (c.width > c.height ? juce::Point<float>(5.0f, 0.0f)
                                                                    : juce::Point<float>(0.0f, -5.0f));
        // 5 px at 250 px per range adds 0.02 to whatever the press left. If the drag still started
        // from the old 0.5, the cases that jumped would fail here.
        slider->mouseDrag(TimedMouseAt(*slider, to, c.press));
        slider->mouseUp(TimedMouseAt(*slider, to, c.press));
        EXPECT_NEAR(mTable.params[2].value, c.value + 0.02f, 1e-5f) << c.attributes;
    }

    // Before the children are loaded the reference height (0) counts as the current height.
    mTable.params[2].value = 0.5f;
    // Built by hand because Make would already run UpdateAfterChildrenLoading, and this case needs
    // a slider that has its bounds but no reference height yet.
    mXml = std::make_unique<MutableXml>(
        R"(<knob param="Cutoff" style="kVerticalBar" fader-cursor-size="20" alpha-hit-test="0"/>)");
    std::unique_ptr<Slider> unloaded(dynamic_cast<Slider*>(Slider::Create(mXml->Root(), "s", nullptr, mShared).release()));
    unloaded->setBounds(0, 0, 40, 200);
    ASSERT_EQ(unloaded->GetReferenceHeight(), 0);
    // These are the two presses of the table above, 8 px and 20 px from the centre. They must
    // behave as on a loaded slider, holding the value and then jumping to 0.6.
    Press(*unloaded, {20.0f, 92.0f});
    EXPECT_FLOAT_EQ(mTable.params[2].value, 0.5f);
    Press(*unloaded, {20.0f, 80.0f});
    EXPECT_NEAR(mTable.params[2].value, 0.6f, 1e-5f);

    // While MIDI learn takes the mouse the press changes nothing, and the gesture still ends once.
    mTable.params[2].value = 0.5f;
    auto learning = Loaded(R"(style="kVerticalFader" fader-cursor-size="20")", 40, 200);
    // Learning is switched on after the slider is loaded, and the journal is cleared after that,
    // so the journal holds only what the mouse gesture causes.
    learning->GetMidiAssignable(2).SetMidiLearnOn(true);
    mTable.journal.calls.clear();
    Press(*learning, {20.0f, 20.0f});
    learning->mouseDrag(TimedMouseAt(*learning, {20.0f, 10.0f}, {20.0f, 20.0f}));
    learning->mouseUp(TimedMouseAt(*learning, {20.0f, 10.0f}, {20.0f, 20.0f}));
    // Selection entries are filtered out. What remains must be one begin and one end with nothing
    // between them, since a host that saw a begin without its end would keep the parameter's
    // gesture open.
    EXPECT_EQ(mTable.journal.Without("select"), (std::vector<std::string>{"begin 2", "end 2"}));
    EXPECT_FLOAT_EQ(mTable.params[2].value, 0.5f);
}

TEST_F(StripSliderMouse, AutomaticResetInTenSteps)
{
    mTable.params[2].value = 0.5f;
    mTable.params[2].defaultValue = 0.0f;
    auto slider = Loaded(R"(style="kVerticalBar" automatic-reset-ms="100")", 40, 200);
    Press(*slider, {20.0f, 100.0f});
    slider->mouseDrag(TimedMouseAt(*slider, {20.0f, 75.0f}, {20.0f, 100.0f}));
    slider->mouseUp(TimedMouseAt(*slider, {20.0f, 75.0f}, {20.0f, 100.0f}));
    ASSERT_NEAR(mTable.params[2].value, 0.6f, 1e-5f);
    // The values written by the drag are dropped, so that the ten counted below come from the
    // reset alone.
    mTable.journal.values.clear();
    for (int tick = 0; tick < 10; ++tick)
        slider->GetResetTimer().timerCallback();
    ASSERT_EQ(mTable.journal.values.size(), 10u);
    // From 0.6 to the default 0 in ten steps is 0.06 a step, so the first tick writes 0.54 and the
    // tenth lands on 0 itself, after which the timer stops.
    EXPECT_NEAR(mTable.journal.values.front(), 0.54f, 1e-5f);
    EXPECT_FLOAT_EQ(mTable.journal.values.back(), 0.0f);
    EXPECT_FALSE(slider->GetResetTimer().isTimerRunning());
}

TEST_F(StripSliderMouse, FineTunePrecisionCarriesIntoTheNextDrag)
{
    // 0..10, one decimal, two when fine-tuning; 250 px per range, 4000 with Ctrl.
    mTable.params[2].mapping = LinearMapping(0.0f, 10.0f);
    mTable.params[2].value = 0.35f;
    auto slider =
        Loaded(R"(style="kVerticalBar" mapping-precision="1" mapping-precision-finetune="2")", 40, 200);
    // Ctrl is combined with the left button, as in a real drag. The same modifiers go to the
    // press, the drag and the release, so the whole gesture is a fine one.
    const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
    Press(*slider, {20.0f, 100.0f}, ctrl);
    slider->mouseDrag(TimedMouseAt(*slider, {20.0f, 112.0f}, {20.0f, 100.0f}, ctrl)); // 12 px down: -0.03
    slider->mouseUp(TimedMouseAt(*slider, {20.0f, 112.0f}, {20.0f, 100.0f}, ctrl));
    // 12 px at 4000 px per range is 0.003, and moving down lowers the value: 0.35 becomes 0.347,
    // which the 0..10 mapping shows as 3.47.
    EXPECT_NEAR(mTable.params[2].value, 0.347f, 1e-5f);
    EXPECT_EQ(slider->GetValueText(2), "3.47") << "two decimals after a fine drag";

    // The next plain drag keeps the fine remainder 3.47 - 3.5 = -0.03: 4.5 shown as 4.47.
    Press(*slider, {20.0f, 100.0f});
    slider->mouseDrag(TimedMouseAt(*slider, {20.0f, 75.0f}, {20.0f, 100.0f})); // 25 px up: +0.1
    slider->mouseUp(TimedMouseAt(*slider, {20.0f, 75.0f}, {20.0f, 100.0f}));
    // Rounded to one decimal the result would be 4.5, a value of 0.45. The remainder kept from the
    // fine drag makes it 0.447, so a coarse move does not lose the earlier fine setting.
    EXPECT_NEAR(mTable.params[2].value, 0.447f, 1e-5f);
}

TEST_F(StripSliderMouse, ThumbCentreByStyleWherethePointerGoesBack)
{
    struct Case {
        // A std::string and not a char pointer, because the last case is joined together with the
        // cursor's path and has to own its text.
        std::string attributes;
        int width, height;
        float value;
        juce::Point<int> centre;
    };
    const std::string cursor = Png("cursor.png", 20, 10, juce::Colours::white);
    // m = int(0.05 H) (faders: at least half the cursor size); y = H - m - int(p (H - 2m)), x = m + int(p (W - 2m)).
    const Case cases[] = {
        {R"(style="kVerticalBar")", 40, 200, 0.25f, {20, 145}},
        {R"(style="kDraggableIcon")", 40, 200, 1.0f, {20, 10}},
        {R"(style="kVerticalFader" fader-cursor-size="40")", 40, 200, 0.25f, {20, 140}},
        {R"(style="kVerticalFaderAndBar")", 40, 200, 0.0f, {20, 190}},
        {R"(style="kHorizontalBar")", 300, 40, 0.5f, {150, 20}},
        {R"(style="kHorizontalFader" fader-cursor-size="20")", 300, 40, 0.5f, {150, 20}},
        {R"(style="kHorizontalFaderAndBar" fader-cursor-size="100")", 300, 40, 1.0f, {250, 20}},
        {R"(style="kRotaryKnob")", 64, 48, 0.8f, {32, 24}},
        {R"(style="kDraggableText")", 60, 20, 0.3f, {30, 10}},
        // A fader whose cursor is one image: that image's rectangle at the value (40 x 20 over a travel of 180).
        {R"(style="kVerticalFader" image=")" + cursor + "\"", 40, 200, 0.25f, {20, 145}},
    };
    for (const Case& c : cases) {
        mTable.params[2].value = c.value;
        auto slider = Loaded(c.attributes, c.width, c.height);
        // For the first case m is 10, so y = 200 - 10 - int(0.25 x 180) = 145. With a 40 px cursor
        // m is 20 and y = 200 - 20 - 40 = 140. Knobs and text have no moving thumb, so they give
        // the middle of the component at any value.
        EXPECT_EQ(slider->GetThumbCentre(slider->GetDisplayedPosition()), c.centre) << c.attributes;
        // The release point is optional by type. Comparing it with a filled optional also checks
        // that these styles do supply one.
        EXPECT_EQ(slider->GetOwnReleasePoint(), std::optional<juce::Point<int>>(c.centre)) << c.attributes;
    }
}

TEST_F(StripSliderMouse, TypedValues)
{
    // typed is what the user enters, value is the resulting 0..1 parameter value, and printed is
    // the exact text the commit may write to standard output.
    struct Case {
        const char* attributes;
        std::vector<std::string> items;
        const char* typed;
        float value;
        const char* printed;
    };
    // A 0..100 linear parameter at 0.5; typing passes the editor's filter.
    const Case cases[] = {
        {"", {}, "12.5", 0.125f, ""},
        {"", {}, "-3", 0.0f, ""},
        {R"(style-reverse="1")", {}, "25", 0.25f, ""},
        {"", {}, "abc", 0.5f, "std::invalid_argument"},
        {"", {}, "1e99", 1.0f, ""}, // filtered to "199": the range's end
        {R"(discrete-value-offset="1")", {"a", "b", "c", "d"}, "3", 2.0f / 3.0f, ""},
        {R"(discrete-value-offset="1")", {"a", "b", "c", "d"}, "0", 0.0f, ""},
    };
    // Typed numbers are in mapped units, so 12.5 of 100 is 0.125, and -3 is limited to 0.
    // style-reverse does not flip them. With an offset of 1 the typed "3" means item index 2 of
    // 0..3, which is 2/3, and "0" falls below the first item and stays at 0.
    for (const Case& c : cases) {
        mTable.params[2].items = c.items;
        mTable.params[2].mapping = LinearMapping(0.0f, 100.0f);
        mTable.params[2].value = 0.5f;
        auto slider = Loaded(std::string(R"(style="kDraggableText" type-value="1" )") + c.attributes, 60, 20);
        slider->mouseDoubleClick(TimedMouseAt(*slider, {30.0f, 10.0f}));
        ASSERT_TRUE(slider->IsEditorShown()) << c.typed;
        juce::TextEditor& editor = *slider->GetTextEditor();
        EXPECT_EQ(editor.getText().toStdString(), slider->GetValueText(2)) << c.typed;
        // The editor opens with the current value in it, so it is emptied first. The text then
        // goes in through insertTextAtCaret, which applies the input filter as real typing does.
        editor.setText({}, false);
        editor.insertTextAtCaret(c.typed);
        // The capture surrounds only the commit. For "abc" the filter leaves nothing to parse, so
        // the error name is printed, the value stays at 0.5 and the editor still closes.
        testing::internal::CaptureStdout();
        slider->textEditorReturnKeyPressed(editor);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.typed;
        EXPECT_NEAR(mTable.params[2].value, c.value, 1e-5f) << c.attributes << " " << c.typed;
        EXPECT_FALSE(slider->IsEditorShown()) << c.typed;
    }
    mTable.params[2].items.clear();

    // At most six of the number characters; Escape and focus loss change nothing.
    mTable.params[2].value = 0.5f;
    auto slider = Loaded(R"(style="kDraggableText" type-value="1")", 60, 20);
    slider->mouseDoubleClick(TimedMouseAt(*slider, {30.0f, 10.0f}));
    juce::TextEditor& editor = *slider->GetTextEditor();
    editor.setText({}, false);
    editor.insertTextAtCaret("-12.3x45678");
    // The x is removed before the length is cut to six. Cutting first would keep "-12.3x" and end
    // as "-12.3".
    EXPECT_EQ(editor.getText(), "-12.34");
    slider->textEditorEscapeKeyPressed(editor);
    EXPECT_FALSE(slider->IsEditorShown());
    EXPECT_FLOAT_EQ(mTable.params[2].value, 0.5f);
    slider->mouseDoubleClick(TimedMouseAt(*slider, {30.0f, 10.0f}));
    // This is what JUCE calls when the user clicks elsewhere while a component is modal. It must
    // close the editor and also end the modal state, or the rest of the interface would stay
    // blocked.
    slider->inputAttemptWhenModal();
    EXPECT_FALSE(slider->IsEditorShown());
    EXPECT_FALSE(slider->isCurrentlyModal(false));

    // Without "type-value" a double click resets, as other styles do.
    mTable.params[2].defaultValue = 0.2f;
    auto plain = Loaded(R"(style="kDraggableText")", 60, 20);
    // Without type-value there is no editor object at all, so code that uses GetTextEditor has to
    // allow for null.
    EXPECT_EQ(plain->GetTextEditor(), nullptr);
    plain->mouseDoubleClick(TimedMouseAt(*plain, {30.0f, 10.0f}));
    EXPECT_FLOAT_EQ(mTable.params[2].value, 0.2f);
}

} // namespace
