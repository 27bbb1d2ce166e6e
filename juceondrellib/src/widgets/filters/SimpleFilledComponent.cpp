/*
 * Runs a list of toggle buttons built from names and reports clicks and selection through named
 * signals. SetItemNames is the main path: it sizes a pool of buttons through SetItemCount, gives
 * each its text and calls UpdateItem, which derives visibility, toggle state, colours, image and
 * title. The selection has no store of its own but is read back from the buttons' toggle states,
 * so toggles must be set before UpdateItem runs. Buttons past mVisibleCount are hidden and reused,
 * not destroyed, so whatever belonged to an earlier name has to be reset on a refill.
 * UpdateAfterChildrenLoading has to come before the first buttons are made, because CreateItem
 * copies the decorations it collects.
 */
#include "widgets/filters/SimpleFilledComponent.h"

#include "DeclarativeUI/accessibility/AccessibilityLayer.h"
#include "DeclarativeUI/component/CopyDrawable.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "images/OndrelImageManager.h"
#include "PresetBrowser/filters/SmartFilledController.h"
#include "text/StringUtils.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "graphics/drawables/DrawableLine.h"
#include "widgets/controls/EditableButton.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/filters/SmartFilledComponent.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// The comma depends on whether the result is still empty, so {"a", "b"} gives "a,b" and an empty
// list gives "". Commas inside a name are not escaped, so SplitNames would cut such a name in two.
std::string Join(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

// The search starts at the parent, so the component itself is not considered even if it is
// zoomable. The result is null when no ancestor qualifies.
ZoomableComponent* NearestZoomable(const juce::Component& component)
{
    for (juce::Component* parent = component.getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
        if (auto* zoomable = dynamic_cast<ZoomableComponent*>(parent))
            return zoomable;
    return nullptr;
}

std::vector<std::string> SplitNames(const std::string& text)
{
    std::vector<std::string> names;
    StringUtils::Split(text, names, ",", false);
    return names;
}

} // namespace

SimpleFilledComponent::SimpleFilledComponent(const std::string& name, const SFilledComponentData& data)
    : SmartComponent(name), mImagePath(data.mImagePath), mData(data)
{
    ISmartComponentListener::name = name + "_Listener";
    mTitleBoundsList = SplitBounds(data.mTitleBounds);
    mElementBoundsList = SplitBounds(data.mElementBounds);
    // A non-zero mMaxRows starts the list at its first item with mShowAll off; with zero both
    // members keep their initial values.
    if (data.mMaxRows != 0) {
        mFirstIndex = 0;
        mShowAll = false;
    }
    setSize(getWidth(), data.mItemH);
}

SimpleFilledComponent::~SimpleFilledComponent()
{
    // The items go before the listener part: they tell it they are going.
    for (auto& item : mItems)
        item->RemoveListener(this);
    // Cleared in the destructor body, so the buttons leave their parent while this object is still
    // a whole component, not during the destruction of its members.
    mItems.clear();
}

std::unique_ptr<SimpleFilledComponent> SimpleFilledComponent::Create(const rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    return std::make_unique<SimpleFilledComponent>(name, ParseSimpleFilledComponentAttributes(node, shared));
}

// Turns "10,0,80,20" into {10, 0, 80, 20}. Empty text or any other number of parts gives an empty
// list, which is why users of the bounds test for four entries before indexing. std::stoi throws
// when a part does not begin with a number.
std::vector<int> SimpleFilledComponent::SplitBounds(const std::string& text)
{
    if (text.empty())
        return {};
    std::vector<std::string> parts;
    StringUtils::Split(text, parts, ",", false);
    if (parts.size() != 4)
        return {};
    std::vector<int> bounds;
    for (const std::string& part : parts)
        bounds.push_back(std::stoi(part));
    return bounds;
}

std::unique_ptr<juce::AccessibilityHandler> SimpleFilledComponent::createAccessibilityHandler()
{
    // JUCE keeps the handler it is given, so mArrowKeyNavigation has to be settled before the
    // handler is first requested, or the handler must be invalidated afterwards.
    if (mArrowKeyNavigation)
        return std::make_unique<SimpleFilledComponentDefaultAH>(*this);
    return std::make_unique<SimpleFilledComponentIgnoredAH>(*this);
}

// --- signals and slots ------------------------------------------------------------

bool SimpleFilledComponent::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    // A signal object is made when its name is registered. The type beside each name has to agree
    // with the arguments given to EmitOwnedSignal elsewhere: AddOrRemoveNames, for example,
    // carries a name and 1 for added or 0 for removed.
    if (name == "AddOrRemoveNames")
        return MakeOwnedSignal(mAddOrRemoveNames, *this, name, e_void_string_int);
    if (name == "SelectedNames")
        return MakeOwnedSignal(mSelectedNamesSignal, *this, name, e_void_string);
    if (name == "ElementClicked")
        return MakeOwnedSignal(mElementClicked, *this, name, e_void_void);
    if (name == "ElementClickedString")
        return MakeOwnedSignal(mElementClickedString, *this, name, e_void_string);
    if (name == "LastAdditionalElementClicked")
        return MakeOwnedSignal(mLastAdditionalElementClicked, *this, name, e_void_void);
    if (name == "UpdateListenersColor")
        return MakeOwnedSignal(mUpdateListenersColor, *this, name, e_void_string);
    if (name == "IsEmpty")
        return MakeOwnedSignal(mIsEmpty, *this, name, e_void_int);
    if (name == "Reorganized")
        return MakeOwnedSignal(mReorganized, *this, name, e_void_void);
    if (name == "DisablePrevious")
        return MakeOwnedSignal(mDisablePrevious, *this, name, e_void_int);
    if (name == "DisableNext")
        return MakeOwnedSignal(mDisableNext, *this, name, e_void_int);
    if (name == "HideSeeAll")
        return MakeOwnedSignal(mHideSeeAll, *this, name, e_void_int);
    // Names not handled above go to the base class, whose result decides whether the registration
    // succeeded.
    return SmartComponent::RegisterSignalImpl(name);
}

