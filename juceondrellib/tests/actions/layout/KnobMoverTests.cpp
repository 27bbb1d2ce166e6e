// The knob mover: fakes of a panel's knobs turn in from the middle (or back)
// while fakes of its other components fade, on a timer driven by hand; the
// fakes paint the real knob's strip frame, and the errors of its GUI XML.
#include "actions/ActionBench.h"
#include "actions/params/FakeComponent.h"
#include "actions/params/FakeSlider.h"
#include "actions/layout/KnobMover.h"
#include "widgets/sliders/core/Slider.h"
#include "widgets/sliders/SliderFactoryFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::KnobMover;
using Ondrel::JuceOndrelLib::Slider;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// The red channel carries the frame number, so one pixel tells which frame was painted: frame 5
// has red 150 and frame 6 has 180. Frame 8 gives 240; from frame 9 on the product no longer fits
// in 8 bits and the colours would stop being in order.
juce::Colour KnobFrameColour(int frame)
{
    return juce::Colour::fromRGB(static_cast<juce::uint8>(30 * frame), 40, 200);
}

// A container "box" (200 x 100), a strip knob "k" over "Cutoff" (8 frames, at 10, 10, 40 x 40) and a label "lbl".
class KnobMoverTest : public OrvexTest::SliderFactoryFixture {
protected:
    KnobMoverTest() : box(std::make_unique<DUI::SmartComponent>("box")), label(std::make_unique<DUI::SmartComponent>("lbl"))
    {
        std::vector<std::string> frames;
        // Frames count from 1, so the vector's index 0 holds frame 1.
        for (int n = 1; n <= 8; ++n)
            frames.push_back(EncodePng(8, 8, KnobFrameColour(n)));
        // The png holds only the colour of frame 1. The eight frames are in the .astr file written
        // beside it under the same base name, so a pixel of frame 5 or 6 can only come from the
        // strip.
        const std::string png = mResources.Write("knobstrip_8.png", EncodePng(8, 8, KnobFrameColour(1)));
        mResources.Write("knobstrip_8.astr", EncodeStrip(8, 8, frames));
        mXml = std::make_unique<OrvexTest::MutableXml>("<knob param=\"Cutoff\" image=\"" + png + "\"/>");
        // Create hands back an owning pointer to a base type; release and the cast move that
        // ownership into the typed member.
        knob.reset(dynamic_cast<Slider*>(Slider::Create(mXml->Root(), "k", nullptr, mShared).release()));
        knob->setBounds(10, 10, 40, 40);
        knob->UpdateAfterChildrenLoading();
        box->setBounds(0, 0, 200, 100);
        label->setBounds(60, 10, 50, 20);
        label->Background().SetColour(juce::Colours::orange);
        mShared.mComponents.emplace("k", knob.get());
        mShared.mComponents.emplace("lbl", label.get());
        // The value the Cutoff knob stands at. With it, show turns the fake from 0.5 to 0.8 and
        // hide turns it from 0.8 back to 0.5.
        mTable.params[2].value = 0.8f;
    }
    KnobMover& Make(const std::string& attributes,
                    const std::string& children = "<knob title='k'/><smartcomponent title='lbl'/>")
    {
        node = std::make_unique<OrvexTest::MutableXml>("<knob-mover " + attributes + ">" + children + "</knob-mover>");
        // Create returns a raw pointer that the test owns from here on. When Make is called again,
        // the new mover is complete before reset deletes the old one. If Create throws, reset is
        // never reached and the earlier mover stays.
        mover.reset(KnobMover::Create(node->Root(), "km", box.get(), mShared));
        calls.clear();
        for (const char* signal : {"AnimationEnded", "AnimationLastStep"}) {
            DUI::SignalInfo info;
            EXPECT_TRUE(mover->GetSignal(signal, info));
            // The signal arrives as an untyped value, and the cast must name its exact signature,
            // here a signal without arguments.
            auto* typed = DUI::SignalValueCast<boost::signals2::signal<void()>*>(info.value);
            // The lambda copies the loop's pointer to a string literal, which stays valid after
            // the loop. Both signals append to one list, so their order is recorded too.
            connections.emplace_back(typed->connect([this, signal] { calls.emplace_back(signal); }));
        }
        return *mover;
    }
    std::string MakeError(const std::string& attributes, const std::string& children = "<knob title='k'/>")
    {
        // Runs the whole of Make, so an error thrown while the mover is created comes back as its
        // message.
        return CExceptionMessage([&] { Make(attributes, children); });
    }
    // Only the first fake is returned, which is enough for the default children: one knob and one
    // label.
    Ondrel::JuceOndrelLib::FakeSlider& FakeKnob() { return *mover->GetFakeSliders().front(); }
    Ondrel::JuceOndrelLib::FakeComponent& FakeLabel() { return *mover->GetFakeComponents().front(); }

