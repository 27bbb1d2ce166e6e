// A resting instance answers a silent track's blocks without running its audio path and hands them to its
// engine later: what it plays must not tell. Two instances of the module get the same track (start-up,
// rests short and long, notes over the keyboard and a chord at offsets inside blocks, a change of block
// length and of tempo while at rest); the second's blocks each carry a system-exclusive message, which the
// plug-in ignores but which keeps every block on its whole path. Both must give the same samples.
#include "../../../wrapperlib/tests/NamedHostApplication.h"
#include "../HostEventList.h"
#include "../benchmarks/SdkInstance.h"
#include "../benchmarks/SdkModule.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int32 kFrames = 256;

struct Note {
    int32 pitch;
    int32 offset; // inside the block
    bool on;
};

// One instance on a track: its buffers, position and the blocks' system-exclusive message (if any).
class Track {
public:
    Track(IPluginFactory& factory, FUnknown* host, bool everyBlockWhole)
        : mInstance(factory, host, SdkInstance::kInstrumentClass), mWhole(everyBlockWhole)
    {
    }

    bool Start() { return mInstance.Started() && mInstance.Activate(); }

    // One block; its samples, left then right. Flags set on the output say the block is +0.
    std::vector<float> Block(int32 frames, double tempo, const std::vector<Note>& notes, uint64& flags)
    {
        mEvents.Clear();
        for (const Note& note : notes) {
            Event event{};
            event.sampleOffset = note.offset;
            event.type = note.on ? Event::kNoteOnEvent : Event::kNoteOffEvent;
            if (note.on)
                event.noteOn = {0, static_cast<int16>(note.pitch), 0.0f, 0.8f, 0, -1};
            else
                event.noteOff = {0, static_cast<int16>(note.pitch), 0.0f, -1, 0.0f};
            mEvents.addEvent(event);
        }
        if (mWhole) {
            static uint8 sysex[] = {0xF0, 0x7D, 0x01, 0xF7};
            Event event{};
            event.type = Event::kDataEvent;
            event.data = {sizeof sysex, DataEvent::kMidiSysEx, sysex};
            mEvents.addEvent(event);
        }
        std::vector<float> left(static_cast<size_t>(frames), 3.0f);
        std::vector<float> right(static_cast<size_t>(frames), -3.0f);
        SdkInstance::TrackBlock block;
        block.frames = frames;
        block.position = mPosition;
        block.tempo = tempo;
        block.events = &mEvents;
        EXPECT_EQ(mInstance.Process(left.data(), right.data(), block), kResultOk);
        mPosition += frames;
        flags = block.flags;
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }

private:
    SdkInstance mInstance;
    bool mWhole;
    HostEventList mEvents;
    int64 mPosition = 0;
};

class RestingBlocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(mModule.Factory(), nullptr);
        mResting = std::make_unique<Track>(*mModule.Factory(), &mHost, false);
        mWhole = std::make_unique<Track>(*mModule.Factory(), &mHost, true);
        ASSERT_TRUE(mResting->Start());
        ASSERT_TRUE(mWhole->Start());
    }

    // The same block to both; false (with a failure) where their samples differ.
    bool Block(const std::string& stretch, const std::vector<Note>& notes = {}, int32 frames = kFrames)
    {
        uint64 restingFlags = 0;
        uint64 wholeFlags = 0;
        const std::vector<float> resting = mResting->Block(frames, mTempo, notes, restingFlags);
        const std::vector<float> whole = mWhole->Block(frames, mTempo, notes, wholeFlags);
        ++mBlock;
        mSilentBlocks += restingFlags == 3 ? 1 : 0;
        if (std::memcmp(resting.data(), whole.data(), resting.size() * sizeof(float)) != 0 ||
            restingFlags != wholeFlags) {
            ADD_FAILURE() << stretch << ": the resting instance played otherwise in block " << mBlock;
            return false;
        }
        for (const float sample : resting)
            mHeard = mHeard || sample != 0.0f;
        return true;
    }

    bool Rest(const std::string& stretch, int blocks, int32 frames = kFrames)
    {
        for (int block = 0; block < blocks; ++block)
            if (!Block(stretch, {}, frames))
                return false;
        return true;
    }

    // Notes on at an offset, held, off at another offset, then the tail and a rest of restBlocks.
    bool Play(const std::string& stretch, const std::vector<int32>& pitches, int restBlocks)
    {
        std::vector<Note> on;
        std::vector<Note> off;
        for (const int32 pitch : pitches) {
            on.push_back({pitch, 37, true});
            off.push_back({pitch, 201, false});
        }
        return Block(stretch + " on", on) && Rest(stretch + " held", 30) && Block(stretch + " off", off) &&
               Rest(stretch + " tail and rest", restBlocks);
    }

    NamedHostApplication mHost{u"Resting Blocks Test"};
    SdkModule mModule{OrvexTest::BuildTreePath(ORVEX_MODULE_PATH)};
    std::unique_ptr<Track> mResting;
    std::unique_ptr<Track> mWhole;
    double mTempo = 120.0;
    int mBlock = 0;
    int mSilentBlocks = 0;
    bool mHeard = false;
};

TEST_F(RestingBlocks, AnInstanceThatRestedPlaysEveryKeyAsOneThatNeverDid)
{
    // Past the start-up, into a rest longer than the most blocks put off at once.
    ASSERT_TRUE(Rest("start-up and rest", 44100 * 6 / kFrames));
    const int afterStart = mSilentBlocks;
    EXPECT_GT(afterStart, 0) << "the track never came to rest";
    for (const int32 pitch : {24, 36, 48, 57, 60, 72, 84, 96, 108})
        ASSERT_TRUE(Play("key " + std::to_string(pitch), {pitch}, 44100 * 4 / kFrames));
    ASSERT_TRUE(Play("chord", {60, 64, 67, 71}, 44100 * 4 / kFrames));
    // Rests of a few blocks between notes, other block lengths and another tempo while at rest.
    ASSERT_TRUE(Play("short rests", {45}, 3));
    ASSERT_TRUE(Rest("shorter blocks", 200, 64));
    ASSERT_TRUE(Rest("longer blocks", 50, 512));
    mTempo = 97.0;
    ASSERT_TRUE(Rest("another tempo", 100));
    ASSERT_TRUE(Play("after the changes", {62, 69}, 44100 * 2 / kFrames));
    EXPECT_TRUE(mHeard);
    EXPECT_GT(mSilentBlocks - afterStart, 1000) << "the rests were not flagged silent";
}

} // namespace
