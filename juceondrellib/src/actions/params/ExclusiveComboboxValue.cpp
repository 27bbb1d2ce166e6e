/*
 * Builds the exclusive action from its XML node and keeps the disabled items of the combo boxes in
 * step with the parameters. Create checks that the parameters agree on their item count, collects
 * the target boxes and reads the non-exclusive indexes. After that, UpdateViewFromModel turns a
 * parameter's value into an item index and compares it with lastIndex, which remembers per
 * parameter the item to release next time. Deleted boxes leave a null in the list, which the
 * update loop skips.
 */
#include "ExclusiveComboboxValue.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/lists/Combobox.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Ondrel::JuceOndrelLib {

ExclusiveComboboxValue* ExclusiveComboboxValue::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const std::vector<DeclarativeUI::ParamId> ids =
        DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    // The unique_ptr owns the action until the final release, so a throw from one of the checks
    // below frees it.
    auto action = std::make_unique<ExclusiveComboboxValue>(name, shared.mGenerator, ids);
    const auto& entries = action->GetEntries();
    const int items = entries.empty() || entries.front().controller == nullptr
                          ? 0
                          : entries.front().controller->GetItemCount();
    // A missing controller counts as 0 items, so it passes only when the first entry also has 0.
    for (const DeclarativeUI::IViewControlled::Entry& entry : entries) {
        // -1 means that no item is held yet, so the first update has nothing to release.
        action->lastIndex[static_cast<int32_t>(entry.paramId)] = -1;
        if ((entry.controller == nullptr ? 0 : entry.controller->GetItemCount()) != items)
            throw Ondrel::CException("[ExclusiveComboboxValue] Not all the parameters have the same number of items",
                                     __FILE__, __LINE__);
    }
    for (rapidxml::xml_node<char>* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string tag(child->name(), child->name_size());
        if (tag == "multiple_params")
            continue;
        if (tag != "combobox")
            throw Ondrel::CException("[ExclusiveComboboxValue] Unknown node " + tag, __FILE__, __LINE__);
        if (child->first_attribute("title") == nullptr)
            throw Ondrel::CException("Attribute (title) required not defined", __FILE__, __LINE__);
        const std::string title = XMLUtils::GetStringAttribute("title", child, nullptr, "");
        const auto found = shared.mComponents.find(title);
        if (found == shared.mComponents.end() || found->second == nullptr)
            throw Ondrel::CException("The ExclusiveComboboxValue target component " + title + " has not been found.",
                                     __FILE__, __LINE__);
        // A component that exists but is not a Combobox is skipped without an error, while a
        // missing one throws above.
        if (auto* combobox = dynamic_cast<Combobox*>(found->second))
            action->AddCombobox(combobox);
    }
    if (const auto* values = node->first_attribute("non-excl-values"))
        action->ReadNonExclusiveValues(std::string(values->value(), values->value_size()));
    return action.release();
}

ExclusiveComboboxValue::ExclusiveComboboxValue(const std::string& name,
                                               DeclarativeUI::IParameterControllerGenerator* generator,
                                               const std::vector<DeclarativeUI::ParamId>& ids)
    : IViewControlled(generator, ids, nullptr)
{
    this->name = name;
}

ExclusiveComboboxValue::~ExclusiveComboboxValue()
{
    // The listener base unregisters from the components still alive.
}

void ExclusiveComboboxValue::AddCombobox(Combobox* combobox)
{
    combobox->AddListener(this);
    comboboxes.push_back(combobox);
}

// Splits at the commas: "0,3" inserts 0, then 3. A trailing comma adds nothing, and a piece
// without a number counts as 0, as atoi returns that.
void ExclusiveComboboxValue::ReadNonExclusiveValues(const std::string& text)
{
    std::string rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        nonExclusiveValues.insert(std::atoi(rest.substr(0, comma).c_str()));
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
}

void ExclusiveComboboxValue::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The entry is nulled, not erased, and compared as a SmartComponent pointer because that is
    // the type the notification carries.
    for (Combobox*& combobox : comboboxes)
        if (combobox != nullptr && static_cast<DeclarativeUI::SmartComponent*>(combobox) == component)
            combobox = nullptr;
}

void ExclusiveComboboxValue::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    if (controller == nullptr || GetEntries().empty() || GetEntries().front().controller == nullptr)
        return;
    const int items = GetEntries().front().controller->GetItemCount();
    // Maps 0..1 to an item index. With 4 items, 0.5 gives 2, and 1.0 gives 4, which the clamp
    // brings back to 3.
    const int k = items < 1 ? 0
                            : std::clamp(static_cast<int>(std::floor(controller->GetValue() * static_cast<float>(items))),
                                         0, items - 1);
    const auto key = static_cast<int32_t>(id);
    const auto previous = lastIndex.find(key);
    const int p = previous == lastIndex.end() ? -1 : previous->second;
    for (Combobox* combobox : comboboxes) {
        if (combobox == nullptr)
            continue;
        const auto bits = static_cast<int>(combobox->GetDisabledItems().size());
        // Release comes before disable: when the parameter still holds the same item, p equals k
        // and the item must end up disabled. An index beyond a box's own list is ignored for that
        // box.
        if (p >= 0 && p < bits)
            combobox->SetItemDisabled(p, 0);
        if (k < bits)
            combobox->SetItemDisabled(k, nonExclusiveValues.count(k) == 0 ? 1 : 0);
    }
    lastIndex[key] = k;
}

} // namespace Ondrel::JuceOndrelLib
