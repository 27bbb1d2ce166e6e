/*
 * Gives each type in the list its own nested list of subtypes, held in a zoomable view. Item
 * updates create the nested list on first need and register it with the browser's subtype
 * controller; layout then places the view beside the type's title. Lists and views are not stored
 * in members but found by names built from this list's name and the item's text. The index of the
 * current type links focus, Tab and arrow keys, so that arrows enter the right subtype list.
 */
#include "widgets/filters/SmartFilledTypes.h"

#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "PresetBrowser/filters/FilterSubtypesController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/filters/SmartFilledController.h"
#include "widgets/controls/EditableButton.h"
#include "widgets/lists/ZoomableComponent.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

SimpleFilledComponent::SFilledComponentData SubtypesData(SimpleFilledComponent::SFilledComponentData data)
{
    // Starts from the parent's settings and replaces those that shape the layout: zero per row
    // selects the flow, and zero rows means no paging. Resizing and outside titles are off because
    // they belong to the parent's items.
    data.mElemByRow = 0;
    data.mPadding = 6;
    data.mBottomPadding = false;
    data.mItemH = 40;
    data.mElementResize = false;
    data.mDisplayTitleOutOfElement = false;
    data.mMaxRows = 0;
    return data;
}

} // namespace

SmartFilledTypes::SmartFilledTypes(const std::string& name, const SFilledComponentData& data)
    : SmartFilledComponent(name, data), mSubtypesData(SubtypesData(data))
{
    mArrowKeyNavigation = false;
    mFocusResultsAfterClick = true;
    mHelpText = kTypeHelpText;
}

SmartFilledTypes::~SmartFilledTypes()
{
    // The lists are destroyed with their items, so each is detached from its controller first;
    // otherwise the controller would keep a pointer to a dead view. All slots are visited,
    // including those past the visible count.
    for (size_t i = 0; i < GetItemSlotCount(); ++i)
        if (SmartFilledComponent* list = FindSubtypeList(*GetItem(i)))
            if (SmartFilledController* controller = list->GetController())
                controller->DetachView(list);
}

std::unique_ptr<SmartFilledTypes> SmartFilledTypes::Create(const rapidxml::xml_node<char>* node,
                                                           const std::string& name, DeclarativeUI::SShared& shared)
{
    auto types = std::make_unique<SmartFilledTypes>(name, ParseSimpleFilledComponentAttributes(node, shared));
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto& constants = shared.mNumericConstants;
    types->mSubtypeListWidth =
        XMLUtils::GetAttribute<int>("subtype-list-width", node, style, constants, types->mSubtypeListWidth, 10000);
    types->mSubtypeFontSize =
        XMLUtils::GetAttribute<float>("subtype-fontsize", node, style, constants, types->mSubtypeFontSize, 1000.0f);
    // The values already in the object serve as defaults, so an absent attribute leaves an item
    // height of 40. These are read before any subtype list exists, because each list is built from
    // mSubtypesData.
    types->mSubtypesData.mItemH =
        XMLUtils::GetAttribute<int>("subtype-item-h", node, style, constants, types->mSubtypesData.mItemH, 10000);
    return types;
}

SmartFilledComponent* SmartFilledTypes::FindSubtypeList(const EditableButton& item) const
{
    // The lookup depends on the item's current text. After a rename the old list is no longer
    // found, and the next OnItemUpdated creates one for the new type.
    return dynamic_cast<SmartFilledComponent*>(
        item.FindChild(getName().toStdString() + kSubtypesMiddle + item.GetText(), true));
}

ZoomableComponent* SmartFilledTypes::FindSubtypeView(const EditableButton& item) const
{
    return dynamic_cast<ZoomableComponent*>(
        item.FindChild(getName().toStdString() + kExpanderMiddle + item.GetText(), true));
}