    std::unique_ptr<DUI::SmartComponent> box;
    std::unique_ptr<DUI::SmartComponent> label;
    std::unique_ptr<Slider> knob;
    std::unique_ptr<OrvexTest::MutableXml> node;
    std::vector<std::string> calls;
    // Scoped connections disconnect when the vector is destroyed. Connections to a mover that has
    // since been replaced may stay in it, since they do not keep the signal alive.
    std::vector<boost::signals2::scoped_connection> connections;
    // Declared last and therefore destroyed first, while the container, the real components and
    // the connections still exist.
    std::unique_ptr<KnobMover> mover;
};

TEST_F(KnobMoverTest, FakesAreBuiltHiddenInTheContainer)
{
    KnobMover& km = Make("time-ms='100' nb-step='4' type='show'");
    ASSERT_EQ(km.GetFakeSliders().size(), 1u);
    ASSERT_EQ(km.GetFakeComponents().size(), 1u);
    EXPECT_EQ(FakeKnob().getName(), "Fake k");
    EXPECT_EQ(FakeLabel().getName(), "Fake lbl");
    EXPECT_EQ(FakeKnob().getParentComponent(), box.get());
    // The fake takes over the real knob's bounds, so it appears in the same place when the
    // animation shows it.
    EXPECT_EQ(FakeKnob().getBounds(), knob->getBounds());
    EXPECT_FALSE(FakeKnob().isVisible());
    // Building the mover also hides the container itself; StartAnimation shows it again.
    EXPECT_FALSE(box->isVisible());
    // 100 ms divided by 4 steps.
    EXPECT_EQ(km.GetPeriodMs(), 25);
}

TEST_F(KnobMoverTest, StepCountsGiveTheTicksAndSignals)
{
    struct Case {
        int steps;
        // The outer vector has one entry per tick, and the inner one lists the signals expected in
        // that tick, in order. AnimationLastStep comes one tick before AnimationEnded, so an
        // animation of a single step has no tick for it.
        std::vector<std::vector<std::string>> perTick;
    } cases[] = {
        {1, {{"AnimationEnded"}}},
        {2, {{"AnimationLastStep"}, {"AnimationEnded"}}},
        {3, {{}, {"AnimationLastStep"}, {"AnimationEnded"}}},
    };
    for (const Case& c : cases) {
        KnobMover& km = Make("time-ms='100' nb-step='" + std::to_string(c.steps) + "' type='show'");
        km.StartAnimation();
        // An integer division: three steps in 100 ms give 33 ms.
        EXPECT_EQ(km.getTimerInterval(), 100 / c.steps);
        EXPECT_TRUE(box->isVisible());
        for (const auto& expected : c.perTick) {
            calls.clear();
            km.timerCallback();
            EXPECT_EQ(calls, expected) << c.steps;
        }
        // The last tick stops the timer, hides the container and the fakes and sets the count back
        // to 0, even for the type show.
        EXPECT_FALSE(km.isTimerRunning());
        EXPECT_FALSE(box->isVisible());
        EXPECT_FALSE(FakeKnob().isVisible());
        EXPECT_EQ(km.GetStep(), 0);
    }
    // 3 / 5 is 0 in integers, which is no usable timer interval.
    KnobMover& fast = Make("time-ms='3' nb-step='5' type='show'");
    fast.StartAnimation();
    EXPECT_EQ(fast.getTimerInterval(), 1) << "below 1 ms runs at 1 ms";
}

