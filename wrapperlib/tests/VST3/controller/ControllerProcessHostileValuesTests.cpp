// Host parameter changes passed into process with values no parameter can
// take (hosts pass the plug-in's own edits back, and a damaged state can make
// them anything): every parameter, including the engine's bender range and
// oscillator tuning, gets such values; the audio stays finite and the
// controller never reports a value outside 0..1. Under the undefined-behaviour
// sanitizer this also proves that no float-to-integer conversion overflows.
#include "ControllerAudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Steinberg;

namespace {

using ControllerProcessHostileValues = ControllerAudioFixture;

} // namespace

TEST_F(ControllerProcessHostileValues, EveryParameterTakesOutOfRangeValuesInProcess)
{
    Start(48000.0, 256);
    const int32 count = Controller()->getParameterCount();
    ASSERT_GT(count, 0);
    StereoBlock block(256);
    const double values[] = {4.5, -3.0, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), 1.0};
    for (const double value : values) {
        block.changes.mQueues.clear();
        for (int32 index = 0; index < count; ++index) {
            Vst::ParameterInfo info{};
            ASSERT_EQ(Controller()->getParameterInfo(index, info), kResultOk);
            block.changes.mQueues.emplace_back(info.id, std::vector<std::pair<int32, double>>{{0, value}, {128, value}});
        }
        block.events.mEvents.clear();
        block.events.AddNoteOn(0, 60, 0.8f);
        ASSERT_EQ(Processor()->process(block.data), kResultOk) << value;
        for (const float sample : block.left)
            ASSERT_TRUE(std::isfinite(sample)) << value;
    }
    for (int32 index = 0; index < count; ++index) {
        Vst::ParameterInfo info{};
        Controller()->getParameterInfo(index, info);
        const double normalized = Controller()->getParamNormalized(info.id);
        EXPECT_TRUE(normalized >= 0.0 && normalized <= 1.0) << info.id;
    }
}
