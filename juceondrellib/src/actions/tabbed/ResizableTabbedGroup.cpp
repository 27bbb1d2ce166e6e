/*
 * Joins the tab handling of TabbedGroup to the base resizing of ResizableTabbedGroupBase.
 * Selection and toggling run the tab logic first and then hand the page now on show to
 * ShowCurrent, which sizes the base to it. Resize and deletion events go to the helper base, which
 * compares them with the shown page or the base component.
 */
#include "ResizableTabbedGroup.h"

#include "log/CException.h"

#include <memory>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

ResizableTabbedGroup* ResizableTabbedGroup::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                   SShared& shared)
{
    // Held by a unique_ptr until the attributes are read, so an exception there does not leak the
    // group.
    auto group = std::make_unique<ResizableTabbedGroup>(name);
    group->TabbedGroup::ReadXmlAttributes(node, name, shared);
    return group.release();
}

ResizableTabbedGroup::ResizableTabbedGroup(const std::string& groupName)
    : TabbedGroup(groupName), ResizableTabbedGroupBase(static_cast<ISmartComponentListener&>(*this))
{
}

void ResizableTabbedGroup::SelectTab(int index, bool byClick)
{
    TabbedGroup::SelectTab(index, byClick);
    // With a single tab, SetOneToggleState does the sizing, since it can choose between the page
    // and the off component.
    if (mConnections.size() == 1)
        return;
    // The index is not checked here: it must be a valid position in mConnections.
    ShowCurrent(PageComponent(mConnections[static_cast<std::size_t>(index)].components));
}

void ResizableTabbedGroup::SetOneToggleState(bool on)
{
    TabbedGroup::SetOneToggleState(on);
    SmartComponent* page = mConnections.empty() ? nullptr : PageComponent(mConnections.front().components);
    // Switched off without an off component, this passes null and the base shrinks to its margins
    // in the directions the flags allow.
    ShowCurrent(on ? page : mComponentOff);
}

void ResizableTabbedGroup::onSmartComponentResized(SmartComponent* component)
{
    FollowResize(component, *this);
}

void ResizableTabbedGroup::onSmartComponentDeleted(SmartComponent* component)
{
    if (!ForgetBase(component))
        TabbedGroup::onSmartComponentDeleted(component);
}

void ResizableTabbedGroup::onAllGUILoaded()
{
    // PageComponent looks only at a page's first component, so a second one would never influence
    // the size. An empty page passes this check.
    for (const Connection& connection : mConnections)
        if (connection.components.size() > 1)
            throw Ondrel::CException("ResizableTabbedGroup can only deal with 1 component per controller. Name:" + name,
                                     "onAllGUILoaded", 0);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