SmartFilledComponent* SmartFilledTypes::CreateSubtypeList(EditableButton& item, const std::string& type,
                                                          const SmartComponent& title)
{
    const std::string listName = getName().toStdString() + kSubtypesMiddle + type;
    auto list = std::make_unique<SmartFilledComponent>(listName, mSubtypesData);
    list->SetContext(GetContext());
    list->SetTextColour(Text().GetColour());
    list->Text().SetBaseFont(item.Text().GetBaseFont());
    list->Text().SetFontSize(mSubtypeFontSize * GetScale());
    list->Text().SetJustification(36);
    list->SetCornerFlags(ADrawable::kAllSides);
    // Provisional bounds, replaced when PlaceItemExtras sizes the list to its view.
    list->setBounds(0, 0, 200, 100);
    list->SetBorderShown(true);
    const float frame = Border().GetThickness();
    // A missing frame stays missing, while a thin one is raised to 0.1: a thickness of 0.04
    // becomes 0.1.
    list->Border().SetThickness(frame <= 0.0f ? 0.0f : std::max(frame, 0.1f));
    list->MarkInitialised();
    list->mConsumeTabKey = false;
    list->SetItemHelpSuffix(kSubtypeHelpText);
    list->mFocusResultsAfterClick = true;

    ZoomableComponent* view = FindSubtypeView(item);
    std::unique_ptr<ZoomableComponent> created;
    if (view == nullptr) {
        created = std::make_unique<ZoomableComponent>(getName().toStdString() + kExpanderMiddle + type, listName, true,
                                                      false, true, true);
        created->setBounds(title.getX(), item.getY() + item.getHeight() / 2, item.getWidth() - 65,
                           static_cast<int>(GetScale() * static_cast<float>(mData.mItemH)) - 2 * title.getHeight());
        view = created.get();
    }
    // Set while the list is still held here, as the next line hands its ownership to the view.
    // After that only the returned pointer may be used.
    list->mZoomableAncestor = view;
    auto* added = static_cast<SmartFilledComponent*>(view->AddSmartChild(std::move(list)));
    if (created != nullptr) {
        // The item takes ownership of the view, but the next line makes this list its parent on
        // screen, so the view's bounds are in this list's coordinates and not the item's.
        item.AddSmartChild(std::move(created));
        addAndMakeVisible(view);
        view->UpdateAfterChildrenLoading();
    }
    RegisterWithOwner(*added, type);
    return added;
}

void SmartFilledTypes::RegisterWithOwner(SmartFilledComponent& list, const std::string& type)
{
    PresetBrowserController* owner = mController != nullptr ? mController->GetOwner() : nullptr;
    if (owner == nullptr)
        return;
    FilterSubtypesController& subtypes = owner->GetSubtypesController();
    // The controller is set before the names are filled in, so questions about selection and
    // matching already go to the subtype controller. Without an owner the list stays unbound and
    // gets no names.
    list.SetController(&subtypes);
    // The type's earlier list is taken off screen; its item still owns it.
    if (SimpleFilledComponent* previous = subtypes.ReplaceTypeView(type, &list); previous != nullptr && previous != &list)
        if (juce::Component* parent = previous->getParentComponent())
            parent->removeChildComponent(previous);
    list.SetItemNames(subtypes.GetSubtypesOfType(type), false, false);
}

void SmartFilledTypes::OnItemUpdated(EditableButton& item, const std::string& type, bool, bool matching)
{
    // The title is needed to position a new view, so an item without one gets no subtype list.
    const SmartComponent* title = FindTitle(item);
    if (title == nullptr)
        return;
    ZoomableComponent* view = FindSubtypeView(item);
    SmartFilledComponent* list = FindSubtypeList(item);
    if (list == nullptr) {
        list = CreateSubtypeList(item, type, *title);
        // The view did not exist at the first lookup if it was created with the list, so it is
        // looked up again before its visibility is set.
        view = FindSubtypeView(item);
    }
    list->setVisible(matching);
    if (view != nullptr)
        view->setVisible(matching);
}

void SmartFilledTypes::PlaceItemExtras(size_t index)
{
    // The base class places the title, whose position and height are used below, so it must run
    // first.
    SmartFilledComponent::PlaceItemExtras(index);
    EditableButton* item = GetItem(index);
    if (item == nullptr)
        return;
    const SmartComponent* title = FindTitle(*item);
    if (title == nullptr)
        return;
    ZoomableComponent* view = FindSubtypeView(*item);
    SmartFilledComponent* list = FindSubtypeList(*item);
    if (view == nullptr)
        return;
    const int y = item->getY() + item->getHeight() / 2;
    if (list == nullptr) {
        // A view without its list still gets a place, four item heights tall.
        view->setBounds(title->getX(), y, item->getWidth() - 80, 4 * item->getHeight());
        return;
    }
    const float scale = GetScale();
    // The view starts at the item's middle and leaves out two title heights: at scale 1, an item
    // height of 200 and a title of 24 give 200 - 48 = 152. The list inside is 15 narrower, and the
    // view lays out its children once both sizes are set.
    view->setBounds(title->getX(), y, static_cast<int>(static_cast<float>(mSubtypeListWidth) * mScale),
                    static_cast<int>(scale * static_cast<float>(mData.mItemH)) - 2 * title->getHeight());
    list->setBounds(0, 0, view->getWidth() - 15, view->getHeight());
    list->Border().SetThickness(2.0f * scale);
    list->SetCornerRadius(10.0f * scale);
    view->LayoutChildren();
}

