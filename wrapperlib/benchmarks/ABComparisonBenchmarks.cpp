// The A/B comparison over the instrument's parameters, built by the plug-in's
// GUI builder on a started controller: one switch of the two settings, which
// differ in ten parameters.
#include "StartedInstrument.h"

#include "../tests/InstrumentContentsCopy.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "GUI/JucedUIBuilder.h"
#include "Params/InstrumentParamDescArray.h"
#include "actions/presets/ABComparison.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using Ondrel::WrapperLib::BaseController;

// The contents file with the view parameter the instrument lacks, then the instrument.
class ComparedInstrument {
public:
    // Writes a GUI file holding nothing but one A/B comparison, lets the builder make it and looks
    // the action up by its title, "ab". Answers null when the build fails, with the builder's
    // reason kept for Error(), and also when the action found is of another type, where the error
    // text stays empty.
    Ondrel::JuceOndrelLib::ABComparison* Build()
    {
        const auto& descriptors =
            CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->At(BaseController::kOwnInstrumentId);
        const std::string file = mContents.Folder() + "/ab-gui.xml";
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before BuildUI reads it.
        std::ofstream(file) << "<rootnode><components x='0' y='0'/><actions><abcomparison title='ab'>"
                               "<multiple_params param='" + descriptors.GetVstDescriptors().back().mName +
                                   "' title='LastVSTParam'/><multiple_params param='" +
                                   descriptors.GetInternalDescriptors().back().mName +
                                   "' title='LastInternalParam'/><multiple_params param='ABView' title='ABView'/>"
                                   "</abcomparison></actions></rootnode>";
        BaseController& controller = mInstrument.Controller();
        mRoot.setSize(400, 300);
        // Kept in a member, so the builder and what it built outlive this call; a second Build()
        // would replace both.
        mBuilder = std::make_unique<Ondrel::WrapperLib::JucedUIBuilder>(&controller, 0, &mRoot,
                                                                         controller.GetPresetManager());
        if (!mBuilder->BuildUI(file, "", "", false, nullptr)) {
            mError = mBuilder->GetLastError();
            return nullptr;
        }
        return dynamic_cast<Ondrel::JuceOndrelLib::ABComparison*>(mBuilder->GetShared().mActions.at("ab"));
    }
    StartedInstrument& Instrument() { return mInstrument; }
    const std::string& Error() const { return mError; }

private:
    // Answers a bool only so that it can run as a member's initializer, between two other members.
    static bool AddView(const InstrumentContentsCopy& contents)
    {
        contents.AddInternalParams("<param name=\"ABView\" notsetmodified=\"1\"><item text=\"A\"/><item text=\"B\"/></param>");
        return true;
    }

    InstrumentContentsCopy mContents;
    // Members are initialized in the order they are declared: the copy exists, then the view
    // parameter is added to it, then the instrument starts from that folder. Moved below
    // mInstrument, this would add the parameter too late for the start. Destruction runs
    // backwards, so the builder goes before the root component and the controller it was given.
    bool mWritten = AddView(mContents);
    StartedInstrument mInstrument{u"Orvex A/B Benchmark", mContents.Folder()};
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent mRoot{"Root"};
    std::unique_ptr<Ondrel::WrapperLib::JucedUIBuilder> mBuilder;
    std::string mError;
};

void BM_ABComparisonSwitchStates(benchmark::State& state)
{
    ComparedInstrument compared;
    if (!compared.Instrument().Ready(state))
        return;
    Ondrel::JuceOndrelLib::ABComparison* comparison = compared.Build();
    if (comparison == nullptr) {
        state.SkipWithError(("no A/B comparison: " + compared.Error()).c_str());
        return;
    }
    BaseController& controller = compared.Instrument().Controller();
    int edited = 0;
    for (const auto& [id, value] : comparison->GetCurrentValues()) {
        // The old count is compared, so values 0 to 9 are edited and the eleventh ends the loop; a
        // shorter list is edited whole.
        if (edited++ == 10)
            break;
        // Moves every value by at least 0.25, so that no edit leaves its parameter as it was: 0.5
        // becomes 0.75, 0.6 becomes 0.25.
        Ondrel::WrapperLib::ParamValue record = Ondrel::WrapperLib::ParamValue::FromFloat(value > 0.5f ? 0.25f : 0.75f);
        controller.SetParamValue(BaseController::kSourceController, id, record);
    }
    // Without recording: the history would grow by one step per switch.
    controller.GetUndoSystem().SetEnabled(false);
    for (auto _ : state)
        comparison->SwitchStates();
    controller.GetUndoSystem().SetEnabled(true);
    // The size of the work behind the timing: the compared parameter values plus the data
    // parameters.
    state.counters["covered"] = static_cast<double>(comparison->GetCurrentValues().size() + comparison->GetDataParamCount());
}
BENCHMARK(BM_ABComparisonSwitchStates)->Unit(benchmark::kMicrosecond);

} // namespace
