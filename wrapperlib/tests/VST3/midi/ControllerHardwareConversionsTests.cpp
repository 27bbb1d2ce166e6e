// Hardware controls turned into encoder steps and button toggles, by
// controller model and host, with the tables every instance of the process shares.
#include "ControllerSetterTestSupport.h"

#include "Midi/OutputMidiManager.h"
#include "midi/ControllerDefinitionsText.h"
#include "VST3/host/HostDetection.h"
#include "Remote/RemoteController.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include "ShellWord.h"

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::HostDetection;
using Ondrel::WrapperLib::OutputMidiManager;

namespace {

// MIDI value 64 of 127, where a relative encoder stands still. The tests count ticks from here:
// 66/127 is two ticks up, 62/127 two ticks down.
constexpr float kRest = 64.0f / 127.0f;

class HardwareConversions : public StartedController {
protected:
    // The controller defined and chosen, as the installed controllers file and the "MIDI
    // Controller" choice would make it current.
    static void Select(BaseController& controller, const std::string& name)
    {
        // ASSERT_TRUE returns from this helper only. The calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(MidiTest::UseDefinedController(*controller.GetOutputMidiManager(), name,
                                                   MidiTest::ControllerOnItsDevice(name)));
    }
    void Select(const std::string& name) { Select(*mController, name); }
    // One call per value, in order: each answer may depend on what the calls before it left stored
    // for this id.
    std::vector<int> Steps(uint32_t id, const std::vector<float>& values)
    {
        std::vector<int> steps;
        for (const float value : values)
            steps.push_back(mController->ComputeEncoderStep(id, value));
        return steps;
    }
};

TEST_F(HardwareConversions, GenericControllersTurnAbsoluteMovesIntoDirections)
{
    // Ids of their own: the last-value table lives for the whole process.
    uint32_t id = 7000001;
    for (const char* name : {"Generic 9 Knobs", "Generic 9 Knobs + 9 Faders", "Generic MIDI Controller"}) {
        // The two Steps calls below form one run: the first 1.0 is compared with the 0.2 left by
        // the list before it and counts as up.
        Select(name);
        // First value only stored; up; held below the middle; down.
        EXPECT_EQ(Steps(id, {0.3f, 0.4f, 0.4f, 0.2f}), (std::vector<int>{0, 1, -1, -1})) << name;
        // Held at the top end keeps going up.
        EXPECT_EQ(Steps(id, {1.0f, 1.0f}), (std::vector<int>{1, 1})) << name;
        // Each name needs a fresh id. With the old one its 0.3 would be compared with the stored
        // 1.0 and give -1 instead of the first value's 0.
        ++id;
    }
}

TEST_F(HardwareConversions, RelativeEncodersStepFromTheRestingValueAndGoBackToIt)
{
    Select("Some Relative Controller");
    const uint32_t id = IdOf("WIDTH_OSC1");
    CountingListener listener;
    mController->GetParamInterface(id, &listener);
    // Two ticks above rest still give a single step: only the direction counts for this
    // controller.
    EXPECT_EQ(mController->ComputeEncoderStep(id, 66.0f / 127.0f), 1);
    // The parameter is written back to rest after the step, so the same tick value arriving again
    // is a change again.
    EXPECT_FLOAT_EQ(ValueOf(id).GetFloat(), kRest);
    EXPECT_EQ(listener.mLastSource, static_cast<uint32_t>(BaseController::kSourceController));
    EXPECT_EQ(mController->ComputeEncoderStep(id, 62.0f / 127.0f), -1);
    const int changes = listener.mCount;
    EXPECT_EQ(mController->ComputeEncoderStep(id, kRest), 0);
    // 0.0 lies below rest but is no step down. It gives 0 and notifies nobody.
    EXPECT_EQ(mController->ComputeEncoderStep(id, 0.0f), 0);
    EXPECT_EQ(listener.mCount, changes) << "resting values change nothing";
    mController->UnregisterController(id, &listener);
}

TEST_F(HardwareConversions, TheFineEncoderGivesOneStepPerFiveTicks)
{
    Select("Petrel mkII");
    const uint32_t id = IdOf("WIDTH_OSC1");
    const float twoTicks = 66.0f / 127.0f;
    // Values are counted here, not tick amounts: at two ticks each, five ticks would be passed
    // with the third value, yet the 1 comes with the fifth.
    EXPECT_EQ(Steps(id, {twoTicks, twoTicks, twoTicks, twoTicks, twoTicks}), (std::vector<int>{0, 0, 0, 0, 1}));
}

