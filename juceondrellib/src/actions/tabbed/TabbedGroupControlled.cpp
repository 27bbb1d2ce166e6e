/*
 * Keeps a tab group and one parameter in step in both directions, mapping between a 0 to 1 value
 * and an item index. GetParameterIndex turns the value into an index and ValueOfIndex turns an
 * index into a value, and the two have to stay inverse. Parameter changes come in through
 * UpdateViewFromModel and end in ShowTab, while clicks and slots go out through WriteParameter.
 * IsFrozen blocks the incoming path; the slots call ShowTab directly and so pass it by.
 */
#include "TabbedGroupControlled.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/buttons/ButtonBase.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <functional>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

ParamId TabbedGroupControlled::ParamIdOfDefault(const rapidxml::xml_node<char>* node, const std::string& name,
                                                SShared& shared)
{
    auto* defaultChild = node->first_node("default");
    return defaultChild != nullptr
               ? ParametersAttributes::ReadParameterAttributes(defaultChild, name, shared, "param").paramId
               : kNoParamId;
}

TabbedGroupControlled* TabbedGroupControlled::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                     SShared& shared)
{
    // The parameter id is looked up before construction because the IViewControlled base takes its
    // ids in its constructor. The unique_ptr frees the group if ReadXmlAttributes throws.
    auto group = std::make_unique<TabbedGroupControlled>(name, shared.mGenerator, ParamIdOfDefault(node, name, shared));
    group->ReadXmlAttributes(node, name, shared);
    return group.release();
}

TabbedGroupControlled::TabbedGroupControlled(const std::string& groupName, IParameterControllerGenerator* generator,
                                             ParamId paramId)
    : TabbedGroup(groupName), IViewControlled(generator, {paramId}, nullptr)
{
    RegisterSlot("ActivateParameter", e_void_int, std::function<void(int)>([this](int index) {
                     // Asking for the current item opens no edit gesture, whereas the numbered
                     // slots below write in that case too.
                     if (GetParameterIndex() == index)
                         return;
                     WriteParameter(ValueOfIndex(index));
                     ShowTab(index);
                 }));
    // The items are counted once, here; without a controller the count is 0 and no numbered slot
    // is registered.
    const int items = HasController() ? GetParameterController(kNoParamId).GetItemCount() : 0;
    for (int index = 0; index < items; ++index)
        RegisterSlot("ActivateParameterIdx_" + std::to_string(index), e_void_void,
                     std::function<void()>([this, index] {
                         WriteParameter(ValueOfIndex(index));
                         ShowTab(index);
                     }));
    RegisterSlot("ResetParameter", e_void_void, std::function<void()>([this] {
                     WriteParameter(GetParameterController(kNoParamId).GetDefaultValue());
                     // The index is read back after the write, since the default is a value and
                     // not an item index.
                     ShowTab(GetParameterIndex());
                 }));
    RegisterSlot("RefreshParameter", e_void_void, std::function<void()>([this] { ShowTab(GetParameterIndex()); }));
}

TabbedGroupControlled::~TabbedGroupControlled()
{
    // The slots capture this, so their connections end before the members they use are destroyed.
    EndSlotConnections();
}

void TabbedGroupControlled::ReadXmlAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                              SShared& shared)
{
    TabbedGroup::ReadXmlAttributes(node, name, shared);
    mNoChangeAfterInit =
        XMLUtils::GetBoolAttribute("no-change-after-init", node, nullptr, false, shared.mNumericConstants);
}

int TabbedGroupControlled::GetParameterIndex()
{
    IParameterController& controller = GetParameterController(kNoParamId);
    const int items = controller.GetItemCount();
    // std::clamp needs a lower bound that does not exceed the upper one, and items - 1 would be
    // negative here.
    if (items < 1)
        return 0;
    // With 4 items, 0.5 gives 2, while 1.0 gives 4 and is clamped to 3.
    return std::clamp(static_cast<int>(controller.GetValue() * static_cast<float>(items)), 0, items - 1);
}

float TabbedGroupControlled::ValueOfIndex(int index)
{
    const int items = GetParameterController(kNoParamId).GetItemCount();
    // A single item would divide by zero. Multiplied by items, the result is index + index /
    // (items - 1), so truncation gives the index back: with 4 items, index 1 becomes 0.333, then
    // 1.33, then 1.
    return items == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(items - 1);
}

void TabbedGroupControlled::WriteParameter(float value)
{
    IParameterController& controller = GetParameterController(kNoParamId);
    controller.BeginEdit();
    SetSelectedValue(true, value);
    controller.EndEdit();
}

void TabbedGroupControlled::SelectTab(int /*index*/, bool /*byClick*/)
{
    if (!IsFrozen())
        UpdateViewFromModel(kNoParamId);
}

void TabbedGroupControlled::UpdateViewFromModel(ParamId /*id*/)
{
    if (IsFrozen())
        return;
    ShowTab(GetParameterIndex());
}

void TabbedGroupControlled::ShowTab(int index)
{
    // Reached from host automation, preset loads and the slots: an exception
    // escaping here would end the host, so an index beyond the tabs is logged
    // and the tab stays.
    try {
        // The qualified call is needed: the override of SelectTab leads back here through
        // UpdateViewFromModel and would recurse without end.
        TabbedGroup::SelectTab(index, false);
    } catch (const Ondrel::CException&) {
        OLOG("gui", CLog::kError, "tabbed group '", name, "' has no tab for the parameter's item ", index);
    }
}

void TabbedGroupControlled::OnTabButton(SmartComponent* component)
{
    TabbedGroup::OnTabButton(component);
    auto* button = dynamic_cast<ButtonBase*>(component);
    if (mConnections.size() == 1) {
        // One button stands for both items: on writes 1.0 and off writes 0.0, which
        // GetParameterIndex reads as items 1 and 0 of two.
        if (mConnections.front().button != nullptr && button != nullptr)
            WriteParameter(button->GetToggleState() ? 1.0f : 0.0f);
        return;
    }
    if (button == nullptr)
        return;
    for (std::size_t i = 0; i < mConnections.size(); ++i) {
        if (mConnections[i].button != button)
            continue;
        // When an all-off index is set, switching a button off selects that item instead of the
        // button's own.
        const int index = mAllOffIdx != -1 && !button->GetToggleState() ? mAllOffIdx : static_cast<int>(i);
        WriteParameter(ValueOfIndex(index));
    }
}

void TabbedGroupControlled::onAllGUILoaded()
{
    (*mSwitchVisible)(GetParameterIndex());
    // Set after the first signal, so that the freeze starts only once the parameter's tab has been
    // announced.
    mInitialised = true;
}

// OnTabButton uses a connection's position as the item index, so both lists must have the same
// length; a lone toggle covers two items.
void TabbedGroupControlled::CheckConnections()
{
    const std::size_t count = GetParameterController(kNoParamId).GetItemList().size();
    if (mConnections.size() == 1) {
        if (count != 2)
            throw Ondrel::CException("Parameter used for tabbed group '" + name +
                                         "' with 2 elements should have 2 items instead of " + std::to_string(count),
                                     __FILE__, __LINE__);
        return;
    }
    if (count != mConnections.size())
        throw Ondrel::CException("There is not as many parameter id as buttons in the tabbed group '" + name +
                                     "'. comp: " + std::to_string(mConnections.size()) +
                                     " param: " + std::to_string(count),
                                 __FILE__, __LINE__);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
