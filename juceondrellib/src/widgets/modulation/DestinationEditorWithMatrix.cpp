/*
 * Turns a row of modulation matrix cells into the list the destination pop-up shows for one
 * source. The constructor lets the base class read the source and destination counts, then sizes
 * the matrix controller with them. GetSourceAssignments walks the destinations, reading an amount
 * cell for each one that is not hidden, and keeps those whose value differs from 0.5. Hide flags
 * are written by the "HideDest" slot and read on the next listing; the slot itself refreshes
 * nothing.
 */
#include "widgets/modulation/DestinationEditorWithMatrix.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParamAttributesReader.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/modulation/ModulationAssignment.h"

#include <functional>

namespace Ondrel::JuceOndrelLib {

DestinationEditorWithMatrix::DestinationEditorWithMatrix(const rapidxml::xml_node<char>* node,
                                                         const std::string& name, DeclarativeUI::SShared& shared,
                                                         DeclarativeUI::ParamAttributesWithExpectedNames& parameters)
    : DestinationEditorBase(node, name, shared), ModulationMatrixParamController(parameters, this, nbDest, nbSrc)
{
    // The parameter's items replace whatever names the base class has set, so this has to run
    // after the base is constructed.
    if (mParamIds[kDestNames] != DeclarativeUI::kNoParamId)
        destinationNames = GetParameterController(mParamIds[kDestNames]).GetItemList();
}

std::unique_ptr<DestinationEditorWithMatrix> DestinationEditorWithMatrix::Create(const rapidxml::xml_node<char>* node,
                                                                                 const std::string& name,
                                                                                 DeclarativeUI::SShared& shared)
{
    auto parameters = DeclarativeUI::ReadParamAttributesWithoutRoles(node, name, shared);
    return std::make_unique<DestinationEditorWithMatrix>(node, name, shared, parameters);
}

void DestinationEditorWithMatrix::SetWidgetAttributes(const rapidxml::xml_node<char>* node,
                                                      const rapidxml::xml_node<char>* style,
                                                      DeclarativeUI::SShared& shared)
{
    DestinationEditorBase::SetWidgetAttributes(node, style, shared);
    if (!XMLUtils::GetBoolAttribute("allow-hiding-dests", node, style, false, shared.mNumericConstants))
        return;
    // Without the attribute the list is not sized here and no slot is registered;
    // GetSourceAssignments takes an empty list to mean that nothing is hidden.
    mHiddenDestinations.resize(nbDest, 0);
    RegisterSlot("HideDest", DeclarativeUI::e_void_int_int,
                 std::function<void(int, int)>([this](int destination, int hide) {
                     // The index comes from whoever emits the slot, so one that is negative or
                     // past the list is dropped without a report.
                     if (destination >= 0 && static_cast<std::size_t>(destination) < mHiddenDestinations.size())
                         mHiddenDestinations[static_cast<std::size_t>(destination)] = static_cast<uint8_t>(hide);
                 }));
}

std::vector<DestinationAssignment> DestinationEditorWithMatrix::GetSourceAssignments(int source)
{
    std::vector<DestinationAssignment> rows;
    if (source < 0)
        return rows;
    const auto s = static_cast<unsigned>(source);
    // Both bounds matter because destinationNames[d] is read below: with nbDest 8 and 5 names,
    // only destinations 0 to 4 are looked at.
    for (uint32_t d = 0; d < nbDest && d < destinationNames.size(); ++d) {
        if (!mHiddenDestinations.empty() && d < mHiddenDestinations.size() && mHiddenDestinations[d] != 0)
            continue;
        const int amount = AmountCell(s, d);
        const int onOff = ActivatedCell(s, d);
        // The sign test comes first so that ReadCell is never called with a negative cell; such a
        // destination is skipped like a neutral one.
        if (amount < 0 || IsNeutralAmount(ReadCell(amount)))
            continue;
        rows.push_back({amount, onOff, static_cast<int32_t>(d), destinationNames[d], -1, -1});
    }
    return rows;
}

int32_t DestinationEditorWithMatrix::GetSourceOnOffParamId(int source)
{
    // The negative test must precede the cast, which would turn -1 into a huge unsigned index.
    return source < 0 ? -1 : SourceActivated(static_cast<unsigned>(source));
}

} // namespace Ondrel::JuceOndrelLib
