// The instrument's actions file with its real engine: a preset load releases
// the held requests in the engine itself, not only in the controller.
#include "ControllerAudioTestSupport.h"
#include "PresetFileSupport.h"

#include "../../../basictools/tests/TemporaryFolder.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/ControllerAudioPath.h"

#include <string>
#include <vector>

namespace {

// Each of four requests is set by the host, rendered into the engine and then released by loading
// a preset. The name finds the parameter's id for the controller side, and engineIndex reads the
// same value from the engine, so both must belong to one parameter. Each engine check follows a
// rendered block.
struct HeldRequest {
    const char* name;
    uint32_t engineIndex;
};

class InstrumentActionsEngine : public ControllerAudioFixture, public ::testing::WithParamInterface<HeldRequest> {
protected:
    static constexpr int32_t kBlock = 256;

    // The request's value as the engine of part 0 holds it.
    float EngineValue() const
    {
        // -1 is neither held nor released, so a read that leaves the value untouched cannot pass
        // as either.
        float value = -1.0f;
        EXPECT_TRUE(Controller()->GetAudioPath()->Manager()->GetSlotHandler(0)->GetParameterValue(
            GetParam().engineIndex, &value));
        return value;
    }
    TemporaryFolder mPresets;
};

TEST_P(InstrumentActionsEngine, APresetLoadReleasesItInTheEngine)
{
    const auto id = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
        Ondrel::WrapperLib::BaseController::kOwnInstrumentId, GetParam().name);
    ASSERT_TRUE(id.has_value());
    Start(48000.0, kBlock);
    HostSets(*id, 1.0, kBlock);
    Render(kBlock, 0.05, {});
    // Without this check a request that never reached the engine would pass as released.
    ASSERT_EQ(EngineValue(), 1.0f) << "held";

    // The preset stores only the volume, so the request's return to 0 does not come from a value
    // in the file.
    const std::string preset = WritePreset(mPresets.Path(), "Released", {{"VOLUME_GENERAL", 0.5f}});
    OnMessageThread([&] { Controller()->GetPresetManager()->LoadPresetFromInfo(Request(preset, false)); });
    Render(kBlock, 0.05, {});
    // Both sides are checked, since the controller could show 0 while the engine still holds 1.
    EXPECT_EQ(Controller()->getParamNormalized(*id), 0.0);
    EXPECT_EQ(EngineValue(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(HeldRequests, InstrumentActionsEngine,
                         ::testing::Values(HeldRequest{"START_ENVELOPPES", 125}, HeldRequest{"STEP_SEQUENCEUR", 166},
                                           HeldRequest{"RESET_SEQUENCEUR", 167},
                                           HeldRequest{"ON_OFF_SEQUENCEUR", 168}),
                         [](const ::testing::TestParamInfo<HeldRequest>& info) { return std::string(info.param.name); });

} // namespace
