// The third-generation keyboard's buttons bound to parameters, on a started controller: the
// value text they show and send, the toggle that mirrors a two-state parameter, the encoder's
// nudge and reset, the long press and the refusal of an unknown parameter.
#include "../../../../basictools/tests/TemporaryFolder.h"
#include "ControllerSetterTestSupport.h"

#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/signals/Slots.h"
#include "Midi/Controllers/Clavero3/CV3Browser.h"
#include "Midi/Controllers/Clavero3/CV3SysexButtonControlled.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/SysexComponent.h"
#include "Midi/Controllers/SysexShared.h"
#include "Midi/Controllers/SysexUIBuilder.h"
#include "Midi/OutputHWManager.h"
#include "Params/ParamValueText.h"

#include <memory>
#include <string>
#include <vector>

using Ondrel::WrapperLib::CV3SysexButtonControlled;
using Ondrel::WrapperLib::HardwareEvent;
using Ondrel::WrapperLib::ParamValue;
namespace UI = Ondrel::JuceOndrelLib::DeclarativeUI;

namespace {

class KeyboardButtons : public StartedController {
protected:
    void SetUp() override
    {
        StartedController::SetUp();
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("controllers", CLog::kDebug);
        mKnob = IdOf("WIDTH_OSC1");
    }
    void TearDown() override
    {
        mShared.reset();
        mRoot.reset();
        StartedController::TearDown();
    }
    // Builds one browser holding the components, with the controller's parameters.
    bool BuildScreens(const std::string& components)
    {
        mShared.reset();
        mRoot = std::make_unique<Ondrel::WrapperLib::SysexComponent>("root");
        mShared = std::make_unique<Ondrel::WrapperLib::SysexShared>(*mController->GetOutputHWManager(), mController, *mRoot);
        mFolder.WriteFile("screens.xml", "<rootnode><syxcomponents><cv3_browser title=\"B\">" + components +
                                             "</cv3_browser></syxcomponents></rootnode>");
        if (!Ondrel::WrapperLib::SysexUIBuilder(*mShared).BuildSysexBrowserFromFile(mFolder.Path() + "/screens.xml"))
            return false;
        dynamic_cast<Ondrel::WrapperLib::CV3Browser&>(*mShared->mComponents.at("B"))
            .ConnectOutgoingBytes([this](const std::vector<uint8_t>& bytes) { mSent.push_back(bytes); });
        return true;
    }
    CV3SysexButtonControlled& Button() { return dynamic_cast<CV3SysexButtonControlled&>(*mShared->mComponents.at("X")); }
    void Set(float value)
    {
        ParamValue parameter = ParamValue::FromFloat(value);
        ASSERT_TRUE(mController->SetParamValue(Ondrel::WrapperLib::BaseController::kSourceController, mKnob, parameter));
    }
    float Value() { return mController->GetParamNormalizedValue(mKnob); }
    std::string Text(float value)
    {
        return Ondrel::WrapperLib::GetParamValueText(*mController, mKnob, ParamValue::FromFloat(value), false);
    }
    // The button's two signals as lines.
    void Listen()
    {
        mSlots.RegisterSlot<void(const std::string&, int)>(
            "value", UI::e_void_string_int,
            [this](const std::string& text, int index) { mEvents.push_back(text + " @" + std::to_string(index)); });
        mSlots.RegisterSlot<void()>("reset", UI::e_void_void, [this] { mEvents.push_back("reset"); });
        ASSERT_TRUE(UI::SignalConnector(Button(), mSlots).Connect("SendParamValueAndIndex", "value"));
        ASSERT_TRUE(UI::SignalConnector(Button(), mSlots).Connect("ResetControl", "reset"));
    }
    std::vector<std::string> Events()
    {
        std::vector<std::string> events;
        events.swap(mEvents);
        return events;
    }
    std::vector<std::vector<uint8_t>> Sent()
    {
        std::vector<std::vector<uint8_t>> sent;
        sent.swap(mSent);
        return sent;
    }
    bool Press(uint32_t number)
    {
        HardwareEvent down = HardwareEvent::Button(number, true);
        HardwareEvent up = HardwareEvent::Button(number, false);
        const bool consumed = Button().HandleHardwareEvent(down);
        return Button().HandleHardwareEvent(up) && consumed;
    }

