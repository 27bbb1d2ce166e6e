/*
 * Runs audio blocks through a PlugInHandler on a stub engine and checks what the engine is asked
 * to do and what comes back to the host. Set-up takes the block size from the processor and hands
 * it to the rebufferizer, which cuts host blocks of other sizes into engine blocks. For each
 * engine block the handler delivers parameters and MIDI, runs the process operation chosen by the
 * interface version, and collects output. The stub's settings have to be in place before set-up,
 * and the handler must be initialised before it processes anything.
 */
#include "StubEngineFixture.h"

#include <gtest/gtest.h>

using namespace Ondrel::WrapperLib;

namespace {

class PlugInHandlerProcessing : public StubEngineFixture {
protected:
    // Version and block size are written before the handler is made and set up. The check inside
    // is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    PlugInHandler& SetUpHandler(int32_t version = 9, int32_t blockSize = 44)
    {
        Control().processor.interfaceVersion = version;
        mControl->processor.blockSize = blockSize;
        PlugInHandler& handler = MakeHandler();
        float rate = 44100.0f;
        EXPECT_TRUE(handler.SetUpProcessing(&rate));
        return handler;
    }
};

// Which process operation each reported interface version gets.
struct VersionCase {
    int32_t version;
    const char* call;
};

// The fixture already brings the test base class, so only the parameter interface is added to it;
// TestWithParam would bring a second copy of that base.
class PlugInHandlerVersions : public PlugInHandlerProcessing, public testing::WithParamInterface<VersionCase> {};

TEST_P(PlugInHandlerVersions, ChoosesTheProcessOperationByVersion)
{
    PlugInHandler& handler = SetUpHandler(GetParam().version);
    StubHostBlock host(512);
    EXPECT_TRUE(handler.Process(host.data));
    EXPECT_TRUE(HasCall(GetParam().call)) << GetParam().version;
    const bool wholeBlock = std::string(GetParam().call) == "Process 512";
    // 512 samples hold eleven engine blocks of 44 (484 samples), and the other 28 wait for the
    // next host block. The prefix also matches ProcessMidiEvent, so the count only holds while the
    // host block carries no MIDI.
    EXPECT_EQ(CountCallsStartingWith("Process"), wholeBlock ? 1u : 11u);
    EXPECT_EQ(HasCall("BeginBlock"), !wholeBlock); // whole blocks get no fixed-block calls
    EXPECT_EQ(HasCall("GetOutputMidi"), !wholeBlock);
}

// Versions 2 to 9 get fixed blocks, and a version without an operation of its own uses the next
// lower one, as 5 uses V4 and 7 uses V6. Anything outside that range, negative numbers included,
// gets the whole host block in one call.
INSTANTIATE_TEST_SUITE_P(Versions, PlugInHandlerVersions,
                         testing::Values(VersionCase{0, "Process 512"}, VersionCase{1, "Process 512"},
                                         VersionCase{2, "Process_V2 44"}, VersionCase{3, "Process_V3 44"},
                                         VersionCase{4, "Process_V4 44"}, VersionCase{5, "Process_V4 44"},
                                         VersionCase{6, "Process_V6 44"}, VersionCase{7, "Process_V6 44"},
                                         VersionCase{8, "Process_V8 44"}, VersionCase{9, "Process_V8 44"},
                                         VersionCase{10, "Process 512"}, VersionCase{-1, "Process 512"}));

TEST_F(PlugInHandlerProcessing, SetUpNeedsAnInitialisedHandler)
{
    PlugInHandler& handler = MakeHandler(false);
    float rate = 44100.0f;
    EXPECT_FALSE(handler.SetUpProcessing(&rate));
    EXPECT_EQ(mLog.CountContaining("PlugInHandler : audio engine not yet initialized"), 1u);
}

TEST_F(PlugInHandlerProcessing, SetUpLogsBlockSizeAndSampleRateAndWritesTheInfoBack)
{
    PlugInHandler& handler = SetUpHandler(9, 64);
    EXPECT_EQ(handler.GetRebufferizer().GetBlockSize(), 64u);
    // The block size is also written to the processor info as its latency, since a sample may have
    // to wait for a full engine block.
    EXPECT_EQ(handler.GetProcessorInfo().mLatency, 64);
    EXPECT_EQ(mLog.CountContaining("Changed rebufferized buffer size to 64 samples"), 1u);
    EXPECT_EQ(mLog.CountContaining("SetUpProcessing to audio engine, samplerate=44100"), 1u);
    EXPECT_TRUE(HasCall("SetSampleRate 44100"));
}

// 4095 is the largest size accepted. Set-up must check the new size before it touches the
// rebufferizer, the latency or the engine's sample rate, or a refused call would leave them
// disagreeing.
TEST_F(PlugInHandlerProcessing, BlockSizeAbove4095OrZeroIsRefusedBeforeAnythingChanges)
{
    PlugInHandler& handler = SetUpHandler(9, 4095);
    EXPECT_EQ(handler.GetRebufferizer().GetBlockSize(), 4095u);

    for (const int32_t refused : {4096, 0}) {
        mControl->processor.blockSize = refused; // what GetBlockSize answers from now on
        // Emptied in each round so that the sample rate check below sees only the calls of this
        // refused set-up.
        mControl->calls.clear();
        float rate = 48000.0f;
        EXPECT_FALSE(handler.SetUpProcessing(&rate)) << refused;
        EXPECT_FALSE(HasCall("SetSampleRate 48000"));
        // Checked before anything is written: the handler's and the processor's records keep 4095.
        EXPECT_EQ(handler.GetRebufferizer().GetBlockSize(), 4095u);
        EXPECT_EQ(handler.GetProcessorInfo().mLatency, 4095);
        // The cast is unchecked, so it relies on the stub processor really implementing
        // IProcessor_V6.
        auto& processor = static_cast<Ondrel::Processor::IProcessor_V6&>(*handler.GetProcessor());
        EXPECT_EQ(processor.GetInfo_V6()->mLatency, 4095);
    }
    EXPECT_EQ(mLog.CountContaining("New buffer size (4096) is bigger than max allowed (4096)"), 1u);
    EXPECT_EQ(mLog.CountContaining("New buffer size (0) is not a valid block size"), 1u);
}

// Once a fixed size is promised, a host block of another size is refused before any engine block
// begins.
TEST_F(PlugInHandlerProcessing, FixedHostBlockSizeMustBeKept)
{
    PlugInHandler& handler = SetUpHandler();
    EXPECT_TRUE(handler.SetFixedHostBlockSize(512u));
    StubHostBlock shorter(256);
    EXPECT_FALSE(handler.Process(shorter.data));
    EXPECT_EQ(mLog.CountContaining("Standalone error: called setUpProcessing with a buffer size of 512, but called "
                                   "process with a buffer size of 256."),
              1u);
    EXPECT_FALSE(HasCall("BeginBlock"));
    // A refused size also withdraws the earlier promise of 512, which is why the 256-sample block
    // now passes.
    EXPECT_FALSE(handler.SetFixedHostBlockSize(4096u));
    EXPECT_TRUE(handler.Process(shorter.data)); // no promise left: any size goes
}

TEST_F(PlugInHandlerProcessing, FixedBlockGetsParametersMidiAndDataInOrder)
{
    PlugInHandler& handler = SetUpHandler();
    // Host and engine block are both 44 samples, so one host block is exactly one engine block and
    // the call list below has no repeats.
    EXPECT_TRUE(handler.SetFixedHostBlockSize(44u));
    StubHostBlock host(44);
    host.data.mParameterChanges.mRecords[0] = ParameterPacket{2, 0, 0.5f};
    // This key reads as -1 when signed. The record is skipped with a log line, while the valid
    // record before it is still sent.
    host.data.mParameterChanges.mRecords[1] = ParameterPacket{0xFFFFFFFFu, 0, 0.5f};
    host.data.mParameterChanges.mCount = 2;
    host.data.mMidiEvents.mRecords[0] = Ondrel::Processor::ProcessorMidiEvent{0x403C90, 0, 0};
    host.data.mMidiEvents.mCount = 1;
    host.data.mDataParameterChanges.mRecords[0] = DataParameterChange{3, 3, "abc"};
    host.data.mDataParameterChanges.mCount = 1;
    // Set-up has made engine calls of its own, and the comparison below needs the exact list for
    // one block.
    mControl->calls.clear();
    ASSERT_TRUE(handler.Process(host.data));
    // Data parameters go in before the block begins, parameter changes are closed before MIDI, and
    // output is fetched only after processing. The MIDI word 0x403C90 appears in decimal as
    // 4209808.
    EXPECT_EQ(mControl->calls,
              (std::vector<std::string>{"SetParameterData 3 abc", "BeginBlock", "SetParameterValue 2 0.5",
                                        "EndParameterChanges", "ProcessMidiEvent 4209808 0", "Process_V8 44",
                                        "GetOutputDataParameters", "GetOutputMidi"}));
    EXPECT_EQ(mLog.CountContaining("Trying to send param id -1 to engine"), 1u);
}

// Of 5000 changes the first 4096 fill the queue and 904 are lost. Overflow is logged once with the
// number lost, and Process still succeeds.
TEST_F(PlugInHandlerProcessing, OutputParameterQueueKeeps4096)
{
    Control().processor.outputParameterChanges = 5000;
    PlugInHandler& handler = SetUpHandler();
    EXPECT_TRUE(handler.SetFixedHostBlockSize(44u)); // aligned: the block's output goes straight to the host
    StubHostBlock host(44);
    ASSERT_TRUE(handler.Process(host.data));
    EXPECT_EQ(host.data.mOutputParameterChanges.mCount, 4096u);
    EXPECT_EQ(mLog.CountContaining("Failed to push parameters from engine, queue is full. 904 packets lost."), 1u);
}

// 64 samples hold just one engine block of 44, so the 1500 events arrive once: 1024 are kept and
// 476 are reported lost.
TEST_F(PlugInHandlerProcessing, OutputMidiKeeps1024)
{
    Control().processor.outputMidiEvents = 1500;
    PlugInHandler& handler = SetUpHandler();
    StubHostBlock host(64);
    ASSERT_TRUE(handler.Process(host.data));
    EXPECT_EQ(host.data.mOutputMidiEvents.mCount, 1024u);
    EXPECT_EQ(mLog.CountContaining("Failed to push Midi Output from engine, queue is full. 476 packets lost."), 1u);
}

// The flag switches off only the separate MIDI request; output data parameters are still fetched.
TEST_F(PlugInHandlerProcessing, ProcessorSendingMidiInTheBlockIsNeverAskedForIt)
{
    Control().processor.sendsMidiOutput = 1;
    PlugInHandler& handler = SetUpHandler();
    StubHostBlock host(512);
    ASSERT_TRUE(handler.Process(host.data));
    EXPECT_FALSE(HasCall("GetOutputMidi"));
    EXPECT_TRUE(HasCall("GetOutputDataParameters"));
}

TEST_F(PlugInHandlerProcessing, OutputDataParametersAreHandedToTheHost)
{
    Control().processor.outputDataIndices = {296};
    PlugInHandler& handler = SetUpHandler();
    StubHostBlock host(64);
    ASSERT_TRUE(handler.Process(host.data));
    ASSERT_EQ(host.data.mOutputDataParameters.mCount, 1u);
    EXPECT_EQ(host.data.mOutputDataParameters.mRecords[0].mIndex, 296);
}

TEST_F(PlugInHandlerProcessing, ResetSilencesTheCarriedOutput)
{
    PlugInHandler& handler = SetUpHandler();
    // 100 samples make two engine blocks (88 samples) and leave 12 over, so loud material is still
    // held when the reset comes. Without clearing it, the quiet block would begin with that
    // remainder.
    StubHostBlock loud(100);
    std::fill(loud.auxLeft.begin(), loud.auxLeft.end(), 1.0f);
    ASSERT_TRUE(handler.Process(loud.data));
    handler.ResetProcessing();
    EXPECT_TRUE(handler.GetRebufferizer().IsFirstBlock());
    StubHostBlock quiet(100);
    ASSERT_TRUE(handler.Process(quiet.data));
    EXPECT_TRUE(std::all_of(quiet.left.begin(), quiet.left.end(), [](float sample) { return sample == 0.0f; }));
    EXPECT_FALSE(handler.GetRebufferizer().IsFirstBlock());
}

TEST_F(PlugInHandlerProcessing, NothingRunsBeforeInit)
{
    PlugInHandler& handler = MakeHandler(false);
    StubHostBlock host(64);
    EXPECT_FALSE(handler.Process(host.data));
    EXPECT_FALSE(HasCall("BeginBlock"));
}

} // namespace
