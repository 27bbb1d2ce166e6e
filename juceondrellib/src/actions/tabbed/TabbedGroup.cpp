/*
 * Implements tab selection over a list of connections, each pairing a button with its page
 * components. Button clicks, mouse entry, slots and Escape lead to SelectTab, which updates
 * buttons and pages, notes the active tab for Escape and then emits the signals. With exactly one
 * connection, SelectTab hands over to SetOneToggleState, where the index just means off or on. The
 * connections hold plain pointers to components the group listens to, and the deletion of a
 * listened component makes the group drop them. Selection works on visibility or, with
 * bring-to-front, on stacking order.
 */
#include "TabbedGroup.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "actions/dispatch/EscapeCloser.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/buttons/ButtonBase.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

bool Contains(const std::vector<SmartComponent*>& components, const SmartComponent* component)
{
    return std::find(components.begin(), components.end(), component) != components.end();
}

// The parameter type turns a lambda into std::function<void()>, the form in which the void slots
// are registered.
std::function<void()> Call(std::function<void()> action)
{
    return action;
}

} // namespace

TabbedGroup* TabbedGroup::Create(const rapidxml::xml_node<char>* node, const std::string& name, SShared& shared)
{
    // The unique_ptr frees the group when ReadXmlAttributes throws on conflicting attributes.
    auto group = std::make_unique<TabbedGroup>(name);
    group->ReadXmlAttributes(node, name, shared);
    return group.release();
}

TabbedGroup::TabbedGroup(const std::string& groupName)
    : mSwitchVisible(std::make_unique<NamedSignal<void(int)>>()),
      mSwitchVisibleByClick(std::make_unique<NamedSignal<void(int)>>()),
      mChangeFinished(std::make_unique<NamedSignal<void()>>()),
      mChangeFinishedForComponent(std::make_unique<NamedSignal<void(int)>>())
{
    name = groupName;
    // The signals are registered as raw pointers and stay owned by the unique_ptr members.
    RegisterSignal("SwitchVisible", e_void_int, mSwitchVisible.get());
    RegisterSignal("SwitchVisibleByClick", e_void_int, mSwitchVisibleByClick.get());
    RegisterSignal("ChangeFinished", e_void_void, mChangeFinished.get());
    RegisterSignal("ChangeFinishedForComponent", e_void_int, mChangeFinishedForComponent.get());

    // Goes through Open, so close-instead-of-open makes this slot close everything. Toggle states
    // and the active index stay as they were.
    RegisterSlot("AllVisible", e_void_void, Call([this] {
                     for (const Connection& connection : mConnections) {
                         if (connection.button != nullptr)
                             Open(connection.button);
                         for (SmartComponent* component : connection.components)
                             Open(component);
                     }
                 }));
    // SelectTab is virtual, so a derived group's own selection also serves the slots.
    RegisterSlot("SetActive", e_void_int, std::function<void(int)>([this](int index) { SelectTab(index, false); }));
    RegisterSlot("HidePage", e_void_int, std::function<void(int)>([this](int index) { HidePage(index); }));
    RegisterSlot("ShowPage", e_void_int, std::function<void(int)>([this](int index) { ShowPage(index); }));
    RegisterSlot("SetPrevious", e_void_void, Call([this] {
                     if (mPreviousIdx == -1)
                         return;
                     // SelectTab records the tab it leaves in mPreviousIdx, so the reset has to
                     // come afterwards. After going from 0 to 2, the slot selects 0, SelectTab
                     // stores 2, and the reset clears it; a second call does nothing until another
                     // selection records a tab.
                     SelectTab(mPreviousIdx, false);
                     mPreviousIdx = -1;
                 }));
    RegisterSlot("ResetActive", e_void_void, Call([this] { SelectTab(0, false); }));
}

TabbedGroup::~TabbedGroup()
{
    // The slots call into this object: no connection may reach it any more.
    EndSlotConnections();
}

