// Text sliders in a real window on a virtual display: the keyboard focus a
// press gives, typed keys that open the editor (its notices arrive
// asynchronously), Escape, a press on another slider that cancels an entry,
// and a slider destroyed before its deferred listener registration.
#include "widgets/sliders/SliderFeatureBench.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "widgets/sliders/views/TextSlider.h"
#include "window/XKeyboard.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::NoFeature;
using Ondrel::JuceOndrelLib::TextSlider;

class SliderTextWindow : public ::testing::Test, public SliderFeatureBench {
protected:
    SliderTextWindow()
    {
        StartJuceOnce();
        table.params[0].mapping = LinearMapping(0.0f, 100.0f);
        table.params[1].mapping = LinearMapping(0.0f, 100.0f);
        mFirst = Make("P0", 10);
        mSecond = Make("P1", 60);
        mWindow.setSize(200, 100);
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
        PumpMessagesUntil([this] { return mWindow.isShowing(); }, 5000);
    }
    ~SliderTextWindow() override { mWindow.removeFromDesktop(); }

    std::unique_ptr<TextSlider> Make(const char* param, int y)
    {
        auto* slider = dynamic_cast<TextSlider*>(
            Compose<TextSlider, NoFeature>(std::string(R"(<slider param=")") + param + R"("/>)").release());
        slider->setBounds(10, y, 100, 30);
        mWindow.addAndMakeVisible(*slider);
        slider->UpdateAfterChildrenLoading();
        return std::unique_ptr<TextSlider>(slider);
    }
    // A real click on the slider (beside its text, so that it does not drag).
    bool Click(XPointer& pointer, TextSlider& slider)
    {
        return pointer.Click(slider, {3, 3});
    }

    juce::Component mWindow;
    XKeyboard mKeys;
    std::unique_ptr<TextSlider> mFirst;
    std::unique_ptr<TextSlider> mSecond;
};

TEST_F(SliderTextWindow, TypedKeysOpenTheEditorAndReturnCommits)
{
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    ASSERT_TRUE(Click(pointer, *mFirst));
    ASSERT_TRUE(PumpMessagesUntil([this] { return mFirst->hasKeyboardFocus(false); }, 5000));
    EXPECT_TRUE(mFirst->HasTypingFocus());

    ASSERT_TRUE(mKeys.IsOpen()) << "no X display";
    ASSERT_TRUE(mKeys.Press("1", [this] { return mFirst->IsEditorShown(); })) << "a typed digit opened no editor";
    EXPECT_TRUE(mFirst->GetTextEditor().hasKeyboardFocus(false));
    EXPECT_TRUE(mKeys.Type("2.5", [this] { return mFirst->GetTextEditor().getText() == "12.5"; }))
        << "the editor holds " << mFirst->GetTextEditor().getText();
    ASSERT_TRUE(mKeys.Press("Return", [this] { return !mFirst->IsEditorShown(); })) << "Return closed no entry";
    EXPECT_FLOAT_EQ(table.params[0].value, 0.125f);
    EXPECT_FALSE(mFirst->HasTypingFocus());
}

TEST_F(SliderTextWindow, EscapeEndsTheFocusAndAPressElsewhereCancels)
{
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    ASSERT_TRUE(Click(pointer, *mFirst));
    ASSERT_TRUE(PumpMessagesUntil([this] { return mFirst->HasTypingFocus(); }, 5000));
    ASSERT_TRUE(mKeys.IsOpen()) << "no X display";
    ASSERT_TRUE(mKeys.Press("Escape", [this] { return !mFirst->HasTypingFocus(); })) << "Escape kept the typing focus";

    // Editing, then a press on the other slider: the entry goes, that slider takes the focus.
    ASSERT_TRUE(Click(pointer, *mFirst));
    ASSERT_TRUE(PumpMessagesUntil([this] { return mFirst->HasTypingFocus(); }, 5000));
    ASSERT_TRUE(mKeys.Press("7", [this] { return mFirst->IsEditorShown(); })) << "a typed digit opened no editor";
    const float before = table.params[0].value;
    ASSERT_TRUE(Click(pointer, *mSecond));
    ASSERT_TRUE(PumpMessagesUntil([this] { return !mFirst->IsEditorShown(); }, 5000));
    EXPECT_EQ(mFirst->GetTextEditor().getText(), "");
    EXPECT_EQ(table.params[0].value, before);
    EXPECT_TRUE(PumpMessagesUntil([this] { return mSecond->HasTypingFocus(); }, 5000));
}

TEST_F(SliderTextWindow, ASliderGoneBeforeItsRegistrationIsNotRegistered)
{
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    ASSERT_TRUE(Click(pointer, *mFirst));
    mWindow.removeChildComponent(mFirst.get());
    mFirst.reset(); // the posted registration now finds no slider
    XPointer::Settle(100);
    // Presses elsewhere reach no listener of the destroyed slider.
    ASSERT_TRUE(Click(pointer, *mSecond));
    EXPECT_TRUE(mSecond->HasTypingFocus());
}

} // namespace
