#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The read-out of "paramtext": the current text of one parameter (a data
// parameter's content, else the value text) as the component's text; its
// look is the SmartComponent attributes'. Display only.
class ParamTextDisplay : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    ParamTextDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     DeclarativeUI::ParamId id);

    // The text is set at once.
    static std::unique_ptr<ParamTextDisplay> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);

    // Shows the parameter's current text (whatever the id: one parameter).
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
};

} // namespace Ondrel::JuceOndrelLib