bool SimpleFilledComponent::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    using Void = std::function<void()>;
    using Int = std::function<void(int)>;
    using Text = std::function<void(const std::string&)>;
    if (name == "FillWithNames")
        RegisterSlot(name, e_void_string, Text([this](const std::string& text) {
                         const std::vector<std::string> names = SplitNames(text);
                         SetItemNames(names, false, true);
                         // Selecting comes last because SelectItems compares button texts, which
                         // SetItemNames has just set. The text "a,b" gives two buttons, both
                         // switched on.
                         SelectItems(names, false);
                     }));
    else if (name == "SelectedNames")
        RegisterSlot(name, e_void_string, Text([this](const std::string& text) { SelectItems(SplitNames(text), false); }));
    else if (name == "ClearSelection")
        RegisterSlot(name, e_void_void, Void([this] { ClearSelection(false); }));
    else if (name == "ClearSelectionAndRefilter")
        RegisterSlot(name, e_void_void, Void([this] { ClearSelection(true); }));
    else if (name == "SetTextColorActive")
        RegisterSlot(name, e_void_string, Text([this](const std::string& text) { SetTextColourActive(text); }));
    else if (name == "ScrollPrevious")
        RegisterSlot(name, e_void_void, Void([this] { ScrollPrevious(); }));
    else if (name == "ScrollNext")
        RegisterSlot(name, e_void_void, Void([this] { ScrollNext(); }));
    else if (name == "ShowAll")
        RegisterSlot(name, e_void_int, Int([this](int value) { ShowAll(value); }));
    else if (name == "FocusFirstButton")
        RegisterSlot(name, e_void_int, Int([this](int) { FocusFirstOrLastItem(true); }));
    else if (name == "GrabKeyboardFocus")
        RegisterSlot(name, e_void_int, Int([this](int) { FocusContainer(); }));
    else
        return SmartComponent::RegisterSlotImpl(name);
    return true;
}

// --- build phases ----------------------------------------------------------------------

void SimpleFilledComponent::UpdateAfterChildrenLoading()
{
    // The drawables leave this component and serve as templates, from which CreateItem gives each
    // button its own copy.
    mDecorations = ReleaseExtraDrawables();
    const int columns = mData.mElemByRow;
    // The width of one column once the gaps are taken off. A width of 320 with 3 columns, padding
    // 10 and scale 1 gives (320 - 20) / 3 = 100. Without columns the division is avoided and the
    // cell width is not used.
    const float cell =
        columns > 0 ? (static_cast<float>(getWidth()) - static_cast<float>((columns - 1) * mData.mPadding) * mScale) /
                          static_cast<float>(columns)
                    : 0.0f;
    for (auto& decoration : mDecorations) {
        // Just these two kinds of drawable are stretched to the cell; others keep the bounds they
        // were loaded with.
        if (columns > 0 && (dynamic_cast<ADrawable*>(decoration.get()) != nullptr ||
                            dynamic_cast<DrawableLine*>(decoration.get()) != nullptr))
            decoration->SetBounds({0.0f, 0.0f, cell, static_cast<float>(mData.mItemH)});
        decoration->SetContext(GetContext());
    }
}

void SimpleFilledComponent::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    mMessagePopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<MessagePopup>(shared, "MessagePopup");
    const auto input = shared.mComponents.find("TextInputPopup");
    // This popup is optional: the pointer is null when no component has that name or when the one
    // found is of another type, so it needs a check before use.
    mTextInputPopup = input == shared.mComponents.end() ? nullptr : dynamic_cast<TextInputPopup*>(input->second);
    StepBack();
    mInitialised = true;
    // Kept from this moment on. SetItemNames does its own search instead, so it also works before
    // this phase has run.
    mZoomableAncestor = NearestZoomable(*this);
}

// --- names and selection --------------------------------------------------------------

