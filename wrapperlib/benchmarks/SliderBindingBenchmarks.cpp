// A slider bound to the filter cutoff through the plug-in's GUI builder, on a
// started controller: one drag step from the mouse event to the parameter set
// and the slider's update (no painting: the slider is on no screen), a host
// automation change reaching the slider through its binding, and the value
// text of the frequency.
#include "log/CLog.h"
#include "GUI/JucedGuiParamController.h"
#include "GUI/JucedUIBuilder.h"
#include "Params/InstrumentParamDescArray.h"
#include "VST3/host/PluginMessageThread.h"
#include "VST3/controller/BaseController.h"
#include "widgets/sliders/core/ISlider.h"

#include "../tests/InstrumentContentsCopy.h"
#include "../tests/NamedHostApplication.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <memory>
#include "BuildTreePath.h"

namespace {

using Ondrel::JuceOndrelLib::ISlider;
using Ondrel::JuceOndrelLib::ISliderAttribute;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::JucedGuiParamController;
using Ondrel::WrapperLib::JucedUIBuilder;
using Ondrel::WrapperLib::ParamValue;

// A started controller with one slider on "COARSE_TUNE_FILTER" (a frequency in Hz).
class BoundSlider {
public:
    BoundSlider()
    {
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(
            std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY)).parent_path().string());
        // This thread is the message thread, as a host's GUI thread would be.
        Ondrel::WrapperLib::PluginMessageThread::AttachHostLoop();
        mInstance = BaseController::CreateInstance(nullptr);
        mController = static_cast<BaseController*>(static_cast<Steinberg::Vst::IEditController*>(mInstance));
        mController->LoadDescriptionFiles("Orvex V3.so");
        if (mController->initialize(&mHost) != Steinberg::kResultOk)
            return;
        CSingleton<CLog>::DestroyInstance(); // logging off, as in a release run
        const auto id = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
            BaseController::kOwnInstrumentId, "COARSE_TUNE_FILTER");
        if (!id)
            return;
        mId = *id;
        mBuilder = std::make_unique<JucedUIBuilder>(mController, 0);
        ISliderAttribute attribute;
        attribute.mUnboundedDrag = false;
        mSlider = std::make_unique<ISlider>("cutoff", attribute, mBuilder.get(), std::vector<uint32_t>{mId});
        mSlider->setBounds(0, 0, 40, 200);
    }
    ~BoundSlider()
    {
        mSlider.reset();
        mBuilder.reset();
        if (mController != nullptr)
            mController->terminate();
        if (mInstance != nullptr)
            mInstance->release();
        Ondrel::WrapperLib::PluginMessageThread::DetachHostLoop();
    }
    bool Ready() const { return mSlider != nullptr; }
    ISlider& Slider() { return *mSlider; }
    JucedGuiParamController& Binding()
    {
        return dynamic_cast<JucedGuiParamController&>(mSlider->GetParameterController(mId));
    }
    uint32_t Id() const { return mId; }
    BaseController& Controller() { return *mController; }
    juce::MouseEvent At(float y) const
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {10.0f, y}, {}, 0.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, mSlider.get(), mSlider.get(), juce::Time(1000), {10.0f, 100.0f},
                                juce::Time(1000), 1, true);
    }

private:
    InstrumentContentsCopy mContents;
    NamedHostApplication mHost{u"Orvex Slider Benchmark"};
    Steinberg::FUnknown* mInstance = nullptr;
    BaseController* mController = nullptr;
    uint32_t mId = 0;
    std::unique_ptr<JucedUIBuilder> mBuilder;
    std::unique_ptr<ISlider> mSlider;
};

bool Ready(const BoundSlider& bound, benchmark::State& state)
{
    if (!bound.Ready())
        state.SkipWithError("the instrument did not start");
    return bound.Ready();
}

void SliderDragStep(benchmark::State& state)
{
    BoundSlider bound;
    if (!Ready(bound, state))
        return;
    ISlider& slider = bound.Slider();
    slider.mouseDown(bound.At(100.0f));
    // Two positions 10 pixels apart: every step sets a new value.
    const juce::MouseEvent up = bound.At(80.0f);
    const juce::MouseEvent down = bound.At(90.0f);
    bool odd = false;
    for (auto _ : state) {
        slider.mouseDrag(odd ? up : down);
        odd = !odd;
    }
    slider.mouseUp(bound.At(90.0f));
    benchmark::DoNotOptimize(slider.GetLastDisplayedValue());
}
BENCHMARK(SliderDragStep);

void HostAutomationToSlider(benchmark::State& state)
{
    BoundSlider bound;
    if (!Ready(bound, state))
        return;
    // The controller stores each value and notifies the slider's binding (source 5: the host).
    ParamValue a = ParamValue::FromFloat(0.25f);
    ParamValue b = ParamValue::FromFloat(0.75f);
    bool odd = false;
    for (auto _ : state) {
        bound.Controller().SetParamValue(5, bound.Id(), odd ? a : b);
        odd = !odd;
    }
    benchmark::DoNotOptimize(bound.Slider().GetLastDisplayedValue());
}
BENCHMARK(HostAutomationToSlider);

void FrequencyValueText(benchmark::State& state)
{
    BoundSlider bound;
    if (!Ready(bound, state))
        return;
    bound.Slider().SetMainParamValue(0.6f);
    JucedGuiParamController& binding = bound.Binding();
    for (auto _ : state)
        benchmark::DoNotOptimize(binding.GetValueText());
    state.SetLabel(binding.GetValueText());
}
BENCHMARK(FrequencyValueText);

} // namespace
