// The audio side's current value of a parameter that MIDI controllers move, while the message thread
// has not yet taken their values: the value any controller applied last (a wheel or a pedal arrives
// on every channel, each its own controller), the controller's copy once everything is taken or once
// a value no controller applied (the host's, the message thread's) reached the engine after them. A
// value the block told the host stays current once taken: the copy follows when the host hands it back.
#include "OndrelProcessor/exchange/ControllerHandOver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ondrel::WrapperLib::ControllerHandOver;

namespace {

constexpr uint32_t kTarget = 188;
constexpr uint32_t kOther = 188 + 256; // the same place in the table as kTarget
constexpr float kCopy = 0.25f;

struct Step {
    // kToldQueued, kToldReplaced: values the block also told the host (the copy follows when the host
    // hands them back).
    enum Kind { kQueued, kReplaced, kNotApplied, kTaken, kDirect, kToldQueued, kToldReplaced } kind;
    uint32_t controller = 0;
    uint32_t target = kTarget;
    float value = 0.0f;
};

struct Case {
    std::string name;
    std::vector<Step> steps;
    uint32_t askedBy; // the controller whose next value asks
    float current;    // what it takes as kTarget's current value
};

TEST(ControllerHandOver, TheValueAnyControllerAppliedLastIsCurrentUntilTakenOrOvertaken)
{
    const std::vector<Case> cases{
        {"nothing applied: the copy", {}, 0, kCopy},
        {"one controller", {{Step::kQueued, 0, kTarget, 0.5f}}, 0, 0.5f},
        {"another channel's controller applied last", {{Step::kQueued, 0, kTarget, 0.5f}, {Step::kQueued, 130, kTarget, 0.75f}}, 0, 0.75f},
        {"sixteen channels, asked by the first",
         [] {
             std::vector<Step> steps;
             for (uint32_t channel = 0; channel < 16; ++channel)
                 steps.push_back({Step::kQueued, channel * 130 + 129, kTarget, 0.05f * static_cast<float>(channel + 1)});
             return steps;
         }(),
         129, 0.05f * 16.0f},
        {"a value that replaced a waiting one", {{Step::kQueued, 64, kTarget, 0.5f}, {Step::kQueued, 194, kTarget, 0.6f}, {Step::kReplaced, 64, kTarget, 0.7f}}, 194, 0.7f},
        {"a value not applied leaves the last applied", {{Step::kQueued, 1, kTarget, 0.5f}, {Step::kNotApplied, 131, kTarget, 0.9f}}, 131, 0.5f},
        {"everything taken: the copy", {{Step::kQueued, 0, kTarget, 0.5f}, {Step::kQueued, 130, kTarget, 0.75f}, {Step::kTaken, 0}, {Step::kTaken, 130}}, 0, kCopy},
        {"the last one still waiting", {{Step::kQueued, 0, kTarget, 0.5f}, {Step::kQueued, 130, kTarget, 0.75f}, {Step::kTaken, 0}}, 0, 0.75f},
        {"the newest taken before an older one (it waited beside the ring)", {{Step::kQueued, 0, kTarget, 0.5f}, {Step::kQueued, 130, kTarget, 0.75f}, {Step::kTaken, 130}}, 0, kCopy},
        {"a host value after them: the copy", {{Step::kQueued, 0, kTarget, 0.5f}, {Step::kDirect, 0, kTarget}}, 0, kCopy},
        {"a controller after the host value", {{Step::kQueued, 0, kTarget, 0.5f}, {Step::kDirect, 0, kTarget}, {Step::kQueued, 130, kTarget, 0.6f}}, 0, 0.6f},
        {"another target's values", {{Step::kQueued, 0, kOther, 0.5f}, {Step::kQueued, 130, kOther, 0.6f}}, 260, kCopy},
        {"another target in the same place", {{Step::kQueued, 0, kTarget, 0.5f}, {Step::kQueued, 130, kOther, 0.6f}}, 260, 0.5f},
        {"a told value taken: still current, the host has not handed it back", {{Step::kToldQueued, 0, kTarget, 0.5f}, {Step::kTaken, 0}}, 0, 0.5f},
        {"told values taken, the newest current", {{Step::kToldQueued, 0, kTarget, 0.5f}, {Step::kToldQueued, 0, kTarget, 0.4f}, {Step::kTaken, 0}, {Step::kTaken, 0}}, 0, 0.4f},
        {"a told value that replaced a waiting one, taken", {{Step::kToldQueued, 0, kTarget, 0.5f}, {Step::kToldReplaced, 0, kTarget, 0.45f}, {Step::kTaken, 0}}, 0, 0.45f},
        {"a told value, then a host value: the copy", {{Step::kToldQueued, 0, kTarget, 0.5f}, {Step::kTaken, 0}, {Step::kDirect, 0, kTarget}}, 0, kCopy},
        {"a told value, then one not told, both taken: the copy", {{Step::kToldQueued, 0, kTarget, 0.5f}, {Step::kQueued, 130, kTarget, 0.6f}, {Step::kTaken, 0}, {Step::kTaken, 130}}, 0, kCopy},
        {"a told value of another target", {{Step::kToldQueued, 0, kOther, 0.5f}, {Step::kTaken, 0}}, 0, kCopy},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ControllerHandOver handOver;
        for (const Step& step : test.steps) {
            switch (step.kind) {
            case Step::kQueued:
                handOver.Queued(step.controller, step.target, step.value, true);
                break;
            case Step::kReplaced:
                handOver.Replaced(step.controller, step.target, step.value, true);
                break;
            case Step::kNotApplied:
                handOver.Queued(step.controller, step.target, step.value, false);
                break;
            case Step::kTaken:
                handOver.Taken(step.controller);
                break;
            case Step::kDirect:
                handOver.Direct(step.target);
                break;
            case Step::kToldQueued:
                handOver.Queued(step.controller, step.target, step.value, true, true);
                break;
            case Step::kToldReplaced:
                handOver.Replaced(step.controller, step.target, step.value, true, true);
                break;
            }
        }
        EXPECT_EQ(handOver.Current(test.askedBy, kTarget, kCopy), test.current);
    }
}

// More targets waiting than the table holds: none is answered with another's value, and every one
// still waiting falls back on its own controller's last value.
TEST(ControllerHandOver, ManyTargetsAtOnceNeverAnswerWithAnothersValue)
{
    ControllerHandOver handOver;
    constexpr uint32_t kTargets = 600;
    for (uint32_t target = 0; target < kTargets; ++target)
        handOver.Queued(target, target, 0.001f * static_cast<float>(target), true);
    for (uint32_t target = 0; target < kTargets; ++target)
        EXPECT_EQ(handOver.Current(target, target, kCopy), 0.001f * static_cast<float>(target)) << target;
    EXPECT_EQ(handOver.Current(0, kTargets, kCopy), kCopy);
}

} // namespace
