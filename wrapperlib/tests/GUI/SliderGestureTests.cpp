// A slider bound to one of the instrument's parameters through the plug-in's
// GUI builder, driven by synthesised mouse events: the host sees one gesture,
// and host automation and display-only values come back to the slider.
#include "ControllerSetterTestSupport.h"

#include "GUI/JucedGuiParamController.h"
#include "GUI/JucedUIBuilder.h"
#include "widgets/sliders/core/ISlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

using Ondrel::JuceOndrelLib::ISlider;
using Ondrel::JuceOndrelLib::ISliderAttribute;
using Ondrel::WrapperLib::JucedGuiParamController;
using Ondrel::WrapperLib::JucedUIBuilder;
using Ondrel::WrapperLib::ParamValue;

namespace {

juce::MouseEvent MouseAt(juce::Component& component, float y, float downY)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {10.0f, y}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, juce::Time(1000), {10.0f, downY}, juce::Time(1000), 1,
                            y != downY);
}

class SliderGesture : public StartedController {
protected:
    void SetUp() override
    {
        StartedController::SetUp();
        mId = IdOf("COARSE_TUNE_FILTER");
        mBuilder = std::make_unique<JucedUIBuilder>(mController, 0);
        ISliderAttribute attribute;
        attribute.mUnboundedDrag = false; // no cursor to warp here
        mSlider = std::make_unique<ISlider>("tune", attribute, mBuilder.get(), std::vector<uint32_t>{mId});
        mSlider->setBounds(0, 0, 40, 200);
    }
    void TearDown() override
    {
        mSlider.reset();
        mBuilder.reset();
        StartedController::TearDown();
    }
    void Set(uint32_t source, float value)
    {
        ParamValue record = ParamValue::FromFloat(value);
        mController->SetParamValue(static_cast<int32_t>(source), mId, record);
    }
    JucedGuiParamController& Binding()
    {
        return dynamic_cast<JucedGuiParamController&>(mSlider->GetParameterController(mId));
    }

    uint32_t mId = 0;
    std::unique_ptr<JucedUIBuilder> mBuilder;
    std::unique_ptr<ISlider> mSlider;
};

TEST_F(SliderGesture, PressDragsAndReleaseReachTheHostAsOneGesture)
{
    Set(5, 0.5f);
    const std::string ids = std::to_string(mId);
    mHandler.Clear();
    mSlider->mouseDown(MouseAt(*mSlider, 100.0f, 100.0f));
    for (const float y : {90.0f, 80.0f, 70.0f})
        mSlider->mouseDrag(MouseAt(*mSlider, y, 100.0f));
    mSlider->mouseUp(MouseAt(*mSlider, 70.0f, 100.0f));
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + ids, "perform " + ids, "perform " + ids,
                                                          "perform " + ids, "end " + ids}));
    // Each step went through the parameter's own rounding: the values only grow.
    const auto values = mHandler.PerformedValues();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_LT(values[0], values[1]);
    EXPECT_LT(values[1], values[2]);
    EXPECT_NEAR(values[2], Binding().GetValue(), 1e-6);
    // The slider shows its own last value (it updated itself, nothing echoed it).
    EXPECT_FLOAT_EQ(mSlider->GetLastDisplayedValue(), Binding().GetValue());
    EXPECT_TRUE(mLog.Contains("Gui change to "));

    // Host automation moves the slider.
    Set(5, 0.25f);
    EXPECT_FLOAT_EQ(mSlider->GetLastDisplayedValue(), 0.25f);

    // A display-only value reaches only the external value.
    Binding().ParamChangedNotification(mId, ParamValue::FromFloat(0.9f), JucedGuiParamController::kDisplayOnlySource);
    EXPECT_FLOAT_EQ(mSlider->GetExternalValue(), 0.9f);
    EXPECT_FLOAT_EQ(mSlider->GetLastDisplayedValue(), 0.25f);
}

TEST_F(SliderGesture, ValueTextFollowsTheParametersUnit)
{
    Set(5, 0.5f);
    // The binding asks the slider for its number and puts the parameter's unit to it.
    const std::string text = Binding().GetValueText();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.rfind(mSlider->GetValueText(mId), 0), 0u) << text;
}

} // namespace
