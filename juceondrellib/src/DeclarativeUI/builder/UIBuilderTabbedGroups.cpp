// The builder's wiring of tabbed groups to their tab buttons and pages, and
// of discrete converters to their source and destination.
#include "DeclarativeUI/signals/ActionTable.h"
#include "UIBuilder.h"
#include "UIBuilderUtils.h"

#include "log/CException.h"
#include "Utils/XMLConnectors.h"
#include "actions/params/DiscreteSignalConverter.h"
#include "actions/tabbed/TabbedGroup.h"
#include "widgets/buttons/ButtonBase.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// The components of every "component" attribute, each cut at ",".
std::vector<SmartComponent*> PagesOf(const rapidxml::xml_node<char>& controller, const SShared& shared,
                                     const std::string& groupName)
{
    // The order of the result is the order of the attributes and, within one, of the names.
    std::vector<SmartComponent*> pages;
    for (auto* attribute = controller.first_attribute("component"); attribute != nullptr;
         attribute = attribute->next_attribute("component")) {
        // Constants are replaced before the cut, so one constant may expand to a whole list of
        // names.
        const std::string names = shared.ReplaceConstants({attribute->value(), attribute->value_size()});
        std::size_t start = 0;
        while (start < names.size()) {
            // For the last name find gives npos, which min turns into the end of the string.
            // "a,,b," yields "a" (start 0, comma 1), nothing for the empty piece (start 2, comma
            // 2), then "b" (start 3, comma 4), and start 5 ends the loop. Blanks are not trimmed,
            // so "a, b" asks for " b".
            const std::size_t comma = std::min(names.find(',', start), names.size());
            if (comma > start)
                pages.push_back(UIBuilderUtils::GetRequiredComponent(shared, names.substr(start, comma - start),
                                                                     groupName, {}));
            start = comma + 1;
        }
    }
    return pages;
}

} // namespace

void UIBuilder::BuildTabbedGroupActions(ISmartComponentListener* action, const void* node, const std::string& name)
{
    // Actions of other kinds pass through here untouched.
    auto* group = dynamic_cast<TabbedGroup*>(action);
    if (group == nullptr)
        return;
    // The caller must pass a rapidxml element behind the void pointer, since nothing checks it.
    auto* groupNode = static_cast<rapidxml::xml_node<char>*>(const_cast<void*>(node));
    const rapidxml::xml_node<char>* defaultChild = groupNode->first_node("default");

    UIBuilderUtils::ForEachChildNode(
        groupNode, mShared, "controller",
        [&](rapidxml::xml_node<char>* controller) {
            const auto* control = controller->first_attribute("control");
            SmartComponent* component = GetComponentFromAttribute(control, "control", name, false);
            auto* button = dynamic_cast<ButtonBase*>(component);
            // A null component is let through, and the connection then gets a null button; a
            // component of another type is an error.
            if (component != nullptr && button == nullptr)
                throw Ondrel::CException("Controller (" + component->getName().toStdString() + ") on group " + name +
                                             " should be a ButtonBase object (button, ibutton)",
                                         __FILE__, __LINE__);
            std::vector<SmartComponent*> pages = PagesOf(*controller, mShared, name);
            SmartComponent* off =
                GetComponentFromAttribute(controller->first_attribute("component_off"), "component_off", name, false);
            group->AddConnection(button, std::move(pages), off);
        },
        0);

    // The default is applied after the controllers are connected, because it refers to tabs by
    // their position among the connections.
    if (defaultChild != nullptr) {
        const auto& connections = group->GetConnections();
        if (const auto* componentAttribute = defaultChild->first_attribute("component")) {
            SmartComponent* shown = GetComponentFromAttribute(componentAttribute, "component", name, true);
            // A single connection acts as an on/off switch: it goes on unless the default names
            // the component shown in the off state.
            if (connections.size() == 1) {
                group->SetOneToggleState(shown != group->GetComponentOff());
            } else if (group->IsSetActiveOnShow()) {
                // The loop does not stop at the first match, so a page listed under tabs 0 and 2
                // selects 0 and then 2.
                for (std::size_t i = 0; i < connections.size(); ++i) {
                    const auto& page = connections[i].components;
                    if (std::find(page.begin(), page.end(), shown) != page.end())
                        group->TabbedGroup::SelectTab(static_cast<int>(i), false);
                }
            }
        } else {
            const auto* idx = defaultChild->first_attribute("idx");
            // The value is copied into a std::string because atoi needs a terminating zero, which
            // value() need not have. idx="2" gives 2, a text without digits gives 0, and a missing
            // idx gives -1.
            const int index = idx != nullptr ? std::atoi(std::string(idx->value(), idx->value_size()).c_str()) : -1;
            if (group->IsSetActiveOnShow())
                group->SelectTab(index, false);
        }
    }
    // The check comes last so that it sees the finished group.
    if ((mFlags & kFlagStrictParamNames) != 0)
        group->CheckConnections();
}

ISmartComponentListener* UIBuilder::CreateDiscreteConverter(rapidxml::xml_node<char>* node, const std::string& name,
                                                            bool isParam)
{
    // isParam wins over the element's name; a name other than discrete_constant_converter falls
    // back to the signal converter.
    const char* tag = isParam ? "discrete_param_converter"
                      : std::string_view(node->name(), node->name_size()) == "discrete_constant_converter"
                          ? "discrete_constant_converter"
                          : "discrete_signal_converter";
    // The lookup result is dereferenced at once, so the action table must hold a row for each of
    // these three tags.
    const ActionRow& row = *ActionTable::Find(ActionTable::Hash(tag));
    // The unique_ptr frees the converter if a connection below throws; release() at the end passes
    // ownership to the caller.
    std::unique_ptr<ISmartComponentListener> created(row.creator(ActionArgs{node, name, mShared, row}));
    if (!created)
        return nullptr;
    // A null result here matters only when the element names a source or a destination, which then
    // ends in the exception.
    auto* converter = dynamic_cast<DiscreteSignalConverter*>(created.get());

    std::string signal;
    std::string source;
    if (Signals* signals = XMLUtils::FindConnectorSource(mShared, node, signal, source)) {
        if (converter == nullptr || !converter->ConnectInput(signals, signal))
            throw Ondrel::CException("Cannot connect signal " + signal + " from component (" + source +
                                         ") to discrete converter (" + name + ")",
                                     __FILE__, __LINE__);
    }
    std::string slot;
    std::string destination;
    if (Slots* slots = XMLUtils::FindConnectorDestination(mShared, node, slot, destination)) {
        if (converter == nullptr || !converter->ConnectOutput(slots, slot))
            throw Ondrel::CException("Cannot connect discrete converter (" + name + ") to slot " + slot +
                                         " for component (" + destination + ")",
                                     __FILE__, __LINE__);
    }
    return created.release();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
