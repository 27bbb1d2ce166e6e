// Part 0's poly limiter on a started instrument whose contents add a poly
// choice of ten entries and a unison table of eight: one poly change worked
// out by the limiter, and the limiter's application at a preset load.
#include "InstrumentContentsCopy.h"

#include "Actions/PolyLimiter.h"
#include "log/CLog.h"
#include "Params/InstrumentParamDescArray.h"
#include "VST3/controller/BaseController.h"
#include "VST3/host/PluginMessageThread.h"

#include "../tests/NamedHostApplication.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::PolyLimiter;

constexpr char kVoiceParams[] =
    "<param name='B_POLY' default_item='0'><item text='Mono'/><item text='Legato'/><item text='2 Voices'/>"
    "<item text='4 Voices'/><item text='6 Voices'/><item text='8 Voices'/><item text='12 Voices'/>"
    "<item text='16 Voices'/><item text='24 Voices'/><item text='32 Voices'/></param>"
    "<param name='B_UNISON' default_item='3'><item text='1'/><item text='2'/><item text='3'/><item text='4'/>"
    "<item text='5'/><item text='6'/><item text='7'/><item text='8'/></param>"
    "<param name='B_UNISON_ON' defaultvalnorm='1'/>"
    "<param name='B_SHOWN' default_item='0'><item text='1'/><item text='2'/><item text='4'/><item text='8'/>"
    "<item text='16'/><item text='32'/></param>";

constexpr char kActions[] =
    "<?xml version=\"1.0\"?><rootnode><poly_limiter poly_display_param='B_SHOWN'>"
    "<instrument name='Orvex V3' poly_param='B_POLY' unison_param='B_UNISON' unison_on_param='B_UNISON_ON' "
    "max_voices='16' budget='64' max_allowed_cpu='80'/></poly_limiter></rootnode>";

// The instrument with the voice parameters and the limiter, logging off as in a release run.
class LimitedInstrument {
public:
    LimitedInstrument()
    {
        mContents.AddInternalParams(kVoiceParams);
        std::ofstream(mContents.Folder() + "/Orvex V3_actions.xml", std::ios::trunc) << kActions;
        Ondrel::WrapperLib::PluginMessageThread::AttachHostLoop();
        mInstance = BaseController::CreateInstance(nullptr);
        mController = static_cast<BaseController*>(static_cast<Steinberg::Vst::IEditController*>(mInstance));
        mController->LoadDescriptionFiles("Orvex V3.so");
        mReady = mController->initialize(&mHost) == Steinberg::kResultOk &&
                 mController->GetSlot(0, 0).mPolyLimiter != nullptr;
        CSingleton<CLog>::DestroyInstance();
    }
    ~LimitedInstrument()
    {
        mController->terminate();
        mInstance->release();
        Ondrel::WrapperLib::PluginMessageThread::DetachHostLoop();
    }
    bool Ready(benchmark::State& state) const
    {
        if (!mReady)
            state.SkipWithError("the instrument did not start with its limiter");
        return mReady;
    }
    BaseController& Controller() { return *mController; }
    PolyLimiter& Limiter() { return *mController->GetSlot(0, 0).mPolyLimiter; }
    static uint32_t IdOf(const char* name)
    {
        return *CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
            BaseController::kOwnInstrumentId, name);
    }

private:
    InstrumentContentsCopy mContents;
    NamedHostApplication mHost{u"Orvex Poly Limiter Benchmark"};
    Steinberg::FUnknown* mInstance = nullptr;
    BaseController* mController = nullptr;
    bool mReady = false;
};

// The poly choice alternates between 32 voices (cut to what four unison voices
// leave) and Mono; the value is stored without notifying, then the limiter
// hears of it: what it does for one poly change, the resend to the engine included.
void UpdateVoiceLimitForOnePolyChange(benchmark::State& state)
{
    LimitedInstrument instrument;
    if (!instrument.Ready(state))
        return;
    BaseController& controller = instrument.Controller();
    PolyLimiter& limiter = instrument.Limiter();
    const uint32_t poly = LimitedInstrument::IdOf("B_POLY");
    float value = 0.0f;
    for (auto _ : state) {
        value = value == 0.0f ? 1.0f : 0.0f;
        ParamValue moved = ParamValue::FromFloat(value);
        controller.SetParamValue(BaseController::kSourceStoreOnly, poly, moved);
        limiter.ParamChangedNotification(poly, moved, BaseController::kSourceController);
    }
    benchmark::DoNotOptimize(limiter.GetOverriddenValue(poly));
}
BENCHMARK(UpdateVoiceLimitForOnePolyChange)->Unit(benchmark::kMicrosecond);

// The poly-limit step of a preset load for part 0: detach, resolve the three
// voice parameters, write the reserved limits, work the limit out.
void ApplyVoiceLimitAtAPresetLoad(benchmark::State& state)
{
    LimitedInstrument instrument;
    if (!instrument.Ready(state))
        return;
    BaseController& controller = instrument.Controller();
    for (auto _ : state)
        controller.ApplyVoiceLimit(0, static_cast<int>(BaseController::kOwnInstrumentId), false);
    benchmark::DoNotOptimize(instrument.Limiter().GetMaxVoices());
}
BENCHMARK(ApplyVoiceLimitAtAPresetLoad)->Unit(benchmark::kMicrosecond);

} // namespace
