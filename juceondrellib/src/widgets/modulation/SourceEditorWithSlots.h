#pragma once

#include "widgets/modulation/ModulationSlotsParamController.h"
#include "widgets/modulation/SourceEditorBase.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "source-editor-with-slots": a source editor over modulation kept in slots
// per destination. A drop takes the destination's first free slot (no
// source, or an amount of 0.5); there is no sidechain. Message thread only.
class SourceEditorWithSlots : public SourceEditorBase, public ModulationSlotsParamController {
public:
    SourceEditorWithSlots(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                          DeclarativeUI::ParamAttributesWithExpectedNames& parameters);

    static std::unique_ptr<SourceEditorWithSlots> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared);

    std::vector<ModulationAssignment> GetDestinationAssignments(int destination) override;
    AssignResult AssignSource(uint8_t source, int destination) override;
    AssignResult AssignSidechain(uint8_t, int, uint8_t, std::optional<int32_t>) override { return {}; }
    void RemoveAssignment(int32_t parameterId) override;
    void ClearSidechain(int32_t, std::optional<int32_t>) override {}
    void ClearUnusedSidechain(uint8_t, int, std::optional<int32_t>) override {}

private:
    DeclarativeUI::ParamId IdAt(std::size_t position) const { return mParamIds[position]; }
    // A slot is used when it has a source and its amount is not 0.5.
    bool IsSlotUsed(unsigned slot, unsigned destination);
    bool IsDestination(int destination) const;
};

} // namespace Ondrel::JuceOndrelLib