std::vector<std::string> SimpleFilledComponent::GetSelectedNames() const
{
    // The set sorts the names and drops duplicates, and SetItemNames needs the sorted order for
    // its intersection. The add entry and the extra last element are left out because they are
    // commands, not names. Visibility is not tested here.
    std::set<std::string> names;
    const std::string add = GetAddItemText();
    for (const auto& item : mItems) {
        if (!item->GetToggleState())
            continue;
        const std::string& text = item->GetText();
        if (text == add || (mData.mLastElement && text == mData.mLastElementName))
            continue;
        names.insert(text);
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> SimpleFilledComponent::GetAllNames() const
{
    // Gives the texts in button order, including duplicates, the add entry, the last element and
    // the hidden spare buttons.
    std::vector<std::string> names;
    names.reserve(mItems.size());
    for (const auto& item : mItems)
        names.push_back(item->GetText());
    return names;
}

bool SimpleFilledComponent::IsNameMatching(const std::string&) const
{
    // Every name matches here, so with this answer UpdateItem neither hides nor dims a button for
    // failing to match.
    return true;
}

bool SimpleFilledComponent::IsNameSelected(const std::string& name) const
{
    // Since GetSelectedNames skips the add entry and the last element, those two count as
    // unselected and UpdateItem switches their toggles off. The name set is rebuilt on each call,
    // so updating n buttons costs n passes over the whole list.
    const std::vector<std::string> selected = GetSelectedNames();
    return std::find(selected.begin(), selected.end(), name) != selected.end();
}

bool SimpleFilledComponent::IsNameDisabled(const std::string& name) const
{
    // A name counts as disabled when its button or any ancestor of that button is disabled. With
    // duplicate texts one disabled button is enough, and an unknown name gives false.
    for (const auto& item : mItems)
        if (item->GetText() == name)
            for (const juce::Component* c = item.get(); c != nullptr; c = c->getParentComponent())
                if (!c->isEnabled())
                    return true;
    return false;
}

std::vector<std::string> SimpleFilledComponent::GetVisibleNames() const
{
    std::vector<std::string> names;
    const std::string add = GetAddItemText();
    for (const auto& item : mItems) {
        const std::string& text = item->GetText();
        // isVisible reads the button's own flag, so the result does not depend on whether the list
        // itself is on screen.
        if (item->isVisible() && text != add && !(mData.mLastElement && text == mData.mLastElementName))
            names.push_back(text);
    }
    // Sorted for std::set_intersection in SetItemNames; std::unique also needs equal names to be
    // neighbours.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string SimpleFilledComponent::JoinedSelectedNames() const
{
    return Join(GetSelectedNames());
}

void SimpleFilledComponent::EmitSelectedNames()
{
    // The test saves building the joined string when nobody has registered the signal.
    if (mSelectedNamesSignal != nullptr)
        DeclarativeUI::EmitOwnedSignal(mSelectedNamesSignal, JoinedSelectedNames());
}

void SimpleFilledComponent::EmitIsEmpty()
{
    // The list counts as empty when the visible count equals mEmptyCount, which need not be zero:
    // a list that holds nothing but fixed entries can then report 1.
    DeclarativeUI::EmitOwnedSignal(mIsEmpty, mVisibleCount == mEmptyCount ? 1 : 0);
}

void SimpleFilledComponent::SelectItems(const std::vector<std::string>& names, bool notify)
{
    for (const auto& item : mItems) {
        // This replaces the selection rather than adding to it: a button whose text is not in the
        // names is switched off, so an empty list clears everything. Colours that depend on the
        // selection are left to UpdateItem.
        item->SetToggleState(std::find(names.begin(), names.end(), item->GetText()) != names.end());
        item->repaint();
        if (notify)
            EmitSelectedNames();
    }
}

void SimpleFilledComponent::AddOrRemoveName(bool added, const std::string& name, bool, bool notify)
{
    // The add entry is not a real name, so it is neither recorded nor reported.
    if (name.empty() || name == GetAddItemText())
        return;
    // Holds one entry per name, with the latest state winning: adding "a" and then removing it
    // leaves ("a", 0) at the position of the first change. The button's toggle is not touched
    // here; callers set it themselves.
    if (mChangeTracking) {
        const auto found = std::find_if(mPendingChanges.begin(), mPendingChanges.end(),
                                        [&name](const auto& change) { return change.first == name; });
        if (found == mPendingChanges.end())
            mPendingChanges.emplace_back(name, added ? 1 : 0);
        else
            found->second = added ? 1 : 0;
    }
    if (notify)
        DeclarativeUI::EmitOwnedSignal(mAddOrRemoveNames, name, added ? 1 : 0);
    // Sent even when notify is false, and after AddOrRemoveNames, so a receiver of both learns of
    // the single change first.
    EmitSelectedNames();
}

void SimpleFilledComponent::AddNames(const std::vector<std::string>& names, bool commandKey, bool notify)
{
    for (const std::string& name : names)
        AddOrRemoveName(true, name, commandKey, notify);
}

void SimpleFilledComponent::ClearSelection(bool)
{
    // The toggles have to go off first, because UpdateItem reads the selection back from them.
    // Hidden spare buttons are switched off as well, but only those in use need a new look.
    SelectItems({}, false);
    for (size_t i = 0; i < mVisibleCount && i < mItems.size(); ++i)
        UpdateItem(i);
}

void SimpleFilledComponent::ConfirmNewName(const std::string& name)
{
    // Switched on before the list is refilled, since UpdateItem works out the selection from the
    // toggles.
    for (const auto& item : mItems)
        if (item->GetText() == name)
            item->SetToggleState(true);
    std::vector<std::string> names;
    for (const auto& item : mItems)
        names.push_back(item->GetText());
    const std::string add = GetAddItemText();
    // Makes sure the list ends with the add entry. With buttons "a", "b", "new" and the name
    // "new", the add entry is appended after "new". With "a", "b", "a" and the name "a", the name
    // already exists earlier, so the last "a" is turned back into the add entry and no duplicate
    // stays.
    if (names.empty() || names.back() != add) {
        if (!names.empty() && std::find(names.begin(), names.end() - 1, name) != names.end() - 1)
            names.back() = add;
        else
            names.push_back(add);
    }
    SetItemNames(names, false, true);
    // Emitted directly, not through AddOrRemoveName, so the new name does not enter
    // mPendingChanges, which the refill has just cleared.
    DeclarativeUI::EmitOwnedSignal(mAddOrRemoveNames, name, 1);
}

juce::Colour SimpleFilledComponent::GetItemColour(size_t, bool selected) const
{
    // The active colour is used for the plain background just in obscure mode. In the other modes
    // the selected look comes from the on-state colour set in ApplyItemColours.
    if (mData.mNotMatching == kObscure && selected)
        return mData.mItemActiveColour;
    return mData.mItemBgColour;
}

// --- clicks ------------------------------------------------------------------------------

bool SimpleFilledComponent::CommandKeyFor(const juce::MouseEvent& e) const
{
    // Both the list's own switch and the loaded attribute must allow it. JUCE's isCommandDown
    // means Cmd on macOS and Ctrl on other systems.
    return mCommandKeySelection && mData.mMultipleSelectionUsingCommand && e.mods.isCommandDown();
}

void SimpleFilledComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    if (component == nullptr)
        return;
    // The extra last element is recognised by its position, as the last button in use. The lower
    // bound keeps mVisibleCount - 1 from wrapping below zero and the upper one keeps the index
    // inside the pool. Such a click sends its own signal and leaves the selection signals alone.
    if (mData.mLastElement && mVisibleCount >= 1 && mVisibleCount <= mItems.size() &&
        component == mItems[mVisibleCount - 1].get()) {
        DeclarativeUI::EmitOwnedSignal(mLastAdditionalElementClicked);
        return;
    }
    const bool commandKey = CommandKeyFor(e);
    // Nothing is toggled here: the state passed on is the one the clicked button already shows.
    // The change of name is recorded and reported before the two general click signals go out.
    const auto report = [this, commandKey](bool on, const std::string& text) {
        AddOrRemoveName(on, text, commandKey, true);
        DeclarativeUI::EmitOwnedSignal(mElementClicked);
        DeclarativeUI::EmitOwnedSignal(mElementClickedString, text);
    };
    const std::string titlePart = getName().toStdString() + kTitleMiddle;
    auto* button = dynamic_cast<Button*>(component);
    if (button == nullptr)
        return;
    if (auto* item = dynamic_cast<EditableButton*>(component); item != nullptr && IsItemButton(item)) {
        report(item->GetToggleState(), item->GetText());
        return;
    }
    // A title button is not in mItems, so it is recognised by the middle part that TitleName puts
    // into its name. Its text is the item's name, so the report has the same form as for the item
    // itself.
    if (component->getName().toStdString().find(titlePart) != std::string::npos)
        report(button->GetToggleState(), button->Text().GetText());
}

void SimpleFilledComponent::onSmartComponentDoubleClicked(SmartComponent*, const juce::MouseEvent& e)
{
    // Passes this list as the source, so outer listeners see the list and not the button inside
    // it.
    ForEachListener([this, &e](ISmartComponentListener* listener) { listener->onSmartComponentDoubleClicked(this, e); });
}

// --- items ---------------------------------------------------------------------------------

std::vector<EditableButton*> SimpleFilledComponent::GetItemButtons() const
{
    // The pointers do not own the buttons and hold until mItems is cleared. Hidden spare buttons
    // are included, so SetItemEditLimits reaches them too.
    std::vector<EditableButton*> items;
    items.reserve(mItems.size());
    for (const auto& item : mItems)
        items.push_back(item.get());
    return items;
}

EditableButton* SimpleFilledComponent::GetItem(size_t index) const
{
    return index < mItems.size() ? mItems[index].get() : nullptr;
}

bool SimpleFilledComponent::IsItemButton(const SmartComponent* component) const
{
    return std::any_of(mItems.begin(), mItems.end(), [component](const auto& item) { return item.get() == component; });
}

bool SimpleFilledComponent::IsItemOrItsTitle(const EditableButton& item, const SmartComponent* component) const
{
    // The null test is needed: FindTitle returns null for an item without a title, and that would
    // otherwise equal a null component.
    return component != nullptr && (&item == component || FindTitle(item) == component);
}

void SimpleFilledComponent::ShowItemAsSelected(const SmartComponent* component)
{
    // Refreshes the matching item from its present toggle state and does not switch it on. A title
    // leads to the item it belongs to.
    for (size_t index = 0; index < mItems.size(); ++index)
        if (IsItemOrItsTitle(*mItems[index], component))
            UpdateItem(index);
}

bool SimpleFilledComponent::IsItemOrTitle(const SmartComponent* component) const
{
    return std::any_of(mItems.begin(), mItems.end(),
                       [&](const auto& item) { return IsItemOrItsTitle(*item, component); });
}

void SimpleFilledComponent::SetItemHelpSuffix(const std::string& suffix)
{
    // Stored as well as applied, so SetItemNames adds the suffix again when spare buttons come
    // back into use or texts change.
    mHelpText = suffix;
    for (size_t i = 0; i < mVisibleCount && i < mItems.size(); ++i)
        mItems[i]->SetAccessibilityInfo(mItems[i]->GetText() + mHelpText, {}, {}, false);
}

bool SimpleFilledComponent::HasPositiveBorder() const
{
    return Border().GetThickness() > 0.0f;
}

juce::Colour SimpleFilledComponent::HighlightBorderColour(juce::Colour colour) const
{
    // Turns a fraction into 0 to 255: 0.6 becomes 153, and 1.5 is held at 255 instead of wrapping
    // when cast to eight bits. That cast also picks the JUCE overload that takes a byte, not the
    // one that takes a float.
    const int alpha = juce::jlimit(0, 255, static_cast<int>(std::lround(mData.mHighlightAlpha * 255.0f)));
    return colour.withAlpha(static_cast<juce::uint8>(alpha));
}

void SimpleFilledComponent::ApplyItemBorderColours(Button& item) const
{
    if (!HasPositiveBorder())
        return;
    // Without an active border colour the active text colour is used at full strength for selected
    // items and with the highlight alpha for hover. With one, an explicit hover colour wins, and
    // failing that the active colour is faded.
    const juce::Colour active = mData.mBorderColourActive;
    item.SetBorderColourOfState(true, active != kUnsetColour ? active : mData.mTextColourActive);
    juce::Colour hover;
    if (active == kUnsetColour)
        hover = HighlightBorderColour(mData.mTextColourActive);
    else
        hover = mData.mBorderHoverColour != kUnsetColour ? mData.mBorderHoverColour : HighlightBorderColour(active);
    item.SetHoverBorderColours(hover, hover);
}

void SimpleFilledComponent::ApplyItemColours(Button& item)
{
    const float widgetScale = GetScale();
    // The lower limit prevents a division by zero further down when an item has no scale yet.
    const float itemScale = std::max(item.GetScale(), 0.0001f);
    ButtonAttributes rec;
    rec.mTrigOnMouseDown = true;
    rec.mTextColourActive = mData.mTextColourActive;
    rec.mTextColourHover = mData.mTextColourHover;
    rec.mBgColourActive = mData.mItemActiveColour;
    rec.mBorderColourActive = mData.mBorderColourActive;
    rec.mBorderColourHover = mData.mBorderHoverColour;
    rec.mHoverActiveColour = mData.mHoverActiveColour;
    rec.mImgOn = mData.mItemBgImgOn;
    rec.mImgOff = mData.mItemBgImgOff;
    rec.mImgDisable = mData.mItemBgImgDisable;
    // Without a hover image of its own, a state keeps its normal image under the mouse instead of
    // showing none.
    rec.mImgHoverOn = mData.mItemBgImgOnHover.empty() ? mData.mItemBgImgOn : mData.mItemBgImgOnHover;
    rec.mImgHoverOff = mData.mItemBgImgOffHover.empty() ? mData.mItemBgImgOff : mData.mItemBgImgOffHover;
    const juce::Rectangle<int> bounds = item.getBounds();
    item.SetToggleAttributes(rec);
    item.setBounds(bounds); // state images must not resize the item
    item.SetTextColourOfState(false, Text().GetColour());
    item.SetBackgroundColourOfState(false, mData.mItemBgColour);
    item.SetBackgroundColourOfState(true, mData.mItemActiveColour);
    item.Background().SetColour(mData.mItemBgColour);
    if (mData.mItemHoverColour != kUnsetColour) {
        item.GetHoverDrawable().Background().SetColour(mData.mItemHoverColour);
        item.SetRepaintOnMouseActivity(true);
    } else {
        // Buttons can be restyled, so a hover colour from before has to be cleared and not just
        // left unset.
        item.GetHoverDrawable().Background().ClearColour();
    }
    item.SetBorderColourOfState(false, Border().GetColour());
    // The size is multiplied by the list's scale and divided by the item's, which expresses it in
    // the item's own units. A thickness of 2 with list scale 1.5 and item scale 0.5 is set as 6.
    // The corner radius below follows the same rule.
    item.Border().SetThickness(static_cast<float>(mData.mItemBorderThickness) * widgetScale / itemScale);
    item.SetCornerFlags(GetCornerFlags());
    item.SetCornerRadius(static_cast<float>(mData.mItemRoundedCornersSize) * widgetScale / itemScale);
    item.SetTextShown(IsTextShown());
    item.mDisableColour = mData.mItemDisableColour;
    item.GetDisableDrawable().Background().SetColour(mData.mItemBgDisableColour);
    item.GetDisableDrawable().Border().SetColour(mData.mItemBorderDisableColour);
    item.GetDisableDrawable().Text().SetColour(GetDisableDrawable().Text().GetColour());
    // Comes after both state colours are set, so the visible text takes the one that fits the
    // present toggle.
    item.SetTextColour(item.GetTextColourOfState(item.GetToggleState()));
    // UpdateTitle also uses this method, so title buttons report their clicks to the list as well.
    // RemoveForeignChildren ends that link when it takes a title out.
    item.AddListener(this);
}

void SimpleFilledComponent::SetItemEditLimits(int maxLength, const std::string& allowedCharacters)
{
    // Kept in members so that CreateItem can give the same limits to buttons made later.
    mMaxLength = maxLength;
    mAllowedCharacters = allowedCharacters;
    for (EditableButton* item : GetItemButtons()) {
        item->mMaxLength = maxLength;
        item->mAllowedCharacters = allowedCharacters;
    }
}

void SimpleFilledComponent::CreateItem(size_t index)
{
    auto item = std::make_unique<EditableButton>(getName().toStdString() + kItemMiddle + std::to_string(index), false);
    item->SetContext(GetContext());
    // The button starts as a square of the scaled item height: 20 at scale 1.5 gives 30 by 30.
    const int h = static_cast<int>(static_cast<float>(mData.mItemH) * mScale);
    item->setSize(h, h);
    item->Text().SetBaseFont(Text().GetBaseFont());
    item->Text().SetFontSize(Text().GetFontSize());
    if (!mData.mIcon.mIconText.empty())
        item->SetIconAttributes(mData.mIcon);
    ApplyItemColours(*item);
    item->mMaxDisplayLength = mData.mNbCharBeforeEllipsize;
    item->mAllowedCharacters = mAllowedCharacters;
    item->mMaxLength = mMaxLength;
    item->SetBorderOffset(GetBorderOffset());
    item->Text().SetJustification(Text().GetJustification());
    // Runs after ApplyItemColours, which sets the border for the off state; the on-state and hover
    // borders are added here.
    if (HasPositiveBorder()) {
        item->SetBorderShown(true);
        ApplyItemBorderColours(*item);
    }
    // Each button owns its drawables, so the templates are copied. One that cannot be copied gives
    // null and is skipped.
    for (const auto& decoration : mDecorations)
        if (auto copy = DeclarativeUI::CopyDrawable(decoration.get()))
            item->AddExtraDrawable(std::move(copy));
    item->LayoutChildren();
    // JUCE stores a plain pointer and does not take ownership, so the button has to go into mItems
    // as well. The pointer must be taken before the move empties the local variable.
    addAndMakeVisible(item.get());
    mItems.push_back(std::move(item));
}

void SimpleFilledComponent::SetItemCount(size_t count)
{
    const size_t before = mItems.size();
    // The pool grows when needed and does not shrink: a smaller count creates nothing and leads to
    // hiding below.
    for (size_t i = before; i < count; ++i)
        CreateItem(i);
    const int v = mData.mElemByRow;
    if (mData.mSeparator && v > 0) {
        // One separator per full row, continuing where the last growth stopped. With 4 per row,
        // going from 0 to 9 items makes rows 0 and 1; going on to 14 adds row 2. Writing r + 1
        // avoids subtracting from an unsigned zero when there is no full row.
        for (size_t r = before / static_cast<size_t>(v); r + 1 <= count / static_cast<size_t>(v); ++r) {
            auto separator =
                std::make_unique<SmartComponent>(getName().toStdString() + kItemMiddle + std::to_string(r));
            // Truncation could give 0 at a small scale, for example 2 * 0.4, so the height is kept
            // at 1 or more.
            separator->setSize(getWidth(), std::max(1, static_cast<int>(2.0f * mScale)));
            separator->Background().SetColour(mData.mSeparatorColour);
            separator->SetContext(GetContext());
            // Added without being made visible, so a separator stays hidden until something shows
            // it.
            addChildComponent(separator.get());
            mSeparators.push_back(std::move(separator));
        }
    }
    const size_t previous = mVisibleCount;
    if (previous < count) {
        // Just the spare buttons need showing, since CreateItem makes new ones visible. With 2 in
        // use, 5 in the pool and 7 wanted, this shows 2 to 4, while 5 and 6 have just been
        // created.
        for (size_t i = previous; i < std::min(before, count); ++i)
            mItems[i]->setVisible(true);
    } else {
        for (size_t i = count; i < std::min(mItems.size(), previous); ++i) {
            EditableButton& item = *mItems[i];
            // Applies just when the list is emptied altogether, and comes before hiding so that
            // the button gets the Tab key while it is still visible.
            if (count == 0 && !mArrowKeyNavigation && mAccessibilityLayer != nullptr)
                item.keyPressed(juce::KeyPress(juce::KeyPress::tabKey));
            item.setVisible(false);
            // Titles have this list as their JUCE parent, not the button, so hiding the button
            // would leave them on screen.
            for (const auto& child : item.GetSmartChildren())
                if (child.child != nullptr)
                    child.child->setVisible(false);
        }
    }
    // Has to be updated before EmitIsEmpty, which reads it.
    mVisibleCount = count;
    EmitIsEmpty();
    // Reports 1 when everything fits in one row: with 5 per row, 5 items give 1 and 6 give 0.
    const int fits = v >= static_cast<int>(count) ? 1 : 0;
    DeclarativeUI::EmitOwnedSignal(mDisableNext, fits);
    DeclarativeUI::EmitOwnedSignal(mHideSeeAll, fits);
}

void SimpleFilledComponent::SetItemNames(const std::vector<std::string>& names, bool trackChanges, bool clearChanges)
{
    // A copy, so the extra last element can be appended without touching the caller's list.
    std::vector<std::string> shown = names;
    if (mData.mLastElement)
        shown.push_back(mData.mLastElementName);
    // Buttons must exist before the loop gives them texts; after this call the pool is at least as
    // large as the list.
    SetItemCount(shown.size());
    const std::string add = GetAddItemText();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i >= mItems.size())
            throw std::out_of_range(kIndexError);
        EditableButton& item = *mItems[i];
        item.SetText(shown[i]);
        item.SetAccessibilityInfo(shown[i] + mHelpText, {}, {}, false);
        // A reused button may change roles here. One that now holds the add entry becomes
        // editable, while one that held it before has its editing ended and its editor disabled.
        if (shown[i] == add) {
            item.mEditable = true;
            if (TextBox* editor = item.GetEditor())
                editor->setEnabled(true);
        } else {
            item.CancelEditing();
            if (TextBox* editor = item.GetEditor()) {
                editor->setEnabled(false);
                editor->CommitText();
                editor->SetEditing(false);
            }
            item.mEditable = false;
        }
        // Removes the icon and text offset left by an earlier name. SetupItem runs after these
        // resets, so what it sets is kept.
        item.SetTextX(0.0f);
        item.SetIconText({});
        item.UpdateIconLayout();
        item.Text().SetJustification(Text().GetJustification());
        SetupItem(item, shown[i], static_cast<int>(i));
        // Needs the new text in place, since the name decides selection, image and title.
        UpdateItem(i);
    }
    EmitTitleColour();
    LayoutChildren();
    // Decides whether AddOrRemoveName records changes from now on. Without clearChanges, entries
    // recorded earlier stay in the list.
    mChangeTracking = trackChanges;
    if (clearChanges)
        mPendingChanges.clear();
    if (HasSignal(BuiltInSignal::ComponentChanged)) {
        const std::vector<std::string> selected = GetSelectedNames();
        const std::vector<std::string> visible = GetVisibleNames();
        std::vector<std::string> both;
        // Both inputs must be sorted, and both getters see to that. With "a" and "c" selected and
        // "b" and "c" visible, the signal carries "c", so selected names that are hidden are not
        // reported.
        std::set_intersection(selected.begin(), selected.end(), visible.begin(), visible.end(),
                              std::back_inserter(both));
        Raise(BuiltInSignal::ComponentChanged, Join(both));
    }
    // Refitting waits until the layout is done and is skipped while the ancestor is not on screen.
    if (ZoomableComponent* zoomable = NearestZoomable(*this); zoomable != nullptr && zoomable->isShowing())
        zoomable->FitToAttachedComponent();
}

