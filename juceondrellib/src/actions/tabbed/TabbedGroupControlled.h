#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "TabbedGroup.h"

#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A tabbed group that follows one discrete parameter: the parameter's item
// selects the tab, and a click on a tab button writes the tab's index back as
// one edit gesture. The inherited page-selecting slots re-show the
// parameter's tab instead of choosing one. With "no-change-after-init" the
// parameter stops moving the tabs once the GUI is loaded (clicks and the
// parameter slots still act).
class TabbedGroupControlled : public TabbedGroup, public IViewControlled {
public:
    // The parameter of the first "default" child; owned by the caller.
    static TabbedGroupControlled* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                         SShared& shared);
    TabbedGroupControlled(const std::string& groupName, IParameterControllerGenerator* generator, ParamId paramId);
    ~TabbedGroupControlled() override;

    void onAllGUILoaded() override;
    // Strict builds: the parameter has as many items as there are tabs (two for one toggle).
    void CheckConnections() override;
    // Re-shows the parameter's tab (the index asked for is not used).
    void SelectTab(int index, bool byClick) override;
    void OnTabButton(SmartComponent* component) override;
    void ReadXmlAttributes(const rapidxml::xml_node<char>* node, const std::string& name, SShared& shared) override;
    void UpdateViewFromModel(ParamId id) override;

    // The parameter of the first "default" child of node (-1 without one).
    static ParamId ParamIdOfDefault(const rapidxml::xml_node<char>* node, const std::string& name, SShared& shared);
    // trunc(value x items) limited to the items; 0 without items.
    int GetParameterIndex();
    bool IsFrozen() const { return mInitialised && mNoChangeAfterInit; }

private:
    // The value of item index: index / (items - 1), 0 for a single item.
    float ValueOfIndex(int index);
    // One host edit gesture.
    void WriteParameter(float value);
    // The base's selection of that tab; an index beyond the tabs is logged, not thrown.
    void ShowTab(int index);

    bool mInitialised = false;
    bool mNoChangeAfterInit = false;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