TEST_F(KnobMoverTest, KnobsTurnAndComponentsFadeMostOfTheWay)
{
    for (const char* type : {"show", "hide"}) {
        KnobMover& km = Make(std::string("time-ms='100' nb-step='5' type='") + type + "'");
        km.StartAnimation();
        const bool show = std::string(type) == "show";
        // Show starts from the middle with invisible components; hide starts from the knob's real
        // value with fully visible ones.
        EXPECT_FLOAT_EQ(FakeKnob().mCurrent, show ? 0.5f : 0.8f);
        EXPECT_FLOAT_EQ(FakeLabel().getAlpha(), show ? 0.0f : 1.0f);
        // Four of the five ticks, because the fifth would end the animation and hide the fakes.
        for (int tick = 0; tick < 4; ++tick)
            km.timerCallback();
        // The knob has done 4/5 of the 0.3 between the two ends, so it stands at 0.74 for show and
        // 0.56 for hide. The label is one step behind, at 3/5 of its fade: 0.6 for show and 0.4
        // for hide. Its tolerance is 1/255 because JUCE keeps a component's alpha in 8 bits.
        EXPECT_NEAR(FakeKnob().mCurrent, show ? 0.5f + 0.3f * 4.0f / 5.0f : 0.8f - 0.3f * 4.0f / 5.0f, 1e-5f) << type;
        EXPECT_NEAR(FakeLabel().getAlpha(), show ? 3.0f / 5.0f : 2.0f / 5.0f, 1.0f / 255.0f) << type;
    }
}

TEST_F(KnobMoverTest, DiscreteAndReversedKnobs)
{
    knob->mNbDiscretizationSteps = 1;
    KnobMover& km = Make("time-ms='100' nb-step='4' type='show'");
    km.StartAnimation();
    // With one discretization step the value 0.8 gives the target 0, neither 0.8 itself nor the
    // nearer end. Reversing the knob turns this into 1 - 0 = 1.
    EXPECT_FLOAT_EQ(FakeKnob().mTarget, 0.0f);
    knob->mReverse = true;
    // The target is worked out again at each start, so a change made to the real knob after the
    // mover was built still counts.
    km.StartAnimation();
    EXPECT_FLOAT_EQ(FakeKnob().mTarget, 1.0f);
}

TEST_F(KnobMoverTest, RestartKeepsTheCountAndStopLeavesTheFakesShown)
{
    KnobMover& km = Make("time-ms='100' nb-step='4' type='show'");
    km.StartAnimation();
    km.timerCallback();
    ASSERT_EQ(km.GetStep(), 1);
    km.StartAnimation();
    EXPECT_FLOAT_EQ(FakeKnob().mCurrent, 0.5f) << "positions restart";
    EXPECT_EQ(km.GetStep(), 1) << "the count goes on";
    // Stopping by hand only halts the timer. Hiding the fakes and the container belongs to the
    // tick that ends the animation.
    km.StopAnimation();
    EXPECT_FALSE(km.isTimerRunning());
    EXPECT_TRUE(FakeKnob().isVisible());
    EXPECT_TRUE(box->isVisible());
}

TEST_F(KnobMoverTest, TheFakePaintsTheRealKnobsFrame)
{
    KnobMover& km = Make("time-ms='100' nb-step='4' type='show'");
    km.StartAnimation();
    const auto frameAt = [&] {
        const juce::Image image = box->createComponentSnapshot(box->getLocalBounds());
        // The centre of the knob, which covers 10 to 50 in both directions. The fixture never adds
        // the real knob to the box, so this pixel can only come from the fake.
        return image.getPixelAt(30, 30);
    };
    EXPECT_EQ(frameAt(), KnobFrameColour(5)) << "0.5 shows frame int(8 x 0.5) + 1";
    for (int tick = 0; tick < 3; ++tick)
        km.timerCallback();
    // Three of four steps: 0.5 + 0.3 x 3/4 = 0.725. Then 8 x 0.725 = 5.8 is cut to 5, which makes
    // frame 6.
    ASSERT_NEAR(FakeKnob().mCurrent, 0.725f, 1e-5f);
    const juce::Image image = box->createComponentSnapshot(box->getLocalBounds());
    EXPECT_EQ(image.getPixelAt(30, 30), KnobFrameColour(6)) << "0.725 shows frame int(8 x 0.725) + 1";
    const juce::File png = juce::File(::testing::TempDir()).getChildFile("knob-mover-midway.png");
    // A juce::FileOutputStream on an existing file writes at its end, so a picture from an earlier
    // run has to go first.
    png.deleteFile();
    juce::FileOutputStream out(png);
    ASSERT_TRUE(out.openedOk());
    juce::PNGImageFormat().writeImageToStream(image, out);
    std::cout << "knob mover picture: " << png.getFullPathName() << std::endl;
}

