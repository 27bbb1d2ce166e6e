// The instrument's held requests (the envelopes' manual gate and the
// sequencer's step, reset and run buttons) through a host state restored into
// an instance whose host moved them since the save: they read back released,
// and the instance then sounds as a fresh one restored from the same state.
#include "ControllerAudioTestSupport.h"

#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <numeric>
#include <string>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::InstrumentParamDescArray;

namespace {

struct MomentaryCase {
    const char* name;
    bool pressedAtSave; // else pressed after the save, when the state is restored
};

class ControllerMomentaryRestore : public ControllerAudioFixture,
                                   public ::testing::WithParamInterface<MomentaryCase> {
protected:
    static constexpr int32_t kBlock = 256;

    uint32_t Control() const
    {
        const auto id = CSingleton<InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
            BaseController::kOwnInstrumentId, GetParam().name);
        EXPECT_TRUE(id.has_value()) << GetParam().name;
        return id.value_or(0xFFFFFFFFu);
    }
    std::string SaveState() const
    {
        IPtr<MemoryStream> stream(new MemoryStream, false);
        EXPECT_EQ(Controller()->getState(stream), kResultOk);
        return std::string(stream->getData(), static_cast<size_t>(stream->getSize()));
    }
    void RestoreState(const std::string& bytes) const
    {
        IPtr<MemoryStream> stream(new MemoryStream, false);
        int32 written = 0;
        stream->write(const_cast<char*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
        EXPECT_EQ(Controller()->setState(stream), kResultOk);
    }
    static float LevelRmsOf(const std::vector<float>& samples)
    {
        const double sum = std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0);
        return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
    }
    // One second with a held note from a fresh instance restored from the state.
    std::vector<float> RenderFreshInstance(const std::string& state)
    {
        Steinberg::FUnknown* used = mInstance;
        mInstance = MakeInstance();
        Controller()->LoadDescriptionFiles("Orvex V3.so");
        EXPECT_EQ(Controller()->initialize(static_cast<FUnknown*>(&mHost)), kResultOk);
        Start(mRate, kBlock);
        RestoreState(state);
        std::vector<float> left = Render(kBlock, 1.0);
        TearDown();
        mInstance = used;
        return left;
    }
};

TEST_P(ControllerMomentaryRestore, ReadsBackReleasedAndSoundsAsTheSavedState)
{
    const uint32_t id = Control();
    Start(48000.0, kBlock);
    Render(kBlock, 0.2);
    const double atSave = GetParam().pressedAtSave ? 1.0 : 0.0;
    HostSets(id, atSave, kBlock);
    const std::string state = SaveState();
    HostSets(id, 1.0 - atSave, kBlock);
    RestoreState(state);
    // Read at once, as a host does right after setState.
    EXPECT_EQ(Controller()->getParamNormalized(id), 0.0);

    const std::vector<float> restored = Render(kBlock, 1.0);
    const std::vector<float> fresh = RenderFreshInstance(state);
    const float restoredRms = LevelRmsOf(restored);
    const float freshRms = LevelRmsOf(fresh);
    ASSERT_GT(freshRms, 0.0f);
    EXPECT_NEAR(restoredRms, freshRms, 0.02f * freshRms) << GetParam().name;
    EXPECT_NEAR(PeakOf(restored), PeakOf(fresh), 0.1f * PeakOf(fresh)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    HeldRequests, ControllerMomentaryRestore,
    ::testing::Values(MomentaryCase{"START_ENVELOPPES", true}, MomentaryCase{"START_ENVELOPPES", false},
                      MomentaryCase{"STEP_SEQUENCEUR", true}, MomentaryCase{"STEP_SEQUENCEUR", false},
                      MomentaryCase{"RESET_SEQUENCEUR", true}, MomentaryCase{"RESET_SEQUENCEUR", false},
                      MomentaryCase{"ON_OFF_SEQUENCEUR", true}, MomentaryCase{"ON_OFF_SEQUENCEUR", false}),
    [](const ::testing::TestParamInfo<MomentaryCase>& info) {
        return std::string(info.param.name) + (info.param.pressedAtSave ? "_PressedAtSave" : "_PressedAfterSave");
    });

} // namespace