void SimpleFilledComponent::UpdateItem(size_t index)
{
    if (index >= mItems.size())
        throw std::out_of_range(kIndexError);
    EditableButton& item = *mItems[index];
    const std::string name = item.GetText();
    // Read before any toggle is changed below. With duplicate texts, one selected button makes its
    // twins selected when they are updated.
    bool selected = IsNameSelected(name);
    const bool matching = IsNameMatching(name);
    const bool inUse = index < mVisibleCount;
    switch (mData.mNotMatching) {
    case kHide:
        item.setVisible(matching && inUse);
        // A name filtered out in this mode also loses its selection, and the title and
        // OnItemUpdated below receive the changed value.
        if (!matching)
            selected = false;
        item.SetToggleState(selected);
        break;
    case kObscure: {
        item.setVisible(inUse);
        item.SetToggleState(selected);
        const juce::Colour text = Text().GetColour();
        // Names that do not match are drawn at alpha 0x66, which is 102 of 255 or 40 percent. A
        // selected one keeps its full colour and stays enabled, so it can still be switched off by
        // a click.
        item.SetTextColourOfState(false, !matching && !selected ? text.withAlpha(static_cast<juce::uint8>(0x66)) : text);
        item.setEnabled(matching || selected);
        item.Background().SetColour(GetItemColour(index, selected));
        break;
    }
    default:
        item.setVisible(inUse);
        item.SetToggleState(selected);
        item.Background().SetColour(GetItemColour(index, selected));
        break;
    }
    // In the filtering modes mShowSelectedOnly overrides the visibility set above and hides every
    // unselected button. This has to follow the switch, which settles the toggle.
    if (mData.mNotMatching != kShow) {
        if (mShowSelectedOnly && !item.GetToggleState())
            item.setVisible(false);
        else if (mData.mNotMatching == kObscure)
            item.setVisible(inUse);
    }
    item.SetTextShown(!mData.mElementResize);
    if (mData.mElementResize) {
        item.mCheckBounds = false;
        if (mElementBoundsList.size() == 4) {
            // The first two values are added to the button's present position and the last two
            // replace its size. With {5, 0, 40, 20} and scale 2, a button at x 100 goes to x 110
            // and becomes 80 by 40.
            const auto& b = mElementBoundsList;
            item.setBounds(static_cast<int>(item.getX() + b[0] * mScale), static_cast<int>(item.getY() + b[1] * mScale),
                           static_cast<int>(b[2] * mScale), static_cast<int>(b[3] * mScale));
        }
        const std::string path = GetItemImagePath(name, false, true);
        if (!path.empty()) {
            item.SetImagePath("bg-image", path);
        } else {
            // The button may still carry the images of an earlier name, so they are removed when
            // this name has none.
            item.EraseImage("bg-image");
            item.EraseImage("bg-image-hover");
        }
    }
    if (mData.mDisplayTitleOutOfElement)
        UpdateTitle(item, name, selected, matching);
    OnItemUpdated(item, name, selected, matching);
    item.repaint();
    if (!mArrowKeyNavigation && mAccessibilityLayer != nullptr)
        AddToAccessibilityLayer(item);
}

