/*
 * Pairs one parameter with a list of components per XML node, and uses a node's position in that
 * list as the index which GroupChanged sends and RefreshGroup takes. A component click ends in
 * Click, which writes a group into the node's parameter; a parameter change arrives through
 * UpdateViewFromModel, which redraws the borders and recounts. The membership itself is held by
 * the parameters and read afresh through GroupOf, while mGroupCounts is a tally kept for the empty
 * and non-empty signals. Slots supply the current group and the edit mode on which clicks and
 * drawing depend.
 */
#include "GroupDispatcher.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <functional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

// Throws at the first node that has no parameter or names an unknown component. The dispatcher is
// constructed only after every node has been read, so a throw here leaves no listener registered
// on any component. The result comes from a plain new and is handed to the caller.
GroupDispatcher* GroupDispatcher::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    std::vector<unsigned int> ids;
    std::vector<Node> nodes;
    for (rapidxml::xml_node<char>* child = node->first_node("node"); child != nullptr;
         child = child->next_sibling("node")) {
        const std::string nodeName = XMLUtils::GetAttributeString(shared, "name", child, nullptr, "");
        const DeclarativeUI::ParamId id =
            DeclarativeUI::ParametersAttributes::ReadParameterAttributes(child, nodeName, shared, "param").paramId;
        if (id == DeclarativeUI::kNoParamId)
            throw Ondrel::CException("[Group Dispatcher] " + name + " : The node " + nodeName +
                                         " does not have a parameter ",
                                     __FILE__, __LINE__);
        ids.push_back(id);
        std::vector<SmartComponent*> components;
        for (rapidxml::xml_node<char>* item = child->first_node("component"); item != nullptr;
             item = item->next_sibling("component")) {
            const std::string componentName = XMLUtils::GetAttributeString(shared, "name", item, nullptr, "");
            const auto found = shared.mComponents.find(componentName);
            if (found == shared.mComponents.end() || found->second == nullptr)
                throw Ondrel::CException("[Group Dispatcher] " + name + " : Child component " + componentName +
                                             " of node " + nodeName + " does not exist.",
                                         __FILE__, __LINE__);
            components.push_back(found->second);
        }
        // One entry is added to ids and one to nodes per XML node, in document order, so both
        // lists stay parallel.
        nodes.emplace_back(id, std::move(components));
    }
    return new GroupDispatcher(name, shared.mGenerator, std::move(ids), std::move(nodes));
}

GroupDispatcher::GroupDispatcher(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 std::vector<unsigned int> paramIds, std::vector<Node> nodes)
    : IViewControlled(generator, std::vector<DeclarativeUI::ParamId>(paramIds.begin(), paramIds.end()), nullptr),
      mNodes(std::move(nodes)),
      mGroupChanged(std::make_unique<DeclarativeUI::NamedSignal<void(int, int)>>()),
      mSelectGroup(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>()),
      mGroupIsEmpty(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>()),
      mGroupIsNonEmpty(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>())
{
    this->name = name;
    // Listens to each component of each node, so that a click on any of them reaches
    // onSmartComponentClicked.
    for (const Node& entry : mNodes)
        for (SmartComponent* component : entry.second)
            component->AddListener(this);
    RegisterSlotsAndSignals();
}

// The listener base unregisters from the components still alive.
GroupDispatcher::~GroupDispatcher()
{
    // The slot functions capture this and use the members, so the connections are ended here,
    // while the members still exist.
    EndSlotConnections();
}

