/*
 * Exercises the processor as a host would: tempo, sample rate, parameters and MIDI go in through
 * its public calls, ProcessBlock renders into guarded buffers, and the outcome is read from those
 * buffers, the state block or the engine's voices. Notes take effect when a block is rendered, so
 * the note tests run one before looking at a voice. The logger is one shared instance, which the
 * fixture destroys after each of its tests.
 */
#include "log/CLog.h"
#include "LoggerLease.h"
#include "OrvexProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Ondrel::Processor;

namespace {

// Keeps each logged line for the test to inspect. The logger is given a pointer to a local object,
// so the test must detach it with SetOutput(nullptr) before it goes out of scope.
class LineCollector : public CLog::Output {
public:
    void Write(const std::string& line) override { mLines.push_back(line); }
    std::vector<std::string> mLines;
};

// Calls ProcessBlock with host buffers of a given length, with guard samples
// around them to catch writes past the end.
struct HostBlock {
    // For 44 frames each output buffer holds 64 + 44 + 64 = 172 samples, all canaries, and the
    // host area starts at index 64. The pointers refer to the block's own vectors, so a copy would
    // still write into the original.
    explicit HostBlock(int32_t frames, bool withInput = false)
        : frames(frames), left(frames + 2 * kGuard, kCanary), right(frames + 2 * kGuard, kCanary),
          input(frames, 0.5f)
    {
        outputs[0] = left.data() + kGuard;
        outputs[1] = right.data() + kGuard;
        inputs[0] = input.data();
        inputs[1] = input.data();
        hasInput = withInput;
    }
    void Run(OrvexProcessor& processor, const ProcessTransport* transport = nullptr)
    {
        processor.ProcessBlock(hasInput ? inputs : nullptr, outputs, frames, transport);
    }
    bool GuardsIntact() const
    {
        // One pass checks both ends: with 172 samples the back guard runs from index 171 down to
        // 108, the first sample past the host area.
        for (size_t i = 0; i < kGuard; ++i)
            if (left[i] != kCanary || right[i] != kCanary || left[left.size() - 1 - i] != kCanary ||
                right[right.size() - 1 - i] != kCanary)
                return false;
        return true;
    }
    float Peak() const
    {
        float peak = 0.0f;
        for (int32_t i = 0; i < frames; ++i)
            peak = std::max(peak, std::fabs(outputs[0][i]));
        return peak;
    }

    static constexpr size_t kGuard = 64;
    static constexpr float kCanary = 12345.0f;
    int32_t frames;
    std::vector<float> left, right, input;
    float* outputs[2];
    float* inputs[2];
    bool hasInput = false;
};

class OrvexProcessorTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mProcessor->Initialize(nullptr)); }
    void TearDown() override { CSingleton<CLog>::DestroyInstance(); }
    std::unique_ptr<OrvexProcessor> mProcessor = std::make_unique<OrvexProcessor>();
};

} // namespace

TEST_F(OrvexProcessorTest, HostTempoIsClampedAndNaNIgnored)
{
    HostBlock block(44);
    ProcessTransport transport;
    struct Case {
        float host;
        double stored;
    };
    // The cases share one processor and their order counts: NaN must leave the 90 stored by the
    // case before it.
    for (const Case c : {Case{0.0f, 1.0}, Case{500.0f, 350.0}, Case{90.0f, 90.0}, Case{std::nanf(""), 90.0}}) {
        transport.mTempo = c.host;
        block.Run(*mProcessor, &transport);
        EXPECT_EQ(mProcessor->Tempo(), c.stored) << c.host;
    }
}

