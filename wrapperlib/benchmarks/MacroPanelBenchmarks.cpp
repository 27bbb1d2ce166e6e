// The macro panel's refresh of 16 rows (names, knob and envelope bindings, the
// announced destinations) for a macro whose 16 mapping indices are all mapped.
#include "../tests/IdleParameterControllers.h"
#include "LoadedMappingSlot.h"

#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "GUI/MacroContentPanel.h"
#include "widgets/buttons/Button.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/sliders/core/ISlider.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace MappingBenchmarking;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;
using Ondrel::JuceOndrelLib::BasicMultiPointEnvelopEditor;
using Ondrel::JuceOndrelLib::Button;
using Ondrel::JuceOndrelLib::ISlider;
using Ondrel::JuceOndrelLib::ISliderAttribute;

void UpdateMappingRowsOfSixteenRows(benchmark::State& state)
{
    // Declared first and so destroyed last: JUCE has to be running for as long as the components
    // below exist.
    const juce::ScopedJuceInitialiser_GUI gui;
    LoadedSlot slot;
    CSingleton<CLog>::DestroyInstance(); // logging off
    slot.mManager.LoadCurrentSlot(4, false, false, false, 0);
    IdleControllersTesting::IdleParameterControllers generator;
    // Makes a slider without a parameter, as kNoParamId is its only id, so any binding it has
    // later comes from the panel.
    const auto slider = [&](const std::string& name) {
        return std::make_unique<ISlider>(name, ISliderAttribute{}, &generator,
                                         std::vector<DUI::ParamId>{DUI::kNoParamId});
    };
    MacroContentPanel panel("Panel", slot.mManager);
    // Widget names count from 1. Row 3 is "Macro Container 3" with its min and max knobs inside
    // the button, while its two envelope widgets are children of the panel itself.
    for (int i = 1; i <= kIndices; ++i) {
        const std::string n = std::to_string(i);
        auto button = std::make_unique<Button>("Macro Container " + n);
        button->AddSmartChild(slider("Macro Min " + n + " Knob"));
        button->AddSmartChild(slider("Macro Max " + n + " Knob"));
        // The knobs are added before this move, as button is null afterwards.
        panel.AddSmartChild(std::move(button));
        panel.AddSmartChild(slider("Macro Envelope " + n + " Macro View"));
        // Takes 17 ids, as many as the envelope parameters that LoadedSlot registers for one
        // mapping index.
        panel.AddSmartChild(std::make_unique<BasicMultiPointEnvelopEditor>(
            "Macro Envelope " + n + " Editor", &generator,
            std::vector<DUI::ParamId>(2 * kPoints + 1, DUI::kNoParamId)));
    }
    DUI::SmartComponent page("macroPanel");
    page.AddSmartChild(std::make_unique<Button>("Panel Macro Add Destination"));
    DUI::SShared shared;
    // The map holds a plain pointer to a local object, so page must outlive the use of shared.
    shared.mComponents["macroPanel"] = &page;
    // Comes after all widgets have been added, because this call looks for them and binds the
    // rows.
    panel.InitAfterAllGUILoaded(shared);
    // A panel with fewer rows would do less work and report a time that looks good but means
    // nothing, so the run is skipped.
    if (!panel.IsInitialized() || panel.GetRows().size() != static_cast<std::size_t>(kIndices)) {
        state.SkipWithError("the panel did not bind its 16 rows");
        return;
    }
    for (auto _ : state) {
        panel.UpdateMappingRows();
        benchmark::DoNotOptimize(slot.mManager.mValues.data());
    }
    // Counted from the button texts after the last refresh and reported as a counter: 16 means
    // that no row was left without a name.
    int named = 0;
    for (const MacroContentPanel::MacroRow& row : panel.GetRows())
        named += row.mButton->GetText().empty() ? 0 : 1;
    state.counters["named rows"] = named;
}
BENCHMARK(UpdateMappingRowsOfSixteenRows)->Unit(benchmark::kMicrosecond);

} // namespace
