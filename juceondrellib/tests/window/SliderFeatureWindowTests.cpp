// Slider features that depend on a real window on a virtual display: the
// cover drawn at the default value stays off while the slider's own text
// editor has the keyboard focus, and a folded fader unfolds when the pointer
// enters one of its children without passing over the fader itself.
#include "PaintProbe.h"
#include "widgets/sliders/SliderFeatureBench.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "window/ShownWindow.h"
#include "window/XKeyboard.h"
#include "widgets/sliders/features/WithAutoFoldFader.h"
#include "widgets/sliders/views/TextSlider.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

class SliderFeatureWindow : public ::testing::Test, public SliderFeatureBench {
protected:
    // The composition of View and Set from xml, placed in the window at (10, 10), 100 x 30.
    template <class View, class Set>
    std::unique_ptr<View> Place(const std::string& xml)
    {
        std::unique_ptr<View> slider(dynamic_cast<View*>(Compose<View, Set>(xml).release()));
        slider->setBounds(10, 10, 100, 30);
        mWindow.addAndMakeVisible(*slider);
        slider->UpdateAfterChildrenLoading();
        return slider;
    }
    static juce::Colour PixelOf(ISlider& slider, juce::Point<int> at, const std::string& label)
    {
        PaintProbe probe(slider.getWidth(), slider.getHeight(), juce::Colours::transparentBlack, label);
        probe.Paint([&](juce::Graphics& g) { slider.PaintContent(g); });
        return probe.Image().getPixelAt(at.x, at.y);
    }

    ShownWindow mWindow{240, 120};
};

TEST_F(SliderFeatureWindow, NoCoverWhileTheSlidersTextEditorHasTheFocus)
{
    table.params[0].mapping = LinearMapping(0.0f, 100.0f);
    table.params[0].defaultValue = 0.3f;
    table.params[0].value = 0.3f;
    auto slider = Place<TextSlider, HiddenAndVarying>(R"(<slider param="P0" hidding-color="FF204060"/>)");
    const juce::Point<int> corner{2, 2};
    const juce::Colour cover(0xFF204060);
    EXPECT_EQ(PixelOf(*slider, corner, "at default"), cover);

    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    ASSERT_TRUE(pointer.MoveTo(*slider, {3, 3}));
    ASSERT_TRUE(pointer.Button(true));
    EXPECT_NE(PixelOf(*slider, corner, "pressed"), cover) << "not while the button is held";
    ASSERT_TRUE(pointer.Button(false));
    ASSERT_TRUE(PumpMessagesUntil([&] { return slider->HasTypingFocus(); }, 5000));
    EXPECT_EQ(PixelOf(*slider, corner, "focused"), cover) << "the slider's own focus is no text entry";

    // A typed key opens the editor inside the slider, which takes the keyboard focus.
    XKeyboard keys;
    ASSERT_TRUE(keys.IsOpen()) << "no X display";
    ASSERT_TRUE(keys.Press("4", [&] { return slider->GetTextEditor().hasKeyboardFocus(false); }))
        << "a typed digit opened no editor";
    EXPECT_NE(PixelOf(*slider, corner, "editing"), cover);

    // Escape closes the entry without a change: the value is still the default, the cover is back.
    ASSERT_TRUE(keys.Press("Escape", [&] { return !slider->IsEditorShown(); })) << "Escape closed no entry";
    ASSERT_TRUE(PumpMessagesUntil([&] { return !slider->GetTextEditor().hasKeyboardFocus(false); }, 5000));
    EXPECT_FLOAT_EQ(table.params[0].value, 0.3f);
    EXPECT_EQ(PixelOf(*slider, corner, "after the entry"), cover);
}

TEST_F(SliderFeatureWindow, EnteringAChildUnfoldsAndLeavingFolds)
{
    auto slider = Place<ISlider, AutoFold>(
        R"(<slider param="P0" fader-size="10" fader-padding-height="8" fader-padding-width="6" )"
        R"(fader-padding-fold-height="2" fader-padding-fold-width="1" fold-animation-duration-ms="100"/>)");
    auto& fold = dynamic_cast<WithAutoFoldFader&>(*slider);
    // A child on the fader's right half, reaching its right edge.
    juce::Component child;
    child.setBounds(50, 0, 50, 30);
    slider->addAndMakeVisible(child);
    const auto paddings = [&fold] { return std::make_pair(fold.mPaddingHeight, fold.mPaddingWidth); };
    ASSERT_EQ(paddings(), std::make_pair(2, 1)) << "folded at first";

    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    ASSERT_TRUE(pointer.MoveTo(mWindow, {200, 25}));
    // From the right, straight onto the child: the fader itself is never under the pointer.
    ASSERT_TRUE(pointer.GlideTo(child, {25, 15}, 6));
    EXPECT_TRUE(child.isMouseOver(false));
    EXPECT_FALSE(slider->isMouseOver(false));
    ASSERT_TRUE(PumpMessagesUntil([&] { return paddings() == std::make_pair(8, 6); }, 5000)) << "unfolded";
    ASSERT_TRUE(PumpMessagesUntil([&] { return !fold.GetFoldTimer().isTimerRunning(); }, 5000));

    ASSERT_TRUE(pointer.GlideTo(mWindow, {200, 25}, 6));
    ASSERT_TRUE(PumpMessagesUntil([&] { return paddings() == std::make_pair(2, 1); }, 5000)) << "folded again";
    EXPECT_TRUE(PumpMessagesUntil([&] { return !fold.GetFoldTimer().isTimerRunning(); }, 5000));
    slider->removeChildComponent(&child);
}

} // namespace
