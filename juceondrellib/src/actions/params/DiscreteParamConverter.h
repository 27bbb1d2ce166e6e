#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DiscreteSignalConverter.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A discrete converter whose index is a discrete parameter's current item:
// every change of the parameter that reaches the GUI (and the end of the
// build) converts it, unless "signal_on_param_changed" is false. Its
// "SetParamValue" slots set the parameter to an item.
class DiscreteParamConverter : public IViewControlled, public DiscreteSignalConverter {
public:
    // "param" and the table; an int or string table left empty gets one row
    // per item (the index, or the item's name). The parameter must be
    // discrete with as many items as rows.
    static DiscreteParamConverter* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                          SShared& shared);
    DiscreteParamConverter(IParameterControllerGenerator* generator, ParamId paramId, const std::string& name,
                           EType type, const std::vector<SChildInfo>& rows);

    void UpdateViewFromModel(ParamId id) override;
    void onAllGUILoaded() override;

    // trunc(value x items) limited to the items; 0 without items.
    int GetCurrentItem();
    bool IsSignalOnParamChanged() const { return mSignalOnParamChanged; }

private:
    // Step 5 to 8 of the creation: fill, check, slots, option.
    void Complete(const rapidxml::xml_node<char>* node, SShared& shared);
    // index / (items - 1) (0 for one item) written with notify; outside the items nothing.
    void SetParamItem(int index);

    bool mSignalOnParamChanged = true;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
