/*
 * Keeps a positionner in step with a discrete parameter. The constructor checks that the parameter
 * fits the list of layouts; after that, GUI loading, parameter changes and parent resizes all lead
 * to ApplyParameterLayout, which passes the current item index to UseLayout.
 */
#include "actions/PositionnerControlled.h"

#include "CException.h"
#include "DeclarativeUI/IParameterController.h"

namespace Ondrel::JuceOndrelLib {

PositionnerControlled::PositionnerControlled(const std::string& positionnerName,
                                             std::vector<SPositionnerLayout> layouts, std::vector<std::string> names,
                                             DeclarativeUI::SmartComponent* parent,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             DeclarativeUI::ParamId paramId)
    : Positionner(positionnerName, std::move(layouts), std::move(names), parent),
      IViewControlled(generator, {paramId}, nullptr)
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(paramId);
    if (controller == nullptr || !controller->IsDiscrete())
        throw Ondrel::CException("[Positionner] " + name + " : associated parameter should be discrete", __FILE__,
                                 __LINE__);
    const int items = controller->GetItemCount();
    // Item indexes are used directly as list indexes, so a parameter with 3 items needs exactly 3
    // names, for indexes 0 to 2.
    if (static_cast<size_t>(items) != GetLayoutNames().size())
        throw Ondrel::CException("[Positionner] " + name + " : expected " + std::to_string(items) +
                                     " layouts children",
                                 __FILE__, __LINE__);
}

PositionnerControlled::~PositionnerControlled() = default;

bool PositionnerControlled::RegisterSlotImpl(const std::string& /*slotName*/)
{
    // Refuses every name without asking the base, so no signal can select a layout that disagrees
    // with the parameter.
    return false;
}

void PositionnerControlled::ApplyParameterLayout()
{
    if (GetEntries().empty() || GetEntries().front().controller == nullptr)
        return;
    UseLayout(GetEntries().front().controller->GetItemIndex());
}

void PositionnerControlled::UpdateViewFromModel(DeclarativeUI::ParamId /*id*/)
{
    ApplyParameterLayout();
}

void PositionnerControlled::onSmartComponentResized(DeclarativeUI::SmartComponent* component)
{
    // The base also listens to the placed components; their resizes are ignored here.
    if (component == GetParent())
        ApplyParameterLayout();
}

void PositionnerControlled::onAllGUILoaded()
{
    ApplyParameterLayout();
}

} // namespace Ondrel::JuceOndrelLib
