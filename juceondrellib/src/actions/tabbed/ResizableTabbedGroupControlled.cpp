/*
 * Keeps a base component in step with the page that the parameter's item selects. A model update
 * runs TabbedGroupControlled's handling first, then picks one component and passes it to
 * ShowCurrent; resizes go on to FollowResize, and deletions are split between the base component
 * and the tabs.
 */
#include "ResizableTabbedGroupControlled.h"

#include "DeclarativeUI/builder/SShared.h"

#include <memory>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

ResizableTabbedGroupControlled* ResizableTabbedGroupControlled::Create(const rapidxml::xml_node<char>* node,
                                                                       const std::string& name, SShared& shared)
{
    // The unique_ptr frees the group if reading the attributes throws; release then hands it to
    // the caller.
    auto group = std::make_unique<ResizableTabbedGroupControlled>(name, shared.mGenerator,
                                                                  ParamIdOfDefault(node, name, shared));
    group->ReadXmlAttributes(node, name, shared);
    return group.release();
}

ResizableTabbedGroupControlled::ResizableTabbedGroupControlled(const std::string& groupName,
                                                               IParameterControllerGenerator* generator,
                                                               ParamId paramId)
    : TabbedGroupControlled(groupName, generator, paramId),
      ResizableTabbedGroupBase(static_cast<ISmartComponentListener&>(*this))
{
}

void ResizableTabbedGroupControlled::UpdateViewFromModel(ParamId id)
{
    TabbedGroupControlled::UpdateViewFromModel(id);
    const int index = GetParameterIndex();
    // Stays null when the index is outside the tabs. With one connection, index 0 picks the off
    // component and any other value the page; with three, index 2 picks the third tab's page.
    SmartComponent* shown = nullptr;
    if (mConnections.size() == 1)
        shown = index == 0 ? mComponentOff : PageComponent(mConnections.front().components);
    else if (index >= 0 && index < static_cast<int>(mConnections.size()))
        shown = PageComponent(mConnections[static_cast<std::size_t>(index)].components);
    ShowCurrent(shown);
}

void ResizableTabbedGroupControlled::onSmartComponentResized(SmartComponent* component)
{
    FollowResize(component, *this);
}

void ResizableTabbedGroupControlled::onSmartComponentDeleted(SmartComponent* component)
{
    // When ForgetBase takes the deletion the tabs are kept; otherwise TabbedGroup drops them all.
    if (!ForgetBase(component))
        TabbedGroup::onSmartComponentDeleted(component);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
