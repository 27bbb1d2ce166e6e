// The hardware controllers' part commands: transposition and MIDI channel of
// parts 1 and 2 with what the display and the screen reader are told.
#include "ControllerSetterTestSupport.h"

#include "Midi/OutputHWManager.h"
#include "Midi/OutputMidiManager.h"
#include "midi/ControllerDefinitionsText.h"

#include <cmath>

using Ondrel::WrapperLib::BaseController;

namespace {

class PartCommands : public StartedController {
protected:
    void SetUp() override
    {
        mContents.AddInternalParams(
            "\n<param name=\"Slot2_TransposeOctave\" notsetmodified=\"1\" default_item=\"2\">"
            "<item text=\"-2\"/><item text=\"-1\"/><item text=\"0\"/><item text=\"+1\"/><item text=\"+2\"/></param>"
            "\n<param name=\"Slot1_MidiChannel\" notsetmodified=\"1\" default_item=\"0\">"
            "<item text=\"Omni\"/><item text=\"1\"/><item text=\"2\"/></param>");
        StartedController::SetUp();
        EnableAccessibility();
    }
};

TEST_F(PartCommands, TransposeStepsAnItemAndAnnouncesIt)
{
    const uint32_t octave = IdOf("Slot2_TransposeOctave");
    // The item (of five) the value stands for.
    const auto item = [&] { return std::lround(ValueOf(octave).GetFloat() * 4.0f); };
    EXPECT_EQ(item(), 2);
    mController->StepPartTranspose(2, -1, false);
    EXPECT_EQ(item(), 1);
    EXPECT_TRUE(mController->IsChangedFromHardware());
    EXPECT_EQ(mController->GetAccessibilityAnnouncements(), (std::vector<std::string>{"Octave Part 2 -1"}));
    EXPECT_EQ(DisplayedBytes(), "Part 2 Oct:\n-1");
    // Not declared ("Slot1_TransposeOctave", "Slot2_Transpose"), or no part: nothing, nothing announced.
    mController->StepPartTranspose(1, -1, false);
    mController->StepPartTranspose(2, 1, true);
    mController->StepPartTranspose(3, 1, false);
    EXPECT_EQ(mController->GetAccessibilityAnnouncements().size(), 1u);
    EXPECT_EQ(item(), 1);
    // Without accessibility nothing is announced.
    mController->WriteStateFlagFile(false);
    mController->StepPartTranspose(2, 1, false);
    EXPECT_EQ(item(), 2);
    EXPECT_EQ(mController->GetAccessibilityAnnouncements().size(), 1u);
}

TEST_F(PartCommands, MidiChannelStaysWithinItsItems)
{
    // The essential keyboard shows the channel: its part page, then the page's title.
    Ondrel::WrapperLib::OutputMidiManager& midi = *mController->GetOutputMidiManager();
    ASSERT_TRUE(MidiTest::LoadDefinitions(midi, MidiTest::ControllerOnItsDevice("Clavero Essential mk3")));
    ASSERT_TRUE(midi.SelectControllerOnMessageThread("Clavero Essential mk3"));
    const uint32_t channel = IdOf("Slot1_MidiChannel");
    mController->StepPartMidiChannel(1, -1);
    EXPECT_FLOAT_EQ(ValueOf(channel).GetFloat(), 0.0f);
    // The three pages went out in order; the last one written is the buttons page.
    EXPECT_EQ(DisplayedBytes().substr(0, 1), "\x03");
    mController->GetOutputHWManager()->timerCallback(Ondrel::WrapperLib::OutputHWManager::kPageTimer);
    mController->StepPartMidiChannel(1, 1);
    EXPECT_FLOAT_EQ(ValueOf(channel).GetFloat(), 0.5f);
    mController->StepPartMidiChannel(1, 5);
    EXPECT_FLOAT_EQ(ValueOf(channel).GetFloat(), 1.0f);
    mController->StepPartMidiChannel(1, -9);
    EXPECT_FLOAT_EQ(ValueOf(channel).GetFloat(), 0.0f);
    // Part 2 has no channel parameter; other parts do nothing.
    mController->StepPartMidiChannel(2, 1);
    mController->StepPartMidiChannel(0, 1);
    EXPECT_FLOAT_EQ(ValueOf(channel).GetFloat(), 0.0f);
}

} // namespace
