#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "Positionner.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The positionner whose layout is a discrete parameter's item.
class PositionnerControlled : public Positionner, public DeclarativeUI::IViewControlled {
public:
    // Throws for a continuous parameter or one whose item count differs from the number of listed layouts.
    PositionnerControlled(const std::string& name, std::vector<SPositionnerLayout> layouts,
                          std::vector<std::string> names, DeclarativeUI::SmartComponent* parent,
                          DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamId paramId);
    ~PositionnerControlled() override;

    void ApplyParameter();
    void UpdateViewFromModel(DeclarativeUI::ParamId) override { ApplyParameter(); }
    void onSmartComponentResized(DeclarativeUI::SmartComponent*) override { ApplyParameter(); }
    void onAllGUILoaded() override { ApplyParameter(); }
    bool RegisterSlotImpl(const std::string&) override { return false; }
};

} // namespace Ondrel::JuceOndrelLib
