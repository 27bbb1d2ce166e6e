// Every event a host hands the processor lands at its sample offset, at any block size up to the
// largest a host passes and at any offset in the block: a controller the plug-in maps
// (IMidiMapping) delivered to the processor alone (as Qtractor does) or to the edit controller too
// (as JUCE's hosting does), a parameter's jump (two points, as VST 3 asks hosts to send one) and a
// note. Nothing moves before the event's frame, and the sound follows within a few engine blocks.
#include "RemoveTree.h"
#include "../../../wrapperlib/tests/NamedHostApplication.h"
#include "../HostEventList.h"
#include "../HostParameterChanges.h"
#include "../benchmarks/SdkInstance.h"
#include "../benchmarks/SdkModule.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr double kDifference = 1.0e-4; // a sample that differs by more than this has moved
// The latest a change may be heard after its frame (once the reported delay is taken off): the
// engine takes values and events at the start of its blocks of 44 frames (the first one at or after
// the frame), then the filter's cutoff glides for a few tens of frames.
constexpr int64 kLatestFrames = 3 * 44;

enum class Kind { kControllerToProcessor, kControllerBothWays, kParameterJump, kNote };

const char* NameOf(Kind kind)
{
    switch (kind) {
    case Kind::kControllerToProcessor:
        return "controller to the processor";
    case Kind::kControllerBothWays:
        return "controller both ways";
    case Kind::kParameterJump:
        return "parameter jump";
    case Kind::kNote:
        return "note";
    }
    return "";
}

// One instance on a track: its output so far, block after block.
class Track {
public:
    Track(IPluginFactory& factory, FUnknown* host, int32 maxFrames, double rate)
        : mInstance(std::make_unique<SdkInstance>(factory, host))
    {
        mStarted = mInstance->Started() && mInstance->Activate(rate, maxFrames);
        mController = FUnknownPtr<IEditController>(mInstance->Component());
    }

    bool Started() const { return mStarted && mController; }
    // The output's delay the plug-in reports: a host shifts the output back by it.
    int64 Latency() const { return mInstance->Processor()->getLatencySamples(); }
    IEditController& Controller() { return *mController; }

    void Block(int32 frames, HostEventList* events, HostParameterChanges* changes)
    {
        mLeft.assign(static_cast<size_t>(frames), 0.0f);
        mRight.assign(static_cast<size_t>(frames), 0.0f);
        SdkInstance::TrackBlock block;
        block.frames = frames;
        block.position = static_cast<int64>(mOutput.size());
        block.events = events;
        block.changes = changes;
        mInstance->Process(mLeft.data(), mRight.data(), block);
        mOutput.insert(mOutput.end(), mLeft.begin(), mLeft.end());
    }

    const std::vector<float>& Output() const { return mOutput; }

private:
    std::unique_ptr<SdkInstance> mInstance;
    FUnknownPtr<IEditController> mController;
    bool mStarted = false;
    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::vector<float> mOutput;
};

// The host id of the parameter with that title.
ParamID IdOfTitle(IEditController& controller, const std::u16string& title)
{
    for (int32 index = 0; index < controller.getParameterCount(); ++index) {
        ParameterInfo info{};
        controller.getParameterInfo(index, info);
        if (std::u16string(reinterpret_cast<const char16_t*>(info.title)) == title)
            return info.id;
    }
    return kNoParamId;
}

ParamID HelperOf(IEditController& controller, CtrlNumber number)
{
    FUnknownPtr<IMidiMapping> mapping(&controller);
    ParamID id = kNoParamId;
    if (!mapping || mapping->getMidiControllerAssignment(0, 0, number, id) != kResultOk)
        return kNoParamId;
    return id;
}

// The first frame at which two outputs differ, or -1.
int64 FirstDifference(const std::vector<float>& one, const std::vector<float>& other)
{
    const size_t length = std::min(one.size(), other.size());
    for (size_t i = 0; i < length; ++i)
        if (std::abs(one[i] - other[i]) > kDifference)
            return static_cast<int64>(i);
    return -1;
}

struct Row {
    int32 block;
    double rate;
};

