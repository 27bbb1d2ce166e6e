// An image-strip bar dragged in a real window on a virtual display with the
// pointer unbounded: on release the X server's pointer is put back on the
// thumb at the new value, not where the press was.
#include "widgets/sliders/SliderFactoryFixture.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "window/ShownWindow.h"
#include "widgets/sliders/core/Slider.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Slider;

class StripSliderWindow : public SliderFactoryFixture {
protected:
    ShownWindow mWindow{120, 260};
};

TEST_F(StripSliderWindow, AnUnboundedDragPutsThePointerBackOnTheThumb)
{
    mTable.params[2].value = 0.5f;
    mXml = std::make_unique<MutableXml>(
        R"(<knob param="Cutoff" style="kVerticalBar" alpha-hit-test="0" unbounded-drag="1"/>)");
    std::unique_ptr<Slider> slider(dynamic_cast<Slider*>(Slider::Create(mXml->Root(), "bar", nullptr, mShared).release()));
    ASSERT_NE(slider, nullptr);
    slider->setBounds(40, 30, 40, 200);
    mWindow.addAndMakeVisible(*slider);
    slider->UpdateAfterChildrenLoading();

    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    // Pressed on the thumb at 0.5 (no jump), 25 px up: +0.1 at 250 px per range.
    ASSERT_TRUE(pointer.MoveTo(*slider, {20, 100}));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.GlideTo(*slider, {20, 75}, 5));
    EXPECT_NEAR(mTable.params[2].value, 0.6f, 1e-5f);
    ASSERT_TRUE(pointer.Button(false));
    // m = int(0.05 x 200) = 10: y = 200 - 10 - int(p x 180) (82 at 0.6), x = 40 / 2.
    const int y = 190 - static_cast<int>(mTable.params[2].value * 180.0f);
    EXPECT_NEAR(y, 82, 1);
    const juce::Point<int> thumb = slider->localPointToGlobal(juce::Point<int>(20, y));
    EXPECT_TRUE(PumpMessagesUntil([&] { return pointer.Position() == thumb; }, 5000))
        << pointer.Position().toString() << " instead of " << thumb.toString();
    mWindow.removeChildComponent(slider.get());
}

} // namespace