TEST_F(HardwareConversions, TwoControllersOfOneProcessShareTheLastValues)
{
    const uint32_t id = 7000100;
    Select("Generic 9 Knobs");
    EXPECT_EQ(mController->ComputeEncoderStep(id, 0.5f), 0);
    auto* other = new BaseController();
    other->LoadDescriptionFiles("Orvex V3.so");
    // Descriptions are loaded before this call. The cast picks the interface that is handed over
    // as the host context.
    ASSERT_EQ(other->initialize(static_cast<Steinberg::Vst::IHostApplication*>(&mHost)), Steinberg::kResultOk);
    Select(*other, "Generic 9 Knobs");
    // The other instance knows the value this one stored: a move, not a first value.
    EXPECT_EQ(other->ComputeEncoderStep(id, 0.6f), 1);
    // 0.55 is below the 0.6 stored by the other instance, hence -1. Against this instance's own
    // 0.5 it would be a move up.
    EXPECT_EQ(mController->ComputeEncoderStep(id, 0.55f), -1);
    // A VST3 component is terminated before its last reference is released.
    other->terminate();
    other->release();
}

TEST_F(HardwareConversions, RemoteConsoleIsNamedAfterTheProduct)
{
    const std::unique_ptr<Ondrel::WrapperLib::RemoteController> console = mController->CreateRemoteController();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->GetName(), "Orvex V3.control");
    EXPECT_EQ(console->GetBaseController(), mController);
}

// Both definitions in one text, so a test can switch between the two by selecting, without loading
// again.
const std::string kWrenletAndPetrel =
    MidiTest::ControllerOnItsDevice("Wrenlet") + MidiTest::ControllerOnItsDevice("Petrel mkII");

// Runs in a copy of this test program named like Bitwig Studio (see below).
TEST(HardwareButtonToggle, InBitwigStudioTheWrenletsButtonsToggle)
{
    // The variable is set only by the command line that the next test builds, so an ordinary run
    // skips here.
    if (std::getenv("ORVEX_TEST_AS_BITWIG") == nullptr)
        GTEST_SKIP() << "runs in the copy named Bitwig Studio";
    ASSERT_EQ(HostDetection::GetHostType(), 10);
    // Declared before the manager and therefore destroyed after it: JUCE's message manager has to
    // outlive its users.
    const juce::ScopedJuceInitialiser_GUI juce;
    OutputMidiManager manager;
    ASSERT_TRUE(MidiTest::UseDefinedController(manager, "Wrenlet", kWrenletAndPetrel));
    std::vector<float> answers;
    // Three presses with no release between them: the first switches on, the second off, the third
    // on again.
    for (int event = 0; event < 3; ++event)
        answers.push_back(BaseController::ApplyButtonToggle(manager, 4242, 1.0f));
    EXPECT_EQ(answers, (std::vector<float>{1.0f, 0.0f, 1.0f}));
    // Another controller's buttons pass unchanged.
    ASSERT_TRUE(manager.SelectControllerOnMessageThread("Petrel mkII"));
    EXPECT_EQ(BaseController::ApplyButtonToggle(manager, 4242, 1.0f), 1.0f);
}

TEST(HardwareButtonToggle, ElsewhereTheValuesPassUnchangedAndBitwigTogglesInACopy)
{
    // In the copy the host counts as Bitwig Studio, where the unchanged values expected below
    // would not hold.
    if (std::getenv("ORVEX_TEST_AS_BITWIG") != nullptr)
        GTEST_SKIP();
    const juce::ScopedJuceInitialiser_GUI juce;
    OutputMidiManager manager;
    ASSERT_TRUE(MidiTest::UseDefinedController(manager, "Wrenlet", kWrenletAndPetrel));
    EXPECT_EQ(BaseController::ApplyButtonToggle(manager, 4243, 1.0f), 1.0f);
    EXPECT_EQ(BaseController::ApplyButtonToggle(manager, 4243, 1.0f), 1.0f);
    EXPECT_EQ(BaseController::ApplyButtonToggle(manager, 4243, 0.0f), 0.0f);

    // The host is recognised from the executable's name: this program again, as "Bitwig Studio".
    TemporaryFolder folder;
    const std::filesystem::path copy = std::filesystem::path(folder.Path()) / "Bitwig Studio";
    // On Linux this link leads to the running executable, and copy_file copies the program it
    // points to.
    std::filesystem::copy_file("/proc/self/exe", copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    // The variable applies to the child process only. ShellWord is needed because the path
    // contains a space.
    const std::string command = "ORVEX_TEST_AS_BITWIG=1 " + OrvexTest::ShellWord(copy.string())
                                + " --gtest_filter=HardwareButtonToggle.InBitwigStudioTheWrenletsButtonsToggle"
                                  " > " + OrvexTest::ShellWord(folder.Path() + "/out.txt") + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream output(folder.Path() + "/out.txt");
    const std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << text;
    // A skipped test also exits with 0, but then gtest reports 0 tests passed. This line proves
    // that the toggle test really ran.
    EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
}

} // namespace
