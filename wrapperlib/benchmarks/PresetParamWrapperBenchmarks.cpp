// A preset of this instrument through the preset parameter wrapper of a
// started controller: applying it to the live parameters (every preset
// parameter written), and saving it (the wrapper read and the checked file
// write).
#include "log/CLog.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "PresetManager/PresetParamWrapper.h"
#include "files/Resources.h"
#include "VST3/controller/BaseController.h"

#include "../tests/NamedHostApplication.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>
#include "BuildTreePath.h"

namespace {

using namespace Steinberg;
using Ondrel::PresetData;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::InstrumentParamDescArray;
using Ondrel::WrapperLib::ParameterDescriptor;
using Ondrel::WrapperLib::PresetParamWrapper;
namespace ParamFlags = Ondrel::WrapperLib::ParamFlags;

// A started controller in a scratch folder of its own, a manager with the
// real wrapper over it, and a preset holding every preset parameter.
class PresetBench {
public:
    PresetBench()
    {
        // A contents file of its own path is read afresh: the tables of an earlier read go first.
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
        CSingleton<Ondrel::WrapperLib::ProcessorDescriptors>::DestroyInstance();
        std::filesystem::create_directories(mFolder / "Resources");
        std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_CONTENTS_FILE),
                                   mFolder / "Resources" / "Orvex V3.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath((mFolder / "Resources").string());
        mInstance = BaseController::CreateInstance(nullptr);
        Controller().LoadDescriptionFiles("Orvex V3.so");
        mStarted = Controller().initialize(&mHost) == kResultOk;
        CSingleton<CLog>::DestroyInstance(); // logging off, as in a release run
        mManager.SetPresetRoot(mFolder.string());
        mManager.SetPresetParamWrapper(std::make_unique<PresetParamWrapper>(&mManager, &Controller()));
        FillPreset();
        mManager.SetCurrentPreset(mPreset, "", 0);
    }
    ~PresetBench()
    {
        Controller().terminate();
        mInstance->release();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    PresetBench(const PresetBench&) = delete;
    PresetBench& operator=(const PresetBench&) = delete;

    BaseController& Controller() const
    {
        return *static_cast<BaseController*>(static_cast<Vst::IEditController*>(mInstance));
    }
    bool Started() const { return mStarted; }
    Ondrel::StubPresetManager& Manager() { return mManager; }
    const PresetData& Preset() const { return mPreset; }
    size_t ParameterCount() const { return mPreset.parameters.size() + mPreset.textParameters.size(); }

private:
    void FillPreset()
    {
        mPreset.id.name = "Bench";
        mPreset.id.bank = "Bench Bank";
        mPreset.id.soundDesigner = "Bench";
        mPreset.id.type = "Lead";
        mPreset.id.subtype = "Solo Lead";
        mPreset.id.instrumentId = static_cast<int32_t>(BaseController::kOwnInstrumentId);
        mPreset.id.instrumentVersion = "3.0.0.1";
        const auto& descriptors =
            CSingleton<InstrumentParamDescArray>::GetInstance()->At(BaseController::kOwnInstrumentId);
        const auto add = [this](const ParameterDescriptor& descriptor) {
            if (!descriptor.HasFlag(ParamFlags::kSavedInPreset))
                return;
            if (descriptor.mDefaultValue.IsFloat())
                mPreset.parameters[descriptor.mName] = 1.0f - descriptor.mDefaultValue.GetFloat();
            else
                mPreset.textParameters[descriptor.mName] = std::string(descriptor.mDefaultValue.GetSize(), '\x11');
        };
        for (const ParameterDescriptor& descriptor : descriptors.GetInternalDescriptors())
            add(descriptor);
        for (const ParameterDescriptor& descriptor : descriptors.GetVstDescriptors())
            add(descriptor);
    }

    // One folder per bench: the benchmark library runs each benchmark more than once.
    static inline int sCount = 0;
    const std::filesystem::path mFolder = std::filesystem::temp_directory_path() /
                                          ("orvex-preset-benchmark-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(++sCount));
    NamedHostApplication mHost{u"Orvex Preset Benchmark"};
    FUnknown* mInstance = nullptr;
    bool mStarted = false;
    Ondrel::StubPresetManager mManager;
    PresetData mPreset;
};

// PresetLoader::LoadPreset of a whole preset into the live parameters; the
// preset alternates between two sets of values so that every write changes one.
void PresetLoaderApply(benchmark::State& state)
{
    PresetBench bench;
    if (!bench.Started()) {
        state.SkipWithError("the instrument did not start");
        return;
    }
    PresetData presets[2] = {bench.Preset(), bench.Preset()};
    for (auto& [name, value] : presets[1].parameters)
        value = 1.0f - value;
    auto& wrapper = *bench.Manager().GetPresetParamWrapper();
    size_t turn = 0;
    for (auto _ : state) {
        PresetData record = presets[turn++ & 1];
        benchmark::DoNotOptimize(Ondrel::PresetLoader::LoadPreset(record, 0, wrapper, false, false));
    }
    state.counters["parameters"] = static_cast<double>(bench.ParameterCount());
}
BENCHMARK(PresetLoaderApply)->Unit(benchmark::kMillisecond);

// IPresetManager::SavePreset: the wrapper read of every preset parameter, the
// file written, read back and compared (no browser: no database row).
void PresetSave(benchmark::State& state)
{
    PresetBench bench;
    if (!bench.Started()) {
        state.SkipWithError("the instrument did not start");
        return;
    }
    const PresetData& preset = bench.Preset();
    bool saved = true;
    for (auto _ : state)
        saved = bench.Manager().SavePreset(preset, 0, false) && saved;
    if (!saved)
        state.SkipWithError("a save failed");
}
BENCHMARK(PresetSave)->Unit(benchmark::kMillisecond);

} // namespace
