#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "widgets/modulation/SourceEditorBase.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "source-editor-with-matrix": a source editor over modulation kept as a
// matrix, one amount per (source, destination) cell at the role's first id
// + source + destination x source count, with optional activation and
// sidechain blocks. Selecting a source or destination elsewhere (the two
// "current" roles above 0) closes the editor until both are 0 again.
// Message thread only.
class SourceEditorWithMatrix : public SourceEditorBase, public DeclarativeUI::IViewControlledWithParamList {
public:
    enum Role : int {
        kFirstAmount = 0, kFirstActivated, kFirstSidechain, kFirstSidechainAmount, kFirstSidechainActivated,
        kCurrentModSource, kCurrentModDestination, kCellGetter, kRoleCount
    };
    static const std::vector<std::string>& RoleNames();

    // Throws without "first-amount". The destination count follows the item
    // count of "current-mod-dest" (less one) when that role has a parameter.
    SourceEditorWithMatrix(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                           DeclarativeUI::ParamAttributesWithExpectedNames& parameters);

    static std::unique_ptr<SourceEditorWithMatrix> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                          DeclarativeUI::SShared& shared);

    std::vector<ModulationAssignment> GetDestinationAssignments(int destination) override;
    bool IsAssignmentActive(uint8_t source, int destination) override;
    bool IsSidechainActive(uint8_t source, int destination) override;
    AssignResult AssignSource(uint8_t source, int destination) override;
    AssignResult AssignSidechain(uint8_t source, int destination, uint8_t sidechainSource,
                                 std::optional<int32_t> dropParameter) override;
    void RemoveAssignment(int32_t parameterId) override;
    void ClearSidechain(int32_t parameterId, std::optional<int32_t> dropParameter) override;
    void ClearUnusedSidechain(uint8_t source, int destination, std::optional<int32_t> dropParameter) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // The cell of a block role; -1 without the role or out of range (logged).
    int32_t Cell(Role role, int source, int destination) const;

private:
    bool HasRole(Role role) const { return mParamIds[role] != DeclarativeUI::kNoParamId; }
    // Reads and writes go through the movable entry; a cell of -1 is never
    // touched and holds no modulation (amount 0.5, no source).
    float ReadValue(int32_t cell);
    int ReadIndex(int32_t cell);
    void Write(int32_t cell, float value);
    DeclarativeUI::IParameterController* BindCell(int32_t cell);
};

} // namespace Ondrel::JuceOndrelLib
