#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// Modulation stored as a matrix: one amount per (source, destination) cell,
// cell (s, d) at the role's first id + s + d x source count. Roles by name,
// all optional (see ExpectedNames); the last role is a movable entry rebound
// to a cell before the cell is read. Message thread only.
class ModulationMatrixParamController : public DeclarativeUI::IViewControlledWithParamList {
public:
    enum Role : int {
        kFirstAmount = 0, kFirstActivated, kFirstCurve, kFirstSourceActivated, kFirstMinRange, kFirstMaxRange,
        kDestNames, kPresetLoading, kCellGetter, kRoleCount
    };
    static const std::vector<std::string>& ExpectedNames();

    // Puts the role names in front of the parameters' (empty) expected names and maps them.
    ModulationMatrixParamController(DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                                    DeclarativeUI::SmartComponent* owner, unsigned destinationCount,
                                    unsigned sourceCount);

    // -1 without the role; an index out of range is logged ("param") and gives -1.
    int AmountCell(unsigned source, unsigned destination) const;
    int ActivatedCell(unsigned source, unsigned destination) const;
    // -1 without "first-source-activated"; no range check.
    int SourceActivated(unsigned source) const;
    // The cell's value through the movable entry; a cell of -1 is never read and holds no modulation (0.5).
    float ReadCell(int cellId);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    virtual void OnPresetLoadingChanged(bool /*loading*/) {}

    // The matrix rule of every block: first + source + destination x sources;
    // -1 without a first id, or (logged as "<owner>: out of range ... index.")
    // for an index out of range.
    static int CellId(DeclarativeUI::ParamId first, unsigned source, unsigned destination, unsigned sources,
                      unsigned destinations, const char* owner);
    // Rebinds the binding's movable entry to the cell so that the cell has a
    // controller; null for a cell of -1 or one without parameter.
    static DeclarativeUI::IParameterController* BindCellEntry(DeclarativeUI::IViewControlled& binding, int entry,
                                                              int cellId);

    unsigned DestinationCount() const { return mDestinationCount; }
    unsigned SourceCount() const { return mSourceCount; }
    std::vector<uint8_t> mHiddenDestinations;

private:
    int Cell(Role role, unsigned source, unsigned destination) const;

    unsigned mDestinationCount;
    unsigned mSourceCount;
};

} // namespace Ondrel::JuceOndrelLib