    uint32_t mKnob = 0;
    TemporaryFolder mFolder;
    std::unique_ptr<Ondrel::WrapperLib::SysexComponent> mRoot;
    std::unique_ptr<Ondrel::WrapperLib::SysexShared> mShared;
    std::vector<std::vector<uint8_t>> mSent;
    UI::Slots mSlots;
    std::vector<std::string> mEvents;
};

TEST_F(KeyboardButtons, AnUnknownParameterRefusesTheFile)
{
    EXPECT_FALSE(BuildScreens("<cv3_buttoncontrolled title=\"X\" index=\"0\" param=\"NO_SUCH_PARAM\"/>"));
    EXPECT_TRUE(mLog.Contains("CV3SysexButtonControlled - Unknown parameter for comp X"));
    EXPECT_FALSE(BuildScreens("<cv3_buttoncontrolled title=\"X\" index=\"0\"/>"));
    EXPECT_TRUE(mLog.Contains("Attribute (param) required not defined"));
    EXPECT_FALSE(BuildScreens("<cv3_buttoncontrolled title=\"X\" param=\"WIDTH_OSC1\" unit=\"yes\"/>"));
    EXPECT_TRUE(mLog.Contains("required one of 0, false, 1, true instead of : yes"));
}

TEST_F(KeyboardButtons, AMirroringButtonSetsTheParameterOnlyWhenTheyDisagree)
{
    Set(0.7f);
    ASSERT_TRUE(BuildScreens("<cv3_buttoncontrolled title=\"X\" index=\"0\" param=\"WIDTH_OSC1\" "
                             "param-control-state=\"true\" text=\"W\"/>"));
    ASSERT_TRUE(Press(0));
    EXPECT_TRUE(Button().GetToggleState());
    EXPECT_FLOAT_EQ(Value(), 0.7f);
    ASSERT_TRUE(Press(0));
    EXPECT_FALSE(Button().GetToggleState());
    EXPECT_FLOAT_EQ(Value(), 0.0f);

    // The parameter drives the toggle; the second line stays empty.
    Set(0.9f);
    EXPECT_TRUE(Button().GetToggleState());
    EXPECT_FLOAT_EQ(Value(), 0.9f);
    EXPECT_EQ(Button().GetLineText(false), "");
    // A data value cannot be read as a number: logged, and the button goes off.
    const uint8_t bytes[4] = {1, 2, 3, 4};
    Button().OnParamChanged(mKnob, ParamValue::FromData(bytes, sizeof bytes));
    EXPECT_TRUE(mLog.Contains("GetFloat called on a ParamValue containing data."));
    EXPECT_FALSE(Button().GetToggleState());
}

TEST_F(KeyboardButtons, TheValueTextIsSentAndDrawnOnlyWhenItChanges)
{
    Set(0.25f);
    ASSERT_TRUE(BuildScreens("<cv3_buttoncontrolled title=\"X\" index=\"2\" param=\"WIDTH_OSC1\" text=\"W\"/>"));
    Listen();
    EXPECT_EQ(Button().GetValueText(), Text(0.25f));
    EXPECT_EQ(Button().GetLineText(false), Text(0.25f));
    // The refresh period of the first drawing ends with nothing pending.
    Button().stopTimer(Ondrel::WrapperLib::SysexComponent::kRefreshTimer);
    Sent();

    Set(0.25f + 1e-7f);
    ASSERT_EQ(Text(0.25f + 1e-7f), Text(0.25f));
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(Sent().empty());

    Set(0.75f);
    ASSERT_NE(Text(0.75f), Text(0.25f));
    EXPECT_EQ(Events(), std::vector<std::string>{Text(0.75f) + " @2"});
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 3); // the message of the third button
}

TEST_F(KeyboardButtons, WhileOnTheEncoderNudgesAndItsClickAsksForAReset)
{
    Set(0.5f);
    ASSERT_TRUE(BuildScreens("<cv3_buttoncontrolled title=\"X\" index=\"0\" param=\"WIDTH_OSC1\" text=\"W\"/>"));
    Listen();
    HardwareEvent turn = HardwareEvent::Turn(2, 0.0f);
    EXPECT_FALSE(Button().HandleHardwareEvent(turn));
    EXPECT_FLOAT_EQ(Value(), 0.5f);

    ASSERT_TRUE(Press(0));
    // Switched on: the value text goes out with the button's index.
    EXPECT_EQ(Events(), std::vector<std::string>{Text(0.5f) + " @0"});
    EXPECT_TRUE(Button().HandleHardwareEvent(turn));
    EXPECT_NEAR(Value(), 0.5f + 2.0f / 127.0f, 1e-5f);
    Events();
    HardwareEvent click = HardwareEvent::Click(true);
    EXPECT_TRUE(Button().HandleHardwareEvent(click));
    HardwareEvent release = HardwareEvent::Click(false);
    EXPECT_TRUE(Button().HandleHardwareEvent(release));
    EXPECT_EQ(Events(), (std::vector<std::string>{"reset", "reset"}));

    // A long press returns the parameter to its default.
    Button().OnLongPress();
    EXPECT_FLOAT_EQ(Value(), mController->GetParamDescriptor(mKnob).mDefaultValue.GetFloat());
}

} // namespace
