// The vocal-filter pad in a real window on a virtual display: a parameter
// change while it is hidden waits, and is shown once the pad shows again.
#include "ButtonTestSupport.h"
#include "ShownWindow.h"
#include "opengl/XvfbSupport.h"

#include "widgets/pads/VocalFilterComponentXY.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::VocalFilterComponentXY;

TEST(VocalFilterWindow, HiddenChangesApplyWhenShownAgain)
{
    ButtonBench bench(nullptr, 100, 100);
    bench.mParameters = {FakeParameter{"X"}, FakeParameter{"Y"}};
    bench.mParameters[0].value = 0.5f;
    bench.mParameters[1].value = 0.5f;
    ASSERT_TRUE(bench.Build("<vocalfilter title='V' x='0' y='0' w='100' h='100'><multiple_params param='X'/>"
                            "<multiple_params param='Y'/></vocalfilter>"))
        << bench.Error();
    auto& pad = bench.Get<VocalFilterComponentXY>("V");
    ShownWindow window(100, 100);
    window.addAndMakeVisible(bench.Root());
    ASSERT_TRUE(PumpMessagesUntil([&pad] { return pad.isShowing(); }, 5000));

    // The index follows the order of the multiple_params elements, X then Y. A controller of
    // another type would throw std::bad_cast here.
    auto& x = dynamic_cast<FakeController&>(pad.GetParameterControllerAt(0));
    auto& y = dynamic_cast<FakeController&>(pad.GetParameterControllerAt(1));
    x.SetValueFromHost(0.8f);
    y.SetValueFromHost(0.1f);
    pad.UpdateViewFromModel(0);
    EXPECT_FLOAT_EQ(pad.GetX(), 0.8f) << "showing: applied at once";
    // The pad holds Y inverted: a parameter value of 0.1 becomes 1 - 0.1 = 0.9, while X is taken
    // as it is.
    EXPECT_FLOAT_EQ(pad.GetY(), 0.9f) << "Y grows upwards";

    pad.setVisible(false);
    x.SetValueFromHost(0.2f);
    pad.UpdateViewFromModel(0);
    // The parameter is already at 0.2, and the pad was told to update, yet it still holds the 0.8
    // from when it was showing.
    EXPECT_FLOAT_EQ(pad.GetX(), 0.8f) << "hidden: the change waits";
    pad.setVisible(true);
    // No UpdateViewFromModel is called after setVisible, so becoming visible must itself fetch the
    // waiting value.
    EXPECT_FLOAT_EQ(pad.GetX(), 0.2f) << "applied as it shows";
}

} // namespace