// A reference track and one track per offset; each event comes in block `at` of its track, at its
// offset, and the first frame that differs from the reference is the one it moved.
void ExpectEventsAtTheirFrames(IPluginFactory& factory, FUnknown* host, const Row& row, Kind kind)
{
    const int32 frames = row.block;
    const std::vector<int32> offsets{0, 1, frames / 2 + 3 < frames ? frames / 2 + 3 : frames / 2, frames - 1};
    // The note has sounded for a while when the events come (its attack done), a few blocks in.
    const int32 at = std::max<int32>(1, static_cast<int32>(std::lround(0.05 * row.rate)) / frames + 1);
    const int32 blocks = at + 1 + static_cast<int32>(std::lround(0.03 * row.rate)) / frames + 1;
    Track reference(factory, host, frames, row.rate);
    ASSERT_TRUE(reference.Started());
    std::vector<std::unique_ptr<Track>> tracks;
    for (size_t index = 0; index < offsets.size(); ++index) {
        tracks.push_back(std::make_unique<Track>(factory, host, frames, row.rate));
        ASSERT_TRUE(tracks.back()->Started());
    }
    const ParamID cutoff = IdOfTitle(reference.Controller(), u"Filter Cutoff");
    const ParamID helper = HelperOf(reference.Controller(), 74);
    ASSERT_NE(cutoff, kNoParamId);
    ASSERT_NE(helper, kNoParamId);
    const double held = reference.Controller().getParamNormalized(cutoff);
    ASSERT_GT(held, 0.2); // the controller's 0 moves it far

    HostEventList events;
    HostParameterChanges changes;
    for (int32 block = 0; block < blocks; ++block) {
        const auto play = [&](Track& track, int32 offset) {
            events.Clear();
            changes.Clear();
            if (block == 0 && kind != Kind::kNote)
                events.AddNote(0, true);
            const bool now = offset >= 0 && block == at;
            if (now && kind == Kind::kNote)
                events.AddNote(offset, true);
            if (now && (kind == Kind::kControllerToProcessor || kind == Kind::kControllerBothWays))
                changes.Add(helper, offset, 0.0);
            if (now && kind == Kind::kParameterJump) {
                if (offset > 0)
                    changes.Add(cutoff, offset - 1, held);
                changes.Add(cutoff, offset, 0.0);
            }
            track.Block(frames, &events, &changes);
            // JUCE's hosting hands the controller to the edit controller as well, later, from a timer.
            if (now && kind == Kind::kControllerBothWays)
                track.Controller().setParamNormalized(helper, 0.0);
        };
        play(reference, -1);
        for (size_t index = 0; index < offsets.size(); ++index)
            play(*tracks[index], offsets[index]);
    }
    const int64 latency = reference.Latency();
    for (size_t index = 0; index < offsets.size(); ++index) {
        const int64 frame = static_cast<int64>(at) * frames + offsets[index];
        const int64 difference = FirstDifference(reference.Output(), tracks[index]->Output());
        // Where a host that compensates the reported delay hears it.
        const int64 moved = difference < 0 ? -1 : difference - latency;
        SCOPED_TRACE(std::string(NameOf(kind)) + ", block " + std::to_string(frames) + " at " +
                     std::to_string(static_cast<int>(row.rate)) + " Hz, offset " + std::to_string(offsets[index]));
        ASSERT_GE(moved, 0) << "the event changed nothing";
        EXPECT_GE(moved, frame) << "moved " << (frame - moved) << " frames ("
                                << 1000.0 * static_cast<double>(frame - moved) / row.rate << " ms) before its frame";
        EXPECT_LE(moved, frame + kLatestFrames) << "heard " << (moved - frame) << " frames after its frame";
    }
}

// A home folder of the test's own whose preferences take a controller's value at once (pick-up
// mode None): a jump of the controller is a jump of its parameter.
class JumpingControllersHome {
public:
    JumpingControllersHome()
    {
        const std::filesystem::path preferences = mRoot / ".local" / "share" / "Ondrel" / "Orvex V3" / "tmp";
        std::filesystem::create_directories(preferences);
        std::ofstream(preferences / "plugin.pref.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n"
            << "<param name=\"MIDITakeOverMode\" value=\"0\"/>\n</rootnode>\n";
        setenv("HOME", mRoot.c_str(), 1);
        setenv("XDG_DATA_HOME", (mRoot / ".local" / "share").c_str(), 1);
    }
    ~JumpingControllersHome() { OrvexTest::RemoveTree(mRoot); }
    JumpingControllersHome(const JumpingControllersHome&) = delete;
    JumpingControllersHome& operator=(const JumpingControllersHome&) = delete;

private:
    std::filesystem::path mRoot =
        std::filesystem::temp_directory_path() / ("orvex-event-timing-" + std::to_string(::getpid()));
};

class EventTiming : public ::testing::TestWithParam<Kind> {
protected:
    JumpingControllersHome mHome;
    SdkModule mModule{OrvexTest::BuildTreePath(ORVEX_MODULE_PATH)};
    NamedHostApplication mHost{u"Event Timing Test"};
};

TEST_P(EventTiming, EveryEventLandsAtItsFrameAtEveryBlockSizeAndOffset)
{
    ASSERT_NE(mModule.Factory(), nullptr);
    const Row rows[] = {{32, 48000.0}, {44, 44100.0}, {100, 48000.0},  {512, 48000.0},
                        {1000, 44100.0}, {4096, 48000.0}, {4096, 44100.0}, {8192, 48000.0}};
    for (const Row& row : rows)
        ExpectEventsAtTheirFrames(*mModule.Factory(), &mHost, row, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kinds, EventTiming,
                         ::testing::Values(Kind::kControllerToProcessor, Kind::kControllerBothWays,
                                           Kind::kParameterJump, Kind::kNote),
                         [](const auto& info) {
                             switch (info.param) {
                             case Kind::kControllerToProcessor:
                                 return std::string("ControllerToProcessor");
                             case Kind::kControllerBothWays:
                                 return std::string("ControllerBothWays");
                             case Kind::kParameterJump:
                                 return std::string("ParameterJump");
                             case Kind::kNote:
                                 return std::string("Note");
                             }
                             return std::string();
                         });

} // namespace
