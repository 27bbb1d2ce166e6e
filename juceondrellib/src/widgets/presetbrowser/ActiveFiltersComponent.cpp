/*
 * Turns chips into filter removals: a click is matched to a chip's position, and that position
 * goes to the model as the filter's index. OnItemUpdated styles a chip either as a filter, with a
 * cross if the data asks for one, or as the trailing element, which stands for no filter. The
 * methods share mItems and mVisibleCount, the count of chips in use, which may be smaller than the
 * number of items. Keys that leave the row lead to the search bar through the page that the
 * model's controller knows.
 */
#include "widgets/presetbrowser/ActiveFiltersComponent.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/attributes/AttributeValue.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "PresetBrowser/filters/ActiveFiltersModel.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "widgets/buttons/Button.h"
#include "widgets/controls/EditableButton.h"
#include "widgets/presetbrowser/PresetBrowser.h"
#include "widgets/presetbrowser/SmartSearchBarPresetBrowser.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// The cross glyph fills this share of the cross.
constexpr float kCrossGlyphShare = 0.6f;

void SetAttribute(Button& button, const char* name, const AttributeValue& value)
{
    button.GetAttributesMap().GetEntry(name).setter(button, value);
}

} // namespace

ActiveFiltersComponent::ActiveFiltersComponent(const std::string& name, const SFilledComponentData& data)
    : SimpleFilledComponent(name, data)
{
    mHelpText = kHelpText;
}

ActiveFiltersComponent::~ActiveFiltersComponent() = default;

std::unique_ptr<ActiveFiltersComponent> ActiveFiltersComponent::Create(const rapidxml::xml_node<char>* node,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared& shared)
{
    return std::make_unique<ActiveFiltersComponent>(name, ParseSimpleFilledComponentAttributes(node, shared));
}

// With mLastElement set, the last chip in use is the trailing one: at mVisibleCount 3 that is
// mItems[2]. The range checks keep the index valid for an empty row.
bool ActiveFiltersComponent::IsTrailingElement(const SmartComponent* component) const
{
    return mData.mLastElement && mVisibleCount >= 1 && mVisibleCount <= mItems.size() &&
           component == mItems[mVisibleCount - 1].get();
}

// Both branches set the monostable flag and the two text colours, so a chip that changes between
// filter and trailing element keeps nothing of its former role.
void ActiveFiltersComponent::OnItemUpdated(EditableButton& chip, const std::string&, bool, bool)
{
    chip.SetToggleState(false);
    SetAttribute(chip, "text-color-hover", AttributeValue(mData.mTextColourActive));
    if (IsTrailingElement(&chip)) {
        SetAttribute(chip, "monostable", AttributeValue(true));
        chip.SetTextColourOfState(false, Text().GetColour());
        chip.SetTextColourOfState(true, Text().GetColour());
        // A count of 1 means that the trailing element stands alone, with no filter chip before
        // it, so it is hidden.
        if (mVisibleCount == 1)
            chip.setVisible(false);
        return;
    }
    SetAttribute(chip, "monostable", AttributeValue(false));
    chip.SetTextColourOfState(false, mData.mTitleTextColour);
    chip.SetTextColourOfState(true, mData.mTitleTextColour);
    if (mData.mCross && chip.GetRemoveButton() == nullptr)
        AddCross(chip);
}

void ActiveFiltersComponent::AddCross(EditableButton& chip)
{
    auto cross = std::make_unique<Button>(chip.getName().toStdString() + kCrossMiddle, 0);
    // A click on the cross is a click on the chip.
    cross->setInterceptsMouseClicks(false, false);
    cross->SetIconFont(kIconFont);
    cross->SetFont(juce::Font(), false);
    cross->SetTextColourOfState(false, mData.mTextColourActive);
    cross->SetTextColourOfState(true, mData.mTextColourActive);
    SetAttribute(*cross, "text-color-hover", AttributeValue(mData.mTextColourActive));
    cross->Background().SetColour(juce::Colour(kUnsetColour));
    cross->SetRepaintOnMouseActivity(true);
    cross->SetIconText(kCrossGlyph);
    // The plain pointer is taken before the move, which leaves the unique_ptr empty. The chip's
    // layout must run before the height is read below: a cross 20 high gets a glyph size of 12,
    // and a height of 0 counts as 1.
    Button* placed = cross.get();
    chip.SetRemoveButton(std::move(cross));
    chip.UpdateIconLayout();
    // The glyph follows the cross's own size (the chip places it, a square).
    SetAttribute(*placed, "icon-fontsize", AttributeValue(static_cast<double>(kCrossGlyphShare) *
                                                            std::max(1, placed->getHeight())));
    placed->UpdateIconLayout();
}

