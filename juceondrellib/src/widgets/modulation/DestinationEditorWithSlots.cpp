/*
 * Finds which slots of which destinations hold a given source and turns them into rows for the
 * destination pop-up. Slot contents are read from the parameters on each call, so nothing is
 * cached between listings. A slot counts as used when its selector is not on item 0 and its amount
 * is not neutral. The position helpers of the slots controller map a slot and destination to an
 * index in mParamIds.
 */
#include "widgets/modulation/DestinationEditorWithSlots.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParamAttributesReader.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/modulation/ModulationAssignment.h"

namespace Ondrel::JuceOndrelLib {

// DestinationEditorBase must stay the first base: nbDest, nbSrc and srcLimit are read by its
// constructor and then passed to the slots controller.
DestinationEditorWithSlots::DestinationEditorWithSlots(const rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared,
                                                       DeclarativeUI::ParamAttributesWithExpectedNames& parameters)
    : DestinationEditorBase(node, name, shared),
      ModulationSlotsParamController(parameters, this, nbDest, nbSrc, srcLimit)
{
}

std::unique_ptr<DestinationEditorWithSlots> DestinationEditorWithSlots::Create(const rapidxml::xml_node<char>* node,
                                                                               const std::string& name,
                                                                               DeclarativeUI::SShared& shared)
{
    auto parameters = DeclarativeUI::ReadParamAttributesWithoutRoles(node, name, shared);
    return std::make_unique<DestinationEditorWithSlots>(node, name, shared, parameters);
}

// Works in two passes: the first collects the used slots of all sources, the second keeps those of
// the requested one. Row order follows the loops, so slot 1 of destination 0 comes before slot 0
// of destination 1.
std::vector<DestinationAssignment> DestinationEditorWithSlots::GetSourceAssignments(int source)
{
    struct Used {
        int source;
        unsigned destination;
        unsigned slot;
    };
    std::vector<Used> used;
    for (unsigned d = 0; d < DestinationCount(); ++d)
        for (unsigned slot = 0; slot < SlotsPerDestination(); ++slot) {
            const int selected = GetParameterController(mParamIds[SelectorPosition(slot, d)]).GetItemIndex();
            if (selected == 0)
                continue;
            // Selector item 0 stands for no source, so items are one ahead of source indices: item
            // 3 is stored as source 2.
            if (!IsNeutralAmount(GetParameterController(mParamIds[AmountPosition(slot, d)]).GetValue()))
                used.push_back({selected - 1, d, slot});
        }
    std::vector<DestinationAssignment> rows;
    for (const Used& u : used) {
        if (u.source != source)
            continue;
        DestinationAssignment row;
        row.amountParamId = static_cast<int32_t>(mParamIds[AmountPosition(u.slot, u.destination)]);
        row.onOffParamId =
            HasActivationParameters() ? static_cast<int32_t>(mParamIds[ActivationPosition(u.slot, u.destination)]) : -1;
        row.destinationIndex = static_cast<int32_t>(u.destination);
        row.destinationName = u.destination < destinationNames.size() ? destinationNames[u.destination]
                                                                      : "Dest " + std::to_string(u.destination);
        rows.push_back(row);
    }
    return rows;
}

int32_t DestinationEditorWithSlots::GetSourceOnOffParamId(int source)
{
    // The range test guards the direct index below: the sources' own activation parameters sit at
    // the start of mParamIds, source 2 at position 2.
    if (!HasActivationParameters() || source < 0 || static_cast<unsigned>(source) >= SourceCount())
        return -1;
    return static_cast<int32_t>(mParamIds[static_cast<std::size_t>(source)]);
}

} // namespace Ondrel::JuceOndrelLib
