/*
 * Fills the parameter list with the slots that are not declared, before the base class reads it,
 * and finds positions in the finished list. The count of declared ids decides between two layouts;
 * it is read once, ahead of Expand(), because Expand() changes that count. AmountPosition()
 * repeats by arithmetic the order in which Expand() appends: slot, then destination, then member.
 * A change to one of them needs the same change in the other.
 */
#include "widgets/modulation/ModulationSlotsParamController.h"

#include "log/CException.h"
#include "DeclarativeUI/component/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

namespace {

// With 4 sources and 3 destinations, 13 ids (4 + 3 x 3) select the layout with activation. Both 6
// ids and a wrong count give false; Expand() then tells these two apart.
bool HasActivation(const DeclarativeUI::ParamAttributesWithExpectedNames& parameters, unsigned sources,
                   unsigned destinations)
{
    return parameters.paramIds.size() == static_cast<std::size_t>(sources) + 3u * destinations;
}

// The expected names, then the derived slots appended to the declared parameters.
DeclarativeUI::ParamAttributesWithExpectedNames& Expand(DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                                                        unsigned destinations, unsigned sources, unsigned slots,
                                                        bool activation)
{
    std::vector<std::string>& names = parameters.expectedNames;
    names.clear();
    if (activation)
        for (unsigned k = 0; k < sources; ++k)
            names.push_back("src" + std::to_string(k) + "-activated");
    for (unsigned d = 0; d < destinations; ++d) {
        const std::string prefix = "dest" + std::to_string(d) + "-";
        names.push_back(prefix + "amount-first");
        names.push_back(prefix + "src-first");
        if (activation)
            names.push_back(prefix + "activated-first");
    }
    // With activation the count has already been matched by HasActivation(), so the check below
    // concerns the other layout alone.
    const std::size_t declared = parameters.paramIds.size();
    if (declared != 2u * destinations && !activation)
        throw Ondrel::CException("[ModulationSlotsParamController] Must declare " + std::to_string(2u * destinations) +
                                     " or  " + std::to_string(sources + 3u * destinations) + " param ids",
                                 "GetParamAttributesWithExpectedNames", 50);
    const std::size_t base = activation ? sources : 0;
    const std::size_t stride = activation ? 3 : 2;
    static const char* const kMembers[] = {"-INTERNAL-amount-", "-INTERNAL-src-", "-INTERNAL-bypass-"};
    // Slot 0 is the declared one, so h starts at 1 and a single slot per destination appends
    // nothing.
    for (unsigned h = 1; h < slots && destinations >= 1; ++h)
        for (unsigned d = 0; d < destinations; ++d)
            for (std::size_t m = 0; m < stride; ++m) {
                const std::string name = "dest" + std::to_string(d) + kMembers[m] + std::to_string(h);
                names.push_back(name);
                parameters.paramNames.push_back(name);
                // The first-slot id is taken by position. Without activation and with ids 100,
                // 110, 200, 210, the selector of destination 1 in slot 2 reads position 0 + 2 x 1
                // + 1 = 3 and gets the id 210 + 2 = 212.
                parameters.paramIds.push_back(parameters.paramIds[base + stride * d + m] + h);
            }
    return parameters;
}

} // namespace

ModulationSlotsParamController::ModulationSlotsParamController(DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                                                               DeclarativeUI::SmartComponent* owner,
                                                               unsigned destinationCount, unsigned sourceCount,
                                                               unsigned slotsPerDestination)
    : ModulationSlotsParamController(parameters, owner, destinationCount, sourceCount, slotsPerDestination,
                                     HasActivation(parameters, sourceCount, destinationCount))
{
}

// The base class is initialised before the members, so Expand() has to take the activation
// argument: mHasActivation has no value yet at that point.
ModulationSlotsParamController::ModulationSlotsParamController(DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                                                               DeclarativeUI::SmartComponent* owner,
                                                               unsigned destinationCount, unsigned sourceCount,
                                                               unsigned slotsPerDestination, bool activation)
    : IViewControlledWithParamList(
          Expand(parameters, destinationCount, sourceCount, slotsPerDestination, activation), owner),
      mHasActivation(activation), mDestinationCount(destinationCount), mSourceCount(sourceCount),
      mSlotsPerDestination(slotsPerDestination)
{
    // Covers the declared parameters; the derived ones need no check, as Expand() adds them
    // itself.
    const std::size_t required = mHasActivation ? sourceCount + 3u * destinationCount : 2u * destinationCount;
    const std::string name = owner != nullptr ? owner->getName().toStdString() : std::string();
    for (std::size_t i = 0; i < required; ++i)
        CheckRequiredParam(name, static_cast<int>(i));
}

// Does no range check. With activation, 4 sources and 3 destinations, slot 1 of destination 2
// gives 4 + 3 x (1 x 3 + 2) = 19.
std::size_t ModulationSlotsParamController::AmountPosition(unsigned slot, unsigned destination) const
{
    const std::size_t base = mHasActivation ? mSourceCount : 0;
    const std::size_t stride = mHasActivation ? 3 : 2;
    return base + stride * (static_cast<std::size_t>(slot) * mDestinationCount + destination);
}

} // namespace Ondrel::JuceOndrelLib
