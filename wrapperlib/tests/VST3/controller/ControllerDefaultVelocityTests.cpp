// What a new instance plays answers the hand, as a musician plays it: the factory preset "Default" as
// built, a chord struck, held and let go at velocities 1, 32, 64, 100 and 127, at 44.1, 48 and 96 kHz.
// Each harder strike sounds louder, the softest some 30 dB under the hardest on the bank's square law
// (64 about 9 dB under, 32 about 17), and a key at 127 sounds as loud as the same patch with the
// envelope straight into the amplifier, as the Default sounded before it followed velocity.
#include "ControllerAudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int32_t kFrames = 512;
constexpr double kHeldSeconds = 0.5;
constexpr double kStrikeSeconds = 1.0; // held, then let go and rung out
// The stretch measured: past the attack, before the release.
constexpr double kFromSeconds = 0.1;
constexpr double kToSeconds = 0.45;
constexpr float kEnvelopeStraight = 0.015625f; // "Normalled" on the VCA's exponential AM input

class ControllerDefaultVelocity : public ControllerAudioFixture, public ::testing::WithParamInterface<double> {
protected:
    // RMS (dB) of the held part of one strike of `notes` at MIDI velocity `velocity`.
    double StrikeDb(const std::vector<int16_t>& notes, int velocity)
    {
        StereoBlock block(kFrames);
        const auto blocks = static_cast<int>(std::ceil(kStrikeSeconds * mRate / kFrames));
        const auto release = static_cast<int>(kHeldSeconds * mRate / kFrames);
        std::vector<float> left;
        for (int n = 0; n < blocks; ++n) {
            block.events.mEvents.clear();
            for (const int16_t note : notes) {
                if (n == 0)
                    block.events.AddNoteOn(0, note, static_cast<float>(velocity) / 127.0f);
                if (n == release)
                    block.events.AddNoteOff(0, note);
            }
            block.FillWithGarbage();
            EXPECT_EQ(Processor()->process(block.data), Steinberg::kResultOk);
            left.insert(left.end(), block.left.begin(), block.left.end());
        }
        double sum = 0.0;
        const auto from = static_cast<size_t>(kFromSeconds * mRate);
        const auto to = static_cast<size_t>(kToSeconds * mRate);
        for (size_t i = from; i < to; ++i)
            sum += static_cast<double>(left[i]) * left[i];
        return 10.0 * std::log10(sum / static_cast<double>(to - from) + 1e-30);
    }
};

TEST_P(ControllerDefaultVelocity, AChordFollowsTheHandAndFullVelocityKeepsItsLevel)
{
    LoadBuiltDefaultPreset();
    if (IsSkipped() || HasFatalFailure())
        return;
    Start(GetParam(), kFrames);
    const std::vector<int16_t> chord{48, 52, 55, 62}; // C3 E3 G3 D4: no two keys an octave apart
    const int velocities[] = {1, 32, 64, 100, 127};
    std::vector<double> levels;
    for (const int velocity : velocities)
        levels.push_back(StrikeDb(chord, velocity));
    const double full = levels.back();
    for (size_t k = 1; k < levels.size(); ++k)
        EXPECT_GT(levels[k], levels[k - 1] + 2.0) << "velocity " << velocities[k - 1] << " to " << velocities[k];
    EXPECT_NEAR(full - levels[0], 30.0, 2.0) << "velocity 1 against 127";
    EXPECT_NEAR(full - levels[1], 16.7, 1.5) << "velocity 32 against 127";
    EXPECT_NEAR(full - levels[2], 9.1, 1.5) << "velocity 64 against 127";
    EXPECT_NEAR(full - levels[3], 3.3, 1.0) << "velocity 100 against 127";

    // A key at 127, then the same with the envelope straight into the amplifier.
    const double followed = StrikeDb({60}, 127);
    const auto input = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
        Ondrel::WrapperLib::BaseController::kOwnInstrumentId, "IN_AM_EXP_VCA");
    ASSERT_TRUE(input.has_value());
    HostSets(*input, kEnvelopeStraight, kFrames);
    const double straight = StrikeDb({60}, 127);
    EXPECT_NEAR(followed, straight, 0.1) << "a key at 127 against the envelope straight";
    // The figures, in the test's report.
    const char* const names[] = {"under127_v1_dB", "under127_v32_dB", "under127_v64_dB", "under127_v100_dB"};
    for (size_t k = 0; k + 1 < levels.size(); ++k)
        RecordProperty(names[k], std::to_string(full - levels[k]));
    RecordProperty("key127_against_straight_dB", std::to_string(followed - straight));
    // (Straight, the key no longer follows the hand: the route is what does.)
    EXPECT_NEAR(StrikeDb({60}, 1), straight, 0.5) << "velocity 1 with the envelope straight";
}

INSTANTIATE_TEST_SUITE_P(EveryRate, ControllerDefaultVelocity, ::testing::Values(44100.0, 48000.0, 96000.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return std::to_string(static_cast<int>(info.param)) + "Hz";
                         });

} // namespace
