/*
 * Ties the choice of layout to a parameter. The constructor refuses a parameter whose items cannot
 * be paired with the layout names; afterwards a parameter change, a resize and the end of GUI
 * loading all lead to ApplyParameter, which hands the current item index to UseLayout.
 */
#include "PositionnerControlled.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

PositionnerControlled::PositionnerControlled(const std::string& name, std::vector<SPositionnerLayout> layouts,
                                             std::vector<std::string> names, SmartComponent* parent,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             DeclarativeUI::ParamId paramId)
    : Positionner(name, std::move(layouts), std::move(names), parent), IViewControlled(generator, {paramId}, nullptr)
{
    DeclarativeUI::IParameterController* controller = FindParameterController(paramId);
    if (controller == nullptr || !controller->IsDiscrete())
        throw Ondrel::CException("[Positionner] " + name + " : associated parameter should be discrete",
                                 "PositionnerControlled", __LINE__);
    // The item index goes to UseLayout unchanged, so the counts must agree: 3 items give indices 0
    // to 2 and need three names. They are read through GetLayoutNames because the names argument
    // may already have been moved from.
    if (controller->GetItemCount() != static_cast<int>(GetLayoutNames().size()))
        throw Ondrel::CException("[Positionner] " + name + " : expected " + std::to_string(controller->GetItemCount()) +
                                     " layouts children",
                                 "PositionnerControlled", __LINE__);
}

PositionnerControlled::~PositionnerControlled() = default;

void PositionnerControlled::ApplyParameter()
{
    // Index 0 is the single id given to IViewControlled. Without a controller the current layout
    // stays.
    if (const DeclarativeUI::IParameterController* controller = FindParameterController(GetParamIdFromIdx(0)))
        UseLayout(controller->GetItemIndex());
}

} // namespace Ondrel::JuceOndrelLib