void TabbedGroup::ReadXmlAttributes(const rapidxml::xml_node<char>* node, const std::string& /*name*/,
                                    SShared& shared)
{
    const auto& constants = shared.mNumericConstants;
    mSelectOnMouseEntry = XMLUtils::GetBoolAttribute("select-on-mouse-entry", node, nullptr, false, constants);
    mSetActiveOnShow = XMLUtils::GetBoolAttribute("set-active-on-show", node, nullptr, true, constants);
    // Without the attribute the index stays -1, meaning there is no all-off tab. The value is
    // copied with its length because rapidxml text need not end in a null character.
    if (const auto* allOff = node->first_attribute("all-off-idx"))
        mAllOffIdx = std::atoi(std::string(allOff->value(), allOff->value_size()).c_str());
    mBringToFront = XMLUtils::GetBoolAttribute("bring-to-front", node, nullptr, false, constants);
    mBringControlsToFront = XMLUtils::GetBoolAttribute("bring-controls-to-front", node, nullptr, false, constants);
    mCloseInsteadOfOpen = XMLUtils::GetBoolAttribute("close-instead-of-open", node, nullptr, false, constants);
    mCloseOnEscape = XMLUtils::GetBoolAttribute("close-on-escape", node, nullptr, false, constants);
    // With bring-to-front a selection restacks pages and does not open or close them, so there
    // would be nothing for the other attribute to swap.
    if (mBringToFront && mCloseInsteadOfOpen)
        throw Ondrel::CException("Attributes bring-to-front and close-instead-of-open are exclusives", __FILE__,
                                 __LINE__);
}

void TabbedGroup::Open(SmartComponent* component) const
{
    OpenOrClose(component, true);
}

void TabbedGroup::Close(SmartComponent* component) const
{
    OpenOrClose(component, false);
}

void TabbedGroup::OpenOrClose(SmartComponent* component, bool visible) const
{
    // An exclusive or: the component opens for (visible, not swapped) and for (hidden, swapped),
    // and closes in the other two cases.
    if (visible != mCloseInsteadOfOpen)
        component->Open();
    else
        component->Close();
}

void TabbedGroup::Listen(SmartComponent* component)
{
    component->AddListener(this);
}

void TabbedGroup::AddConnection(ButtonBase* button, std::vector<SmartComponent*>&& components,
                                SmartComponent* componentOff)
{
    // The vector is moved from here on, so the code below reads the pages through
    // mConnections.back().
    mConnections.push_back(Connection{button, std::move(components)});
    const int index = static_cast<int>(mConnections.size()) - 1;
    const bool first = index == 0;
    // The slots capture the index and look the connection up when called, since pointers into
    // mConnections would not survive the vector growing or being cleared.
    RegisterSlot("HidePage_" + std::to_string(index), e_void_void, Call([this, index] { HidePage(index); }));
    RegisterSlot("SetActivePage_" + std::to_string(index), e_void_void,
                 Call([this, index] { SelectTab(index, false); }));
    if (button != nullptr) {
        // The same selection can also be reached by the button's name, so a tab can be addressed
        // without knowing its position.
        RegisterSlot("SetActivePage_" + button->getName().toStdString(), e_void_void,
                     Call([this, index] { SelectTab(index, false); }));
        Listen(button);
        button->SetToggleState(first);
    }
    // With bring-to-front the visibility of the pages is left untouched and the first page is just
    // raised.
    for (SmartComponent* component : mConnections.back().components) {
        Listen(component);
        if (!mBringToFront)
            OpenOrClose(component, first);
        else if (first)
            component->toFront(false);
    }
    if (mComponentOff != nullptr)
        throw Ondrel::CException(
            "Cannot add another connection when using a tabbed group controlled by one toggle for component " + name,
            __FILE__, __LINE__);
    if (componentOff != nullptr) {
        mComponentOff = componentOff;
        Listen(componentOff);
        RegisterSlot("HidePage_1", e_void_void, Call([this] { HidePage(1); }));
        // With one connection, index 1 means the toggle is on. SetActivePage_1 therefore turns it
        // on and SetActivePage_0 turns it off.
        RegisterSlot("SetActivePage_1", e_void_void, Call([this] { SelectTab(1, false); }));
    }
}

