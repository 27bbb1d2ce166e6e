// The lamp of "led" (image at the value's opacity, or two ellipses) and the
// read-out of "paramtext", built from GUI XML over fake parameters.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"

#include "widgets/controls/Led.h"
#include "widgets/controls/ParamTextDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Led;
using Ondrel::JuceOndrelLib::ParamTextDisplay;

// A value delivered the way the parameter's controller delivers it.
template <class Widget>
void Deliver(Widget& widget, float value)
{
    // The value has to be in the controller before the update, because the widget reads it from
    // there. The cast to a reference throws if the widget is bound to some other kind of
    // controller.
    dynamic_cast<FakeController&>(widget.GetParameterController(-1)).SetValueFromHost(value);
    widget.UpdateViewFromModel(-1);
}

class LedTest : public ::testing::Test {
protected:
    LedTest()
    {
        // The tags refer to parameters by name, so the list is filled before a test builds
        // anything.
        mBench.mParameters = {FakeParameter{"Level"}, FakeParameter{"Name"}};
        // A solid red square: every pixel the image covers has the same colour, so a test can
        // sample one point and read the opacity from it.
        mBench.Resources().Write("lamp.png", EncodePng(20, 20, juce::Colours::red));
    }
    Led& Build(const std::string& attributes, int w = 40, int h = 20)
    {
        const bool built = mBench.Build("<led title='l' x='0' y='0' w='" + std::to_string(w) + "' h='" +
                                        std::to_string(h) + "' param='Level' " + attributes + "/>");
        // A function that returns a reference cannot use ASSERT_TRUE, which returns without a
        // value. The exception ends the test at once, with the builder's message as the reason.
        if (!built)
            throw std::runtime_error(mBench.Error());
        return mBench.Get<Led>("l");
    }
    static juce::Colour At(Led& led, int x, int y, const std::string& label)
    {
        // Each call paints into a new, transparent probe of the lamp's own size, so colours from
        // an earlier value cannot mix into the pixel read.
        PaintProbe probe(led.getWidth(), led.getHeight(), juce::Colours::transparentBlack, label);
        probe.PaintComponent(led);
        return probe.At(x, y);
    }

    ButtonBench mBench;
};

// Opaque blue behind opaque green. With the two in separate channels, a blended pixel shows
// directly how much each one contributes.
constexpr const char* kColours = "bg-color='ff0000ff' fg-color='ff00ff00'";

TEST_F(LedTest, NothingIsPaintedBeforeTheFirstNotification)
{
    ASSERT_TRUE(mBench.Build(std::string("<led title='plain' x='0' y='0' w='40' h='20' param='Level' ") + kColours +
                             "/><led title='imaged' x='0' y='20' w='40' h='20' param='Level' image='lamp.png' " +
                             kColours + " text='label'/>"))
        << mBench.Error();
    // Both looks are checked, with and without an image. Before a value arrives not even the
    // background colour or the label may appear.
    for (const char* name : {"plain", "imaged"}) {
        Led& led = mBench.Get<Led>(name);
        PaintProbe probe(40, 20);
        probe.PaintComponent(led);
        EXPECT_EQ(probe.CountPainted(), 0) << name;
        Deliver(led, 1.0f);
        // A second probe, so that the count holds only what was painted after the value arrived.
        PaintProbe after(40, 20);
        after.PaintComponent(led);
        EXPECT_GT(after.CountPainted(), 0) << name;
    }
}

TEST_F(LedTest, EllipsesWithoutImage)
{
    // Also an empty "image": the ellipse look, no error.
    Led& led = Build(std::string(kColours) + " image=''");
    // Inner ellipse of a 40 x 20 lamp: (6, 6), 28 x 8.
    EXPECT_EQ(Led::InnerEllipse(40.0f, 20.0f), juce::Rectangle<float>(6.0f, 6.0f, 28.0f, 8.0f));
    Deliver(led, 0.0f);
    EXPECT_EQ(At(led, 20, 10, "off-centre"), juce::Colour(0xff0000ffu)) << "inner ellipse fully transparent";
    EXPECT_EQ(At(led, 20, 1, "off-top"), juce::Colour(0xff0000ffu));
    Deliver(led, 1.0f);
    // The samples sit around the inner ellipse, which spans x 6 to 34 and y 6 to 14. (20, 10) and
    // (8, 10) lie inside it, while x = 3 and y = 4 fall outside and keep the background colour.
    EXPECT_EQ(At(led, 20, 10, "on-centre"), juce::Colour(0xff00ff00u));
    EXPECT_EQ(At(led, 8, 10, "on-inner-left"), juce::Colour(0xff00ff00u));
    EXPECT_EQ(At(led, 3, 10, "on-outer-left"), juce::Colour(0xff0000ffu)) << "left of the inner ellipse";
    EXPECT_EQ(At(led, 20, 4, "on-outer-top"), juce::Colour(0xff0000ffu)) << "above the inner ellipse";
    Deliver(led, 0.5f);
    // Alpha 128 of green over blue leaves 128 green and 255 - 128 = 127 blue. The tolerance of 2
    // allows for rounding while blending.
    const juce::Colour half = At(led, 20, 10, "half-centre");
    EXPECT_NEAR(half.getGreen(), 128, 2);
    EXPECT_NEAR(half.getBlue(), 127, 2);

    // The inner alpha by value.
    const std::pair<float, int> alphas[] = {{-1.0f, 0},  {0.0f, 0},     {std::nanf(""), 0}, {0.25f, 64},
                                            {0.5f, 128}, {1.0f, 255}, {2.0f, 255}};
    // Values are held to the range 0 to 1 and NaN counts as 0. The product with 255 is rounded,
    // not cut: 0.25 gives 63.75 and so 64, 0.5 gives 127.5 and so 128.
    for (const auto& [value, alpha] : alphas)
        EXPECT_EQ(Led::InnerAlpha(value), alpha) << value;
}

