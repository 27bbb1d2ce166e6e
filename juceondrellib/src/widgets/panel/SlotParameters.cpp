/*
 * Lets slot widgets read and write their bound parameters by list position and read whole numbers
 * from XML attributes. It holds no state: each call looks the controller up again in the binding's
 * entries, and a position without one reads as zero and ignores writes.
 */
#include "widgets/panel/SlotParameters.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "text/StringUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib::SlotParameters {

namespace {

DeclarativeUI::IParameterController* ControllerAt(DeclarativeUI::IViewControlled& binding, int position)
{
    const auto& entries = binding.GetEntries();
    if (position < 0 || position >= static_cast<int>(entries.size()))
        return nullptr;
    return entries[static_cast<std::size_t>(position)].controller.get();
}

} // namespace

// Rejects kNoParamId before the search, so that an entry without an id is not taken for a match.
// If an id is listed twice, the first position wins.
int PositionOf(const DeclarativeUI::IViewControlled& binding, DeclarativeUI::ParamId id)
{
    const auto& entries = binding.GetEntries();
    if (id == DeclarativeUI::kNoParamId)
        return -1;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [id](const DeclarativeUI::IViewControlled::Entry& e) { return e.paramId == id; });
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

// A result of 0 can mean item 0 or no controller; callers cannot tell them apart.
int ItemIndexAt(DeclarativeUI::IViewControlled& binding, int position)
{
    const auto* controller = ControllerAt(binding, position);
    return controller != nullptr ? controller->GetItemIndex() : 0;
}

int ItemCountAt(DeclarativeUI::IViewControlled& binding, int position)
{
    const auto* controller = ControllerAt(binding, position);
    return controller != nullptr ? controller->GetItemCount() : 0;
}

float ValueAt(DeclarativeUI::IViewControlled& binding, int position)
{
    const auto* controller = ControllerAt(binding, position);
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

void SetValueSilently(DeclarativeUI::IViewControlled& binding, int position, float value)
{
    if (auto* controller = ControllerAt(binding, position))
        controller->SetValue(false, value);
}

// Scales the item to 0..1 by the item count: item 2 of 5 becomes 2 / 4 = 0.5. The item is not
// clamped, so the caller keeps it below the count.
void SetItemSilently(DeclarativeUI::IViewControlled& binding, int position, int item)
{
    const int count = ItemCountAt(binding, position);
    SetValueSilently(binding, position, count > 1 ? static_cast<float>(item) / static_cast<float>(count - 1) : 0.0f);
}

// An empty result means the attribute is absent, which differs from a written 0 and leaves the
// fallback to the caller.
std::optional<int> ReadDecimal(const rapidxml::xml_node<char>* node, const char* name)
{
    const auto* attribute = XMLUtils::GetAttribute(name, node, nullptr);
    if (attribute == nullptr)
        return std::nullopt;
    return StringUtils::ToIntLikeAtoi({attribute->value(), attribute->value_size()});
}

int ReadRequiredDecimal(const rapidxml::xml_node<char>* node, const char* name)
{
    // Has to throw before the next line, which dereferences the optional unchecked.
    XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute(name, node, nullptr), __FILE__, __LINE__, name, {});
    return *ReadDecimal(node, name);
}

} // namespace Ondrel::JuceOndrelLib::SlotParameters
