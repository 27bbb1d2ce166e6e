// The parameter actions on a started instrument: reading a part's actions
// file (one like the instrument's, and a generated one of a thousand forcers
// and proxies), and one host automation step of a parameter a proxy of three
// members listens to, one selection of a splitter whose last of 16 cases
// matches, one change of the master of a linked group of eight, and one
// selection of a data loader reading an algorithm file of 48 connections.
#include "StartedInstrument.h"

#include "../../basictools/tests/TemporaryFolder.h"
#include "../tests/InstrumentContentsCopy.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "VST3/state/SlotData.h"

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

// Reads body (one action) into part 1, then moves name of part 1 between two values under tag;
// a follower, when named, must have taken the last value.
void MoveThroughOneAction(benchmark::State& state, const std::string& body, const char* name, int32_t tag,
                          float first, float second, const char* follower = nullptr)
{
    PartOneActions bench(state);
    if (!bench.Ready())
        return;
    bench.Write(body);
    bench.Read();
    BaseController& controller = bench.Controller();
    const auto index = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
        BaseController::kOwnInstrumentId, name);
    const auto& part = controller.GetSlot(0, 1);
    if (!index || part.mActions.size() + part.mLinkedParams.size() != 1) {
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
    if (follower == nullptr)
        return;
    const auto followed = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
        BaseController::kOwnInstrumentId, follower);
    if (!followed || controller.GetParamNormalizedValue(Ondrel::WrapperLib::ParamIds::AddPart(*followed, 1)) != value)
        state.SkipWithError("the action did not write its follower");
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
        body += std::string("<case bit_pattern='1??\?' param='") + kInternals[i % 10] + "' value='1'/>";
    body += "<case bit_pattern='???\?' param='IN_FM1_OSC1' value='INV'/></param_splitter>"; // "\?": no trigraph
    MoveThroughOneAction(state, body, "RANGE_OSC1", BaseController::kSourceController, 0.75f, 1.0f);
}
BENCHMARK(SplitterSelectionOfSixteenCases)->Unit(benchmark::kMicrosecond);

// The master of eight internal parameters moves between two values; the seven others
// follow, each written inside a gesture of its own.
void LinkedGroupOfEightMasterChange(benchmark::State& state)
{
    std::string body = "<param_linked>";
    for (int i = 0; i < 8; ++i)
        body += std::string("<param name='") + kInternals[i] + "'" + (i == 0 ? " master='1'" : "") + "/>";
    body += "</param_linked>";
    MoveThroughOneAction(state, body, kInternals[0], BaseController::kSourceController, 0.25f, 0.75f, kInternals[7]);
}
BENCHMARK(LinkedGroupOfEightMasterChange)->Unit(benchmark::kMicrosecond);

// The instrument with a two-item selector whose items both name an algorithm file of
// every connection (8 destinations of 6 sources), loaded into a 6-byte matrix.
class LoaderInstrument {
public:
    StartedInstrument& Instrument() { return mInstrument; }

private:
    static bool WriteFiles(const InstrumentContentsCopy& contents)
    {
        contents.AddInternalParams("<param name='B_ALGO' default_item='0'><item text='a'/><item text='b'/></param>"
                                   "<param name='B_MATRIX' datasize='6'/>");
        std::ofstream(contents.Folder() + "/Orvex V3_actions.xml", std::ios::trunc)
            << "<?xml version=\"1.0\"?><rootnode><xml_data_loader src='B_ALGO' dest='B_MATRIX'>"
               "<child path='bench_algorithm.xml'/><child path='bench_algorithm.xml'/></xml_data_loader></rootnode>";
        std::ofstream algorithm(contents.Folder() + "/bench_algorithm.xml", std::ios::trunc);
        algorithm << "<?xml version=\"1.0\"?><rootnode>";
        for (int dest = 0; dest < 8; ++dest) {
            algorithm << "<dest id='" << dest << "'>";
            for (int src = 1; src <= 6; ++src)
                algorithm << "<src id='" << src << "'/>";
            algorithm << "</dest>";
        }
        algorithm << "</rootnode>";
        return algorithm.good();
    }

    // In this order: the files are written before the instrument reads them.
    InstrumentContentsCopy mContents;
    bool mWritten = WriteFiles(mContents);
    StartedInstrument mInstrument{u"Orvex Loader Benchmark", mContents.Folder()};
};

void DataLoaderSelectionOfFortyEightConnections(benchmark::State& state)
{
    LoaderInstrument loader;
    StartedInstrument& instrument = loader.Instrument();
    if (!instrument.Ready(state))
        return;
    BaseController& controller = instrument.Controller();
    const auto* table = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
    const auto source = table->FindParamIdByName(BaseController::kOwnInstrumentId, "B_ALGO");
    const auto matrix = table->FindParamIdByName(BaseController::kOwnInstrumentId, "B_MATRIX");
    if (!source || !matrix || controller.GetSlot(0, 0).mActions.empty()) {
        state.SkipWithError("no data loader");
        return;
    }
    float value = 0.0f;
    for (auto _ : state) {
        value = value == 0.0f ? 1.0f : 0.0f;
        ParamValue chosen = ParamValue::FromFloat(value);
        controller.SetParamValue(BaseController::kSourceController, *source, chosen);
    }
    const auto written = controller.GetParamValueRecord(*matrix);
    if (!written || written->mSize != 6 || static_cast<const uint8_t*>(written->mData)[5] != 0xFF)
        state.SkipWithError("the matrix was not written");
}
BENCHMARK(DataLoaderSelectionOfFortyEightConnections)->Unit(benchmark::kMicrosecond);

} // namespace
