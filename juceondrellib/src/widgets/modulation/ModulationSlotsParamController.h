#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// Modulation stored per destination in slots: a slot holds an amount, a
// source selector (item k + 1 for source k, 0 empty) and, in one layout, an
// activation parameter; each source may also have an activation parameter.
// Only the first slot of each destination is declared ("dest<d>-amount-first",
// "dest<d>-src-first", "dest<d>-activated-first", after "src<k>-activated");
// the other slots' parameters follow the first slot's ids by the slot number.
// List layout: per-source activations first (with activation parameters),
// then groups (amount, selector[, activation]) slot by slot, destination by
// destination. Message thread only.
class ModulationSlotsParamController : public DeclarativeUI::IViewControlledWithParamList {
public:
    // Appends the derived parameters to `parameters` (names and ids) and
    // fills its expected names. Throws when the declared count is neither
    // 2 x D nor S + 3 x D, for a name outside the expected ones and for a
    // missing first-slot or activation parameter.
    ModulationSlotsParamController(DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                                   DeclarativeUI::SmartComponent* owner, unsigned destinationCount,
                                   unsigned sourceCount, unsigned slotsPerDestination);

    void UpdateViewFromModel(DeclarativeUI::ParamId) override {}

    bool HasActivationParameters() const { return mHasActivation; }
    // List positions (not ids) of a slot's members and of a source's activation.
    std::size_t AmountPosition(unsigned slot, unsigned destination) const;
    std::size_t SelectorPosition(unsigned slot, unsigned destination) const { return AmountPosition(slot, destination) + 1; }
    std::size_t ActivationPosition(unsigned slot, unsigned destination) const { return AmountPosition(slot, destination) + 2; }

    unsigned DestinationCount() const { return mDestinationCount; }
    unsigned SourceCount() const { return mSourceCount; }
    unsigned SlotsPerDestination() const { return mSlotsPerDestination; }

private:
    ModulationSlotsParamController(DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                                   DeclarativeUI::SmartComponent* owner, unsigned destinationCount,
                                   unsigned sourceCount, unsigned slotsPerDestination, bool activation);

    bool mHasActivation;
    unsigned mDestinationCount;
    unsigned mSourceCount;
    unsigned mSlotsPerDestination;
};

} // namespace Ondrel::JuceOndrelLib