SimpleFilledComponent* SmartFilledTypes::CurrentSubtypeList() const
{
    PresetBrowserController* owner = mController != nullptr ? mController->GetOwner() : nullptr;
    if (owner != nullptr) {
        const auto& views = owner->GetSubtypesController().GetTypeViews();
        // The item index is used directly in the controller's views, so both must be in the same
        // order. An index outside the range, such as a negative one, gives no list.
        if (mCurrentType >= 0 && static_cast<size_t>(mCurrentType) < views.size())
            return views[static_cast<size_t>(mCurrentType)].second;
        return nullptr;
    }
    // Before the browser wires the lists: the current type's own list.
    const EditableButton* item = GetItem(static_cast<size_t>(std::max(mCurrentType, 0)));
    return item != nullptr ? FindSubtypeList(*item) : nullptr;
}

bool SmartFilledTypes::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::tabKey) {
        const int candidate = mCurrentType + (key.getModifiers().isShiftDown() ? -1 : 1);
        // The current type moves on only if the neighbour already has the keyboard focus. With
        // type 2 current, Tab makes 3 current when item 3 is focused; otherwise item 2 gets the
        // focus again. The key is consumed either way.
        if (candidate >= 0 && static_cast<size_t>(candidate) < mVisibleCount)
            if (const EditableButton* next = GetItem(static_cast<size_t>(candidate)); next != nullptr && next->hasKeyboardFocus(false))
                mCurrentType = candidate;
        FocusItem(static_cast<size_t>(std::max(mCurrentType, 0)));
        return true;
    }
    const bool arrow = code == juce::KeyPress::upKey || code == juce::KeyPress::leftKey ||
                       code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey;
    // Plain arrows leave the type row for the current type's subtypes, and are consumed even if
    // there is no list. Arrows with a modifier go on to the base class.
    if (arrow && !key.getModifiers().isAnyModifierKeyDown()) {
        if (SimpleFilledComponent* list = CurrentSubtypeList())
            list->FocusFirstOrLastItem(code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey);
        return true;
    }
    return SmartFilledComponent::keyPressed(key);
}

void SmartFilledTypes::onSmartComponentFocusGained(SmartComponent* component)
{
    // Keeps the current type in step with focus gained by mouse or keyboard. A component that is
    // not one of the items, such as a title, leaves the index unchanged.
    for (size_t i = 0; i < mVisibleCount; ++i)
        if (GetItem(i) == component) {
            mCurrentType = static_cast<int>(i);
            break;
        }
    SmartFilledComponent::onSmartComponentFocusGained(component);
}

void SmartFilledTypes::SetTitleHover(size_t index, bool hovered)
{
    EditableButton* item = GetItem(index);
    if (item == nullptr)
        return;
    if (SmartComponent* title = FindTitle(*item)) {
        // Forcing the hover needs a mouse event, so one is made up for the title. Both entering
        // and leaving also clear the highlight in the type's subtype list.
        const juce::MouseEvent event = SmartComponent::MakeSyntheticMouseEvent(*title);
        title->SetForcedHover(hovered, &event);
        title->repaint();
    }
    if (SimpleFilledComponent* list = FindSubtypeList(*item))
        list->ClearHighlight();
}

void SmartFilledTypes::HighlightItem(size_t index)
{
    // The old highlight is read before the base class replaces it.
    size_t previous = 0;
    GetHighlight(previous);
    SmartFilledComponent::HighlightItem(index);
    if (index >= GetItemSlotCount())
        return;
    SetTitleHover(index, true);
    // When the same item is highlighted again this is skipped, as it would undo the hover just
    // set.
    if (previous != index)
        SetTitleHover(previous, false);
}

} // namespace Ondrel::JuceOndrelLib
