// The parameter actions on a started instrument: reading a part's actions
// file (one like the instrument's, and a generated one of a thousand forcers
// and proxies), and one host automation step of a parameter a proxy of three
// members listens to, and one selection of a splitter whose last of 16 cases
// matches.
#include "StartedInstrument.h"

#include "../../basictools/tests/TemporaryFolder.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "VST3/SlotData.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamValue;

constexpr const char* kInternals[] = {"IN_FM1_OSC1", "IN_FM2_OSC1", "IN_FM3_OSC1", "IN_FM4_OSC1", "IN_PWM_OSC1",
                                      "IN_FM1_OSC2", "IN_FM2_OSC2", "IN_FM3_OSC2", "IN_FM4_OSC2", "IN_PWM_OSC2"};

// What the instrument's file declares: the coarse knobs' value texts by range, momentary resets, a lock.
std::string InstrumentLikeActions()
{
    std::string body;
    for (const char* osc : {"1", "2", "3"}) {
        body += std::string("<param_info_modifier src='RANGE_OSC") + osc + "' dest='COARSE_TUNE_OSC" + osc + "'>";
        body += "<child name='Osc " + std::string(osc) +
                " Rate' unit='Hz' mapping='linear' mapping-min='0.3' mapping-max='30' defaultvalmapped='3'/>";
        for (int item = 1; item < 5; ++item)
            body += "<child name='' unit='Semitones' mapping='linear' mapping-min='-24' mapping-max='24'/>";
        body += "</param_info_modifier>";
    }
    for (const char* name : kInternals)
        body += std::string("<param_reseter_onload param='") + name + "'/>";
    body += "<preset_parameters_lock lock='IN_PWM_OSC2'>";
    for (const char* name : kInternals)
        body += std::string("<param name='") + name + "'/>";
    body += "</preset_parameters_lock>";
    return body;
}

std::string ThousandForcersAndProxies()
{
    std::string body;
    constexpr size_t kCount = sizeof kInternals / sizeof kInternals[0];
    for (size_t i = 0; i < 500; ++i) {
        body += std::string("<param_forcer val='0.5'><multiple_params param='") + kInternals[i % kCount] +
                "'/></param_forcer>";
        body += std::string("<proxy_param><multiple_params param='") + kInternals[i % kCount] +
                "'/><multiple_params param='" + kInternals[(i + 1) % kCount] + "'/></proxy_param>";
    }
    return body;
}

// The instrument, its part 1 holding the instrument too and reading "<folder>/Bench_actions.xml".
class PartOneActions {
public:
    explicit PartOneActions(benchmark::State& state) : mInstrument(u"Orvex Actions Benchmark")
    {
        if (!mInstrument.Ready(state))
            return;
        mReady = Controller().ReloadParameters(1, BaseController::kOwnInstrumentId, 0);
        if (!mReady)
            state.SkipWithError("part 1 did not take the instrument");
    }
    bool Ready() const { return mReady; }
    BaseController& Controller() { return mInstrument.Controller(); }
    void Write(const std::string& body) const
    {
        std::ofstream(mFolder.Path() + "/Bench_actions.xml") << "<?xml version=\"1.0\"?><rootnode>" << body
                                                              << "</rootnode>";
    }
    void Read()
    {
        Ondrel::WrapperLib::SlotData part = Controller().MakeSlotData(0, 1);
        Controller().CreateAndAddAllParamActions(part, mFolder.Path() + "/Bench");
    }

private:
    StartedInstrument mInstrument;
    TemporaryFolder mFolder;
    bool mReady = false;
};

void ReadActions(benchmark::State& state, const std::string& body)
{
    PartOneActions bench(state);
    if (!bench.Ready())
        return;
    bench.Write(body);
    for (auto _ : state)
        bench.Read();
    const auto& part = bench.Controller().GetSlot(0, 1);
    state.counters["actions"] = static_cast<double>(part.mActions.size() + part.mPresetLocks.size());
}

void ReadAnActionsFileLikeTheInstruments(benchmark::State& state)
{
    ReadActions(state, InstrumentLikeActions());
}
BENCHMARK(ReadAnActionsFileLikeTheInstruments)->Unit(benchmark::kMillisecond);

void ReadAThousandForcersAndProxies(benchmark::State& state)
{
    ReadActions(state, ThousandForcersAndProxies());
}
BENCHMARK(ReadAThousandForcersAndProxies)->Unit(benchmark::kMillisecond);

// Reads body (one action) into part 1, then moves name of part 1 between two values under tag.
void MoveThroughOneAction(benchmark::State& state, const std::string& body, const char* name, int32_t tag,
                          float first, float second)
{
    PartOneActions bench(state);
    if (!bench.Ready())
        return;
    bench.Write(body);
    bench.Read();
    BaseController& controller = bench.Controller();
    const auto index = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
        BaseController::kOwnInstrumentId, name);
    if (!index || controller.GetSlot(0, 1).mActions.size() != 1) {
        state.SkipWithError("no action");
        return;
    }
    const uint32_t id = Ondrel::WrapperLib::ParamIds::AddPart(*index, 1);
    float value = first;
    for (auto _ : state) {
        value = value == first ? second : first;
        ParamValue moved = ParamValue::FromFloat(value);
        controller.SetParamValue(tag, id, moved);
    }
    benchmark::DoNotOptimize(controller.GetParamNormalizedValue(id));
}

// The host moves the engine's parameter; the proxy copies it to its two internal members.
void HostStepThroughAProxyOfThree(benchmark::State& state)
{
    MoveThroughOneAction(state,
                         "<proxy_param><multiple_params param='COARSE_TUNE_OSC1'/><multiple_params "
                         "param='IN_FM1_OSC1'/><multiple_params param='IN_FM2_OSC1'/></proxy_param>",
                         "COARSE_TUNE_OSC1", BaseController::kSourceHost, 0.25f, 0.75f);
}
BENCHMARK(HostStepThroughAProxyOfThree)->Unit(benchmark::kMicrosecond);

// The source moves between items 3 and 4; the first 15 cases fix bit 3 and never
// match, the last inverts an internal parameter.
void SplitterSelectionOfSixteenCases(benchmark::State& state)
{
    std::string body = "<param_splitter param='RANGE_OSC1'>";
    for (int i = 0; i < 15; ++i)
        body += std::string("<case bit_pattern='1???' param='") + kInternals[i % 10] + "' value='1'/>";
    body += "<case bit_pattern='????' param='IN_FM1_OSC1' value='INV'/></param_splitter>";
    MoveThroughOneAction(state, body, "RANGE_OSC1", BaseController::kSourceController, 0.75f, 1.0f);
}
BENCHMARK(SplitterSelectionOfSixteenCases)->Unit(benchmark::kMicrosecond);

} // namespace
