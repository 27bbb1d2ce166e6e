// The modulation matrix manager's rebuild after a preset load: an engine block
// of 24 sources x 24 destinations driven by a panel matrix of 8 x 8 cells,
// every row and column on a source and destination of its own.
#include "StartedInstrument.h"

#include "../tests/InstrumentContentsCopy.h"
#include "Actions/ModMatrixManager.h"
#include "Params/InstrumentParamDescArray.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ModMatrixManager;
using Ondrel::WrapperLib::ParamValue;

// These two sizes are repeated as plain text in the actions file written below (nb-rows, nb-cols,
// engine-src, engine-dest, and nb_amounts as 8 x 8 = 64). Change both places together.
constexpr int kEngine = 24;
constexpr int kGui = 8;

class MatrixInstrument {
public:
    StartedInstrument& Instrument() { return mInstrument; }

private:
    // Builds a selector of kEngine + 1 = 25 items, so item i lies at the normalized value i / 24.
    // Item s + 1 picks source or destination s, which leaves the default item 0 outside that
    // numbering.
    static std::string Selector(const std::string& name)
    {
        std::string text = "<param name='" + name + "' default_item='0'>";
        for (int item = 0; item <= kEngine; ++item)
            text += "<item text='" + std::to_string(item) + "'/>";
        return text + "</param>";
    }
    // The result only serves to initialise mWritten, which makes the writing run between the
    // construction of the contents copy and that of the instrument.
    static bool WriteFiles(const InstrumentContentsCopy& contents)
    {
        std::string params;
        for (int k = 0; k < kEngine * kEngine; ++k)
            params += "<param name='B_AMT_" + std::to_string(k) + "' defaultvalnorm='0.5' notsetmodified='1'/>";
        for (int k = 0; k < kGui; ++k)
            params += Selector("B_ROW_" + std::to_string(k));
        for (int k = 0; k < kGui; ++k)
            params += Selector("B_COL_" + std::to_string(k));
        for (int k = 0; k < kGui * kGui; ++k)
            params += "<param name='B_CELL_" + std::to_string(k) +
                      "' defaultvalnorm='0.7' mapping='linear' mapping-min='-1' mapping-max='1'/>";
        contents.AddInternalParams(params);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the instrument is constructed.
        std::ofstream(contents.Folder() + "/Orvex V3_actions.xml", std::ios::trunc)
            << "<?xml version=\"1.0\"?><rootnode><modmatrixmanager nb-rows='8' nb-cols='8' engine-src='24' "
               "engine-dest='24'><first_amount param='B_AMT_0'/><first_gui_src param='B_ROW_0'/>"
               "<first_gui_dest param='B_COL_0'/><gui_amounts nb_amounts='64' param='B_CELL_0'/>"
               "</modmatrixmanager></rootnode>";
        return true;
    }

    // In this order: the files are written before the instrument reads them.
    InstrumentContentsCopy mContents;
    bool mWritten = WriteFiles(mContents);
    StartedInstrument mInstrument{u"Orvex Matrix Benchmark", mContents.Folder()};
};

void ModMatrixRebuildAfterPresetLoad24x24From8x8(benchmark::State& state)
{
    MatrixInstrument matrix;
    StartedInstrument& instrument = matrix.Instrument();
    if (!instrument.Ready(state))
        return;
    BaseController& controller = instrument.Controller();
    const auto& actions = controller.GetSlot(0, 0).mActions;
    // The manager is looked for as the last action of the slot. The cast gives null if that action
    // is of another type, and the check below then skips the run.
    auto* manager = actions.empty() ? nullptr : dynamic_cast<ModMatrixManager*>(actions.back().get());
    const auto* table = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
    if (manager == nullptr) {
        state.SkipWithError("no modulation matrix manager");
        return;
    }
    // Row r on source 3r, column c on destination 3c + 1 (as loaded values: tag 1 is not followed).
    for (int k = 0; k < kGui; ++k) {
        const auto row = table->FindParamIdByName(BaseController::kOwnInstrumentId, "B_ROW_" + std::to_string(k));
        const auto col = table->FindParamIdByName(BaseController::kOwnInstrumentId, "B_COL_" + std::to_string(k));
        // For k = 2 the row gets 7/24, which is item 7 and source 6, and the column gets 8/24,
        // item 8 and destination 7. The largest, k = 7, gives 22/24 and 23/24, still within the
        // selector.
        ParamValue rowValue = ParamValue::FromFloat(static_cast<float>(3 * k + 1) / kEngine);
        ParamValue colValue = ParamValue::FromFloat(static_cast<float>(3 * k + 2) / kEngine);
        controller.SetParamValue(BaseController::kSourceStoreOnly, *row, rowValue);
        controller.SetParamValue(BaseController::kSourceStoreOnly, *col, colValue);
    }
    for (auto _ : state)
        manager->OnCurrentPresetChanged();
    // Cell (0, 0) at 0.4 drives source 0 on destination 1: 0.5 x 0.4 + 0.5.
    if (controller.GetParamNormalizedValue(manager->GetEngineAmountParamId(0, 1)) < 0.69f)
        state.SkipWithError("the cells were not applied");
}
BENCHMARK(ModMatrixRebuildAfterPresetLoad24x24From8x8)->Unit(benchmark::kMicrosecond);

} // namespace