void GroupDispatcher::RegisterSlotsAndSignals()
{
    using Int = std::function<void(int)>;
    RegisterSignal("GroupChanged", DeclarativeUI::e_void_int_int, mGroupChanged.get());
    RegisterSignal("SelectGroup", DeclarativeUI::e_void_int, mSelectGroup.get());
    RegisterSignal("GroupIsNonEmpty", DeclarativeUI::e_void_int, mGroupIsNonEmpty.get());
    RegisterSignal("GroupIsEmpty", DeclarativeUI::e_void_int, mGroupIsEmpty.get());
    RegisterSlot("CurrentGroupNumberChanged", DeclarativeUI::e_void_int, Int([this](int group) {
                     mCurrentGroup = group;
                     ApplyGroupDisplay();
                 }));
    RegisterSlot("ClearGroup", DeclarativeUI::e_void_void,
                 std::function<void()>([this] { ClearGroupMembers(mCurrentGroup); }));
    RegisterSlot("ClearGroupInt", DeclarativeUI::e_void_int, Int([this](int group) { ClearGroupMembers(group); }));
    // Only leaving edit mode redraws at once. After entering it, this class changes the
    // components' enabled state and mouse handling at the next ApplyGroupDisplay, which
    // CurrentGroupNumberChanged triggers.
    RegisterSlot("EditModeChanged", DeclarativeUI::e_void_int, Int([this](int on) {
                     mEditMode = on != 0;
                     if (on == 0)
                         ApplyGroupDisplay();
                 }));
    // Announces one node's group again on request. An index outside the node list or a node
    // without a controller is ignored; the number sent is the controller's own index, not the one
    // limited by GroupOf.
    RegisterSlot("RefreshGroup", DeclarativeUI::e_void_int, Int([this](int index) {
                     if (index >= 0 && static_cast<std::size_t>(index) < mNodes.size())
                         if (const auto* controller = ControllerOf(static_cast<std::size_t>(index)))
                             (*mGroupChanged)(index, controller->GetItemIndex());
                 }));
    RegisterSlot("RefreshEmptyness", DeclarativeUI::e_void_void, std::function<void()>([this] { RecountGroups(); }));
}

DeclarativeUI::IParameterController* GroupDispatcher::ControllerOf(std::size_t nodeIndex) const
{
    return FindParameterController(mNodes[nodeIndex].first);
}

// The result is always a valid subscript for mGroupCounts and kGroupColours: an index of 3 gives
// 3, while 7, a negative index or a missing controller gives 0.
int GroupDispatcher::GroupOf(std::size_t nodeIndex) const
{
    const DeclarativeUI::IParameterController* controller = ControllerOf(nodeIndex);
    const int index = controller == nullptr ? 0 : controller->GetItemIndex();
    return index >= 0 && index < kGroupCount ? index : 0;
}

void GroupDispatcher::SetDash(SmartComponent& component, float dash) const
{
    component.Border().SetDashLength(dash);
}

void GroupDispatcher::SetBorder(SmartComponent& component, uint32_t colour, float dash) const
{
    component.Border().SetColour(juce::Colour(colour));
    SetDash(component, dash);
}

void GroupDispatcher::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    if (component != nullptr)
        Click(*component);
}

// Toggles the node in or out of the current group, then adjusts the tally by the one node that
// moved instead of counting all of them.
void GroupDispatcher::Click(const SmartComponent& component)
{
    const juce::String clicked = component.getName();
    const auto node = std::find_if(mNodes.begin(), mNodes.end(), [&](const Node& entry) {
        return std::any_of(entry.second.begin(), entry.second.end(),
                           [&](const SmartComponent* c) { return c->getName() == clicked; });
    });
    if (node == mNodes.end())
        return;
    DeclarativeUI::IParameterController* controller = FindParameterController(node->first);
    if (controller == nullptr)
        return;
    // Read before the write below, because it decides between joining and leaving and also names
    // the group that loses a member.
    const int old = controller->GetItemIndex();
    const int items = controller->GetItemCount();
    // Clicking a node already in the current group sends it back to 0. Otherwise the group becomes
    // a normalised value: with 5 items and current group 3 it is 3 / 4 = 0.75. The items <= 1 case
    // avoids a division by zero.
    const float value = old == mCurrentGroup || items <= 1
                            ? 0.0f
                            : static_cast<float>(mCurrentGroup) / static_cast<float>(items - 1);
    controller->SetValue(true, value);
    // Read back from the controller, so the tally follows the index it now reports rather than the
    // one asked for.
    const int now = controller->GetItemIndex();
    if (now >= 0 && now < kGroupCount) {
        // Tested before the increment, since only the step from 0 to 1 makes a group non-empty.
        if (mGroupCounts[static_cast<std::size_t>(now)] == 0)
            (*mGroupIsNonEmpty)(now);
        ++mGroupCounts[static_cast<std::size_t>(now)];
    }
    // The range tests must stay in front: they guard the subscript, and the decrement happens only
    // when they pass. If group 2 has a count of 1 here, it drops to 0 and GroupIsEmpty(2) is sent.
    if (old >= 1 && old < kGroupCount && --mGroupCounts[static_cast<std::size_t>(old)] == 0)
        (*mGroupIsEmpty)(old);
}