void SimpleFilledComponent::AddToAccessibilityLayer(EditableButton& item)
{
    // UpdateItem runs many times for the same button, and this keeps it from being entered in the
    // layer twice.
    if (item.mAccessibilityLayer != nullptr)
        return;
    // The items follow the list in its layer, in their order.
    const int listIndex = mAccessibilityLayer->IndexOf(this);
    const int count = static_cast<int>(mAccessibilityLayer->GetComponents().size());
    // With the list at index 3 and an offset of 1 the button goes to 4, and the next one to 5. The
    // position is capped at the end of the layer, which is also used when the list is not in the
    // layer itself.
    const int position = listIndex < 0 ? count : std::min(listIndex + mAccessibilityInsertOffset, count);
    // The offset moves on only after a successful insertion, so a refused button leaves no gap.
    if (mAccessibilityLayer->AddComponent(&item, position))
        ++mAccessibilityInsertOffset;
}

std::string SimpleFilledComponent::TitleName(const std::string& itemName) const
{
    return getName().toStdString() + kTitleMiddle + itemName;
}

SmartComponent* SimpleFilledComponent::FindTitle(const EditableButton& item) const
{
    // The name is built from the item's present text, so once the text changes the old title is no
    // longer found here and counts as foreign. The returned pointer is owned by the item.
    const std::string title = TitleName(item.GetText());
    for (const auto& child : item.GetSmartChildren())
        if (child.name == title)
            return child.child.get();
    return nullptr;
}

