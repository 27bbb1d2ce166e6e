// Several MIDI channels moving one parameter (the wheels and the pedal come on every channel) while
// the audio side's ring to the message thread is full: the values wait beside it, one per
// controller. However they interleave, once the message thread has taken them the controller's copy
// of each parameter holds what the engine plays: the value that came last.
#include "ControllerAudioTestSupport.h"

#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/plugins/SlotQueues.h"
#include "VST3/controller/ControllerAudioPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;

namespace {

constexpr int kHelpersPerChannel = 130;
constexpr int kModWheel = 1;
constexpr int kPitchBend = 129;
constexpr int kFiller = 20; // a controller nothing is assigned to
constexpr int kFillerChannel = 15;

class ControllersBesideAFullRing : public ControllerAudioFixture {
protected:
    void SetUp() override
    {
        ControllerAudioFixture::SetUp();
        Start(48000.0, 256);
        const auto& table = *CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
        mFirstHelper = table.At(BaseController::kOwnInstrumentId).GetFirstMIDIHelper();
        for (const char* name : {"VST3_PitchBend", "VST3_CtrlModWheel"}) {
            const std::optional<uint32_t> id = table.FindParamIdByName(BaseController::kOwnInstrumentId, name);
            ASSERT_TRUE(id.has_value()) << name;
            mTargets.push_back(*id);
        }
    }
    uint32_t Helper(int controller, int channel) const
    {
        return mFirstHelper + static_cast<uint32_t>(channel * kHelpersPerChannel + controller);
    }
    // One block in which the host delivers the values, each helper's own queue.
    void Play(const std::vector<std::pair<uint32_t, std::vector<double>>>& values) const
    {
        StereoBlock block(256);
        for (const auto& [helper, points] : values) {
            std::vector<std::pair<int32, double>> queue;
            for (const double point : points)
                queue.emplace_back(0, point);
            block.changes.mQueues.emplace_back(helper, queue);
        }
        EXPECT_EQ(Processor()->process(block.data), kResultOk);
    }
    // More values of the filler than the ring holds: it is full, and the filler waits beside it.
    void FillTheRing() const
    {
        std::vector<double> points;
        for (size_t n = 0; n <= Ondrel::WrapperLib::SlotQueues::kHostControllerCapacity; ++n)
            points.push_back(static_cast<double>(n % 128) / 127.0);
        Play({{Helper(kFiller, kFillerChannel), points}});
    }
    // The message thread's runs until the ring and the values beside it are surely taken (a run
    // takes at least a quarter of a ring).
    void TakeEverything() const
    {
        auto* data = Controller()->GetAudioPath()->DataManager();
        for (int run = 0; run < 6; ++run)
            OnMessageThread([&] { data->timerCallback(); });
    }
    float Copy(size_t target) const { return Controller()->GetParamNormalizedValue(mTargets[target]); }

    uint32_t mFirstHelper = 0;
    std::vector<uint32_t> mTargets; // pitch bend, mod wheel
};

TEST_F(ControllersBesideAFullRing, EachParameterEndsOnTheValueThatCameLast)
{
    struct Move {
        int controller;
        int channel;
        double value;
    };
    struct Case {
        const char* what;
        bool beforeTheFill; // the first move goes through the ring, the rest wait beside it
        std::vector<Move> moves;
        float pitch; // the copies afterwards
        float wheel;
    };
    const std::vector<Case> cases = {
        {"a lower channel came last", false, {{kPitchBend, 5, 0.2}, {kPitchBend, 2, 0.7}}, 0.7f, 0.0f},
        {"a higher channel came last", false, {{kPitchBend, 2, 0.3}, {kPitchBend, 5, 0.6}}, 0.6f, 0.0f},
        {"a waiting channel moved again after another",
         false,
         {{kPitchBend, 2, 0.3}, {kPitchBend, 5, 0.6}, {kPitchBend, 2, 0.9}},
         0.9f,
         0.0f},
        {"a higher waiting channel moved again after a lower",
         false,
         {{kPitchBend, 9, 0.1}, {kPitchBend, 3, 0.4}, {kPitchBend, 9, 0.25}, {kPitchBend, 0, 0.8}},
         0.8f,
         0.0f},
        {"four channels, the lowest in the middle",
         false,
         {{kPitchBend, 12, 0.35}, {kPitchBend, 0, 0.55}, {kPitchBend, 7, 0.15}, {kPitchBend, 4, 0.65}},
         0.65f,
         0.0f},
        {"two parameters interleaved",
         false,
         {{kModWheel, 4, 0.8}, {kPitchBend, 6, 0.45}, {kModWheel, 1, 0.3}, {kPitchBend, 1, 0.95}, {kModWheel, 8, 0.6}},
         0.95f,
         0.6f},
        {"one through the ring, a lower channel beside it",
         true,
         {{kPitchBend, 3, 0.75}, {kPitchBend, 0, 0.05}},
         0.05f,
         0.0f},
        {"one through the ring, a higher channel beside it",
         true,
         {{kPitchBend, 0, 0.4}, {kPitchBend, 10, 0.85}},
         0.85f,
         0.0f},
    };
    // Each case from the parameters' rest (pitch bend centred, the wheel down), through both the
    // controller and the engine, as a host would set them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [controller, channel, value] : std::vector<Move>{{kPitchBend, 0, 0.5}, {kModWheel, 0, 0.0}})
            Play({{Helper(controller, channel), {value}}});
        TakeEverything();
        size_t first = 0;
        if (c.beforeTheFill) {
            Play({{Helper(c.moves[0].controller, c.moves[0].channel), {c.moves[0].value}}});
            first = 1;
        }
        FillTheRing();
        for (size_t n = first; n < c.moves.size(); ++n)
            Play({{Helper(c.moves[n].controller, c.moves[n].channel), {c.moves[n].value}}});
        TakeEverything();
        EXPECT_NEAR(Copy(0), c.pitch, 1e-4f) << "pitch bend";
        EXPECT_NEAR(Copy(1), c.wheel, 1e-4f) << "mod wheel";
    }
}

} // namespace
