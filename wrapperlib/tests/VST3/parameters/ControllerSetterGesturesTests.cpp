// Edit gestures reach the host once per slot-0 host parameter; GUI widget
// registrations answer their source tags.
#include "ControllerSetterTestSupport.h"

#include "Params/ParamIds.h"

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamValue;

namespace {

using ControllerGestures = StartedController;

// Gestures are counted per parameter id: the first begin and the last end of an id reach the host,
// and the pairs of different ids may overlap freely.
TEST_F(ControllerGestures, GesturesAreCountedPerIdAndClosedInAnyOrder)
{
    const uint32_t a = IdOf("WIDTH_OSC1");
    const uint32_t b = IdOf("FINE_TUNE_OSC1");
    const std::string as = std::to_string(a);
    const std::string bs = std::to_string(b);

    mController->EndEdit(a); // nothing open: nothing at the host, no error
    EXPECT_TRUE(mHandler.Calls().empty());

    // Two parameters of one drag, ended in the order they began.
    mController->BeginEdit(a);
    mController->BeginEdit(b);
    EXPECT_EQ(mController->GetEditedParamId(), b);
    ParamValue value = ParamValue::FromFloat(0.9f);
    // A GUI change of b while both gestures are open adds one perform for b and none for a.
    mController->SetParamValue(BaseController::kFirstGuiSource, b, value);
    mController->EndEdit(a);
    // GetEditedParamId() names the parameter opened last. Ending the older a must not disturb it,
    // so b is still the answer.
    EXPECT_EQ(mController->GetEditedParamId(), b);
    mController->EndEdit(b);
    EXPECT_EQ(mController->GetEditedParamId(), 0xFFFFFFFFu);
    EXPECT_EQ(mHandler.Calls(),
              (std::vector<std::string>{"begin " + as, "begin " + bs, "perform " + bs, "end " + as, "end " + bs}));
    // Overlapping gestures are a normal case, so neither the begin nor the end of one may log a
    // complaint about the other.
    EXPECT_FALSE(mLog.Contains("[BeginEdit] Currently editing param"));
    EXPECT_FALSE(mLog.Contains("[EndEdit] Trying to end parameter"));

    // A parameter opened twice reaches the host once, closed by its last end.
    mHandler.Clear();
    mController->BeginEdit(a);
    mController->BeginEdit(a);
    mController->EndEdit(a);
    // Two begins and one end leave a count of one, so the host's gesture is still open and no end
    // has been sent yet.
    EXPECT_TRUE(mController->IsUnderHostGesture(a));
    mController->EndEdit(a);
    // The surplus end must not push the count below zero. With a count of -1 the begin of the next
    // block would only bring it back to zero, and its "begin" would be missing at the host.
    mController->EndEdit(a); // one end too many: nothing
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + as, "end " + as}));

    // Ending a parameter that has none open sends nothing and names the open one.
    mHandler.Clear();
    mController->BeginEdit(a);
    mController->EndEdit(b);
    EXPECT_TRUE(mLog.Contains("[EndEdit] Trying to end parameter " + bs + " while the edited parameter is " + as));
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + as}));
    EXPECT_TRUE(mController->IsUnderHostGesture(a));
    mController->EndEdit(a);
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + as, "end " + as}));
}

TEST_F(ControllerGestures, HostAutomationWaitsForEveryOpenGesture)
{
    const uint32_t a = IdOf("WIDTH_OSC1");
    const uint32_t b = IdOf("FINE_TUNE_OSC1");
    // The starting values are read before the gestures open, so the checks compare with what the
    // controller holds and not with assumed defaults.
    const float aBefore = ValueOf(a).GetFloat();
    const float bBefore = ValueOf(b).GetFloat();
    mController->BeginEdit(a);
    mController->BeginEdit(b);
    mController->setParamNormalized(a, 0.123);
    mController->setParamNormalized(b, 0.321);
    EXPECT_FLOAT_EQ(ValueOf(a).GetFloat(), aBefore); // both ignored, not only the last opened
    EXPECT_FLOAT_EQ(ValueOf(b).GetFloat(), bBefore);
    // Closing a frees a alone. The same two values are then sent again: a takes 0.123, while b
    // keeps its old value until its own gesture ends.
    mController->EndEdit(a);
    mController->setParamNormalized(a, 0.123);
    mController->setParamNormalized(b, 0.321);
    EXPECT_FLOAT_EQ(ValueOf(a).GetFloat(), 0.123f);
    EXPECT_FLOAT_EQ(ValueOf(b).GetFloat(), bBefore); // still under its gesture
    mController->EndEdit(b);
    mController->setParamNormalized(b, 0.321);
    EXPECT_FLOAT_EQ(ValueOf(b).GetFloat(), 0.321f);
}