void SimpleFilledComponent::RemoveForeignChildren(EditableButton& item, const std::string& titleName,
                                                  const std::string& expanderName)
{
    // Names are gathered first because releasing a child changes the collection being walked.
    std::vector<std::string> foreign;
    for (const auto& child : item.GetSmartChildren())
        if (child.name != titleName && child.name != expanderName)
            foreign.push_back(child.name);
    for (const std::string& name : foreign) {
        // The local pointer now owns the child and destroys it at the end of this pass, so every
        // link to it has to be undone before then.
        std::unique_ptr<SmartComponent> child = item.ReleaseSmartChildByName(name);
        if (child == nullptr)
            continue;
        child->RemoveListener(this);
        // A list inside the child (a type's subtypes) leaves its category first.
        if (!child->GetSmartChildren().empty())
            if (auto* list = dynamic_cast<SmartFilledComponent*>(child->GetSmartChildren().front().child.get())) {
                // The controller must let go of the list before the list is destroyed along with
                // the child.
                if (SmartFilledController* controller = list->GetController())
                    controller->DetachView(list);
                list->RemoveListener(this);
            }
        // A title's JUCE parent is the list and not the item, so the parent is asked for instead
        // of assumed.
        if (child->getParentComponent() != nullptr)
            child->getParentComponent()->removeChildComponent(child.get());
    }
}