TEST_F(LedTest, ImageAtTheValuesOpacityOverTheBaseContent)
{
    Led& led = Build("image='lamp.png' bg-color='ff0000ff'");
    // Expected red for each value. 2 and -1 lie out of range and must act like 1 and 0, giving a
    // full image and none at all.
    const std::pair<float, int> cases[] = {{0.5f, 128}, {2.0f, 255}, {-1.0f, 0}};
    for (const auto& [value, red] : cases) {
        Deliver(led, value);
        const juce::Colour pixel = At(led, 10, 10, "image-" + std::to_string(value));
        EXPECT_NEAR(pixel.getRed(), red, 2) << value;
        // The base content (the blue background) shows through what the image leaves.
        EXPECT_NEAR(pixel.getBlue(), 255 - red, 2) << value;
    }
}

TEST_F(LedTest, ValueSignalAndImageError)
{
    Led& led = Build(kColours);
    SignalJournal journal;
    // Watching starts before the value is delivered. The whole journal is compared below, so a
    // second signal for the same change would fail too.
    journal.Watch<double>(led, "ParameterValueChanged");
    Deliver(led, 0.25f);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ParameterValueChanged(0.250000)"}));

    // A named image that cannot be found fails the build, whereas an empty name merely selects the
    // ellipses.
    EXPECT_FALSE(mBench.Build("<led title='bad' x='0' y='0' w='10' h='10' param='Level' image='missing.png'/>"));
    EXPECT_EQ(mBench.Error(), "Can't find image missing.png for Led bad");
}

TEST(ParamText, ShowsTheDataOrTheValueTextAndFollowsEveryChange)
{
    ButtonBench bench;
    FakeParameter value{"Cutoff"};
    value.valueText = "440 Hz";
    FakeParameter data{"Patch name"};
    // The explicit length is needed to keep the three trailing zeros: 8 characters + 3 = 11.
    // Without it the string would end at the first zero.
    const std::string content("Warm pad\0\0\0", 11);
    data.data.assign(content.begin(), content.end());
    FakeParameter empty{"Blank"};
    bench.mParameters = {value, data, empty};
    ASSERT_TRUE(bench.Build("<paramtext title='v' x='0' y='0' w='80' h='20' param='Cutoff'/>"
                            "<paramtext title='d' x='0' y='20' w='80' h='20' param='Patch name'/>"
                            "<paramtext title='e' x='0' y='40' w='80' h='20' param='Blank' text='placeholder'/>"))
        << bench.Error();
    auto& shown = bench.Get<ParamTextDisplay>("v");
    // No update has been sent yet, so the text must already be there after the build.
    EXPECT_EQ(shown.GetText(), "440 Hz");
    // The padding zeros must not become part of the shown text.
    EXPECT_EQ(bench.Get<ParamTextDisplay>("d").GetText(), "Warm pad");
    // Set at creation, before the common attributes: an empty value text gives an empty text.
    auto& blank = bench.Get<ParamTextDisplay>("e");
    // The update reads the parameter again, so the placeholder from the "text" attribute must not
    // survive it.
    blank.UpdateViewFromModel(-1);
    EXPECT_EQ(blank.GetText(), "");

    auto& controller = dynamic_cast<FakeController&>(shown.GetParameterController(-1));
    // A copy that differs only in its value text, so nothing else can explain the new read-out.
    FakeParameter changed = value;
    changed.valueText = "880 Hz";
    controller.Rebind(changed, 0);
    shown.UpdateViewFromModel(0);
    EXPECT_EQ(shown.GetText(), "880 Hz");
}

} // namespace
