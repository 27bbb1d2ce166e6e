#pragma once

#include "widgets/modulation/DestinationEditorBase.h"
#include "widgets/modulation/ModulationSlotsParamController.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "destination-editor-with-slots": lists the used slots that hold the
// current source, destination by destination, slot by slot (a destination
// beyond the names is called "Dest <d>"). Message thread only.
class DestinationEditorWithSlots : public DestinationEditorBase, public ModulationSlotsParamController {
public:
    DestinationEditorWithSlots(const rapidxml::xml_node<char>* node, const std::string& name,
                               DeclarativeUI::SShared& shared, DeclarativeUI::ParamAttributesWithExpectedNames& parameters);

    static std::unique_ptr<DestinationEditorWithSlots> Create(const rapidxml::xml_node<char>* node,
                                                              const std::string& name, DeclarativeUI::SShared& shared);

    std::vector<DestinationAssignment> GetSourceAssignments(int source) override;
    // The source's own activation parameter; -1 without activation parameters or for no source.
    int32_t GetSourceOnOffParamId(int source) override;
};

} // namespace Ondrel::JuceOndrelLib
