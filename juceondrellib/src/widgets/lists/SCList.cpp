#include "widgets/lists/SCList.h"

#include "colours/AColour.h"
#include "log/CLog.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

SCList::KeyProbe& CurrentKeyProbe()
{
    static SCList::KeyProbe probe;
    return probe;
}

bool IsKeyDown(int keyCode)
{
    if (CurrentKeyProbe())
        return CurrentKeyProbe()(keyCode);
    return juce::KeyPress::isKeyCurrentlyDown(keyCode);
}

} // namespace

SCList::KeyProbe SCList::SetKeyProbe(KeyProbe probe)
{
    return std::exchange(CurrentKeyProbe(), std::move(probe));
}

SCList::SCList(const std::string& name, bool wantsKeyboardFocus) : SmartComponent(name)
{
    using namespace DeclarativeUI;
    ISmartComponentListener::name = name + "_Listener";
    setWantsKeyboardFocus(wantsKeyboardFocus);
    MakeOwnedSignal(mLastActiveSignal, *this, "SCList_LastActive", e_void_string_int);
    MakeOwnedSignal(mCleanItemSignal, *this, "SCList_CleanItem", e_void_string_int);
    RegisterSlot("SCList_UpdateLastActive", e_void_int, std::function<void(int)>([this](int index) {
                     ClearSelection();
                     Select(index, true);
                 }));
}

SCList::~SCList()
{
    UnregisterFromAll();
    for (Item& item : mItems) {
        if (item.component == nullptr)
            continue;
        removeChildComponent(item.component);
        if (item.owned)
            delete item.component;
    }
    mItems.clear();
    mSelection.clear();
}

std::unique_ptr<SCList> SCList::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                       DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<SCList>(name, true);
    const auto flag = [&](const char* attribute, bool& member) {
        if (const auto* a = node->first_attribute(attribute))
            member = xml_tools::GetBoolAttributeValue({a->value(), a->value_size()}, name, attribute);
    };
    flag("fit-on-child-resize", list->mFitOnChildResize);
    flag("allow-empty-selection", list->mAllowEmptySelection);
    flag("allow-multiple-selection", list->mAllowMultipleSelection);
    bool keepEarlier = false;
    if (node->first_attribute("multi-select-order") != nullptr) {
        flag("multi-select-order", keepEarlier);
        list->mSelectionOrderMode = keepEarlier ? 0 : 1;
    }
    if (const auto* colour = node->first_attribute("active-color")) {
        list->mActiveColour = AColour::GetColourFromAttribute(colour, shared);
        list->mHasActiveColour = list->mActiveColour.getARGB() != 0;
    }
    return list;
}

SmartComponent* SCList::CleanButtonOf(const Item& item) const
{
    if (item.component == nullptr)
        return nullptr;
    return item.component->FindChild(item.component->getName().toStdString() + "_Clean", false);
}

void SCList::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const std::string base = getName().toStdString() + "_Item_";
    for (int n = 1;; ++n) {
        SmartComponent* child = FindChild(base + std::to_string(n), false);
        if (child == nullptr)
            break;
        mItems.push_back({true, child, false});
        ++mVisibleItemCount;
        child->AddListener(this);
        if (SmartComponent* clean = CleanButtonOf(mItems.back()))
            clean->AddListener(this);
    }
}

void SCList::Paint(int index, juce::Colour colour)
{
    SmartComponent* item = mItems[static_cast<std::size_t>(index)].component;
    const auto& own = item->Background().GetOwnColour();
    if (!own || *own != colour)
        item->Background().SetColour(colour);
    item->repaint();
}

void SCList::EmitLastActive()
{
    DeclarativeUI::EmitOwnedSignal(mLastActiveSignal, getName().toStdString(), mLastActive);
}

void SCList::Select(int index, bool notify)
{
    const int count = static_cast<int>(mItems.size());
    if (index >= 0 && mHasActiveColour && index < count) {
        if (mInactiveColour.getARGB() == 0)
            mInactiveColour = mItems[static_cast<std::size_t>(index)].component->Background().GetColour();
        Paint(index, mActiveColour);
    }
    mLastActive = index < 0 ? -1 : std::min(index, count);
    mSelection.push_back(mLastActive);
    if (notify)
        EmitLastActive();
}

void SCList::ClearSelection()
{
    if (mHasActiveColour)
        for (const int index : mSelection)
            if (index >= 0 && index < static_cast<int>(mItems.size()))
                Paint(index, mInactiveColour);
    mSelection.clear();
    mLastActive = -1;
}

void SCList::Toggle(int index)
{
    const auto found = std::find(mSelection.begin(), mSelection.end(), index);
    if (found != mSelection.end()) {
        if (mSelection.size() == 1 && !mAllowEmptySelection)
            return;
        if (mHasActiveColour)
            Paint(index, mInactiveColour);
        mSelection.erase(found);
        if (mSelection.empty()) {
            ClearSelection();
            return;
        }
        if (mLastActive == index || mSelectionOrderMode == 1)
            mLastActive = mSelection.back();
        EmitLastActive();
        return;
    }
    if (mSelectionOrderMode == 1) {
        Select(index, true);
    } else {
        mSelection.push_back(index);
        EmitLastActive();
    }
}

