// The output's silence flags as a host reads them: the module loaded and one instance set up as a
// DAW's instrument track, then blocks of a track whose host hands over the buffers as it left them
// (last block's samples, flags from before). The flags of the output bus are set only when every
// sample of the block is +0, cleared otherwise; at rest they are set. The stretches follow each
// other as on a track: the start-up, silence, a note at an offset of a block, its tail ringing out
// after the release, silence again. The bare instrument the benchmarks weigh the plug-in's silence
// against is held to the same flags.
#include "../../../wrapperlib/tests/NamedHostApplication.h"
#include "../HostEventList.h"
#include "../HostParameterChanges.h"
#include "../benchmarks/SdkInstance.h"
#include "../benchmarks/SdkModule.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int32 kFrames = 256;
constexpr uint64 kBothChannels = 3;
constexpr uint64 kLeftOver = 0xA5A5A5A5u; // flags a host left in the record

bool HoldsPlusZero(const std::vector<float>& samples)
{
    for (const float sample : samples) {
        uint32_t bits = 0;
        std::memcpy(&bits, &sample, sizeof bits);
        if (bits != 0)
            return false;
    }
    return true;
}

// A module and the class of it a host puts on the track.
struct Instrument {
    const char* modulePath;
    const char* classId;
};

class SilenceFlags : public ::testing::Test {
protected:
    explicit SilenceFlags(Instrument instrument = {ORVEX_MODULE_PATH, SdkInstance::kInstrumentClass})
        : mModule(OrvexTest::BuildTreePath(instrument.modulePath)), mClassId(instrument.classId)
    {
    }

    void SetUp() override
    {
        ASSERT_NE(mModule.Factory(), nullptr);
        mInstance = std::make_unique<SdkInstance>(*mModule.Factory(), &mHost, mClassId);
        ASSERT_TRUE(mInstance->Started());
        ASSERT_TRUE(mInstance->Activate()); // blocks of 512 at most; these are 256
    }

    // One block; true when the flags said silence. Checks the flags against the samples.
    bool Block(const std::string& stretch, int32 noteOnAt = -1, int32 noteOffAt = -1)
    {
        mEvents.Clear();
        if (noteOnAt >= 0)
            mEvents.AddNote(noteOnAt, true);
        if (noteOffAt >= 0)
            mEvents.AddNote(noteOffAt, false);
        SdkInstance::TrackBlock block;
        block.frames = kFrames;
        block.position = mPosition;
        block.events = &mEvents;
        block.changes = &mChanges;
        block.flags = kLeftOver;
        EXPECT_EQ(mInstance->Process(mLeft.data(), mRight.data(), block), kResultOk);
        mChanges.Clear();
        mPosition += kFrames;
        const bool silent = HoldsPlusZero(mLeft) && HoldsPlusZero(mRight);
        EXPECT_TRUE(block.flags == 0 || block.flags == kBothChannels)
            << stretch << ": flags " << block.flags << " at frame " << mPosition;
        EXPECT_TRUE(block.flags == 0 || silent) << stretch << ": flagged silent, not +0 at frame " << mPosition;
        heard = heard || !silent;
        return block.flags == kBothChannels;
    }

    // Blocks until the flags say silence (at most `bound`); the blocks it took.
    int UntilFlaggedSilent(const std::string& stretch, int bound)
    {
        for (int block = 0; block < bound; ++block)
            if (Block(stretch))
                return block;
        ADD_FAILURE() << stretch << ": never flagged silent in " << bound << " blocks";
        return bound;
    }

    // Start-up, rest, a note held and released at offsets inside blocks, its tail, rest again.
    void PlayANoteBetweenRests()
    {
        constexpr int kBound = 44100 * 30 / kFrames; // far longer than any start or tail of the default patch
        RecordProperty("start_blocks", UntilFlaggedSilent("start-up", kBound));
        // Resting silence stays flagged.
        for (int block = 0; block < 20; ++block)
            EXPECT_TRUE(Block("rest")) << block;
        // A note at an offset inside a block: heard (one fixed block later), the flags cleared.
        Block("note", 100);
        int sounding = 0;
        for (int block = 0; block < 40; ++block)
            sounding += Block("held") ? 0 : 1;
        EXPECT_EQ(sounding, 40);
        EXPECT_TRUE(heard);
        // Released at an offset: the tail rings out, unflagged until it is +0, then flagged at rest.
        Block("release", -1, 77);
        const int tail = UntilFlaggedSilent("tail", kBound);
        RecordProperty("tail_blocks", tail);
        EXPECT_GT(tail, 0);
        for (int block = 0; block < 20; ++block)
            EXPECT_TRUE(Block("rest after the tail")) << block;
    }

    NamedHostApplication mHost{u"Silence Flag Test"};
    SdkModule mModule;
    const char* mClassId;
    std::unique_ptr<SdkInstance> mInstance;
    float Peak() const
    {
        float peak = 0.0f;
        for (const std::vector<float>* channel : {&mLeft, &mRight})
            for (const float sample : *channel)
                peak = std::max(peak, std::abs(sample));
        return peak;
    }

    HostEventList mEvents;
    HostParameterChanges mChanges; // the next block's, emptied after it
    int64 mPosition = 0;
    // What the host hands over: the plug-in must write every sample.
    std::vector<float> mLeft = std::vector<float>(kFrames, 5.0f);
    std::vector<float> mRight = std::vector<float>(kFrames, -0.0f);
    bool heard = false;
};

TEST_F(SilenceFlags, SetOnlyForBlocksOfPlusZeroAndSetAtRest)
{
    PlayANoteBetweenRests();
}

class BareSynthSilenceFlags : public SilenceFlags {
protected:
    BareSynthSilenceFlags() : SilenceFlags({ORVEX_BARESYNTH_PATH, SdkInstance::kBareSynthClass}) {}
};

TEST_F(BareSynthSilenceFlags, SetOnlyForBlocksOfPlusZeroAndSetAtRest)
{
    PlayANoteBetweenRests();
}

} // namespace

namespace {

// What a host sends in one block of a resting track reaches the engine then, not later or never:
// the master volume turned down to its end in a silent block leaves the next note unheard, and
// turned up to its other end in another silent block, heard at least 40 dB louder.
TEST_F(SilenceFlags, AParameterChangeInABlockOfSilenceReachesTheEngine)
{
    const ParamID volume = mInstance->FindParameter(u"Master Volume");
    ASSERT_NE(volume, kNoParamId);
    constexpr int kBound = 44100 * 30 / kFrames;
    UntilFlaggedSilent("start-up", kBound);
    float peaks[2] = {0.0f, 0.0f};
    for (int turn = 0; turn < 2; ++turn) {
        const double level = turn == 0 ? 0.0 : 1.0;
        for (int block = 0; block < 20; ++block)
            ASSERT_TRUE(Block("rest")) << level << ", block " << block;
        ASSERT_TRUE(mChanges.Add(volume, 17, level));
        EXPECT_TRUE(Block("the change")) << level;
        for (int block = 0; block < 8; ++block)
            Block("after the change");
        float peak = 0.0f;
        Block("note", 10);
        for (int block = 0; block < 20; ++block) {
            Block("held");
            peak = std::max(peak, Peak());
        }
        Block("release", -1, 0);
        peaks[turn] = peak;
        UntilFlaggedSilent("tail", kBound);
    }
    EXPECT_GT(peaks[1], 1e-2f) << "the note was not heard with the volume back";
    EXPECT_LT(peaks[0], 0.01f * peaks[1]) << "the note was heard as loud with the volume at its end";
}

} // namespace
