#pragma once

#include <cstddef>

namespace Ondrel::JuceOndrelLib {

// What the modulation manager asks of a destination widget (a widget bound
// to parameters through IViewControlled): which of its parameter entries the
// manager rebinds to the selected source's amount, activated flag and
// destination-assigned parameter (-1: none), its destination index, the
// amount that means "no modulation", and whether the modulation of the
// selected source is shown. Message thread only. Not deleted through this
// interface.
class ModulationManagerDest {
public:
    virtual int GetModAmountParamIndex() = 0;
    virtual int GetModActivatedParamIndex() { return -1; }
    virtual int GetDestAssignedParamIndex() { return -1; }
    virtual void SetDestIndex(std::size_t /*index*/) {}
    virtual float GetNeutralAmount() = 0;
    virtual void SetModulationActive(bool active) = 0;

protected:
    ModulationManagerDest() = default;
    ~ModulationManagerDest() = default;
    ModulationManagerDest(const ModulationManagerDest&) = default;
    ModulationManagerDest& operator=(const ModulationManagerDest&) = default;
};

} // namespace Ondrel::JuceOndrelLib
