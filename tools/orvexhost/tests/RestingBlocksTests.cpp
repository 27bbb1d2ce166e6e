// A resting instance answers a silent track's blocks without running its audio path and hands them to its
// engine later: what it plays must not tell. Two instances of the module get the same track; the second's
// blocks each carry a system-exclusive message, which the plug-in ignores but which keeps every block on
// its whole path. Both must give the same samples and flags. One track: start-up, rests short and long,
// notes over the keyboard and a chord at offsets inside blocks, a change of block length and of tempo
// while at rest. Then whole sessions (notes, a parameter, MIDI controllers and a chord after rests) at
// every block length of a table at every rate the engine runs at, each with a side-chain bus passed as
// hosts do: none, zeros flagged silent, zeros unflagged.
#include "../../../wrapperlib/tests/NamedHostApplication.h"
#include "../HostEventList.h"
#include "../HostParameterChanges.h"
#include "../benchmarks/SdkInstance.h"
#include "../benchmarks/SdkModule.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

// A parameter point: the host's id, its offset inside the block and its value.
struct Point {
    ParamID id;
    int32 offset;
    double value;
};

// How the host passes the plug-in's side-chain bus.
enum class SideChain { kNone, kFlaggedZeros, kUnflaggedZeros };

// One instance on a track: its buffers, position and the blocks' system-exclusive message (if any).
class Track {
public:
    Track(IPluginFactory& factory, FUnknown* host, bool everyBlockWhole)
        : mInstance(factory, host, SdkInstance::kInstrumentClass), mWhole(everyBlockWhole)
    {
    }

    bool Start(double rate = SdkInstance::kSampleRate, int32 maxFrames = SdkInstance::kBlockFrames)
    {
        return mInstance.Started() && mInstance.Activate(rate, maxFrames);
    }
    const SdkInstance& Instance() const { return mInstance; }

