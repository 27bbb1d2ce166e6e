// The "Copy To Bank" sub-menu: one entry per user bank and "+ New Bank",
// which asks for a name, checks it, makes the bank and copies the presets.
#include "PresetBrowserController.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "PresetBrowser/toolbar/MenuSection.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"

#include <filesystem>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

// Upper limit on the name's length, handed to the text popup when it is set up.
constexpr int kMaxBankNameLength = 256;

// Fills the popup completely before opening it. The size is worked out from the message, so that
// step follows SetMessage. A popup without a title component still shows its message.
void ShowMessage(MessagePopup& popup, IMessagePopup::PopupType type, const std::string& titleText, const std::string& message)
{
    popup.SetPopupType(type);
    if (DeclarativeUI::SmartComponent* title = popup.GetTitleComponent())
        title->SetText(titleText);
    popup.SetMessage(message);
    popup.AutoResizeToMessage(message);
    popup.Open();
}

void ShowError(MessagePopup& popup, const std::string& titleText, const std::string& message)
{
    ShowMessage(popup, IMessagePopup::Error, titleText, message);
}

void ShowBankError(MessagePopup& popup, const std::string& message)
{
    ShowError(popup, "Cannot create bank", message);
}

} // namespace

// Adds nothing to the menu, whatever the argument.
MenuSection PresetBrowserController::GetExtraMenuSection(int /*unused*/)
{
    return {};
}

// The menu actions run after this method has returned, so the bank name and the paths are captured
// by value. The controller and both popups are captured by pointer or reference and must outlive
// the menu.
MenuSection PresetBrowserController::GetBanksSubMenu(const std::vector<std::string>& paths, MessagePopup& messagePopup,
                                                     TextInputPopup& textInputPopup)
{
    Database::TextRows banks;
    // Reads the Packs table alone, without the join used in GetPackNames, so a user bank that
    // holds no presets yet is still offered as a target.
    mModel.GetDatabase().execute("SELECT name FROM Packs WHERE factory = 0", Database::RowsToTextList, &banks);
    juce::PopupMenu menu;
    for (const std::string& bank : banks.texts)
        menu.addItem(juce::PopupMenu::Item(bank).setAction(
            [this, bank, paths, &messagePopup] { CopyAndTell(bank, paths, messagePopup); }));
    // This entry is added even when there are no user banks, so the sub-menu is never empty.
    menu.addItem(juce::PopupMenu::Item("+ New Bank").setAction([this, paths, &messagePopup, &textInputPopup] {
        // The popup keeps the name to file-name characters.
        textInputPopup.Setup(
            [this, paths, &messagePopup](const std::string& name) { return AcceptNewBank(name, paths, messagePopup); },
            "New bank", "New bank", "", kMaxBankNameLength);
        textInputPopup.Open();
    }));
    MenuSection section;
    section.subMenus.emplace("Copy To Bank", std::move(menu));
    return section;
}

// Returns false when the name is refused and true once the copy has been tried. A failed copy
// still gives true, because CopyAndTell reports it in its own popup and the bank exists by then.
bool PresetBrowserController::AcceptNewBank(const std::string& name, const std::vector<std::string>& paths,
                                            MessagePopup& messagePopup)
{
    if (const int code = ValidateName(name); code != kNameValid) {
        ShowBankError(messagePopup, GetNameErrorMessage("bank", code));
        return false;
    }
    // An error here would leave the popup's button callback: it is shown
    // and the name refused, nothing made or copied.
    try {
        // The bank is a folder named after it, under "User" in the instrument's own preset folder.
        const fs::path folder = fs::path(GetPresetFolder()) /
                                InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true) / "User" /
                                name;
        std::error_code error;
        // The overloads taking an error code do not throw on a file system error, while
        // create_directories below does. Both that exception and the one thrown here end in the
        // catch block.
        if (fs::exists(folder, error) && !fs::is_directory(folder, error))
            throw std::runtime_error("Cannot create pack: Path already exists and is not a directory");
        // A folder that already exists skips this block, and the presets are copied straight into
        // it. For a new bank the folder comes before the database entry, so a failure to create it
        // adds no pack.
        if (!fs::exists(folder, error)) {
            fs::create_directories(folder);
            mModel.GetOrAddPack(name, false);
            // The filters and the preset list are brought up to date before the copy starts, so
            // the new bank is known to them even if copying then fails.
            UpdateSmartFilledControllers(1);
            mActiveFilters.Rebuild();
            filterPresetList(true, true);
        }
        CopyAndTell(name, paths, messagePopup);
    } catch (const std::exception& exception) {
        ShowBankError(messagePopup, exception.what());
        return false;
    }
    return true;
}

// Shared by the existing-bank entries and the new-bank path. The failure and note texts are
// members, so they are read right after the copy they belong to. A failure takes precedence: the
// note is shown only when the copy succeeded.
void PresetBrowserController::CopyAndTell(const std::string& bank, const std::vector<std::string>& paths,
                                          MessagePopup& messagePopup)
{
    // A copy that did part, or none, says which part and why.
    if (!CopyPresetsToBank(bank, paths))
        ShowError(messagePopup, "Copy to bank failed", mLastBankFailure);
    else if (!mLastBankNote.empty())
        ShowMessage(messagePopup, IMessagePopup::Info, "Copy to bank", mLastBankNote); // done, with a note
}

} // namespace Ondrel::JuceOndrelLib
