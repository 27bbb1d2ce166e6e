// How the controller's copy follows what the audio side's controllers made the engine play: the
// newest value wins whatever order the message thread takes them in, a run sets the parameter once,
// and anything else that set the parameter meanwhile is kept.
#include "VST3/midi/EngineValueFollower.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Ondrel::WrapperLib::EngineValueFollower;

namespace {

constexpr uint32_t kTarget = 7;

struct Step {
    enum Kind { kValue, kDirect, kClose } kind;
    float basis = 0.0f;  // kValue: the engine's value the controller moved from
    float result = 0.0f; // kValue: the value it played; kDirect: the value set by something else
    uint32_t sequence = 0;
    bool overtaken = false;
};

Step Value(float basis, float result, uint32_t sequence, bool overtaken = false)
{
    return Step{Step::kValue, basis, result, sequence, overtaken};
}
Step Direct(float value) { return Step{Step::kDirect, 0.0f, value}; }
Step Close() { return Step{Step::kClose}; }

TEST(EngineValueFollower, TheParameterEndsWhereTheEngineIsAndKeepsWhatElseSetIt)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        float parameter; // afterwards, from 0.5
        int sets;        // how often the parameter was set following the engine
    };
    const std::vector<Case> cases = {
        {"in order", {Value(0.5f, 0.2f, 1), Value(0.2f, 0.7f, 2)}, 0.7f, 2},
        {"a newer value taken first", {Value(0.2f, 0.7f, 2), Value(0.5f, 0.2f, 1)}, 0.7f, 1},
        {"newer values taken first", {Value(0.2f, 0.7f, 2), Value(0.7f, 0.4f, 3), Value(0.5f, 0.2f, 1)}, 0.4f, 1},
        {"an older value taken last", {Value(0.5f, 0.2f, 1), Value(0.2f, 0.7f, 3), Value(0.5f, 0.9f, 2)}, 0.7f, 2},
        {"a run sets the parameter once", {Value(0.5f, 0.2f, 1, true), Value(0.2f, 0.7f, 2)}, 0.7f, 1},
        {"a run's chain across channels", {Value(0.5f, 0.1f, 3, true), Value(0.1f, 0.9f, 4, true), Value(0.9f, 0.4f, 5)},
         0.4f, 1},
        {"something else set it after the engine's values", {Value(0.5f, 0.2f, 1), Direct(0.3f), Value(0.2f, 0.7f, 2)},
         0.3f, 1},
        {"something else set it inside a run", {Value(0.5f, 0.2f, 1, true), Direct(0.3f), Value(0.2f, 0.7f, 2)},
         0.3f, 0},
        {"a run whose last value never came", {Value(0.5f, 0.2f, 1, true), Value(0.2f, 0.6f, 2, true), Close()}, 0.6f,
         1},
        {"a run whose last value never came after something else set it",
         {Value(0.5f, 0.2f, 1, true), Direct(0.3f), Close()}, 0.3f, 0},
        {"values across the sequence's wrap", {Value(0.5f, 0.2f, 1), Value(0.8f, 0.3f, 0xFFFFFFFFu)}, 0.2f, 1},
        {"a value from elsewhere's basis", {Value(0.25f, 0.9f, 1)}, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineValueFollower follower;
        float parameter = 0.5f;
        int sets = 0;
        const auto set = [&](uint32_t target, float value) {
            EXPECT_EQ(target, kTarget);
            parameter = value;
            follower.Followed(target, value);
            ++sets;
        };
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::kValue:
                if (const std::optional<float> value =
                        follower.Take(kTarget, parameter, step.basis, step.result, step.sequence, step.overtaken))
                    set(kTarget, *value);
                break;
            case Step::kDirect:
                parameter = step.result;
                break;
            case Step::kClose:
                follower.Close([&](uint32_t) { return parameter; }, set);
                break;
            }
        }
        EXPECT_EQ(parameter, c.parameter);
        EXPECT_EQ(sets, c.sets);
    }
}

} // namespace
