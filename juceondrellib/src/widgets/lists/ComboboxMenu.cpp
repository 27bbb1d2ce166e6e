// The combo box's popup menu: built from the display slots, shown without a
// modal loop, the choice applied when it closes.
#include "widgets/lists/Combobox.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "widgets/lists/ComboboxIconItem.h"
#include "Utils/PopupMenuRunner.h"

#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::kNoParamId;

namespace {

using IconItems = std::vector<std::unique_ptr<ComboboxIconItem>>;

// Indexes past the end of the list count as enabled, so the list may be shorter than the slot
// table: with {false, true}, slot 1 is disabled and slot 5 is not.
bool IsDisabled(const std::vector<bool>& bits, std::size_t index)
{
    return index < bits.size() && bits[index];
}

} // namespace

// Goes from display slot to parameter value to text. A text set in mItemTexts for that value wins
// over the controller's own item list, and a slot or value outside its table gives an empty
// string.
std::string Combobox::SlotText(unsigned slot)
{
    if (slot >= mDisplayToParam.size())
        return {};
    const unsigned p = mDisplayToParam[slot];
    // The largest unsigned value marks a slot with no parameter value behind it, so it has to be
    // caught before p is used as a key or an index.
    if (p == std::numeric_limits<unsigned>::max())
        return {};
    if (const auto item = mItemTexts.find(static_cast<int>(p)); item != mItemTexts.end())
        return item->second;
    const std::vector<std::string> texts = GetParameterController(kNoParamId).GetItemList();
    return p < texts.size() ? texts[p] : std::string();
}

// What ShowMenu builds: the menu, its icon items and the additional parameter's id.
class ComboboxMenu {
public:
    explicit ComboboxMenu(Combobox& box) : mBox(box) {}

    // Numbers the entries so that ApplyMenuResult can turn an id back into a slot by subtracting
    // one; id 0 stays free because JUCE reports it for a dismissed menu. With three main slots the
    // ids are 1 to 3, a submenu holding slots 3 and 4 gets 4 and 5, and the additional parameter
    // gets 6. This relies on the submenu slots following the main ones in order and without gaps.
    void Build(bool tablesKept)
    {
        DeclarativeUI::IParameterController& controller = mBox.GetParameterController(kNoParamId);
        const std::string header = mBox.mHeaderName.empty() ? controller.GetName() : mBox.mHeaderName;
        if (mBox.mHeaderShown)
            mMenu.addSectionHeader(header);
        const int current = mBox.mDisplayValue;
        for (uint64_t j = 0; j < mBox.mMainMenuSlotCount; ++j) {
            const auto slot = static_cast<unsigned>(j);
            const std::string text = mBox.SlotText(slot);
            // In a text menu the current item stays selectable even when its slot is disabled.
            const bool isCurrent = static_cast<int>(j) == current;
            if (mBox.mUsesIcon)
                AddIconItem(static_cast<int>(j) + 1, text, isCurrent);
            else
                mMenu.addItem(static_cast<int>(j) + 1, text, isCurrent || !IsDisabled(mBox.mDisabledItems, slot),
                              isCurrent && tablesKept);
        }
        int nextId = static_cast<int>(mBox.mMainMenuSlotCount) + 1;
        for (const ComboboxSubMenu& sub : mBox.mSubMenus) {
            juce::PopupMenu subMenu;
            for (const unsigned slot : sub.slots) {
                const bool isCurrent = static_cast<int>(slot) == current;
                subMenu.addItem(nextId++, mBox.SlotText(slot), isCurrent || !IsDisabled(mBox.mDisabledItems, slot),
                                isCurrent);
            }
            mMenu.addSubMenu(sub.title, subMenu, sub.enabled);
        }
        // The second entry's parameter appears as an on/off item, ticked above 0.5. Its id follows
        // the last slot id, so it can't collide with a choice.
        if (mBox.GetEntries().size() >= 2 && mBox.mHasAdditionalParameter) {
            const float value = mBox.GetParameterControllerAt(1).GetValue();
            mMenu.addSeparator();
            mAdditionalId = nextId;
            mMenu.addItem(nextId, mBox.GetParameterControllerAt(1).GetName(), true, value > 0.5f);
        }
        mMenu.setLookAndFeel(&mBox.getLookAndFeel());
    }

