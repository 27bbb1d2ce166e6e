#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "actions/Positionner.h"

namespace Ondrel::JuceOndrelLib {

// A positionner whose layout is the item of a discrete parameter: applied
// once the GUI is loaded, on each change of the parameter and on each resize
// of the parent. It has no "UseLayout" slot.
class PositionnerControlled : public Positionner, public DeclarativeUI::IViewControlled {
public:
    // Throws when the parameter is not discrete or its item count differs from the list's.
    PositionnerControlled(const std::string& name, std::vector<SPositionnerLayout> layouts,
                          std::vector<std::string> names, DeclarativeUI::SmartComponent* parent,
                          DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamId paramId);
    ~PositionnerControlled() override;

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onAllGUILoaded() override;

protected:
    bool RegisterSlotImpl(const std::string& slotName) override;

private:
    void ApplyParameterLayout();
};

} // namespace Ondrel::JuceOndrelLib