// Searches all items, with npos for no match. A focused child counts as its chip.
size_t ActiveFiltersComponent::FocusedChip() const
{
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    for (size_t i = 0; i < mItems.size() && focused != nullptr; ++i)
        if (mItems[i].get() == focused || mItems[i]->isParentOf(focused))
            return i;
    return std::string::npos;
}

PresetBrowser* ActiveFiltersComponent::Page() const
{
    PresetBrowserController* controller = mModel != nullptr ? mModel->GetBrowserController() : nullptr;
    return controller != nullptr ? dynamic_cast<PresetBrowser*>(controller->GetBrowserComponent()) : nullptr;
}

// False means that no page was found and nothing happened. With a page the result is true even
// when the search bar is absent or hidden, since the filter panels were closed.
bool ActiveFiltersComponent::HandOverToSearchBar(bool startEditing)
{
    PresetBrowser* page = Page();
    if (page == nullptr)
        return false;
    page->HideFilterPanels();
    SmartSearchBarPresetBrowser* bar = page->mSearchBar;
    if (bar != nullptr && bar->isShowing()) {
        if (startEditing)
            bar->StartEditing();
        else
            DeclarativeUI::KeysRecord::Give(*bar);
    }
    return true;
}

bool ActiveFiltersComponent::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::tabKey && HandOverToSearchBar(false))
        return true;
    if (SmartSearchBar::IsUnmodified(key) && (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)) {
        const size_t focused = FocusedChip();
        const bool first = focused == 0;
        // The test for a count above 0 keeps the unsigned subtraction from wrapping. With three
        // chips in use, Right leaves the row at index 2 and Left at index 0; elsewhere the base
        // class gets the arrow.
        const bool last = focused != std::string::npos && mVisibleCount > 0 && focused == mVisibleCount - 1;
        if (((code == juce::KeyPress::leftKey && first) || (code == juce::KeyPress::rightKey && last)) &&
            HandOverToSearchBar(true))
            return true;
    }
    return SimpleFilledComponent::keyPressed(key);
}

void ActiveFiltersComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    if (component == nullptr)
        return;
    if (IsTrailingElement(component)) {
        // The base tells "LastAdditionalElementClicked".
        SimpleFilledComponent::onSmartComponentClicked(component, e);
        return;
    }
    const auto* chip = dynamic_cast<const EditableButton*>(component);
    if (chip == nullptr || mItems.empty() || mModel == nullptr)
        return;
    // The chips in use stand for the model's filters in order; one name may be active in two
    // categories, so the chip itself, not its text, tells which filter goes.
    for (size_t i = 0; i < std::min(mVisibleCount, mItems.size()); ++i)
        if (mItems[i].get() == chip) {
            // The loop index is the filter's index, so a click on the third chip removes filter 2.
            // Returning at once keeps the loop from reading the items after the model has changed.
            mModel->RemoveFilter(i, true);
            return;
        }
}

void ActiveFiltersComponent::onSmartComponentFocusGained(SmartComponent* component)
{
    if (mModel == nullptr || dynamic_cast<EditableButton*>(component) == nullptr)
        return;
    // Forced hover is how a focused chip shows itself to keyboard users. The focus-lost handler
    // has the same guard and takes the look away again.
    component->SetForcedHover(true);
    component->repaint();
}

void ActiveFiltersComponent::onSmartComponentFocusLost(SmartComponent* component)
{
    if (mModel == nullptr || dynamic_cast<EditableButton*>(component) == nullptr)
        return;
    component->SetForcedHover(false);
    component->repaint();
}

} // namespace Ondrel::JuceOndrelLib
