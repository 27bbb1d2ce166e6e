// The keyboard's note parameters on the real engine: a write as the panel's keys
// make it plays its note (the instrument's keyboard pitch follows it), and a host
// state saved while a key is held restores with no key held. The default patch
// drones (its amplifier is not gated by the keyboard), so the note shows as pitch.
#include "ControllerAudioTestSupport.h"

#include "public.sdk/source/common/memorystream.h"

#include <string>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::InstrumentParamDescArray;
using Ondrel::WrapperLib::ParamValue;

namespace {

constexpr int32_t kBlock = 256;
constexpr double kRate = 48000.0;
constexpr float kVelocityStep = 0.007874016f;
constexpr double kC5 = 523.2511;

class ControllerKeyboardNotes : public ControllerAudioFixture {
protected:
    static uint32_t NoteId(int note)
    {
        const auto id = CSingleton<InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
            BaseController::kOwnInstrumentId, "KeyboardNote" + std::to_string(note + 1));
        EXPECT_TRUE(id.has_value()) << note;
        return id.value_or(0xFFFFFFFFu);
    }
    // As a key of the panel writes its parameter.
    void KeySets(int note, float value) const
    {
        ParamValue written = ParamValue::FromFloat(value);
        Controller()->SetParamValue(BaseController::kSourceController, NoteId(note), written);
    }
    // The strongest frequency near C5 over half a second without host notes.
    double PitchNearC5() { return StrongestNear(Render(kBlock, 0.5, {}), kC5, kRate); }
    // The same once it reaches C5, or after a generous bound (the engine may hold the first notes back
    // while it settles after the start).
    double PitchNearC5Once()
    {
        double pitch = PitchNearC5();
        for (int round = 0; round < 20 && std::abs(pitch - kC5) > 3.0; ++round)
            pitch = PitchNearC5();
        return pitch;
    }
};

} // namespace

TEST_F(ControllerKeyboardNotes, AKeyWritePlaysItsNoteWithTheKeyboardPitch)
{
    Start(kRate, kBlock);
    const double idle = PitchNearC5();
    ASSERT_GT(std::abs(idle - kC5), 10.0) << "the patch starts on another note";
    KeySets(72, 100 * kVelocityStep);
    EXPECT_NEAR(PitchNearC5Once(), kC5, 3.0) << "the key's note C5 plays";
}

TEST_F(ControllerKeyboardNotes, AHostStateSavedWhileAKeyIsHeldRestoresWithNoKeyHeld)
{
    Start(kRate, kBlock);
    const double idle = PitchNearC5();
    KeySets(72, 100 * kVelocityStep);
    ASSERT_NEAR(PitchNearC5Once(), kC5, 3.0);
    IPtr<MemoryStream> state(new MemoryStream, false);
    ASSERT_EQ(Controller()->getState(state), kResultOk);
    TearDown();

    mInstance = MakeInstance();
    Controller()->LoadDescriptionFiles("Orvex V3.so");
    ASSERT_EQ(Controller()->initialize(static_cast<FUnknown*>(&mHost)), kResultOk);
    Start(kRate, kBlock);
    state->seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(Controller()->setState(state), kResultOk);
    EXPECT_FLOAT_EQ(Controller()->GetParamInterface(NoteId(72))->GetValue().GetFloat(), 0.0f);
    EXPECT_NEAR(PitchNearC5(), idle, 3.0) << "no note was played by the restore";
}