TEST_F(OrvexProcessorTest, SampleRateZeroOrNaNWarnsAndRunsAt44100)
{
    LineCollector lines;
    CLog* log = CSingleton<CLog>::GetInstance();
    log->SetConsoleOutput(true);
    log->SetOutput(&lines);
    testing::internal::CaptureStdout();
    // Starting from 48000 makes the first fallback visible, since the engine then has to move to
    // 44100. This valid rate logs nothing, so the two lines expected below come from the two bad
    // rates.
    float rate = 48000.0f;
    ASSERT_TRUE(mProcessor->SetSampleRate(&rate));
    for (float bad : {0.0f, std::nanf("")}) {
        rate = bad;
        EXPECT_TRUE(mProcessor->SetSampleRate(&rate));
        EXPECT_EQ(mProcessor->EngineSampleRate(), 44100.0f);
    }
    testing::internal::GetCapturedStdout();
    log->SetOutput(nullptr);
    ASSERT_EQ(lines.mLines.size(), 2u);
    for (const std::string& line : lines.mLines) {
        EXPECT_NE(line.find("You're trying to set sample rate to 0, which is not supported. We automatically force "
                            "sample rate to 44100"),
                  std::string::npos);
        EXPECT_NE(line.find("dsp"), std::string::npos);
    }
}

TEST_F(OrvexProcessorTest, FiniteRateOutsideTheRangeIsRefusedAndKeepsTheCurrentRate)
{
    // 96000 differs from the 44100 fallback, so a bad rate that fell back instead of being refused
    // would show.
    float rate = 96000.0f;
    ASSERT_TRUE(mProcessor->SetSampleRate(&rate));
    for (float bad : {22050.0f, 192000.0f, -44100.0f, INFINITY}) {
        rate = bad;
        EXPECT_FALSE(mProcessor->SetSampleRate(&rate)) << bad;
        EXPECT_EQ(mProcessor->EngineSampleRate(), 96000.0f);
    }
    EXPECT_FALSE(mProcessor->SetSampleRate(nullptr));
}

TEST_F(OrvexProcessorTest, PresetLoadingSilencesAndIgnoresTheTempo)
{
    mProcessor->SetParameterValue(176, 1.0f); // reference tone
    HostBlock block(44);
    ProcessTransport transport;
    transport.mTempo = 100.0f;
    // Fifty blocks are 2200 samples, by which time the tone must have passed the 0.1 peak; without
    // sound here the silence checked below would prove nothing.
    for (int i = 0; i < 50; ++i)
        block.Run(*mProcessor, &transport);
    EXPECT_GT(block.Peak(), 0.1f);
    mProcessor->SetParameterValue(295, 1.0f);
    transport.mTempo = 140.0f;
    block.Run(*mProcessor, &transport);
    EXPECT_EQ(block.Peak(), 0.0f);
    EXPECT_EQ(mProcessor->Tempo(), 100.0);
}

// The engine always renders 44 samples; shorter host buffers must not be
// read or written past their end.
TEST_F(OrvexProcessorTest, ShortHostBuffersAreNeverOverrun)
{
    mProcessor->SetParameterValue(176, 1.0f);
    for (int32_t frames : {0, 1, 10, 43, 44, 64}) {
        HostBlock block(frames, true);
        for (int i = 0; i < 30; ++i)
            block.Run(*mProcessor);
        EXPECT_TRUE(block.GuardsIntact()) << frames;
        if (frames > 44) {
            // The buffer was filled with canaries, so zeros here mean ProcessBlock wrote silence
            // over the part beyond the engine's 44 samples.
            for (int32_t i = 44; i < frames; ++i)
                EXPECT_EQ(block.outputs[0][i], 0.0f);
        }
    }
}

