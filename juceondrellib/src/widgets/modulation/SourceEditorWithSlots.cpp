/*
 * Lists, adds and removes modulation assignments held as pairs of parameters, a source selector
 * and an amount, for each slot of a destination. No separate list is kept: a query reads the
 * parameters again, so what counts as assigned follows from their current values. The amount's
 * parameter id is the handle of an assignment: listing and assigning hand it out, and removal
 * searches for it.
 */
#include "widgets/modulation/SourceEditorWithSlots.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParamAttributesReader.h"
#include "DeclarativeUI/builder/SShared.h"

namespace Ondrel::JuceOndrelLib {

SourceEditorWithSlots::SourceEditorWithSlots(const rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared,
                                             DeclarativeUI::ParamAttributesWithExpectedNames& parameters)
    : SourceEditorBase(node, name, shared),
      ModulationSlotsParamController(parameters, this, nbDest, nbSrc, srcLimit)
{
}

std::unique_ptr<SourceEditorWithSlots> SourceEditorWithSlots::Create(const rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    auto parameters = DeclarativeUI::ReadParamAttributesWithoutRoles(node, name, shared);
    return std::make_unique<SourceEditorWithSlots>(node, name, shared, parameters);
}

bool SourceEditorWithSlots::IsDestination(int destination) const
{
    // The slot positions exist for the declared destinations only.
    return destination >= 0 && static_cast<unsigned>(destination) < DestinationCount();
}

bool SourceEditorWithSlots::IsSlotUsed(unsigned slot, unsigned destination)
{
    const float amount = GetParameterController(IdAt(AmountPosition(slot, destination))).GetValue();
    return GetParameterController(IdAt(SelectorPosition(slot, destination))).GetItemIndex() != 0 && !IsNeutralAmount(amount);
}

std::vector<ModulationAssignment> SourceEditorWithSlots::GetDestinationAssignments(int destination)
{
    std::vector<ModulationAssignment> assignments;
    if (!IsDestination(destination))
        return assignments;
    const auto d = static_cast<unsigned>(destination);
    for (unsigned slot = 0; slot < SlotsPerDestination(); ++slot) {
        if (!IsSlotUsed(slot, d))
            continue;
        ModulationAssignment assignment;
        const int selected = GetParameterController(IdAt(SelectorPosition(slot, d))).GetItemIndex();
        // Selector item 0 is "no source", so item 3 is source 2. IsSlotUsed has ruled out item 0,
        // which would wrap to 255 here.
        assignment.sourceIndex = static_cast<uint8_t>(selected - 1);
        assignment.amountParamId = static_cast<int32_t>(IdAt(AmountPosition(slot, d)));
        assignments.push_back(assignment);
    }
    return assignments;
}

SourceEditorBase::AssignResult SourceEditorWithSlots::AssignSource(uint8_t source, int destination)
{
    if (!IsDestination(destination))
        return {};
    const auto d = static_cast<unsigned>(destination);
    for (unsigned slot = 0; slot < SlotsPerDestination(); ++slot) {
        // A slot with a source but a neutral amount also counts as free, and its old source is
        // overwritten.
        if (IsSlotUsed(slot, d))
            continue;
        // Reverses the "selected - 1" of GetDestinationAssignments: source 2 of 8 is item 3,
        // written as 3 / 8 = 0.375. With no sources the division is skipped.
        const float selector = SourceCount() == 0 ? 0.0f
                                                  : static_cast<float>(source + 1) / static_cast<float>(SourceCount());
        SetParamIdValue(IdAt(SelectorPosition(slot, d)), false, selector);
        const DeclarativeUI::ParamId amount = IdAt(AmountPosition(slot, d));
        // A neutral amount would leave the slot reading as free, so a new assignment has to start
        // away from 0.5.
        SetParamIdValue(amount, false, 0.625f);
        return {static_cast<int32_t>(amount), true};
    }
    return {};
}

void SourceEditorWithSlots::RemoveAssignment(int32_t parameterId)
{
    for (unsigned slot = 0; slot < SlotsPerDestination(); ++slot)
        for (unsigned d = 0; d < DestinationCount(); ++d) {
            if (static_cast<int32_t>(IdAt(AmountPosition(slot, d))) != parameterId)
                continue;
            // Both halves go back to their empty values, which frees the slot for AssignSource. An
            // id that matches no amount changes nothing.
            SetParamIdValue(IdAt(AmountPosition(slot, d)), false, 0.5f);
            SetParamIdValue(IdAt(SelectorPosition(slot, d)), false, 0.0f);
            return;
        }
}

} // namespace Ondrel::JuceOndrelLib