void SCList::onSmartComponentClicked(SmartComponent* clicked, const juce::MouseEvent& e)
{
    // Over a copy: a signal's receiver may change the list.
    const std::vector<Item> items = mItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int index = static_cast<int>(i);
        SmartComponent* clean = CleanButtonOf(items[i]);
        if (clean != nullptr && clean == clicked) {
            DeclarativeUI::EmitOwnedSignal(mCleanItemSignal, getName().toStdString(), index);
            continue;
        }
        if (items[i].component != clicked)
            continue;
        if (e.mods.isCommandDown() && mAllowMultipleSelection) {
            Toggle(index);
        } else if (e.mods.isShiftDown() && mAllowMultipleSelection && mLastActive >= 0) {
            const int anchor = mLastActive;
            ClearSelection();
            for (int k = std::min(index, anchor); k <= std::max(index, anchor); ++k)
                if (k != anchor)
                    Select(k, false);
            Select(anchor, true);
        } else {
            ClearSelection();
            Select(index, true);
        }
    }
}

void SCList::HandleKey(const char* what, int index)
{
    ClearSelection();
    Select(index, true);
    OLOG("gui", CLog::kNotice, what, " pressed on SCList ", getName().toStdString(), ", current idx = ", mLastActive);
}

bool SCList::keyStateChanged(bool)
{
    const int last = mLastActive;
    const int n = static_cast<int>(std::min(mVisibleItemCount, mItems.size()));
    const int step = static_cast<int>(std::ceil(static_cast<float>(n) * 0.1f));
    if (IsKeyDown(juce::KeyPress::upKey))
        HandleKey("Upkey", std::max(last, 1) - 1);
    else if (IsKeyDown(juce::KeyPress::downKey))
        HandleKey("Downkey", std::min(last + 1, n - 1));
    else if (IsKeyDown(juce::KeyPress::pageUpKey))
        HandleKey("pageUpKey", std::max(last - step, 0));
    else if (IsKeyDown(juce::KeyPress::pageDownKey))
        HandleKey("pageDownKey", std::min(last + step, n - 1));
    else
        return false;
    return true;
}

void SCList::onSmartComponentDeleted(SmartComponent*)
{
    // Whatever goes, the list never touches its items again.
    mItems.clear();
    mSelection.clear();
}

bool SCList::onSmartComponentVisibilityChanging(SmartComponent* component, bool visible)
{
    for (const Item& item : mItems)
        if (item.component == component && component->isVisible() != visible) {
            if (visible)
                ++mVisibleItemCount;
            else if (mVisibleItemCount > 0)
                --mVisibleItemCount;
        }
    return true;
}

void SCList::onSmartComponentResized(SmartComponent* item)
{
    if (!mFitOnChildResize || item == nullptr || mReorganizing)
        return;
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].component == item)
            ReorganizeToFit(static_cast<int>(i));
}

void SCList::ReorganizeToFit(int first)
{
    if (first < 0 || mReorganizing)
        return;
    const juce::ScopedValueSetter<bool> guard(mReorganizing, true);
    try {
        int y = 0;
        if (first > 0) {
            const Item& previous = mItems.at(static_cast<std::size_t>(first - 1));
            if (previous.component == nullptr)
                throw std::out_of_range("invalid index");
            y = previous.component->getBottom();
        }
        for (std::size_t i = static_cast<std::size_t>(first); i < mItems.size(); ++i) {
            SmartComponent* c = mItems[i].component;
            if (!mItems[i].included || c == nullptr || !c->isVisible())
                continue;
            if (c->getY() != y)
                c->setTopLeftPosition(c->getX(), y);
            y = c->getBottom();
        }
        mVisibleItemCount = static_cast<std::size_t>(std::count_if(mItems.begin(), mItems.end(), [](const Item& it) {
            return it.included && it.component != nullptr && it.component->isVisible();
        }));
        setSize(getWidth(), y);
    } catch (const std::out_of_range&) {
        OLOG("gui", CLog::kError, "SCList: ReorganizeToFit called with invalid index ", first,
             " (size = ", mItems.size(), ")");
    }
}

void SCList::LayoutChildren()
{
    if (!mFitOnChildResize) {
        SmartComponent::LayoutChildren();
        return;
    }
    for (const Item& item : mItems)
        if (item.component != nullptr)
            item.component->setSize(getWidth(), item.component->getHeight());
    UpdateDrawableBounds();
    Raise(BuiltInSignal::HeightChanged, getHeight());
    Raise(BuiltInSignal::WidthChanged, getWidth());
}

} // namespace Ondrel::JuceOndrelLib