    // One block; its samples, left then right. Flags set on the output say the block is +0.
    std::vector<float> Block(int32 frames, double tempo, const std::vector<Note>& notes, uint64& flags,
                             const std::vector<Point>& points = {}, SideChain sideChain = SideChain::kNone)
    {
        mEvents.Clear();
        mChanges.Clear();
        for (const Point& point : points)
            EXPECT_TRUE(mChanges.Add(point.id, point.offset, point.value));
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
        // A side-chain of zeros, in fresh buffers as a host's graph hands them over.
        std::vector<float> inputLeft(static_cast<size_t>(frames), 0.0f);
        std::vector<float> inputRight(static_cast<size_t>(frames), 0.0f);
        std::array<float*, 2> inputChannels{inputLeft.data(), inputRight.data()};
        AudioBusBuffers input{};
        input.numChannels = 2;
        input.channelBuffers32 = inputChannels.data();
        input.silenceFlags = sideChain == SideChain::kFlaggedZeros ? 3 : 0;
        SdkInstance::TrackBlock block;
        block.frames = frames;
        block.position = mPosition;
        block.tempo = tempo;
        block.events = &mEvents;
        block.changes = points.empty() ? nullptr : &mChanges;
        block.input = sideChain == SideChain::kNone ? nullptr : &input;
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
    HostParameterChanges mChanges;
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

// A session as a musician plays it, in seconds from the start: every cue lands in the block that holds
// its frame, at its offset there.
struct Cue {
    double at;
    enum Kind { kNoteOn, kNoteOff, kParameter } kind;
    int32 pitch = 0;       // notes
    ParamID id = kNoParamId; // parameters
    double value = 0.0;
};

struct Setting {
    double rate;
    int32 frames;
    SideChain sideChain;
};

std::string SettingName(const ::testing::TestParamInfo<Setting>& info)
{
    static const char* const kSideChains[] = {"NoSideChain", "FlaggedSideChain", "UnflaggedSideChain"};
    return std::to_string(static_cast<int>(info.param.rate)) + "Hz_" + std::to_string(info.param.frames) +
           "Frames_" + kSideChains[static_cast<int>(info.param.sideChain)];
}

class RestingSessions : public ::testing::TestWithParam<Setting> {
protected:
    void SetUp() override
    {
        ASSERT_NE(mModule.Factory(), nullptr);
        mResting = std::make_unique<Track>(*mModule.Factory(), &mHost, false);
        mWhole = std::make_unique<Track>(*mModule.Factory(), &mHost, true);
        ASSERT_TRUE(mResting->Start(GetParam().rate, GetParam().frames));
        ASSERT_TRUE(mWhole->Start(GetParam().rate, GetParam().frames));
    }

    // Plays the cues to both tracks in blocks of the setting's length up to `end` seconds; false (with a
    // failure) at the first block in which they differ.
    bool Play(std::vector<Cue> cues, double end)
    {
        const Setting setting = GetParam();
        std::stable_sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
        const auto frameOf = [&](double seconds) { return static_cast<int64>(std::llround(seconds * setting.rate)); };
        const int64 last = frameOf(end);
        size_t next = 0;
        std::vector<Note> notes;
        std::vector<Point> points;
        for (int64 start = 0; start < last; start += setting.frames) {
            notes.clear();
            points.clear();
            for (; next < cues.size() && frameOf(cues[next].at) < start + setting.frames; ++next) {
                const Cue& cue = cues[next];
                const auto offset = static_cast<int32>(std::max<int64>(frameOf(cue.at) - start, 0));
                if (cue.kind == Cue::kParameter)
                    points.push_back({cue.id, offset, cue.value});
                else
                    notes.push_back({cue.pitch, offset, cue.kind == Cue::kNoteOn});
            }
            uint64 restingFlags = 0;
            uint64 wholeFlags = 0;
            const std::vector<float> resting =
                mResting->Block(setting.frames, 120.0, notes, restingFlags, points, setting.sideChain);
            const std::vector<float> whole =
                mWhole->Block(setting.frames, 120.0, notes, wholeFlags, points, setting.sideChain);
            if (std::memcmp(resting.data(), whole.data(), resting.size() * sizeof(float)) != 0 ||
                restingFlags != wholeFlags) {
                ADD_FAILURE() << "the resting instance played otherwise from frame " << start << " ("
                              << static_cast<double>(start) / setting.rate << " s)";
                return false;
            }
            for (const float sample : resting)
                mHeard = mHeard || sample != 0.0f;
        }
        return true;
    }

    static void AddNote(std::vector<Cue>& cues, int32 pitch, double on, double off)
    {
        cues.push_back({on, Cue::kNoteOn, pitch});
        cues.push_back({off, Cue::kNoteOff, pitch});
    }

    NamedHostApplication mHost{u"Resting Sessions Test"};
    SdkModule mModule{OrvexTest::BuildTreePath(ORVEX_MODULE_PATH)};
    std::unique_ptr<Track> mResting;
    std::unique_ptr<Track> mWhole;
    bool mHeard = false;
};

TEST_P(RestingSessions, NotesParametersAndControllersAfterRestsPlayAsWithoutThem)
{
    const SdkInstance& instance = mResting->Instance();
    const ParamID cutoff = instance.FindParameter(u"Filter Cutoff");
    ASSERT_NE(cutoff, kNoParamId);
    // The controllers a keyboard sends, as a host delivers them: the parameters IMidiMapping names.
    std::vector<ParamID> controllers;
    for (const CtrlNumber number : {CtrlNumber{kPitchBend}, CtrlNumber{kCtrlModWheel}, CtrlNumber{74}})
        if (const ParamID id = instance.MidiControllerParameter(number); id != kNoParamId)
            controllers.push_back(id);
    ASSERT_FALSE(controllers.empty()) << "no MIDI controller reaches a parameter";

    std::vector<Cue> cues;
    // Past the start-up into a rest longer than the most frames owed at once, then a note.
    AddNote(cues, 60, 3.0, 3.3);
    // After the tail and a rest: a parameter, then a note with it.
    cues.push_back({4.6, Cue::kParameter, 0, cutoff, 0.62});
    AddNote(cues, 67, 4.8, 5.0);
    // After a rest: the controllers, then a note played with them, then back.
    for (const ParamID id : controllers)
        cues.push_back({6.2, Cue::kParameter, 0, id, 0.7});
    AddNote(cues, 72, 6.4, 6.7);
    for (const ParamID id : controllers)
        cues.push_back({6.9, Cue::kParameter, 0, id, id == controllers.front() ? 0.5 : 0.0});
    // A chord after a rest, its keys a few frames apart; a short rest and a repeated key.
    const double gap = 7.0 / GetParam().rate;
    for (int k = 0; k < 4; ++k)
        AddNote(cues, 48 + 7 * k, 8.0 + k * gap, 8.5 + k * gap);
    AddNote(cues, 48, 8.7, 8.8);
    AddNote(cues, 48, 8.85, 9.0);
    ASSERT_TRUE(Play(cues, 10.0));
    EXPECT_TRUE(mHeard);
}

// Every rate the engine runs at, block lengths a host may use (odd ones, ones below and above the
// engine's 44 frames and whole multiples of it), and the ways a host passes the side-chain.
std::vector<Setting> Settings()
{
    std::vector<Setting> settings;
    const double rates[] = {44100.0, 48000.0, 88200.0, 96000.0};
    const int32 lengths[] = {1, 17, 32, 44, 64, 96, 128, 441, 512, 1024, 2048, 4096};
    for (size_t rate = 0; rate < std::size(rates); ++rate)
        for (size_t length = 0; length < std::size(lengths); ++length)
            settings.push_back({rates[rate], lengths[length], static_cast<SideChain>((rate + length) % 3)});
    return settings;
}

INSTANTIATE_TEST_SUITE_P(EveryRateAndBlockLength, RestingSessions, ::testing::ValuesIn(Settings()), SettingName);

} // namespace