    juce::PopupMenu::Options Options() const
    {
        // The height is scaled and truncated, for example 30 at scale 1.5 gives 45. Zero leaves
        // the height to the look and feel, and in the default alignment a set height also forces a
        // single column.
        const int k = mBox.mItemHeight >= 1 ? static_cast<int>(mBox.GetScale() * static_cast<float>(mBox.mItemHeight)) : 0;
        if (!mBox.mAlignPopupRight)
            return juce::PopupMenu::Options()
                .withTargetComponent(&mBox)
                .withItemThatMustBeVisible(0)
                .withMinimumWidth(0)
                .withMaximumNumColumns(k > 0 ? 1 : 0)
                .withStandardItemHeight(k > 0 ? k : 0);
        // An empty area at the box's bottom right corner, in screen coordinates. It is set after
        // withTargetComponent, which would otherwise replace it with the bounds of the whole box.
        const juce::Point<int> corner = mBox.getScreenBounds().getBottomRight();
        return juce::PopupMenu::Options()
            .withTargetComponent(&mBox)
            .withTargetScreenArea({corner.x, corner.y, 0, 0})
            .withStandardItemHeight(k);
    }

    const juce::PopupMenu& Menu() const { return mMenu; }
    // Hands over ownership and leaves mIconItems null, so it is called once, after Build.
    std::shared_ptr<IconItems> TakeIconItems() { return std::move(mIconItems); }
    int AdditionalId() const { return mAdditionalId; }

private:
    void AddIconItem(int id, const std::string& text, bool isCurrent)
    {
        auto item = std::make_unique<ComboboxIconItem>(text);
        item->SetText(text);
        item->SetFont(mBox.Text().GetFont(), true);
        const auto hover = mBox.GetHoverDrawable().Background().GetOwnColour();
        if (hover && *hover != kComboboxUnsetColour) {
            item->GetHoverDrawable().Background().SetColour(*hover);
            item->SetRepaintOnMouseActivity(true);
        }
        item->SetTextColour(mBox.Text().GetColour());
        item->mNoAlphaHitTest = true;
        item->setEnabled(true);
        if (isCurrent) {
            item->Background().SetColour(mBox.mActiveBackground);
            item->mSelected = true;
        }
        // mItemHeight only selects the case here: below 1 the item is as tall as the box,
        // otherwise the box height is multiplied by the ratio, so 40 at 0.5 gives 20.
        const int width = mBox.getWidth();
        const int height = mBox.mItemHeight < 1
                               ? mBox.getHeight()
                               : static_cast<int>(static_cast<float>(mBox.getHeight()) * mBox.mIconItemHeightRatio);
        item->setSize(width, height);
        // The menu keeps a plain reference to the item, which is why mIconItems has to own it
        // until the menu is gone. The final true lets the menu itself react to a click on the
        // item.
        mMenu.addCustomItem(id, *item, width, height, true);
        mIconItems->push_back(std::move(item));
    }

    Combobox& mBox;
    juce::PopupMenu mMenu;
    std::shared_ptr<IconItems> mIconItems = std::make_shared<IconItems>();
    int mAdditionalId = 0;
};

// Returns 0 on both paths, without waiting for a choice; the result reaches the caller through
// done. Without a controller done receives 0 at once and no menu opens.
int Combobox::ShowMenu(std::function<void(int)> done)
{
    if (!HasController()) {
        if (done)
            done(0);
        return 0;
    }
    // Read before the refresh, so that Build learns whether the number of display slots changed;
    // if it did, the current item of the main text menu gets no tick.
    const std::size_t sizeBefore = mDisplayToParam.size();
    UpdateViewFromModel(kNoParamId);
    ComboboxMenu built(*this);
    built.Build(sizeBefore == mDisplayToParam.size());
    // The icon items live as long as the menu's callback; a combo box gone
    // meanwhile (a rebuilt GUI) applies nothing.
    PopupMenuRunner::Show(built.Menu(), built.Options(),
                          [self = SafePointer<Combobox>(this), items = built.TakeIconItems(),
                           additionalId = built.AdditionalId(), done = std::move(done)](int result) {
                              if (self == nullptr)
                                  return;
                              // The choice is applied before done runs, and applying it can delete
                              // the box, hence the second test of self.
                              self->ApplyMenuResult(result, additionalId);
                              if (done && self != nullptr)
                                  done(result);
                          });
    return 0;
}

void Combobox::ApplyMenuResult(int result, int additionalId)
{
    // The additional id is 0 when there is no such entry, so without the first test a dismissed
    // menu, also 0, would toggle the second parameter.
    if (additionalId > 0 && result == additionalId) {
        const float value = GetParameterControllerAt(1).GetValue();
        SetParamIdValue(GetParamIdFromIdx(1), false, value > 0.5f ? 0.0f : 1.0f);
        return;
    }
    if (result <= 0)
        return;
    // Back from id to slot: result 3 selects slot 2.
    mDisplayValue = result - 1;
    const SafePointer<Combobox> self(this);
    ApplyDisplayedIndex();
    if (self == nullptr)
        return; // the write rebuilt the GUI
    EmitClickOnItem(mDisplayValue);
    EmitClickOnItemString(GetText());
}

} // namespace Ondrel::JuceOndrelLib
