/*
 * Keeps a vertical list of owned item buttons and gives them their shared look, selection state
 * and focus painting. Attributes are read into fields first, and each item copies them when it is
 * added, so the reading has to come before the adding. Items report back through the listener
 * interface, and their positions in the vector are the indexes used by the selection and by the
 * overridable hooks. Clearing the list drops the selection with the items, but spares an item on
 * which a mouse press is still running until a later clear.
 */
#include "widgets/playlists/UserPresetsViewBase.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/AttributeValue.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLConstants.h"
#include "xml/XMLUtils.h"
#include "widgets/buttons/Button.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

UserPresetsViewBase::UserPresetsViewBase(const std::string& name)
    : SmartComponent(name), mDraggingLine(std::make_unique<SmartComponent>(name + "_DraggingLine"))
{
    // The qualification is needed because the constructor's parameter hides the inherited member
    // of the same name.
    ISmartComponentListener::name = name + "_Listener";
    // Subclasses show, place and hide it as their drop indicator.
    addChildComponent(*mDraggingLine);
}

UserPresetsViewBase::~UserPresetsViewBase()
{
    // The items go with the members, before the listener base: leave them first.
    UnregisterFromAll();
}

// Names not handled here go on to the base class, so an override in a subclass has to end in this
// method to keep "IsEmpty" available.
bool UserPresetsViewBase::RegisterSignalImpl(const std::string& name)
{
    if (name == "IsEmpty")
        return DeclarativeUI::MakeOwnedSignal(mIsEmptySignal, *this, name, DeclarativeUI::e_void_int);
    return SmartComponent::RegisterSignalImpl(name);
}

// An attribute found neither on the node nor in its style leaves its field as it was. Items
// already in the list are not restyled; they need ApplyItemStyle again.
void UserPresetsViewBase::ReadViewAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto text = [&](const char* name) -> std::optional<std::string> {
        if (const rapidxml::xml_attribute<char>* found = XMLUtils::GetAttribute(name, node, style))
            return shared.ReplaceConstants(std::string(found->value(), found->value_size()));
        return std::nullopt;
    };
    const auto colour = [&](const char* name, juce::Colour& value) {
        if (const rapidxml::xml_attribute<char>* found = XMLUtils::GetAttribute(name, node, style))
            value = AColour::GetColourFromAttribute(found, shared);
    };
    // Negative figures become 0, while NaN and infinity keep the current value. The upper bound
    // keeps the cast to int for the item height defined; that cast drops fractions, so 42.7 gives
    // 42.
    const auto number = [&](const char* name, double current) {
        const std::optional<std::string> found = text(name);
        if (!found)
            return current;
        const double value = XMLUtils::EvaluateNumber(shared, *found);
        // A bad or huge figure must not make the layout overflow.
        return std::isfinite(value) ? std::clamp(value, 0.0, static_cast<double>(std::numeric_limits<int>::max()))
                                    : current;
    };
    if (const std::optional<std::string> found = text("minimum-height-component"))
        mMinimumHeightComponentName = *found;
    colour("item-hover-color", mItemHoverColour);
    colour("item-active-color", mItemActiveColour);
    colour("text-color-hover", mTextHoverColour);
    colour("text-color-active", mTextActiveColour);
    colour("text-color-grey", mTextGreyColour);
    colour("separator-color", mSeparatorColour);
    mItemHeight = static_cast<int>(number("item-h", mItemHeight));
    // Starts from the line's present colour, so that a missing attribute compares equal below and
    // the background is not set at all.
    juce::Colour line = mDraggingLine->Background().GetColour();
    colour("dragging-line-color", line);
    if (line != mDraggingLine->Background().GetColour())
        mDraggingLine->Background().SetColour(line);
    mCornerSize = static_cast<float>(number("item-rounded-corners-size", mCornerSize));
    mItemSpacing = static_cast<float>(number("item-spacing", mItemSpacing));
}

// The item must not be null. The raw listener registration made here is undone by DetachItem or by
// the destructor.
void UserPresetsViewBase::AddItem(std::unique_ptr<Button> item)
{
    item->SetContext(GetContext());
    ApplyItemStyle(*item);
    // A row is text on the list's colour: its whole box takes the click, not only its opaque pixels.
    item->mNoAlphaHitTest = true;
    addAndMakeVisible(*item);
    item->AddListener(this);
    item->setWantsKeyboardFocus(true);
    mItems.push_back(std::move(item));
    DeclarativeUI::EmitOwnedSignal(mIsEmptySignal, 0);
}

void UserPresetsViewBase::ApplyItemStyle(Button& item)
{
    item.Text().SetJustification(Text().GetJustification());
    item.SetBackgroundColourOfState(true, mItemActiveColour);
    item.SetTextColourOfState(false, Text().GetColour());
    item.SetTextColourOfState(true, mTextActiveColour);
    item.GetAttributesMap().GetEntry("text-color-hover").setter(item, AttributeValue(mTextHoverColour));
    // Both branches set the fill and the repaint flag, so an item can be styled again after the
    // hover colour was set or unset.
    if (mItemHoverColour == kUnsetColour) {
        item.GetHoverDrawable().Background().ClearColour();
        item.SetRepaintOnMouseActivity(false);
    } else {
        item.GetHoverDrawable().Background().SetColour(mItemHoverColour);
        item.SetRepaintOnMouseActivity(true);
    }
    if (mCornerSize > 0.0f) {
        // The radius is converted from the view's scale to the item's: a size of 8 with a view
        // scale of 2 and an item scale of 1 gives 16, and equal scales leave 8. The lower bound
        // prevents a division by zero.
        const float itemScale = std::max(0.0001f, item.GetScale());
        item.SetCornerFlags(ADrawable::kAllSides);
        item.SetCornerRadius(mCornerSize * GetScale() / itemScale);
    }
    item.SetTextX(GetTextX());
    item.setVisible(true);
}

