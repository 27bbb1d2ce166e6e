// What the audio side makes of a host value of a parameter the edit controller told the host of: the
// echo of the edit is passed over while the engine plays what the host was told, and brings the
// engine back once a value of the host's own (its lane played into the parameter) came after it.
#include "OndrelProcessor/exchange/HostEditEchoes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ondrel::WrapperLib::HostEditEchoes;

namespace {

constexpr uint32_t kId = 34;

// One step of a row: the block tells the host a value, the edit controller expects the echo of an
// edit, or a host value reaches the engine (and whether it is passed over).
struct Step {
    enum Kind { kTold, kExpect, kHostValue } kind;
    float value = 0.0f;
    bool passedOver = false; // kHostValue: IsEcho's answer
};

struct EchoesRow {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const EchoesRow& row, std::ostream* out)
{
    *out << row.name;
}

class HostEditEchoesTable : public ::testing::TestWithParam<EchoesRow> {};

TEST_P(HostEditEchoesTable, AnEchoIsPassedOverOnlyWhileTheEnginePlaysWhatTheHostWasTold)
{
    HostEditEchoes echoes;
    int at = 0;
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
        case Step::kTold:
            echoes.Told(kId);
            break;
        case Step::kExpect:
            echoes.Expect(kId, step.value);
            echoes.TakeExpected();
            break;
        case Step::kHostValue:
            EXPECT_EQ(echoes.IsEcho(kId, step.value), step.passedOver) << "step " << at << ", value " << step.value;
            break;
        }
        ++at;
    }
}

using K = Step::Kind;
INSTANTIATE_TEST_SUITE_P(
    Rows, HostEditEchoesTable,
    ::testing::Values(
        EchoesRow{"TheEchoOfAToldMoveIsPassedOver", {{K::kTold}, {K::kExpect, 0.0f}, {K::kHostValue, 0.0f, true}}},
        EchoesRow{"AHostsOwnValueAfterTheToldMoveLetsTheEchoBringTheEngineBack",
                  {{K::kTold}, {K::kHostValue, 0.8f, false}, {K::kExpect, 0.0f}, {K::kHostValue, 0.0f, false}}},
        EchoesRow{"AMoveToldAfterTheHostsOwnValueIsWhatTheEnginePlays",
                  {{K::kTold},
                   {K::kHostValue, 0.8f, false},
                   {K::kTold},
                   {K::kExpect, 0.3f},
                   {K::kHostValue, 0.3f, true}}},
        EchoesRow{"OnlyTheFirstEchoAfterTheHostsOwnValueComesThrough",
                  {{K::kTold},
                   {K::kHostValue, 0.8f, false},
                   {K::kExpect, 0.0f},
                   {K::kExpect, 0.1f},
                   {K::kHostValue, 0.0f, false},
                   {K::kHostValue, 0.1f, true}}},
        EchoesRow{"AnEditOfTheControllersOwnIsPassedOverAfterAHostsValue",
                  {{K::kHostValue, 0.8f, false}, {K::kExpect, 0.5f}, {K::kHostValue, 0.5f, true}}},
        EchoesRow{"AHostsOwnValueEndsWhatWasExpected",
                  {{K::kTold}, {K::kExpect, 0.2f}, {K::kHostValue, 0.9f, false}, {K::kHostValue, 0.2f, false}}}),
    [](const ::testing::TestParamInfo<EchoesRow>& info) { return std::string(info.param.name); });

} // namespace
