/*
 * Runs a set of controller buttons as tabs, where selecting one releases the previous one and
 * swaps the components on display. Parsing comes first: each controller child adds a button, its
 * record and its listeners under the same index. OnAllLoaded then selects the default tab. Button
 * presses and slot calls lead to SetState, which updates the active index before it touches
 * buttons or components, so that button callbacks arriving in between see the new state.
 */
#include "Midi/Controllers/SysexTabGroup.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "Midi/Controllers/SysexButton.h"
#include "Midi/Controllers/SysexShared.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <iterator>
#include <limits>

namespace Ondrel::WrapperLib {

using JuceOndrelLib::DeclarativeUI::NamedSignal;
namespace UI = JuceOndrelLib::DeclarativeUI;

// What one tab controls: the components it shows, which belong to the component tree and not to
// the tab, and a signal sent with 1 when the tab becomes active and 0 when it is left.
struct SysexTabGroup::TabRecord {
    std::set<SysexComponent*> components;
    NamedSignal<void(int)> activated;
};

namespace {

// Both inputs must be sorted the same way for set_difference, which std::set guarantees. For
// example {A, B} without {B, C} gives {A}.
std::set<SysexComponent*> Difference(const std::set<SysexComponent*>& from, const std::set<SysexComponent*>& without)
{
    std::set<SysexComponent*> result;
    std::set_difference(from.begin(), from.end(), without.begin(), without.end(),
                        std::inserter(result, result.end()));
    return result;
}

} // namespace

SysexTabGroup::SysexTabGroup(std::string_view name) : ISysexAction(name)
{
    mStateChanged = std::make_unique<NamedSignal<void(int)>>();
    RegisterSignal("StateChanged", UI::e_void_int, mStateChanged.get());
    // Prev and Next stop at the ends instead of wrapping round. With no active tab, kNone + 1
    // overflows to 0, so Next selects the first tab if there is one.
    RegisterSlot<void()>("Prev", UI::e_void_void, [this] {
        if (mActiveIndex != 0)
            SetState(mActiveIndex - 1, false, true);
    });
    RegisterSlot<void()>("Next", UI::e_void_void, [this] {
        if (mActiveIndex + 1 < mTabButtons.size())
            SetState(mActiveIndex + 1, false, true);
    });
    // A negative index becomes a huge unsigned one, which SetState rejects as out of range unless
    // it equals the active index: -1 is the same value as kNone.
    RegisterSlot<void(int)>("SetActive", UI::e_void_int, [this](int index) {
        SetState(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(index)), false, true);
    });
    RegisterSlot<void()>("Reset", UI::e_void_void, [this] { SetState(mDefaultIndex, false, true); });
}

SysexTabGroup::~SysexTabGroup()
{
    // Buttons are cut off first, then the slots, because both kinds of callback capture this.
    mButtonConnections.clear();
    EndSlotConnections();
}

void SysexTabGroup::SetAttributes(const rapidxml::xml_node<char>& node, SysexShared& shared)
{
    if (node.first_attribute("all-off-idx") != nullptr)
        mAllOffIndex = XMLUtils::GetAttribute<std::size_t>("all-off-idx", &node, nullptr, shared.mNumericConstants, 0,
                                                           std::numeric_limits<std::size_t>::max());
    for (const rapidxml::xml_node<char>* child = node.first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string_view tag(child->name(), child->name_size());
        // The cast keeps -1 equal to kNone. If that value is accepted, OnAllLoaded finds it equal
        // to the initial mActiveIndex and selects no tab.
        if (tag == "default")
            mDefaultIndex = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(XMLUtils::GetRequiredAttribute<int>(
                "index", child, nullptr, shared.mNumericConstants, std::numeric_limits<int>::max(), {})));
        else if (tag == "controller")
            ParseControllerChild(*child, shared);
        else
            OLOG("controllers", CLog::kError, ": Unknown tag ", tag, " in tab_group ", mName);
    }
}