void TabbedGroup::SelectTab(int index, bool byClick)
{
    const int count = static_cast<int>(mConnections.size());
    // The range check below does not apply to a single toggle: 0 or less is off, anything above is
    // on. A group with no connections falls through and throws for every index.
    if (count == 1) {
        SetOneToggleState(index > 0);
        return;
    }
    if (index < 0 || index >= count)
        throw Ondrel::CException("Idx " + std::to_string(index) + " not valid for tabbed button group " + name,
                                 __FILE__, __LINE__);
    const Connection& selected = mConnections[static_cast<std::size_t>(index)];
    bool foundOn = false;
    for (int i = 0; i < count; ++i) {
        if (i == index)
            continue;
        const Connection& other = mConnections[static_cast<std::size_t>(i)];
        if (other.button != nullptr) {
            // The toggle state is read before it is cleared, as it is the record of which tab was
            // on. Should several be on, the last one is remembered.
            if (other.button->GetToggleState()) {
                mPreviousIdx = i;
                foundOn = true;
            }
            other.button->SetToggleState(false);
        }
        // A component of both pages stays as it is.
        if (!mBringToFront)
            for (SmartComponent* component : other.components)
                if (!Contains(selected.components, component))
                    Close(component);
    }
    // Reached when no other button was on, as when the active tab is selected again. Without an
    // all-off tab the remembered index is then kept.
    if (!foundOn && mAllOffIdx != -1)
        mPreviousIdx = mAllOffIdx;
    if (selected.button != nullptr) {
        selected.button->SetToggleState(true);
        if (mBringControlsToFront)
            selected.button->toFront(false);
    }
    for (SmartComponent* component : selected.components) {
        if (mBringToFront)
            component->toFront(false);
        else
            Open(component);
    }
    // Noted before the signals, so a listener that asks for the Escape order already sees the new
    // tab.
    NoteActiveTab(index);
    EmitSelection(index, byClick);
}

void TabbedGroup::NoteActiveTab(int index)
{
    // The first tab goes with order 0 and the others with a stamped order. Selecting tab 3 again
    // keeps its order, while going from 2 to 3 takes a new one and ranks the group as opened
    // later.
    if (index == mActiveIdx && (index == 0) == (mOpenOrder == 0))
        return;
    mActiveIdx = index;
    mOpenOrder = index == 0 ? 0 : EscapeCloser::NextOpenOrder();
}

bool TabbedGroup::OpenPageMatches(const std::function<bool(const juce::Component&)>& test) const
{
    // One toggle: its page is the first connection's; tabs: the tab that is on.
    const std::size_t tab = mConnections.size() == 1 ? 0 : static_cast<std::size_t>(mActiveIdx);
    // Covers a group whose connections were cleared: mActiveIdx is not reset then and may point
    // past the end.
    if (tab >= mConnections.size())
        return false;
    const std::vector<SmartComponent*>& pages = mConnections[tab].components;
    return std::any_of(pages.begin(), pages.end(), [&test](const SmartComponent* page) { return test(*page); });
}

uint64_t TabbedGroup::EscapeOrder() const
{
    if (!mCloseOnEscape || mOpenOrder == 0 || mConnections.empty())
        return 0;
    // isShowing also requires the parents to be visible, so an open tab inside a hidden panel does
    // not compete for Escape.
    return OpenPageMatches([](const juce::Component& page) { return page.isShowing(); }) ? mOpenOrder : 0;
}

ButtonBase* TabbedGroup::CloseOnEscape()
{
    // The button is fetched before SelectTab, which sets the active index to 0 and whose listeners
    // may change the connections. For a single toggle the button is the first connection's, though
    // the active index is 1 while it is on.
    const std::size_t tab = mConnections.size() == 1 ? 0 : static_cast<std::size_t>(mActiveIdx);
    ButtonBase* button = tab < mConnections.size() ? mConnections[tab].button : nullptr;
    SelectTab(0, false);
    return button;
}

void TabbedGroup::EmitSelection(int index, bool byClick)
{
    // The click signal comes in addition to SwitchVisible, not in its place, and goes out first.
    if (byClick)
        (*mSwitchVisibleByClick)(index);
    (*mSwitchVisible)(index);
    (*mChangeFinishedForComponent)(index);
    (*mChangeFinished)();
}

bool TabbedGroup::IsTabButton(const SmartComponent* component) const
{
    return std::any_of(mConnections.begin(), mConnections.end(),
                       [component](const Connection& connection) { return connection.button == component; });
}

