#pragma once

#include "widgets/modulation/DestinationEditorBase.h"
#include "widgets/modulation/ModulationMatrixParamController.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "destination-editor-with-matrix": lists the destinations whose amount cell
// for the current source is not 0.5 (and that have a name). With
// "allow-hiding-dests" the slot "HideDest"(destination, hide) takes a
// destination out of the next listings. A "dest-names" parameter's items
// name the destinations. Message thread only.
class DestinationEditorWithMatrix : public DestinationEditorBase, public ModulationMatrixParamController {
public:
    DestinationEditorWithMatrix(const rapidxml::xml_node<char>* node, const std::string& name,
                                DeclarativeUI::SShared& shared,
                                DeclarativeUI::ParamAttributesWithExpectedNames& parameters);

    static std::unique_ptr<DestinationEditorWithMatrix> Create(const rapidxml::xml_node<char>* node,
                                                               const std::string& name, DeclarativeUI::SShared& shared);

    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;
    std::vector<DestinationAssignment> GetSourceAssignments(int source) override;
    int32_t GetSourceOnOffParamId(int source) override;
};

} // namespace Ondrel::JuceOndrelLib
