// Edit gestures reach the host once per slot-0 host parameter; GUI widget
// registrations answer their source tags.
#include "ControllerSetterTestSupport.h"

#include "Params/ParamIds.h"

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamValue;

namespace {

using ControllerGestures = StartedController;

TEST_F(ControllerGestures, OneHostGestureAtATimeAndMismatchesAreLogged)
{
    const uint32_t a = IdOf("WIDTH_OSC1");
    const uint32_t b = IdOf("FINE_TUNE_OSC1");
    const std::string as = std::to_string(a);
    const std::string bs = std::to_string(b);

    // The recorded calls are not cleared until the second half, so the list checked there also
    // covers this EndEdit.
    mController->EndEdit(a); // nothing open: nothing at the host
    EXPECT_TRUE(mHandler.Calls().empty());

    mController->BeginEdit(a);
    // Adds no second begin: the expected list holds a single one for this parameter.
    mController->BeginEdit(a); // the same gesture again
    EXPECT_EQ(mController->GetEditedParamId(), a);
    // The new parameter takes over as the edited one and gets its own begin. The mismatch is
    // logged but does not hold the gesture back.
    mController->BeginEdit(b);
    EXPECT_TRUE(mLog.Contains("[BeginEdit] Currently editing param " + as + " while receiving another param " + bs));
    ParamValue value = ParamValue::FromFloat(0.9f);
    mController->SetParamValue(BaseController::kFirstGuiSource, b, value);
    mController->EndEdit(b);
    // 0xFFFFFFFF stands for no edited parameter.
    EXPECT_EQ(mController->GetEditedParamId(), 0xFFFFFFFFu);
    mController->EndEdit(a); // already closed with b
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + as, "begin " + bs, "perform " + bs, "end " + bs}));

    // Ending another parameter than the open one ends the named one and clears the record.
    mHandler.Clear();
    mController->BeginEdit(a);
    // The host is told the end of the parameter named in the call, not of the one recorded as
    // open.
    mController->EndEdit(b);
    EXPECT_TRUE(mLog.Contains("[EndEdit] Trying to end parameter " + bs + " while the edited parameter is " + as));
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + as, "end " + bs}));
    EXPECT_EQ(mController->GetEditedParamId(), 0xFFFFFFFFu);
}

TEST_F(ControllerGestures, InternalParametersAndOtherSlotsHaveNoHostGesture)
{
    // Slots lie 1000000 apart. The three ids are an internal parameter of slot 0, a host parameter
    // of slot 1 and an internal one of slot 2; only host parameters of slot 0 have a gesture at
    // the host.
    for (const uint32_t id : {IdOf("TOOLTIP_TEXT"), IdOf("WIDTH_OSC1") + 1000000u, IdOf("TOOLTIP_TEXT") + 2000000u}) {
        mController->BeginEdit(BaseController::kFirstGuiSource, id);
        // The edited parameter is not even recorded, so these ids can't cause a mismatch with a
        // later gesture.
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
    EXPECT_EQ(mController->RegisterController(id, &listener), 13u);
    // Every call answers a new tag, also for a listener already registered for this id, but the
    // listener is still notified only once per change.
    EXPECT_EQ(mController->RegisterController(id, &listener), 14u);
    EXPECT_EQ(mController->RegisterController(0xFFFFFFFFu, &listener), 15u); // nothing registered, still a tag
    ParamValue value = ParamValue::FromFloat(0.3f);
    mController->SetParamValue(13, id, value);
    EXPECT_EQ(listener.mCount, 1); // registered once
    EXPECT_EQ(listener.mLastSource, 13u);

    // Moving the registration keeps the listener's tag and its other ids.
    mController->ChangeRegisteredController(&listener, id, other);
    ParamValue first = ParamValue::FromFloat(0.35f);
    // The old id no longer reaches the listener, so its count stays at 1.
    mController->SetParamValue(13, id, first);
    EXPECT_EQ(listener.mCount, 1);
    ParamValue second = ParamValue::FromFloat(0.35f);
    mController->SetParamValue(13, other, second);
    EXPECT_EQ(listener.mCount, 2);
    // The next tag is 16, directly after 15, so moving the registration used up none.
    EXPECT_EQ(mController->RegisterController(other, &listener), 16u);

    mController->UnregisterController(other, &listener);
    ParamValue third = ParamValue::FromFloat(0.4f);
    mController->SetParamValue(13, other, third);
    EXPECT_EQ(listener.mCount, 2);
    // The listener's own list of registrations is emptied together with the controller's.
    EXPECT_TRUE(listener.GetRegistrations().empty());
}

TEST_F(ControllerGestures, UnregisteringAnIdWithoutParameterIsLogged)
{
    CountingListener listener;
    const uint32_t id = IdOf("WIDTH_OSC1");
    mController->RegisterController(id, &listener);
    // The top bit is set on top of an index that has no parameter. The log shows both forms: the
    // full id 2148483647 and the index 999999 left once the bit is taken off.
    mController->UnregisterController(0x80000000u | 999999u, &listener);
    EXPECT_TRUE(mLog.Contains("[LOG] ## inParamId = " + std::to_string(0x80000000u | 999999u)));
    EXPECT_TRUE(mLog.Contains("[LOG] ## InternalParamIds::GetParamIndex(inParamId) = 999999"));
    // The text is compared as it stands, so a change to the logged location or signature has to be
    // made here too.
    EXPECT_TRUE(mLog.Contains("BaseController:4129 [ virtual void Ondrel::WrapperLib::BaseController::"
                              "UnregisterController(uint32_t, GuiParamController *) ] "));
    // The old id is unknown, so the move is logged and dropped, and the listener keeps the one
    // registration it had.
    mController->ChangeRegisteredController(&listener, 999999u, id);
    EXPECT_TRUE(mLog.Contains("[LOG] ## inOldParamId = 999999"));
    EXPECT_EQ(listener.GetRegistrations().size(), 1u); // unchanged
    mController->UnregisterController(0xFFFFFFFFu, &listener); // no id: nothing, no log
    mController->UnregisterController(id, &listener);
    EXPECT_TRUE(listener.GetRegistrations().empty());
}

} // namespace