// Compares addresses only, so a child inside an item yields -1, as does null.
int UserPresetsViewBase::IndexOfItem(const juce::Component* component) const
{
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].get() == component)
            return static_cast<int>(i);
    return -1;
}

// The pointers are borrowed and in list order; they must not be held across ClearItems.
ItemFocus::Items UserPresetsViewBase::ItemComponents() const
{
    ItemFocus::Items items;
    for (const auto& item : mItems)
        items.push_back(item.get());
    return items;
}

bool UserPresetsViewBase::PassTabFromItem(const juce::KeyPress& key)
{
    return ItemFocus::PassTabToList(*this, key);
}

bool UserPresetsViewBase::FocusNeighbourItem(const juce::KeyPress& key)
{
    return ItemFocus::MoveAmong(ItemComponents(), key);
}

juce::Component* UserPresetsViewBase::ComponentUnderHeldMouse() const
{
    const juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
    return source.isDragging() ? source.getComponentUnderMouse() : nullptr;
}

// Leaves the entry in mItems; the caller has to drop it.
void UserPresetsViewBase::DetachItem(Button& item)
{
    item.RemoveListener(this);
    removeChildComponent(&item);
}

// Destroying a button in the middle of its own mouse press would leave the event running on a
// deleted component. Such an item moves to mKeptItem instead, and stays there until a clear
// happens with no button held, or the view is destroyed.
void UserPresetsViewBase::ClearItems()
{
    juce::Component* held = ComponentUnderHeldMouse();
    if (held != nullptr && !mKeptItem) {
        // The press running on the item must end on a live component.
        const int index = IndexOfItem(held);
        if (index >= 0) {
            mKeptItem = std::move(mItems[static_cast<size_t>(index)]);
            // Once out of the vector, the item is skipped by the detaching loop below. It
            // therefore remains a child of the view, but hidden and no longer reporting to it.
            mItems.erase(mItems.begin() + index);
            mKeptItem->setVisible(false);
            mKeptItem->RemoveListener(this);
        }
    } else if (held == nullptr && mKeptItem) {
        // The press is over, so the kept item rejoins the list just to be detached and destroyed
        // with the others.
        mItems.push_back(std::move(mKeptItem));
    }
    for (const auto& item : mItems)
        DetachItem(*item);
    mItems.clear();
    // The selection and the anchor are indexes, which would otherwise point at whatever items are
    // added next.
    mSelection.clear();
    mAnchor = -1;
    repaint();
    DeclarativeUI::EmitOwnedSignal(mIsEmptySignal, mItems.empty() ? 1 : 0);
}

// The toggle state picks between the normal and active colours given in ApplyItemStyle. Call this
// after a change to whatever IsItemActive depends on, since changing the selection alone does not
// update the buttons.
void UserPresetsViewBase::UpdateItemsState()
{
    for (size_t i = 0; i < mItems.size(); ++i)
        mItems[i]->SetToggleState(IsItemActive(static_cast<int>(i)));
}

bool UserPresetsViewBase::IsItemActive(int index) const
{
    return mSelection.count(index) != 0;
}

void UserPresetsViewBase::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    // Reset first, so that an empty or unknown name leaves null rather than a pointer from an
    // earlier call. The component is not owned.
    mMinimumHeightComponent = nullptr;
    if (!mMinimumHeightComponentName.empty()) {
        const auto found = shared.mComponents.find(mMinimumHeightComponentName);
        if (found != shared.mComponents.end())
            mMinimumHeightComponent = found->second;
    }
    InitPopups(shared);
}

void UserPresetsViewBase::PaintOverlay(juce::Graphics& g)
{
    if (mDrawSeparators) {
        g.setColour(mSeparatorColour);
        // Whole pixels, at least one: a scale of 0.5 or 1.5 gives 1, and 2 gives 2. The strip lies
        // inside the item's lower edge, so an item ending at 85 with thickness 2 is covered from
        // 83.
        const int thickness = std::max(1, static_cast<int>(GetScale()));
        for (const auto& item : mItems)
            if (item->isVisible())
                g.fillRect(0, item->getBottom() - thickness, getWidth(), thickness);
    }
    // Drawn last, so that the separators do not cut through the ring.
    ItemFocus::PaintRing(g, ItemComponents());
}

void UserPresetsViewBase::onSmartComponentFocusGained(SmartComponent* component)
{
    // The ring is painted by this view and not by the item, so the view itself has to repaint.
    if (IndexOfItem(component) >= 0)
        repaint();
}

void UserPresetsViewBase::onSmartComponentFocusLost(SmartComponent* component)
{
    if (IndexOfItem(component) >= 0)
        repaint();
}

} // namespace Ondrel::JuceOndrelLib
