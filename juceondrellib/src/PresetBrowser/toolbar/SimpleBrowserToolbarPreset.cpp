/*
 * Offers one bank, one type or everything as the preset filter and applies the answer to the
 * controller's two selections. BuildFilterMenu keeps the offered names in mBanks and mTypes, and
 * ApplyFilterChoice turns the item id back into a name with these same vectors, so the ids and the
 * vectors must come from one build. OpenPresetList joins the two through a callback. The delete
 * item takes another path: ConfirmDelete asks, and DeleteConfirmed removes the preset and filters
 * again.
 */
#include "SimpleBrowserToolbarPreset.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Utils/PopupMenuRunner.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/ButtonBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr int kBothBankKinds = 2;
constexpr int kAllModes = 2;
constexpr int kMaxColumns = 5;
// Both ids lie far above those counted up from 2, so as a result they would reach the last branch
// of ApplyFilterChoice and change nothing.
constexpr int kEmptyBanksId = std::numeric_limits<int>::max() - 1;
constexpr int kEmptyTypesId = std::numeric_limits<int>::max();

// With nothing selected this gives an empty name; front() on an empty vector would be undefined.
std::string FirstOrEmpty(const std::vector<std::string>& names)
{
    return names.empty() ? std::string() : names.front();
}

} // namespace

std::unique_ptr<SimpleBrowserToolbarPreset> SimpleBrowserToolbarPreset::Create(const rapidxml::xml_node<char>* node,
                                                                               const std::string& name,
                                                                               DeclarativeUI::SShared& shared,
                                                                               IPresetManager* presetManager)
{
    return CreateFromXml<SimpleBrowserToolbarPreset>(node, name, shared, presetManager);
}

juce::PopupMenu SimpleBrowserToolbarPreset::BuildFilterMenu()
{
    PresetBrowserController& controller = Controller();
    const int instrument = static_cast<int>(InstrumentCatalogue::kOwnInstrumentId);
    mBanks = controller.GetVisibleBankNames(kBothBankKinds, kAllModes, instrument);
    mTypes = controller.GetTypeNames(kAllModes, "", kBothBankKinds, instrument);
    // The selections are sorted sets: their first name is the first in sorted order.
    const std::string currentBank = FirstOrEmpty(controller.GetPacksController().GetSelectedNames());
    const std::string currentType = FirstOrEmpty(controller.GetTypesController().GetSelectedNames());

    // Types are numbered straight after the banks: with 3 banks and 2 types the banks get 2, 3, 4,
    // lastBank is 4 and the types get 5 and 6.
    const int lastBank = 1 + static_cast<int>(mBanks.size());
    juce::PopupMenu banks;
    // The tick needs the state as well as the name, so a selected bank stays unticked while the
    // last choice was a type or all.
    for (size_t i = 0; i < mBanks.size(); ++i)
        banks.addItem(2 + static_cast<int>(i), juce::String::fromUTF8(mBanks[i].c_str()), true,
                      mListFilterState == kOneBank && mBanks[i] == currentBank);
    juce::PopupMenu types;
    for (size_t i = 0; i < mTypes.size(); ++i)
        types.addItem(lastBank + 1 + static_cast<int>(i), juce::String::fromUTF8(mTypes[i].c_str()), true,
                      mListFilterState == kOneType && mTypes[i] == currentType);

    juce::PopupMenu menu;
    menu.addItem(kAllItem, "ALL", true, mListFilterState == kAll || (mBanks.empty() && mTypes.empty()));
    menu.addSeparator();
    // JUCE greys out an empty sub-menu without an id of its own: the empty
    // ones get ids that no choice uses, so that both stay enabled.
    menu.addSubMenu("Banks", banks, true, juce::Image(), false, mBanks.empty() ? kEmptyBanksId : 0);
    menu.addSubMenu("Types", types, true, juce::Image(), false, mTypes.empty() ? kEmptyTypesId : 0);
    if (mInlineDelete) {
        menu.addItem(kDeleteItem, "Delete current", true, false);
        menu.addSeparator();
    }
    return menu;
}

