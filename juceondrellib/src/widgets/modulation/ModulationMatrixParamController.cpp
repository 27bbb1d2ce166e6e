/*
 * Maps a grid of modulation sources and destinations onto consecutive parameter ids and reads
 * single cells of it. Each role has a first id, from which CellId computes the id of a cell.
 * ReadCell then binds one shared entry to that id and reads the controller behind it.
 * UpdateViewFromModel reacts to the preset-loading parameter alone.
 */
#include "widgets/modulation/ModulationMatrixParamController.h"

#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"

namespace Ondrel::JuceOndrelLib {

namespace {

// Puts the role names in front of any names already present, so a role's index is also its index
// in the parameter list. It changes the caller's object and runs before the base constructor reads
// it; a second call on the same object would insert the names twice.
DeclarativeUI::ParamAttributesWithExpectedNames& WithRoleNames(DeclarativeUI::ParamAttributesWithExpectedNames& parameters)
{
    const auto& roles = ModulationMatrixParamController::ExpectedNames();
    parameters.expectedNames.insert(parameters.expectedNames.begin(), roles.begin(), roles.end());
    return parameters;
}

} // namespace

// The order is part of the contract: roles index the parameter ids and entries by position, so a
// name may not be moved without its Role.
const std::vector<std::string>& ModulationMatrixParamController::ExpectedNames()
{
    static const std::vector<std::string> names{"first-amount",     "first-activated", "first-curve",
                                                "first-source-activated", "first-min-range", "first-max-range",
                                                "dest-names",       "preset-loading",  "__internal-param-getter__"};
    return names;
}

ModulationMatrixParamController::ModulationMatrixParamController(DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                                                                 DeclarativeUI::SmartComponent* owner,
                                                                 unsigned destinationCount, unsigned sourceCount)
    : IViewControlledWithParamList(WithRoleNames(parameters), owner), mDestinationCount(destinationCount),
      mSourceCount(sourceCount)
{
}

// The sources of one destination lie side by side, followed by those of the next. With first id
// 100 and 8 sources, source 3 of destination 2 is 100 + 3 + 2 * 8 = 119. The result is -1 for an
// unset first id, without a log entry, and for an index out of range, which is logged.
int ModulationMatrixParamController::CellId(DeclarativeUI::ParamId first, unsigned source, unsigned destination,
                                            unsigned sources, unsigned destinations, const char* owner)
{
    if (first == DeclarativeUI::kNoParamId)
        return -1;
    if (source >= sources) {
        OLOG("param", CLog::kError, owner, ": out of range src index.");
        return -1;
    }
    if (destination >= destinations) {
        OLOG("param", CLog::kError, owner, ": out of range dest index.");
        return -1;
    }
    return static_cast<int>(first + source + destination * sources);
}

DeclarativeUI::IParameterController* ModulationMatrixParamController::BindCellEntry(
    DeclarativeUI::IViewControlled& binding, int entry, int cellId)
{
    if (cellId < 0)
        return nullptr;
    // Rebinds the entry to the requested cell. The controller returned below still belongs to that
    // entry, so use it before the entry is bound to another cell.
    binding.SetParamIdForIndex(entry, static_cast<DeclarativeUI::ParamId>(cellId), true);
    const auto& entries = binding.GetEntries();
    if (entry >= static_cast<int>(entries.size()))
        return nullptr;
    return entries[static_cast<std::size_t>(entry)].controller.get();
}

int ModulationMatrixParamController::Cell(Role role, unsigned source, unsigned destination) const
{
    return CellId(mParamIds[static_cast<std::size_t>(role)], source, destination, mSourceCount, mDestinationCount,
                  "ModulationMatrixParamController");
}

int ModulationMatrixParamController::AmountCell(unsigned source, unsigned destination) const
{
    return Cell(kFirstAmount, source, destination);
}

int ModulationMatrixParamController::ActivatedCell(unsigned source, unsigned destination) const
{
    return Cell(kFirstActivated, source, destination);
}

// This row has one parameter per source and no destination term: first id 50 and source 3 give 53.
// The source has to be below the source count to stay inside the row.
int ModulationMatrixParamController::SourceActivated(unsigned source) const
{
    const DeclarativeUI::ParamId first = mParamIds[kFirstSourceActivated];
    return first == DeclarativeUI::kNoParamId ? -1 : static_cast<int>(first + source);
}

// Not const, because each read rebinds the shared kCellGetter entry. A cell id of -1 or a missing
// controller yields 0.5.
float ModulationMatrixParamController::ReadCell(int cellId)
{
    const DeclarativeUI::IParameterController* controller = BindCellEntry(*this, kCellGetter, cellId);
    return controller != nullptr ? controller->GetValue() : 0.5f;
}

void ModulationMatrixParamController::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const DeclarativeUI::ParamId loading = mParamIds[kPresetLoading];
    // The first test matters when no preset-loading parameter is set: an update carrying
    // kNoParamId would otherwise match it.
    if (loading == DeclarativeUI::kNoParamId || id != loading)
        return;
    // The value is read as a switch: 0.5 still counts as not loading, anything above it as
    // loading.
    if (const auto& controller = GetEntries()[kPresetLoading].controller)
        OnPresetLoadingChanged(controller->GetValue() > 0.5f);
}

} // namespace Ondrel::JuceOndrelLib
