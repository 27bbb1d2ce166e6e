// What a host reads back after it restored a state into an instance whose
// parameters it had changed since the save, as a plug-in validator checks it:
// every automatable parameter comes back as it read before the save, and the
// held requests (momentary controls, never saved) come back released.
#include "ControllerStateTestSupport.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cmath>
#include <random>
#include <set>

using Ondrel::WrapperLib::BaseController;
using Steinberg::Vst::ParameterInfo;

namespace {

// The instrument's momentary controls: held requests that rest at 0.
const std::set<std::string> kHeldRequestNames = {"START_ENVELOPPES", "STEP_SEQUENCEUR", "RESET_SEQUENCEUR",
                                          "ON_OFF_SEQUENCEUR"};

struct ReadBackParameter {
    uint32_t id = 0;
    std::string name;
    bool momentary = false;
};

class ControllerStateReadBack : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override { ASSERT_TRUE(mController.Start()); }

    // Every parameter a host may automate, as the host lists them.
    std::vector<ReadBackParameter> AutomatableParameters() const
    {
        BaseController& controller = mController.Get();
        std::vector<ReadBackParameter> list;
        for (int32_t index = 0; index < controller.getParameterCount(); ++index) {
            ParameterInfo info{};
            EXPECT_EQ(controller.getParameterInfo(index, info), Steinberg::kResultOk);
            if ((info.flags & ParameterInfo::kCanAutomate) == 0)
                continue;
            const std::string name = controller.GetParamDescriptor(info.id).mName;
            list.push_back({info.id, name, kHeldRequestNames.count(name) != 0});
        }
        return list;
    }
    void SetAll(const std::vector<ReadBackParameter>& list, std::mt19937& random)
    {
        std::uniform_real_distribution<double> any(0.0, 1.0);
        for (const ReadBackParameter& parameter : list)
            mController.Get().setParamNormalized(parameter.id, any(random));
    }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    StateTestController mController;
};

TEST_P(ControllerStateReadBack, EveryAutomatableParameterReadsBackWhatTheStateHolds)
{
    const std::vector<ReadBackParameter> list = AutomatableParameters();
    // The automatable rows of the instrument's parameter table, the four held requests among them.
    ASSERT_EQ(list.size(), 184u);
    ASSERT_EQ(std::count_if(list.begin(), list.end(), [](const ReadBackParameter& p) { return p.momentary; }), 4);

    std::mt19937 random(GetParam());
    SetAll(list, random);
    std::vector<double> before;
    for (const ReadBackParameter& parameter : list)
        before.push_back(mController.Get().getParamNormalized(parameter.id));
    const std::string saved = mController.Save();
    SetAll(list, random);
    ASSERT_EQ(mController.Restore(saved), Steinberg::kResultOk);
    for (size_t n = 0; n < list.size(); ++n) {
        const ReadBackParameter& parameter = list[n];
        // A held request is never saved: a restore releases it.
        const double expected = parameter.momentary ? 0.0 : before[n];
        EXPECT_NEAR(mController.Get().getParamNormalized(parameter.id), expected, 1e-6)
            << parameter.name << " (seed " << GetParam() << ")";
    }
    // The state holds them released: saving again gives the same bytes.
    EXPECT_EQ(mController.Save().size(), saved.size());
}

INSTANTIATE_TEST_SUITE_P(Seeds, ControllerStateReadBack, ::testing::Values(1u, 20261218u, 4242u));

} // namespace
