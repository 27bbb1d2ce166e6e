#pragma once

#include "ResizableTabbedGroupBase.h"
#include "TabbedGroupControlled.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The parameter-driven resizable tabbed group: the base component follows
// the page of the parameter's item, frozen or not; a click selects the tab
// at once and the base follows when the written value comes back.
class ResizableTabbedGroupControlled : public TabbedGroupControlled, public ResizableTabbedGroupBase {
public:
    // Owned by the caller.
    static ResizableTabbedGroupControlled* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                  SShared& shared);
    ResizableTabbedGroupControlled(const std::string& groupName, IParameterControllerGenerator* generator,
                                   ParamId paramId);

    void onSmartComponentResized(SmartComponent* component) override;
    void onSmartComponentDeleted(SmartComponent* component) override;
    void UpdateViewFromModel(ParamId id) override;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
