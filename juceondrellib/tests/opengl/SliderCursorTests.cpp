// Where a slider puts the cursor back at the end of an unbounded drag, read
// back from the X server: a slider window on a virtual display.
#include "widgets/sliders/SliderTestSupport.h"
#include "XvfbSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;

class SliderCursor : public testing::Test {
public:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(InternWindowManagerAtoms()) << "no X display: run under xvfb-run";
        sJuce = new juce::ScopedJuceInitialiser_GUI();
    }
    static void TearDownTestSuite()
    {
        delete sJuce;
        sJuce = nullptr;
    }

protected:
    // A slider window at (100, 100), 40 x 200, whose children are loaded (reference height 200).
    std::unique_ptr<ISlider> OpenSlider(ISliderAttribute::DragReleasePos release)
    {
        mTable.params[0].value = 0.5f;
        ISliderAttribute attribute;
        attribute.mDragReleasePos = release;
        auto slider = MakeSlider(mTable, attribute);
        slider->setTopLeftPosition(100, 100);
        slider->addToDesktop(0);
        slider->setVisible(true);
        PumpMessagesUntil([&] { return slider->isShowing(); }, 5000);
        slider->UpdateAfterChildrenLoading();
        return slider;
    }
    // Press at (10, 100), drag to (10, toY), release there; where the cursor is then.
    juce::Point<int> DragAndRelease(ISlider& slider, float toY)
    {
        const juce::Point<float> down(10.0f, 100.0f);
        slider.mouseDown(TimedMouseAt(slider, down, down));
        slider.mouseDrag(TimedMouseAt(slider, {10.0f, toY}, down));
        slider.mouseUp(TimedMouseAt(slider, {10.0f, toY}, down));
        return juce::Desktop::getMousePosition();
    }

    SliderParamTable mTable;
    static juce::ScopedJuceInitialiser_GUI* sJuce;
};

juce::ScopedJuceInitialiser_GUI* SliderCursor::sJuce = nullptr;

TEST_F(SliderCursor, ReleasePositions)
{
    ASSERT_FALSE(juce::Desktop::getInstance().getDisplays().displays.isEmpty());

    auto value = OpenSlider(ISliderAttribute::kValue);
    // Two pixels: back to the press point.
    EXPECT_EQ(DragAndRelease(*value, 98.0f), value->localPointToGlobal(juce::Point<int>(10, 100)));
    // Further: on the thumb's centre at the new value (0.7: thumb 8 px, y (200 - 8) x 0.3 + 4).
    mTable.params[0].value = 0.5f;
    EXPECT_EQ(DragAndRelease(*value, 50.0f), value->localPointToGlobal(juce::Point<int>(20, 61)));
    EXPECT_NEAR(mTable.params[0].value, 0.7f, 1e-5);
    value.reset();

    auto middle = OpenSlider(ISliderAttribute::kMiddle);
    EXPECT_EQ(DragAndRelease(*middle, 60.0f), middle->localPointToGlobal(juce::Point<int>(20, 100)));
    middle.reset();

    auto click = OpenSlider(ISliderAttribute::kClick);
    EXPECT_EQ(DragAndRelease(*click, 20.0f), click->localPointToGlobal(juce::Point<int>(10, 100)));
}

} // namespace