void SimpleFilledComponent::UpdateTitle(EditableButton& item, const std::string& name, bool selected, bool matching)
{
    const std::string titleName = TitleName(name);
    // Clears out titles of earlier names before the search, keeping the title and the expander
    // that belong to this name.
    RemoveForeignChildren(item, titleName, getName().toStdString() + kExpanderMiddle + name);
    SmartComponent* title = FindTitle(item);
    const float ratio = mData.mTitleFontsizeRatio;
    const auto titleFont = [&item, ratio] {
        juce::Font font = item.Text().GetFont();
        // The title size follows the item's: 20 with a ratio of 0.8 gives 16. The lower limit
        // keeps the font height above zero.
        font.setHeight(std::max(0.1f, item.Text().GetFontSize() * ratio));
        return font;
    };
    // What the two kinds of title share.
    const auto prepare = [this, &item, &titleFont](SmartComponent& created) {
        created.mCheckBounds = false;
        created.SetContext(GetContext());
        created.Text().SetJustification(mData.mTitleJustification);
        created.Text().SetBaseFont(item.Text().GetBaseFont());
        created.Text().SetFontSize(titleFont().getHeight());
        created.Text().SetLayout(TextDrawable::MultiLine);
    };
    const std::vector<int>& b = mTitleBoundsList;
    // Without four valid bounds the title covers the whole item.
    const int tx = b.size() == 4 ? b[0] : 0;
    const int ty = b.size() == 4 ? b[1] : 0;
    const int tw = b.size() == 4 ? b[2] : item.getWidth();
    const int th = b.size() == 4 ? b[3] : item.getHeight();
    if (mData.mIsTitleButton) {
        if (auto* button = dynamic_cast<Button*>(title)) {
            button->SetToggleState(selected);
        } else {
            auto created = std::make_unique<Button>(titleName, 1);
            prepare(*created);
            ApplyItemColours(*created);
            created->SetBorderColourOfState(true, mData.mBorderColourActive);
            created->SetHoverBorderColours(mData.mBorderColourActive.withAlpha(static_cast<juce::uint8>(0x99)),
                                           mData.mBorderColourActive.withAlpha(static_cast<juce::uint8>(0x99)));
            created->SetBorderShown(true);
            created->Border().SetThickness(BorderWidth());
            // A title button is as wide as its text plus 20, so the width from the bounds applies
            // to plain titles alone.
            const int width = static_cast<int>(std::ceil(titleFont().getStringWidthFloat(juce::String::fromUTF8(name.c_str())))) + 20;
            created->setBounds(static_cast<int>(item.getX() + tx * mScale), static_cast<int>(item.getY() + ty * mScale),
                               width, static_cast<int>(th * mScale));
            // Ownership and display are split: the item owns the title, while the list becomes its
            // JUCE parent. That is why its bounds add the item's position, and why visibility and
            // enabling are handled separately.
            title = item.AddSmartChild(std::move(created));
            addAndMakeVisible(title);
            static_cast<Button*>(title)->SetToggleState(true);
        }
    } else if (title == nullptr) {
        auto created = std::make_unique<SmartComponent>(titleName);
        // A plain title lets clicks through to whatever lies beneath it, so it does not block the
        // item.
        created->setInterceptsMouseClicks(false, false);
        prepare(*created);
        created->GetDisableDrawable().Text().SetColour(item.GetDisableDrawable().Text().GetColour());
        created->setBounds(static_cast<int>(item.getX() + tx * mScale), static_cast<int>(item.getY() + ty * mScale),
                           static_cast<int>(tw * mScale), static_cast<int>(th * mScale));
        title = item.AddSmartChild(std::move(created));
        addAndMakeVisible(title);
    }
    title->SetText(name);
    const juce::Colour own = Text().GetColour();
    title->SetTextColour(selected && mData.mTextColourActive != kUnsetColour ? mData.mTextColourActive : own);
    bool enabled = true;
    // The title is not a JUCE child of the item and does not inherit its disabled state, so that
    // state is gathered from the item and its ancestors and set directly.
    for (const juce::Component* c = &item; c != nullptr; c = c->getParentComponent())
        enabled = enabled && c->isEnabled();
    title->setEnabled(enabled);
    title->setVisible(matching);
}