void GroupDispatcher::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // An id that belongs to no node is ignored; otherwise the first node with that id is the one
    // redrawn.
    const auto node =
        std::find_if(mNodes.begin(), mNodes.end(), [id](const Node& entry) { return entry.first == id; });
    if (node == mNodes.end())
        return;
    const auto position = static_cast<std::size_t>(node - mNodes.begin());
    const int group = GroupOf(position);
    for (SmartComponent* component : node->second) {
        // Members get their group's colour with the member dash length. A node in group 0 gets
        // FreeColour, which depends on the edit mode.
        if (group != 0)
            SetBorder(*component, kGroupColours[static_cast<std::size_t>(group)], mMemberDashLength);
        else
            SetBorder(*component, FreeColour(), mFreeDashLength);
        component->repaint();
    }
    (*mGroupChanged)(static_cast<int>(position), group);
    RecountGroups();
}

// Brings all components in line with the edit mode. Members keep the border colour they already
// have, as only their dash length is set here; the colour itself comes from UpdateViewFromModel.
void GroupDispatcher::ApplyGroupDisplay()
{
    for (std::size_t n = 0; n < mNodes.size(); ++n) {
        const int group = GroupOf(n);
        for (SmartComponent* component : mNodes[n].second) {
            component->setEnabled(mEditMode);
            // In edit mode the component takes the clicks itself and its children get none, so a
            // click assigns the group; outside edit mode it is the other way round.
            component->setInterceptsMouseClicks(mEditMode, !mEditMode);
            SetDash(*component, mMemberDashLength);
            // Comes after the member dash length has been set, because it replaces that length for
            // nodes in no group.
            if (group == 0)
                SetBorder(*component, FreeColour(), mFreeDashLength);
            component->repaint();
        }
    }
}

// Rebuilds the tally of groups 1 to 4 from the parameters, then sends the state of each of them,
// whether or not it changed.
void GroupDispatcher::RecountGroups()
{
    std::fill(mGroupCounts.begin() + 1, mGroupCounts.end(), 0);
    for (std::size_t n = 0; n < mNodes.size(); ++n)
        ++mGroupCounts[static_cast<std::size_t>(GroupOf(n))];
    for (int k = 1; k < kGroupCount; ++k) {
        if (mGroupCounts[static_cast<std::size_t>(k)] > 0)
            (*mGroupIsNonEmpty)(k);
        else
            (*mGroupIsEmpty)(k);
    }
}

// Moves every node of the group to value 0. Controllers are compared by their own index, so a node
// without a controller is skipped instead of being taken for a member of group 0.
void GroupDispatcher::ClearGroupMembers(int group)
{
    if (group < 0 || group >= kGroupCount)
        return;
    for (std::size_t n = 0; n < mNodes.size(); ++n) {
        DeclarativeUI::IParameterController* controller = ControllerOf(n);
        if (controller != nullptr && controller->GetItemIndex() == group)
            controller->SetValue(true, 0.0f);
    }
    // Set directly, since the loop has just moved the members away. SelectGroup(0) is then sent,
    // but mCurrentGroup stays as it is until CurrentGroupNumberChanged reports a number.
    mGroupCounts[static_cast<std::size_t>(group)] = 0;
    (*mGroupIsEmpty)(group);
    (*mSelectGroup)(0);
}

} // namespace Ondrel::JuceOndrelLib
