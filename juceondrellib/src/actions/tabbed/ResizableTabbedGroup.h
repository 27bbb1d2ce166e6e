#pragma once

#include "ResizableTabbedGroupBase.h"
#include "TabbedGroup.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A tabbed group whose pages (one component each) differ in size: selecting
// a tab, or resizing the page on show, resizes the base component to the
// page plus the margins.
class ResizableTabbedGroup : public TabbedGroup, public ResizableTabbedGroupBase {
public:
    // Owned by the caller.
    static ResizableTabbedGroup* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                        SShared& shared);
    explicit ResizableTabbedGroup(const std::string& groupName);

    void onSmartComponentResized(SmartComponent* component) override;
    // The base going away only stops the resizing; any other component drops the tabs.
    void onSmartComponentDeleted(SmartComponent* component) override;
    // Throws "ResizableTabbedGroup can only deal with 1 component per controller. Name:<name>".
    void onAllGUILoaded() override;
    void SelectTab(int index, bool byClick) override;
    void SetOneToggleState(bool on) override;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