void SimpleBrowserToolbarPreset::OpenPresetList()
{
    // Building comes before the button test, so the stored names are renewed even when there is no
    // button to show the menu at.
    const juce::PopupMenu menu = BuildFilterMenu();
    if (mPresetButton == nullptr)
        return;
    mPresetButton->SetToggleState(true);
    // If the toolbar is deleted before the menu answers, the SafePointer reads null and the
    // callback leaves without touching it.
    const juce::Component::SafePointer<SimpleBrowserToolbarPreset> self(this);
    PopupMenuRunner::Show(menu,
                          juce::PopupMenu::Options()
                              .withTargetComponent(mPresetButton)
                              .withMinimumWidth(mPresetButton->getWidth())
                              .withMaximumNumColumns(kMaxColumns),
                          [self](int result) {
                              if (self == nullptr)
                                  return;
                              if (self->mPresetButton != nullptr)
                                  self->mPresetButton->SetToggleState(false);
                              self->ApplyFilterChoice(result);
                          });
}

void SimpleBrowserToolbarPreset::ApplyFilterChoice(int result)
{
    // JUCE reports 0 for a menu dismissed without a choice; filter and tick then stay as they
    // were.
    if (result == 0)
        return;
    if (result < 0) {
        ConfirmDelete();
        return;
    }
    PresetBrowserController& controller = Controller();
    // The inverse of the numbering in BuildFilterMenu. With 3 banks and 2 types, 4 reads
    // mBanks[2], 5 reads mTypes[0], and 7 is past lastType and is refused.
    const int lastBank = 1 + static_cast<int>(mBanks.size());
    const int lastType = lastBank + static_cast<int>(mTypes.size());
    std::vector<std::string> bankSelection;
    std::vector<std::string> typeSelection;
    if (result == kAllItem) {
        mListFilterState = kAll;
    } else if (result <= lastBank) {
        bankSelection.push_back(mBanks[static_cast<size_t>(result - 2)]);
        mListFilterState = kOneBank;
    } else if (result <= lastType) {
        typeSelection.push_back(mTypes[static_cast<size_t>(result - lastBank - 1)]);
        mListFilterState = kOneType;
    } else {
        return; // not an item of the last menu
    }
    // Both selections are replaced on each choice, so picking a type drops the bank picked before.
    // The filter runs once, after both are set.
    controller.GetPacksController().SetSelectedNames(bankSelection, false);
    controller.GetTypesController().SetSelectedNames(typeSelection, false);
    controller.filterPresetList(true, true);
}

void SimpleBrowserToolbarPreset::ConfirmDelete()
{
    if (mMessagePopup == nullptr)
        return;
    // The identity is copied into the Ok handler, so the deletion hits the preset the question
    // named even if another one is displayed by then.
    const PresetDataId preset = DisplayedIdentity();
    MessagePopup& popup = *mMessagePopup;
    popup.SetPopupType(IMessagePopup::Delete);
    // Factory presets can be deleted in sound design mode only; otherwise the popup just says so.
    if (preset.isFactory && !mPresetManager.IsSoundDesignMode()) {
        popup.SetMessage("You are not allowed to delete the selected preset");
        popup.SetButton(0, "Ok", [] { return true; }, true, true);
    } else {
        popup.SetMessage("Are you sure you want to delete preset " + preset.name + "?");
        const juce::Component::SafePointer<SimpleBrowserToolbarPreset> self(this);
        popup.SetButton(0, "Ok", [self, preset] { return self == nullptr || self->DeleteConfirmed(preset); }, true,
                        true);
        popup.SetButton(1, "Cancel", [] { return true; }, true, true);
    }
    popup.Open();
}

// The path leads to the key, and the deletion takes both. Filtering again afterwards brings the
// list up to date with the removal.
bool SimpleBrowserToolbarPreset::DeleteConfirmed(const PresetDataId& preset)
{
    PresetBrowserController& controller = Controller();
    const std::string path = controller.GetModel().GetPresetFilePath(preset, true);
    controller.DeletePreset(controller.GetModel().GetPresetKeyFromPath(path), path);
    controller.filterPresetList(true, true);
    return true;
}

} // namespace Ondrel::JuceOndrelLib
