/*
 * Links a discrete parameter to a conversion table in both directions. Create reads the parameter
 * and the table, and Complete then fills an empty table, checks it against the parameter and
 * registers the slots. Parameter changes arrive in UpdateViewFromModel and send the current item's
 * row through Convert, while the slots write an item back through SetParamItem.
 */
#include "DiscreteParamConverter.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <functional>
#include <memory>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

DiscreteParamConverter* DiscreteParamConverter::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                       SShared& shared)
{
    auto* element = const_cast<rapidxml::xml_node<char>*>(node);
    const ParamId paramId = ParametersAttributes::ReadParameterAttributes(element, name, shared, "param").paramId;
    EType type = kString;
    std::vector<SChildInfo> rows;
    GetTypeAndChildrenInfo(node, name, shared, type, rows);
    auto converter = std::make_unique<DiscreteParamConverter>(shared.mGenerator, paramId, name, type, rows);
    // Needs the constructed object, since it works on the converter's own rows and slots. The
    // unique_ptr frees the converter if one of its checks throws.
    converter->Complete(node, shared);
    return converter.release();
}

DiscreteParamConverter::DiscreteParamConverter(IParameterControllerGenerator* generator, ParamId paramId,
                                               const std::string& name, EType type,
                                               const std::vector<SChildInfo>& rows)
    : IViewControlled(generator, {paramId}, nullptr), DiscreteSignalConverter(name, type, rows)
{
}

void DiscreteParamConverter::Complete(const rapidxml::xml_node<char>* node, SShared& shared)
{
    const ParamId id = GetParamIdFromIdx(0);
    CheckParameterIsDiscrete(id);
    const std::vector<std::string> items = GetParamItemList(id);
    // Only these two types can be derived from an item: three items give the int rows 0, 1 and 2,
    // or three strings with the items' names. Any other type left empty reaches the count check
    // below with no rows.
    if (Rows().empty() && (GetType() == kInt || GetType() == kString)) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            SChildInfo row;
            row.int1 = GetType() == kInt ? static_cast<int32_t>(i) : 0;
            row.stringValue = GetType() == kString ? items[i] : std::string();
            Rows().push_back(row);
        }
    }
    // Has to follow the filling above, otherwise a table left empty on purpose would be counted as
    // 0 rows.
    CheckParameterStepCount(id, static_cast<int>(Rows().size()));
    RegisterSlot("SetParamValue", e_void_int, std::function<void(int)>([this](int index) { SetParamItem(index); }));
    // One slot per item without arguments, so a signal that carries no value can select a fixed
    // item. The item is captured by value, as the loop variable is gone when the slot runs.
    for (int item = 0; item < static_cast<int>(items.size()); ++item)
        RegisterSlot("SetParamValue_" + std::to_string(item), e_void_void,
                     std::function<void()>([this, item] { SetParamItem(item); }));
    // Calls Convert directly, so it works even when "signal_on_param_changed" is false.
    RegisterSlot("ConvertAndSignalParam", e_void_void, std::function<void()>([this] { Convert(GetCurrentItem()); }));
    mSignalOnParamChanged =
        XMLUtils::GetBoolAttribute("signal_on_param_changed", node, nullptr, true, shared.mNumericConstants);
}

int DiscreteParamConverter::GetCurrentItem()
{
    IParameterController& controller = GetParameterController(kNoParamId);
    const int items = controller.GetItemCount();
    if (items < 1)
        return 0;
    // With 4 items, 0.5 gives 2. The value 1.0 would give 4 and is limited to 3, the last item.
    return std::clamp(static_cast<int>(controller.GetValue() * static_cast<float>(items)), 0, items - 1);
}

void DiscreteParamConverter::SetParamItem(int index)
{
    const int items = GetParameterController(kNoParamId).GetItemCount();
    if (index < 0 || index >= items)
        return;
    // The result reads back as the same item in GetCurrentItem: item 1 of 4 is written as 0.333,
    // and 0.333 x 4 truncates to 1. A single item is handled apart because items - 1 would divide
    // by zero.
    SetSelectedValue(true, items == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(items - 1));
}

void DiscreteParamConverter::UpdateViewFromModel(ParamId)
{
    if (mSignalOnParamChanged)
        Convert(GetCurrentItem());
}

void DiscreteParamConverter::onAllGUILoaded()
{
    const std::size_t count = GetEntries().size();
    if (count != 1 && count != 2)
        return;
    // UpdateViewFromModel ignores the id here, so each entry leads to one conversion of the
    // current item.
    for (std::size_t i = 0; i < count; ++i)
        UpdateViewFromModel(GetEntries()[i].paramId);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