TEST_F(KnobMoverTest, AHandleFaderPaintsItsHandleAlongTheTrack)
{
    // An image with no .astr beside it. Its 8 x 4 shape decides the handle's size: scaled to the
    // fader's width of 40, it becomes 20 high.
    const std::string handle = mResources.Write("handle.png", EncodePng(8, 4, juce::Colours::lime));
    OrvexTest::MutableXml xml("<knob param=\"Cutoff\" image=\"" + handle + "\" style=\"kVerticalFader\"/>");
    std::unique_ptr<Slider> fader(dynamic_cast<Slider*>(Slider::Create(xml.Root(), "fd", nullptr, mShared).release()));
    fader->setBounds(100, 0, 40, 40);
    fader->UpdateAfterChildrenLoading();
    // Makes sure that the fader has no strip frames, so the painting checked below is that of the
    // handle.
    ASSERT_EQ(fader->GetImageCount(), 0);
    mShared.mComponents.emplace("fd", fader.get());
    mTable.params[2].value = 0.0f;
    KnobMover& km = Make("time-ms='100' nb-step='4' type='show'", "<knob title='fd'/>");
    km.StartAnimation();
    const juce::Image image = box->createComponentSnapshot(box->getLocalBounds());
    // The handle is 40 wide and 20 high; at 0.5 it stands at y = (40 - 20) x 0.5.
    EXPECT_EQ(image.getPixelAt(120, 15), juce::Colours::lime);
    EXPECT_EQ(image.getPixelAt(120, 5).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(120, 35).getAlpha(), 0);
    km.GetFakeSliders().front()->Forget();
    EXPECT_TRUE(box->createComponentSnapshot(box->getLocalBounds()).getPixelAt(120, 15).isTransparent())
        << "a fake without its knob paints nothing";
}

TEST_F(KnobMoverTest, AGoneContainerEndsTheAnimations)
{
    KnobMover& km = Make("time-ms='100' nb-step='4' type='show'");
    // The container goes while the mover lives on. The mover must notice this and drop its fakes,
    // and a later start must do nothing, not even start the timer.
    box.reset();
    EXPECT_EQ(km.GetContainer(), nullptr);
    EXPECT_TRUE(km.GetFakeSliders().empty());
    km.StartAnimation();
    EXPECT_FALSE(km.isTimerRunning());
}

TEST_F(KnobMoverTest, BuildErrors)
{
    struct Case {
        std::string attributes;
        std::string children;
        // The type is compared with its exact case, so Show is refused. The label lbl is
        // registered but is no slider, which gives a different message from the unknown x. A step
        // count of 0 must be refused at build time, because the period is the time divided by the
        // count.
        std::string error;
    } cases[] = {
        {"time-ms='100' nb-step='4' type='Show'", "<knob title='k'/>",
         "Invalid type for knob mover: valid types are 'show' and 'hide'."},
        {"time-ms='100' nb-step='4' type='show'", "<knob title='x'/>", "The child component x has not been found."},
        {"time-ms='100' nb-step='4' type='show'", "<knob title='lbl'/>", "The child component lbl is not a slider."},
        {"time-ms='100' nb-step='4' type='show'", "<foo/>", "[Fake Animator] Unknown node foo"},
        {"nb-step='4' type='show'", "<knob title='k'/>", "Attribute (time-ms) required not defined"},
        {"time-ms='100' nb-step='0' type='show'", "<knob title='k'/>", "Knob mover km: nb-step must be at least 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeError(c.attributes, c.children), c.error) << c.attributes << c.children;
}

} // namespace