TEST_F(ControllerGestures, ClosingTheEditorOrTheInstanceEndsEveryOpenGesture)
{
    const uint32_t a = IdOf("WIDTH_OSC1");
    const uint32_t b = IdOf("FINE_TUNE_OSC1");
    const std::string as = std::to_string(a);
    const std::string bs = std::to_string(b);
    mController->BeginEdit(a);
    mController->BeginEdit(b);
    // b now has a count of two. Closing the editor must drop the whole count at once, yet send the
    // host a single end for b.
    mController->BeginEdit(b);
    mController->editorRemoved(nullptr); // the window goes in mid-drag
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + as, "begin " + bs, "end " + as, "end " + bs}));
    EXPECT_FALSE(mController->IsUnderHostGesture(b));
    // The counts were cleared with the editor, so these ends find nothing open. The total stays at
    // four calls, two begins and two ends.
    mController->EndEdit(b); // the widget's late end: nothing more at the host
    mController->EndEdit(a);
    EXPECT_EQ(mHandler.Calls().size(), 4u);

    mHandler.Clear();
    mController->BeginEdit(a);
    // Terminating ends the open gesture too, so the host is not left with a begin that has no end.
    mController->terminate();
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + as, "end " + as}));
    // The test has shut the controller down itself, so it initializes it again and hands the
    // handler back before the fixture takes over.
    ASSERT_EQ(mController->initialize(static_cast<Vst::IHostApplication*>(&mHost)), kResultOk);
    mController->setComponentHandler(&mHandler);
}

TEST_F(ControllerGestures, InternalParametersAndOtherSlotsHaveNoHostGesture)
{
    // The three ids are an internal parameter, a host parameter shifted out of slot 0, and an
    // internal one shifted likewise. Either property alone is enough to keep the gesture from the
    // host.
    for (const uint32_t id : {IdOf("TOOLTIP_TEXT"), IdOf("WIDTH_OSC1") + 1000000u, IdOf("TOOLTIP_TEXT") + 2000000u}) {
        mController->BeginEdit(BaseController::kFirstGuiSource, id);
        EXPECT_EQ(mController->GetEditedParamId(), 0xFFFFFFFFu) << id;
        mController->EndEdit(BaseController::kFirstGuiSource, id);
    }
    EXPECT_TRUE(mHandler.Calls().empty());
}

TEST_F(ControllerGestures, RegistrationsAnswerFreshTagsAndRegisterOncePerId)
{
    const uint32_t id = IdOf("WIDTH_OSC1");
    const uint32_t other = IdOf("FINE_TUNE_OSC1");
    CountingListener listener;
    // Tags are consecutive, so the exact numbers depend on the order of the calls here. One more
    // registration above this line would shift 13 to 16.
    EXPECT_EQ(mController->RegisterController(id, &listener), 13u);
    EXPECT_EQ(mController->RegisterController(id, &listener), 14u);
    EXPECT_EQ(mController->RegisterController(0xFFFFFFFFu, &listener), 15u); // nothing registered, still a tag
    ParamValue value = ParamValue::FromFloat(0.3f);
    // The change carries the listener's own first tag and it is still notified. The controller
    // does not filter out the sender; the listener gets the source and can tell by itself.
    mController->SetParamValue(13, id, value);
    EXPECT_EQ(listener.mCount, 1); // registered once
    EXPECT_EQ(listener.mLastSource, 13u);

    // Moving the registration keeps the listener's tag and its other ids.
    mController->ChangeRegisteredController(&listener, id, other);
    ParamValue first = ParamValue::FromFloat(0.35f);
    // The value differs from the 0.3 set before, so the silence of the listener comes from the
    // moved registration and not from an unchanged value.
    mController->SetParamValue(13, id, first);
    EXPECT_EQ(listener.mCount, 1);
    ParamValue second = ParamValue::FromFloat(0.35f);
    mController->SetParamValue(13, other, second);
    EXPECT_EQ(listener.mCount, 2);
    // The last tag was 15, so 16 shows that moving the registration used up none.
    EXPECT_EQ(mController->RegisterController(other, &listener), 16u);

    // One call is enough, although other was reached both by the move and by a second
    // registration: an id is held once per listener.
    mController->UnregisterController(other, &listener);
    ParamValue third = ParamValue::FromFloat(0.4f);
    mController->SetParamValue(13, other, third);
    EXPECT_EQ(listener.mCount, 2);
    EXPECT_TRUE(listener.GetRegistrations().empty());
}

TEST_F(ControllerGestures, UnregisteringAnIdWithoutParameterIsLogged)
{
    CountingListener listener;
    const uint32_t id = IdOf("WIDTH_OSC1");
    mController->RegisterController(id, &listener);
    // The or sets the top bit above 999999, which gives 2147483648 + 999999 = 2148483647. The log
    // shows this full id and, as index, the part without the top bit.
    mController->UnregisterController(0x80000000u | 999999u, &listener);
    EXPECT_TRUE(mLog.Contains("[LOG] ## inParamId = " + std::to_string(0x80000000u | 999999u)));
    EXPECT_TRUE(mLog.Contains("[LOG] ## InternalParamIds::GetParamIndex(inParamId) = 999999"));
    // The place and the signature are matched as literal text, so a change to either in the logged
    // message fails here.
    EXPECT_TRUE(mLog.Contains("BaseController:4129 [ virtual void Ondrel::WrapperLib::BaseController::"
                              "UnregisterController(uint32_t, GuiParamController *) ] "));
    // The old id has no parameter, so the move is refused even though the new id is valid. The
    // registration made at the start stays the listener's single one.
    mController->ChangeRegisteredController(&listener, 999999u, id);
    EXPECT_TRUE(mLog.Contains("[LOG] ## inOldParamId = 999999"));
    EXPECT_EQ(listener.GetRegistrations().size(), 1u); // unchanged
    mController->UnregisterController(0xFFFFFFFFu, &listener); // no id: nothing, no log
    mController->UnregisterController(id, &listener);
    EXPECT_TRUE(listener.GetRegistrations().empty());
}

} // namespace
