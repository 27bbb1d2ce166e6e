/*
 * Switches between tabs by setting their button states and opening or closing their pages. The
 * order of the AddConnection calls gives the indices that SelectTab takes. The number of tabs
 * picks the behaviour: a lone tab is turned on or off through SetSingleTabState, with its state in
 * mSingleTabOn, while a larger group shows one tab and keeps its index in mSelected.
 */
#include "actions/TabbedGroup.h"

#include "CException.h"
#include "DeclarativeUI/SShared.h"
#include "widgets/buttons/ButtonBase.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

TabbedGroup* TabbedGroup::Create(const rapidxml::xml_node<char>* node, const std::string& name, SShared& shared)
{
    // Held by a unique_ptr until the attribute is read, so an exception there frees the group.
    auto group = std::make_unique<TabbedGroup>(name);
    group->mSetActiveOnShow =
        XMLUtils::GetBoolAttribute("set-active-on-show", node, nullptr, true, shared.mNumericConstants);
    return group.release();
}

TabbedGroup::TabbedGroup(const std::string& groupName)
{
    name = groupName;
}

void TabbedGroup::AddConnection(ButtonBase* button, std::vector<SmartComponent*>&& pages, SmartComponent* off)
{
    mTabs.push_back(Tab{button, std::move(pages), off});
}

void TabbedGroup::SelectTab(int index, bool /*notify*/)
{
    // Here index 0 means off, not "the first tab", and no index is out of range.
    if (mTabs.size() == 1) {
        SetSingleTabState(index > 0);
        return;
    }
    // Also throws for a group without tabs, before any button or page has changed.
    if (index < 0 || index >= static_cast<int>(mTabs.size()))
        throw Ondrel::CException("Idx " + std::to_string(index) + " not valid for tabbed button group " + name,
                                 __FILE__, __LINE__);
    // Close every other tab's pages first, so that a page shared by two tabs stays open.
    for (int i = 0; i < static_cast<int>(mTabs.size()); ++i) {
        if (i == index)
            continue;
        if (mTabs[static_cast<std::size_t>(i)].button != nullptr)
            mTabs[static_cast<std::size_t>(i)].button->SetToggleState(false);
        for (SmartComponent* page : mTabs[static_cast<std::size_t>(i)].pages)
            page->Close();
    }
    Tab& shown = mTabs[static_cast<std::size_t>(index)];
    if (shown.button != nullptr)
        shown.button->SetToggleState(true);
    for (SmartComponent* page : shown.pages)
        page->Open();
    mSelected = index;
}

void TabbedGroup::SetSingleTabState(bool on)
{
    // Unlike SelectTab, a direct call on an empty group does nothing and leaves mSingleTabOn as it
    // was.
    if (mTabs.empty())
        return;
    Tab& tab = mTabs.front();
    mSingleTabOn = on;
    if (tab.button != nullptr)
        tab.button->SetToggleState(on);
    for (SmartComponent* page : tab.pages)
        on ? page->Open() : page->Close();
    if (tab.off != nullptr)
        on ? tab.off->Close() : tab.off->Open();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