float SimpleFilledComponent::BorderWidth() const
{
    if (!HasPositiveBorder())
        return 0.0f;
    // A border that exists is at least 0.1 wide however small the scale; without one the result is
    // exactly zero.
    return std::max(0.1f, Border().GetThickness() * GetScale());
}

// --- images and colours -------------------------------------------------------------------

std::string SimpleFilledComponent::GetItemImagePath(const std::string& name, bool hover, bool useDefault)
{
    // Hover images have their own cache entry: "bass" and "bass_hover" are looked up apart.
    const std::string key = hover ? name + "_hover" : name;
    if (const auto cached = mImagePathCache.find(key); cached != mImagePathCache.end())
        return cached->second;
    if (mData.mImagePath.empty())
        return {};
    // The parts are joined as they are, so mImagePath has to end with a separator. With "img/",
    // "bass" and "png", a hover lookup tries "img/hover/bass.png" and then, if allowed,
    // "img/hover/default.png".
    const std::string folder = mData.mImagePath + (hover ? "hover/" : "");
    OndrelImageManager& images = *OndrelImageManager::GetInstance();
    std::string found;
    if (!images.GetImageFullPath(folder + name + "." + mData.mImageType, found, false, false) &&
        !(useDefault && images.GetImageFullPath(folder + "default." + mData.mImageType, found, false, false)))
        return {};
    // Only successful lookups are stored, so a missing image is searched for again on the next
    // call.
    mImagePathCache[key] = found;
    return found;
}

void SimpleFilledComponent::EmitTitleColour()
{
    juce::Colour colour;
    // With nothing selected the title's normal colour applies and falls back to the list's text
    // colour; with a selection the selected colour applies and falls back to the active text
    // colour.
    if (GetSelectedNames().empty())
        colour = mData.mTitleTextColour != kUnsetColour ? mData.mTitleTextColour : Text().GetColour();
    else
        colour = mData.mTitleTextSelectedColour != kUnsetColour ? mData.mTitleTextSelectedColour
                                                                : mData.mTextColourActive;
    // The colour travels as ARGB hex text, for example "ffff0000" for opaque red, a form that
    // SetTextColourActive can read back.
    if (mUpdateListenersColor != nullptr)
        DeclarativeUI::EmitOwnedSignal(mUpdateListenersColor,
                                       juce::String::toHexString(static_cast<int>(colour.getARGB())).toStdString());
}

void SimpleFilledComponent::SetTextColourActive(const std::string& text)
{
    // strtoul sets errno on overflow but does not reset it on success, so an old error would make
    // a good value look bad.
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    // The whole text must be hex digits that fit in 32 bits: "ff00ff00" is accepted, while
    // "#ff0000" or an empty text sets the colour back to unset. The explicit limit matters where
    // unsigned long has 64 bits. Alpha comes first, so "ff0000" is read with alpha 0.
    const bool valid = !text.empty() && end != text.c_str() && *end == '\0' && errno == 0 && value <= 0xFFFFFFFFul;
    const juce::Colour colour = valid ? juce::Colour(static_cast<juce::uint32>(value)) : kUnsetColour;
    mData.mTextColourActive = colour;
    mData.mTitleTextSelectedColour = colour;
    // A border colour set in the attributes has priority; otherwise the border follows the new
    // text colour.
    const juce::Colour border = mData.mBorderColourActive != kUnsetColour ? mData.mBorderColourActive : colour;
    for (const auto& item : mItems) {
        item->SetTextColourOfState(true, colour);
        if (HasPositiveBorder()) {
            item->SetBorderColourOfState(true, border);
            item->SetHoverBorderColours(HighlightBorderColour(border), HighlightBorderColour(border));
        }
    }
    // Comes after the members are changed, because the title colour is worked out from them.
    EmitTitleColour();
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
