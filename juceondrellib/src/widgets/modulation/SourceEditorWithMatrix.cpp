/*
 * Stores the editor's assignments in a matrix of parameters and keeps no copy of them. Cell turns
 * a role, source and destination into a parameter id, and reads and writes then go through a
 * single parameter entry that BindCell moves to that id. An assignment exists as long as its
 * amount is not neutral, so assigning and removing are plain writes that the next
 * GetDestinationAssignments picks up. The base class decides when to refresh; UpdateViewFromModel
 * can hold it back while a source or destination is selected.
 */
#include "widgets/modulation/SourceEditorWithMatrix.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParamAttributesReader.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/modulation/ModulationMatrixParamController.h"

namespace Ondrel::JuceOndrelLib {

namespace {

// Runs inside the constructor's initialiser list, so the names are set before
// IViewControlledWithParamList receives the parameters.
DeclarativeUI::ParamAttributesWithExpectedNames& WithRoleNames(DeclarativeUI::ParamAttributesWithExpectedNames& parameters)
{
    parameters.expectedNames = SourceEditorWithMatrix::RoleNames();
    return parameters;
}

} // namespace

// The order must match the Role enum, since mParamIds is indexed by Role: "first-amount" is 0 and
// "__param_getter__" is kCellGetter, 7. Add or move a name only together with its enumerator.
const std::vector<std::string>& SourceEditorWithMatrix::RoleNames()
{
    static const std::vector<std::string> names{"first-amount",
                                                "first-activated",
                                                "first-sidechain",
                                                "first-sidechain-amount",
                                                "first-sidechain-activated",
                                                "current-mod-src",
                                                "current-mod-dest",
                                                "__param_getter__"};
    return names;
}

SourceEditorWithMatrix::SourceEditorWithMatrix(const rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared,
                                               DeclarativeUI::ParamAttributesWithExpectedNames& parameters)
    : SourceEditorBase(node, name, shared), IViewControlledWithParamList(WithRoleNames(parameters), this)
{
    CheckRequiredParam(name, kFirstAmount);
    if (HasRole(kCurrentModDestination)) {
        // Nine items give 8 destinations. The max keeps an empty list at 0; -1 would turn into a
        // huge unsigned count.
        const int items = GetParameterController(mParamIds[kCurrentModDestination]).GetItemCount();
        nbDest = static_cast<uint32_t>(std::max(0, items - 1));
    }
    // The movable entry starts on the first amount cell; BindCell points it elsewhere later.
    SetParamIdForIndex(kCellGetter, mParamIds[kFirstAmount], true);
}

std::unique_ptr<SourceEditorWithMatrix> SourceEditorWithMatrix::Create(const rapidxml::xml_node<char>* node,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared& shared)
{
    auto parameters = DeclarativeUI::ReadParamAttributesWithoutRoles(node, name, shared);
    return std::make_unique<SourceEditorWithMatrix>(node, name, shared, parameters);
}

// Example with first id 100, 8 sources, source 3 and destination 2: 100 + 3 + 2 * 8 = 119.
int32_t SourceEditorWithMatrix::Cell(Role role, int source, int destination) const
{
    // Tested before the casts, which would turn -1 into a very large unsigned index.
    if (source < 0 || destination < 0)
        return -1;
    return ModulationMatrixParamController::CellId(mParamIds[role], static_cast<unsigned>(source),
                                                   static_cast<unsigned>(destination), nbSrc, nbDest,
                                                   "SourceEditorWithMatrix");
}

// There is one entry for all cells, so a result stands for the cell bound last. Use it at once and
// do not hold it across another read or write.
DeclarativeUI::IParameterController* SourceEditorWithMatrix::BindCell(int32_t cell)
{
    return ModulationMatrixParamController::BindCellEntry(*this, kCellGetter, cell);
}

// The fallback 0.5 is the neutral amount, so a cell that can't be bound reads as unassigned.
float SourceEditorWithMatrix::ReadValue(int32_t cell)
{
    const auto* controller = BindCell(cell);
    return controller != nullptr ? controller->GetValue() : 0.5f;
}

int SourceEditorWithMatrix::ReadIndex(int32_t cell)
{
    const auto* controller = BindCell(cell);
    return controller != nullptr ? controller->GetItemIndex() : 0;
}

void SourceEditorWithMatrix::Write(int32_t cell, float value)
{
    if (auto* controller = BindCell(cell))
        controller->SetValue(false, value);
}

// Follows the order of displayedSources, which thereby sets the order of the knobs.
std::vector<ModulationAssignment> SourceEditorWithMatrix::GetDestinationAssignments(int destination)
{
    std::vector<ModulationAssignment> assignments;
    for (const uint8_t s : displayedSources) {
        const int32_t amount = Cell(kFirstAmount, s, destination);
        // A source whose amount is back at neutral drops out of the list, even if its sidechain
        // cells still hold values.
        if (IsNeutralAmount(ReadValue(amount)))
            continue;
        ModulationAssignment assignment;
        assignment.sourceIndex = s;
        assignment.amountParamId = amount;
        assignment.secondParamId = Cell(kFirstActivated, s, destination);
        // Item 0 means no sidechain and the sources follow from 1, hence the - 1 below: item 3 is
        // source 2.
        const int selected = ReadIndex(Cell(kFirstSidechain, s, destination));
        const int32_t sidechainAmount = Cell(kFirstSidechainAmount, s, destination);
        // Both a selected source and a non-neutral amount are needed to count as a sidechain.
        if (selected != 0 && !IsNeutralAmount(ReadValue(sidechainAmount))) {
            assignment.hasSidechain = true;
            assignment.sidechainSourceIndex = static_cast<uint8_t>(selected - 1);
            assignment.sidechainAmountParamId = sidechainAmount;
            if (HasRole(kFirstSidechainActivated))
                assignment.sidechainSecondParamId = Cell(kFirstSidechainActivated, s, destination);
        }
        assignments.push_back(assignment);
    }
    return assignments;
}

// Without an activation block every assignment counts as active; otherwise the normalised value is
// split at 0.5.
bool SourceEditorWithMatrix::IsAssignmentActive(uint8_t source, int destination)
{
    return !HasRole(kFirstActivated) || ReadValue(Cell(kFirstActivated, source, destination)) >= 0.5f;
}

bool SourceEditorWithMatrix::IsSidechainActive(uint8_t source, int destination)
{
    return !HasRole(kFirstSidechainActivated) ||
           ReadValue(Cell(kFirstSidechainActivated, source, destination)) >= 0.5f;
}

SourceEditorBase::AssignResult SourceEditorWithMatrix::AssignSource(uint8_t source, int destination)
{
    const int32_t amount = Cell(kFirstAmount, source, destination);
    if (amount < 0)
        return {amount, false};
    // Off the neutral 0.5, so that the new assignment has an amount to show.
    Write(amount, 0.625f);
    return {amount, true};
}

SourceEditorBase::AssignResult SourceEditorWithMatrix::AssignSidechain(uint8_t source, int destination,
                                                                       uint8_t sidechainSource,
                                                                       std::optional<int32_t> /*dropParameter*/)
{
    const int32_t amount = Cell(kFirstSidechainAmount, source, destination);
    const int32_t selector = Cell(kFirstSidechain, source, destination);
    // Both cells are checked before either is written, so a refused request leaves no half-made
    // sidechain.
    if (amount < 0 || selector < 0)
        return {selector, false};
    Write(amount, 0.75f);
    // Normalised selector value, one item up because item 0 is "none": source 2 of 8 gives 3 / 8 =
    // 0.375. The test avoids dividing by zero sources.
    Write(selector, nbSrc == 0 ? 0.0f : static_cast<float>(sidechainSource + 1) / static_cast<float>(nbSrc));
    if (HasRole(kFirstSidechainActivated))
        Write(Cell(kFirstSidechainActivated, source, destination), 1.0f);
    return {selector, true};
}

// Takes the id of an amount cell. The activation and sidechain cells stay as they are;
// ClearUnusedSidechain resets the selector afterwards.
void SourceEditorWithMatrix::RemoveAssignment(int32_t parameterId)
{
    Write(parameterId, 0.5f);
}

// Expects the selector's id, as 0 selects item 0, "none"; on an amount cell 0 would not be
// neutral. The sidechain amount keeps its value.
void SourceEditorWithMatrix::ClearSidechain(int32_t parameterId, std::optional<int32_t> /*dropParameter*/)
{
    Write(parameterId, 0.0f);
}

void SourceEditorWithMatrix::ClearUnusedSidechain(uint8_t source, int destination, std::optional<int32_t> dropParameter)
{
    const int32_t selector = Cell(kFirstSidechain, source, destination);
    if (selector < 0)
        return;
    // A missing sidechain amount cell reads as 0.5, so a selector without an amount block is
    // cleared too.
    if (ReadIndex(selector) != 0 && IsNeutralAmount(ReadValue(Cell(kFirstSidechainAmount, source, destination))))
        ClearSidechain(selector, dropParameter);
    // The main amount is neutral, so the sidechain has nothing to act on, whatever its own amount.
    if (IsNeutralAmount(ReadValue(Cell(kFirstAmount, source, destination))))
        ClearSidechain(selector, dropParameter);
}

void SourceEditorWithMatrix::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (!HasRole(kCurrentModSource) || !HasRole(kCurrentModDestination))
        return;
    const DeclarativeUI::ParamId sourceId = mParamIds[kCurrentModSource];
    const DeclarativeUI::ParamId destinationId = mParamIds[kCurrentModDestination];
    if (id != sourceId && id != destinationId)
        return;
    // Both values are read whichever of the two changed, because the editor may return only when
    // both are 0.
    const float selectedSource = GetParameterController(sourceId).GetValue();
    const float selectedDestination = GetParameterController(destinationId).GetValue();
    if (selectedSource > 0.0f || selectedDestination > 0.0f) {
        // Set before Close so that a RefreshView from here on returns early instead of opening the
        // editor again.
        mSuspendedBySelection = true;
        Close();
    } else {
        // Only lifts the block; the editor shows again at a later RefreshView.
        mSuspendedBySelection = false;
    }
}

} // namespace Ondrel::JuceOndrelLib