void SysexTabGroup::ParseControllerChild(const rapidxml::xml_node<char>& node, SysexShared& shared)
{
    const std::string control = XMLUtils::GetRequiredAttributeString(shared, "control", &node);
    // The index is the number of buttons so far, so it matches the place the button gets in
    // mTabButtons further down. The lambdas copy it, so entries must not be reordered or removed
    // later.
    const std::size_t index = mTabButtons.size();
    const auto select = [this, index] { SetState(index, false, true); };
    std::string slotName = control;
    // Only the name taken from control has its spaces replaced: "Bank A" gives the slot
    // SetActive_Bank_A, while a title is used as written.
    std::replace(slotName.begin(), slotName.end(), ' ', '_');
    RegisterSlot<void()>("SetActive_" + slotName, UI::e_void_void, select);
    if (node.first_attribute("title") != nullptr)
        RegisterSlot<void()>("SetActive_" + XMLUtils::GetRequiredAttributeString(shared, "title", &node),
                             UI::e_void_void, select);

    // The component must already be in the shared map, which is why tab groups can be built only
    // after the components.
    const auto found = shared.mComponents.find(control);
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw Ondrel::CException("[SYXML] Cannot find reference to component named " + control + " in XML", __FILE__,
                                 __LINE__);
    auto* button = dynamic_cast<SysexButton*>(found->second);
    if (button == nullptr)
        throw Ondrel::CException("[SYXML] Cannot point non-button component '" + control + "' to tab group '" + mName +
                                     "'",
                                 __FILE__, __LINE__);
    // The button is released before the listeners are connected, so this reset does not reach the
    // group.
    button->SetToggleState(false, true);
    mButtonConnections.emplace_back(button->ConnectToggleOn([this, index] {
        OLOG("controllers", CLog::kNotice, ": controller button pressed => index=", index);
        SetState(index, false, true);
    }));
    // Runs when a button goes off. If its tab is no longer active, the change came from SetState
    // and nothing is left to do. If the user released the active tab, the group moves to the
    // all-off tab, or without one presses the button again without notifying, so that a tab stays
    // selected.
    mButtonConnections.emplace_back(button->ConnectToggleOff([this, index, button] {
        if (index != mActiveIndex)
            return;
        if (mAllOffIndex != kNone)
            SetState(mAllOffIndex, false, true);
        else
            button->SetToggleState(true, false);
    }));
    mTabButtons.push_back(button);

    auto record = std::make_unique<TabRecord>();
    for (const rapidxml::xml_node<char>* child = node.first_node("component"); child != nullptr;
         child = child->next_sibling("component")) {
        const std::string name = XMLUtils::GetRequiredAttributeString(shared, "name", child);
        const auto component = shared.mComponents.find(name);
        if (component == shared.mComponents.end() || component->second == nullptr)
            throw Ondrel::CException("[SYXML] Cannot find component named " + name + " in tab_group " + mName,
                                     __FILE__, __LINE__);
        record->components.insert(component->second);
    }
    // The record sits on the heap behind a unique_ptr, so the signal address registered below
    // stays valid when more tabs are added.
    TabRecord& stored = *mTabs.emplace(button, std::move(record)).first->second;
    RegisterSignal("Activated_" + std::to_string(index), UI::e_void_int, &stored.activated);
}

// The index must be below the tab count, since the vector access is unchecked; SetState tests this
// before calling.
SysexTabGroup::TabRecord& SysexTabGroup::RecordOf(std::size_t index)
{
    return *mTabs.at(mTabButtons[index]);
}

void SysexTabGroup::Hide(SysexComponent& component)
{
    if (component.IsShown())
        component.SetShown(false);
}

// Going from a tab with {A, B} to one with {B, C} hides A and shows C, while B is left alone and
// sends no visibility signals. Selecting the active tab again does nothing, and an index out of
// range is logged with the state unchanged.
void SysexTabGroup::SetState(std::size_t index, bool deactivateAll, bool notify)
{
    if (index == mActiveIndex)
        return;
    if (index >= mTabButtons.size()) {
        CSingleton<CLog>::GetInstance()->LogArgs("controllers", CLog::kError, mName,
                                                 " - Trying to set a state that doesn't exists : ", index);
        return;
    }
    const std::size_t previous = mActiveIndex;
    // Set before any button is toggled: the off callback of the previous button then sees a
    // different active index and returns, and the on callback of the new one ends at the equality
    // test above.
    mActiveIndex = index;
    OLOG("controllers", CLog::kDebug, ": Set state [", previous, " => ", index, "]");
    TabRecord& next = RecordOf(index);
    std::set<SysexComponent*> entering;
    // Used for the initial selection, when no previous tab is known: every other button is
    // released and its components hidden, whatever state they were in.
    if (deactivateAll) {
        for (std::size_t other = 0; other < mTabButtons.size(); ++other) {
            if (other == index)
                continue;
            mTabButtons[other]->SetToggleState(false, true);
            TabRecord& record = RecordOf(other);
            for (SysexComponent* component : record.components)
                Hide(*component);
            record.activated(0);
        }
    } else if (previous != kNone) {
        TabRecord& old = RecordOf(previous);
        const std::set<SysexComponent*> leaving = Difference(old.components, next.components);
        entering = Difference(next.components, old.components);
        mTabButtons[previous]->SetToggleState(false, true);
        for (SysexComponent* component : leaving) {
            OLOG("controllers", CLog::kNotice, ": Deactivating ", component->GetName());
            Hide(*component);
        }
        old.activated(0);
    }
    // notify affects only the button; the Activated and StateChanged signals below are sent either
    // way.
    mTabButtons[index]->SetToggleState(true, notify);
    // Shown only after the old tab's components were hidden, so the two sets do not overlap on the
    // display.
    for (SysexComponent* component : entering) {
        OLOG("controllers", CLog::kNotice, ": Activating ", component->GetName());
        if (!component->IsShown())
            component->SetShown(true);
    }
    next.activated(1);
    (*mStateChanged)(static_cast<int>(index));
}

void SysexTabGroup::OnAllLoaded(SysexShared& /*shared*/)
{
    // No tab is active yet, so all others are reset, and the default button is pressed without
    // notifying its listeners.
    SetState(mDefaultIndex, true, false);
}

} // namespace Ondrel::WrapperLib