TEST_F(OrvexProcessorTest, MidiInputDecoding)
{
    const auto send = [&](uint8_t status, uint8_t data1, uint8_t data2) {
        ProcessorMidiEvent event;
        event.mMessage = ProcessorMidiEvent::Pack(status, data1, data2);
        EXPECT_TRUE(mProcessor->ProcessMidiEvent(&event));
    };
    const SynthEngine& engine = mProcessor->Engine();
    HostBlock block(44);
    send(0x99, 60, 100); // channel 10 plays like channel 1
    block.Run(*mProcessor);
    const auto& voices = engine.GetVoices();
    EXPECT_EQ(voices.note[1], 60);
    // Sent on channel 1 although the note began on channel 10: the release still finds it. A
    // released voice keeps its note number, negated.
    send(0x90, 60, 0); // velocity 0: note-off
    block.Run(*mProcessor);
    EXPECT_EQ(voices.note[1], -60);

    // Controller, pitch bend, clock and channel pressure messages are accepted with true but must
    // queue nothing.
    for (const uint32_t ignored : {ProcessorMidiEvent::Pack(0xB0, 0x40, 0), ProcessorMidiEvent::Pack(0xE0, 0, 0x40),
                                   ProcessorMidiEvent::Pack(0xF8, 0, 0), ProcessorMidiEvent::Pack(0xD0, 0x7F, 0)}) {
        ProcessorMidiEvent event;
        event.mMessage = ignored;
        EXPECT_TRUE(mProcessor->ProcessMidiEvent(&event));
    }
    EXPECT_EQ(engine.Notes().Pending(), 0);
    EXPECT_TRUE(mProcessor->ProcessMidiEvent(nullptr));
}

TEST_F(OrvexProcessorTest, PolyPressureIsScaledTo1)
{
    HostBlock block(44);
    mProcessor->NoteOnOff(60, 100);
    block.Run(*mProcessor);
    mProcessor->NoteOnOff(62, 100);
    mProcessor->NoteOnOff(64, 100); // the third note lands on voice 0, which is always active
    block.Run(*mProcessor);
    ASSERT_EQ(mProcessor->Engine().GetVoices().note[0], 64);
    ProcessorMidiEvent event;
    // Pressure finds its voice by note number: 64 selects voice 0, and 0x7F, the largest MIDI data
    // value at 127, becomes 1.0.
    event.mMessage = ProcessorMidiEvent::Pack(0xA5, 64, 0x7F);
    mProcessor->ProcessMidiEvent(&event);
    EXPECT_NEAR(mProcessor->Engine().GetVoices().pressureTarget[0], 1.0f, 1e-6f);
}

TEST_F(OrvexProcessorTest, ResetWritesTheDefaultPatch)
{
    void* data = nullptr;
    uint64_t size = 0;
    mProcessor->GetStateBuffer(&data, &size);
    ASSERT_EQ(size, 5288u);
    const auto* block = static_cast<const uint8_t*>(data);
    float format = 0.0f;
    // Copied out rather than read through a float pointer, since the block is raw bytes and a cast
    // would break the aliasing rules.
    std::memcpy(&format, block, 4);
    EXPECT_EQ(format, 1.0f);
    EXPECT_STREQ(reinterpret_cast<const char*>(block + 4), "Orvex2 V2.0");
    EXPECT_STREQ(reinterpret_cast<const char*>(block + 5232), "defaut");
    EXPECT_EQ(StateBlockLayout::ReadSlot(block, 193), -1.0f); // a cable input
    EXPECT_EQ(StateBlockLayout::ReadSlot(block, 254), 0.09375f);
}

TEST(LoggerLease, LoggerOutlivesEveryProcessorButTheLast)
{
    // Removes a logger left by earlier tests so that the first processor starts from none.
    CSingleton<CLog>::DestroyInstance();
    auto first = std::make_unique<OrvexProcessor>();
    auto second = std::make_unique<OrvexProcessor>();
    CLog* logger = CSingleton<CLog>::GetInstance();
    first.reset();
    // Asked before GetInstance, so the answer does not depend on a call that may create the
    // logger.
    EXPECT_TRUE(CSingleton<CLog>::Exists());
    EXPECT_EQ(CSingleton<CLog>::GetInstance(), logger);
    float rate = 0.0f;
    EXPECT_TRUE(second->SetSampleRate(&rate)); // logs through the living logger
    second.reset();
    EXPECT_FALSE(CSingleton<CLog>::Exists());
    EXPECT_EQ(LoggerLease::Holders(), 0);
}
