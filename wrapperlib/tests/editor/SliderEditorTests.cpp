// Soft bars and knobs in an editor opened in-process: bound to the
// instrument's real parameters they show their values, follow host
// automation, and a drag reaches the host as one begin/perform/end edit.
// Before Xlib, whose None macro would break the views' enumerations.
#include "widgets/sliders/views/SoftBar.h"
#include "widgets/sliders/views/SoftKnob.h"

#include "EditorTestSupport.h"
#include "GUI/JucedUIBuilder.h"

#include <cmath>
#include <fstream>

using namespace EditorTest;
using Ondrel::JuceOndrelLib::SoftBar;
using Ondrel::JuceOndrelLib::SoftKnob;

namespace {

// The sizes are part of the tests' arithmetic. Width is 200 high, so a value of 0.5 fills 100
// rows. Fm is 200 wide, so 0.25 fills 50 columns. The knob is 100 by 100, which puts its centre at
// (50, 50). The titles are the names that Bar() looks up.
const char* const kSoftBarGui = R"(<rootnode syntax_version="1">
  <components x="0" y="0" w="640" h="400" bg-color="#1E2A38">
    <softbar title="Width" x="10" y="10" w="40" h="200" param="WIDTH_OSC1" fg-color="#FF0000" type="fader" fader-size="10"/>
    <softbar title="Fm" x="60" y="10" w="200" h="40" horizontal="1" param="AMOUNT_FM2_OSC1" fg-color="#00FF00"/>
    <softknob title="Knob" x="300" y="10" w="100" h="100" param="AMOUNT_FM1_OSC1" fg-color="#FF0000"
              bg-color="#0000FF" type="fader" fader-size="10"/>
  </components>
</rootnode>)";

class SliderEditor : public EditorFixture {
protected:
    void SetUp() override
    {
        // The GUI file goes into the folder after the base fixture's set-up and before a test
        // calls CreateView(); truncating replaces whatever GUI had this name.
        EditorFixture::SetUp();
        std::ofstream(mContents.Folder() + "/Orvex V3_gui.xml", std::ios::trunc) << kSoftBarGui;
    }

    template <class T = SoftBar>
    T& Bar(const std::string& name)
    {
        // A component of another type counts as missing, because the cast then gives null.
        // Throwing instead of returning null lets callers hold a plain reference.
        auto* found = dynamic_cast<T*>(mController->GetViewComponent()->FindChild(name, true));
        if (found == nullptr)
            throw std::runtime_error("no slider " + name);
        return *found;
    }
    // The colour of the knob's ring (40 of its 50 pixels from the centre) at a value's angle.
    static juce::Colour RingAt(SoftKnob& knob, float value)
    {
        const juce::Image image = knob.createComponentSnapshot(knob.getLocalBounds());
        // Angle 0 points up and grows clockwise, as y runs downwards in the image: 0 reads pixel
        // (50, 10) and a quarter turn reads (90, 50). The constants hold only for a knob of 100 by
        // 100.
        const float angle = knob.ValueAngle(value);
        return image.getPixelAt(static_cast<int>(50.0f + 40.0f * std::sin(angle)),
                                static_cast<int>(50.0f - 40.0f * std::cos(angle)));
    }
    // Where the bar's colour ends along its axis (pixels from the start of the fill).
    static int FilledLength(SoftBar& bar, juce::Colour colour)
    {
        const juce::Image image = bar.createComponentSnapshot(bar.getLocalBounds());
        // The longer side is taken as the axis, so a square bar would be read as a vertical one.
        const bool horizontal = bar.getWidth() > bar.getHeight();
        int filled = 0;
        const int length = horizontal ? bar.getWidth() : bar.getHeight();
        for (int at = 0; at < length; ++at) {
            const juce::Colour c = horizontal ? image.getPixelAt(at, bar.getHeight() / 2)
                                              : image.getPixelAt(bar.getWidth() / 2, length - 1 - at);
            // Only exact matches count, so blended edge pixels are left out. The loop doesn't stop
            // at the first miss: the result is the fill's length as long as the fill has no gaps.
            if (c == colour)
                ++filled;
        }
        return filled;
    }
};

TEST_F(SliderEditor, BarsShowTheirParametersFollowTheHostAndEditAsOneGesture)
{
    Ondrel::WrapperLib::JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    SoftBar& width = Bar("Width");
    SoftBar& fm = Bar("Fm");
    EXPECT_EQ(width.GetCompositionTypeName(), "fader");
    EXPECT_EQ(FilledLength(width, juce::Colours::red), 100); // default 0.5 of 200 pixels
    EXPECT_EQ(FilledLength(fm, juce::Colour(0xff00ff00)), 0);

    const uint32_t fmId = IdOf("AMOUNT_FM2_OSC1");
    mController->setParamNormalized(fmId, 0.25);
    // The repaint needs the message loop to run, so the test pumps until a quarter of the 200
    // pixels is green.
    EXPECT_TRUE(PumpUntil([&] { return FilledLength(fm, juce::Colour(0xff00ff00)) == 50; }));

    const uint32_t widthId = IdOf("WIDTH_OSC1");
    // Calls recorded up to here are skipped later, so that only the drag's own edits are judged.
    const std::size_t before = mHandler.Calls().size();
    // The press position stays at y = 100 in each event, and the last argument marks the mouse as
    // dragged once y differs from it. x = 20 is the middle of the 40-pixel bar.
    const auto event = [&width](float y) {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {20.0f, y},
                                juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &width, &width,
                                now, {20.0f, 100.0f}, now, 1, y != 100.0f);
    };
    width.mouseDown(event(100.0f));
    width.mouseDrag(event(80.0f));
    width.mouseDrag(event(60.0f));
    width.mouseUp(event(60.0f));
    Pump(50);
    std::vector<std::string> calls;
    const std::vector<std::string> all = mHandler.Calls();
    // The space belongs to the match: without it, id 12 would also match a call ending in 112.
    const std::string suffix = " " + std::to_string(widthId);
    for (std::size_t i = before; i < all.size(); ++i) {
        const std::string& call = all[i];
        if (call.size() > suffix.size() && call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0)
            calls.push_back(call.substr(0, call.find(' ')));
    }
    // Stops the test before front() and back() are used on an empty list.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "begin");
    EXPECT_EQ(calls.back(), "end");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "begin"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "end"), 1);
    EXPECT_GE(std::count(calls.begin(), calls.end(), "perform"), 1);
    EXPECT_GT(ValueOf(widthId).GetFloat(), 0.5); // dragged up
    view->release();
}

TEST_F(SliderEditor, KnobsShowTheirParametersAndTurnWithTheHost)
{
    Ondrel::WrapperLib::JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    SoftKnob& knob = Bar<SoftKnob>("Knob");
    const auto red = [](juce::Colour c) { return c.getRed() > 240 && c.getBlue() < 16; };
    EXPECT_TRUE(red(RingAt(knob, 0.98f))); // default 1: the whole track
    mController->setParamNormalized(IdOf("AMOUNT_FM1_OSC1"), 0.25);
    EXPECT_TRUE(PumpUntil([&] { return !red(RingAt(knob, 0.5f)); }));
    // At 0.25 the ring is red at 0.1 and no longer at 0.3. The wait above looks at 0.5, which was
    // red while the value was 1.
    EXPECT_TRUE(red(RingAt(knob, 0.1f)));
    EXPECT_FALSE(red(RingAt(knob, 0.3f)));
    view->release();
}

} // namespace