void TabbedGroup::OnTabButton(SmartComponent* component)
{
    auto* button = dynamic_cast<ButtonBase*>(component);
    if (button == nullptr)
        return;
    if (mConnections.size() == 1) {
        // The button has already toggled itself, so its present state is the wanted one.
        SetOneToggleState(button->GetToggleState());
        return;
    }
    for (std::size_t i = 0; i < mConnections.size(); ++i) {
        if (mConnections[i].button != button)
            continue;
        // Clicking the active tab off selects the all-off tab, when there is one.
        const int index = mAllOffIdx != -1 && !button->GetToggleState() ? mAllOffIdx : static_cast<int>(i);
        // The qualified call runs this class's selection even when a derived group overrides
        // SelectTab. Without an all-off tab, clicking the active tab off selects it again, which
        // switches its button back on. With all-off index 0, clicking tab 2 off selects tab 0.
        TabbedGroup::SelectTab(index, true);
    }
}

void TabbedGroup::SetOneToggleState(bool on)
{
    // The button follows on while the components follow visible; the two differ with
    // close-instead-of-open. The off component always gets the opposite of the page.
    const bool visible = on != mCloseInsteadOfOpen;
    if (mComponentOff != nullptr)
        mComponentOff->OpenOrClose(visible ? 0 : 1);
    if (mConnections.empty())
        return;
    const Connection& toggle = mConnections.front();
    if (toggle.button != nullptr) {
        toggle.button->SetToggleState(on);
        if (mBringControlsToFront && on)
            toggle.button->toFront(false);
    }
    for (SmartComponent* component : toggle.components) {
        // With bring-to-front, switching off leaves the page where it is; just the off component,
        // if there is one, changes.
        if (mBringToFront) {
            if (visible)
                component->toFront(false);
        } else {
            component->OpenOrClose(visible ? 1 : 0);
        }
    }
    // The toggle state counts as tab 1 or 0 for Escape, whatever close-instead-of-open does to the
    // page. Of the group's signals this path emits just ChangeFinished, without an index.
    NoteActiveTab(on ? 1 : 0);
    (*mChangeFinished)();
}

void TabbedGroup::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    // The group listens to its pages as well, so clicks that are not on a tab button have to be
    // filtered out. With select-on-mouse-entry, clicks are ignored altogether.
    if (!mSelectOnMouseEntry && IsTabButton(component))
        OnTabButton(component);
}

void TabbedGroup::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    if (mSelectOnMouseEntry)
        OnTabButton(component);
}

void TabbedGroup::onSmartComponentDeleted(SmartComponent*)
{
    // A deleted component may appear in several connections or be the off component, so all
    // pointers are dropped together. The components are not owned and are not deleted here. The
    // slots stay registered: HidePage and ShowPage then log an error, and SelectTab throws.
    mComponentOff = nullptr;
    mConnections.clear();
}

void TabbedGroup::HidePage(int index)
{
    if (index < 0 || index >= static_cast<int>(mConnections.size())) {
        OLOG("gui", CLog::kError, "Inavlid index for TabbedGroup::HidePage ",
             LogDetail::LogValue("inIdx", index), LogDetail::LogValue("mName", name));
        return;
    }
    const Connection& connection = mConnections[static_cast<std::size_t>(index)];
    // The tab's toggle state and the active index do not change, so hiding the active tab selects
    // no other one. With bring-to-front just the button is hidden.
    if (connection.button != nullptr)
        Close(connection.button);
    if (!mBringToFront)
        for (SmartComponent* component : connection.components)
            Close(component);
}

void TabbedGroup::ShowPage(int index)
{
    if (index < 0 || index >= static_cast<int>(mConnections.size())) {
        OLOG("gui", CLog::kError, "Invalid index for TabbedGroup::ShowPage ",
             LogDetail::LogValue("inIdx", index), LogDetail::LogValue("mName", name));
        return;
    }
    const Connection& connection = mConnections[static_cast<std::size_t>(index)];
    if (connection.button != nullptr)
        Open(connection.button);
    // Shows this page in addition to those already open: no other tab is closed, no button is
    // toggled and no signal of the group is emitted.
    for (SmartComponent* component : connection.components) {
        if (mBringToFront)
            component->toFront(false);
        else
            Open(component);
    }
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
