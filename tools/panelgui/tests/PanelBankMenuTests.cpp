// The browser page's bank list in the shipped panel: a real right click on a user bank opens its
// menu, whose export writes the bank's presets to the file the user picks (the file dialog answered
// through its test seam); a factory bank opens none.
#include "PanelPresetBrowserFixture.h"

#include "Preset/archive/PresetArchiveTransfer.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "Utils/FileDialogRunner.h"
#include "Utils/PopupMenuRunner.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/controls/EditableButton.h"
#include "widgets/filters/SmartFilledBankList.h"

#include <filesystem>
#include <vector>

namespace PanelTest {
namespace {

namespace OJ = Ondrel::JuceOndrelLib;

class PanelBankMenu : public PanelPresetBrowser {
protected:
    OJ::SmartFilledBankList& Banks() { return Widget<OJ::SmartFilledBankList>("List Packs Filter"); }
    // Finds a bank by its shown text among the visible buttons only; a hidden button with the same
    // text does not count. Returns null when the bank is not listed, which OpenBankList uses as
    // its waiting condition.
    OJ::EditableButton* Item(const std::string& bank)
    {
        for (OJ::EditableButton* item : Banks().GetItemButtons())
            if (item->isVisible() && item->GetText() == bank)
                return item;
        return nullptr;
    }
    // The page open on its bank list, the user bank listed.
    void OpenBankList(const std::string& bank)
    {
        EmitOpen();
        ASSERT_TRUE(Panel().isShowing());
        // The button is clicked only while it is off, as a second click on a toggle would switch
        // it back.
        auto& button = Widget<OJ::ButtonBase>("Packs Filter Button");
        if (!button.GetToggleState())
            RealClick(button);
        // The result is kept rather than asserted at once, so that the names visible after the
        // wait can be collected for the failure message.
        const bool listed = PumpUntil([&] { return Banks().isShowing() && Item(bank) != nullptr; });
        std::string shown;
        for (OJ::EditableButton* item : Banks().GetItemButtons())
            if (item->isVisible())
                shown += " \"" + item->GetText() + "\"";
        ASSERT_TRUE(listed) << "the bank list does not show " << bank << "; showing " << Banks().isShowing() << ", "
                        << button.GetToggleState() << ":" << shown;
    }
    // The panel's sound saved as a user preset of the bank.
    void SaveIntoBank(const std::string& name, const std::string& bank)
    {
        // Starts from a copy of the current preset's identity, so fields not set here keep that
        // preset's values; name, bank and the factory flag are replaced to make it a user preset.
        Ondrel::PresetDataId identity = mController->GetPresetManager()->GetCurrentPreset().id;
        identity.name = name;
        identity.bank = bank;
        identity.isFactory = false;
        ASSERT_TRUE(Browser().SavePresetWithIdentity(identity, 0));
        // Waits until the browser knows the bank, so a caller may open the list straight
        // afterwards.
        ASSERT_TRUE(PumpUntil([&] { return Browser().UserBankExists(bank); }));
    }
};

TEST_F(PanelBankMenu, ARightClickOnAUserBankExportsItToThePickedFileAndAFactoryBankOpensNoMenu)
{
    // A fatal assertion inside a helper returns only from that helper; the wrapper ends the test
    // too. The bank is saved before the list is opened, since OpenBankList waits for its entry.
    ASSERT_NO_FATAL_FAILURE(OpenWithBank());
    ASSERT_NO_FATAL_FAILURE(DeclineTour());
    ASSERT_NO_FATAL_FAILURE(SaveIntoBank("Exported Pad", "Export Bank"));
    ASSERT_NO_FATAL_FAILURE(OpenBankList("Export Bank"));

    std::vector<std::vector<std::string>> menus;
    // The shower below captures this by reference and answers each menu with its value at that
    // moment. It starts at 0, JUCE's result for a menu dismissed without a choice.
    int choice = 0;
    OJ::PopupMenuRunner::ScopedShower menuScope(
        [&](const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, OJ::PopupMenuRunner::Callback done) {
            std::vector<std::string> texts;
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
                texts.push_back(it.getItem().text.toStdString());
            menus.push_back(texts);
            EXPECT_NE(options.getTargetComponent(), nullptr);
            done(choice);
        });
    // Given without an extension on purpose of the check below: the export has to add
    // ".orvexpreset" itself, making "exported bank.orvexpreset".
    const std::string target = mContents.Folder() + "/exported bank";
    std::vector<std::string> titles;
    OJ::FileDialogRunner::ScopedShower dialogScope(
        [&](const OJ::FileDialogRunner::Request& request, OJ::FileDialogRunner::Callback done) {
            titles.push_back(request.title);
            done(juce::Array<juce::File>{juce::File(target)});
        });

    ASSERT_NE(Item("Factory"), nullptr);
    // Button 3 is the right button in X. The shower records every menu it is asked to show, so an
    // empty list afterwards means none was requested.
    RealClick(*Item("Factory"), std::nullopt, 3);
    EXPECT_TRUE(menus.empty()) << "the factory bank opened a menu";

    // Set before the click, because the shower answers while the menu is being requested.
    choice = OJ::SmartFilledBankList::kExportBank;
    RealClick(*Item("Export Bank"), std::nullopt, 3);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<std::string>{"Delete bank Export Bank", "Rename bank Export Bank",
                                                  "Export bank Export Bank", "Import image"}));
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Export the bank \"Export Bank\"");
    // Done, the message names the archive, written with the extension the import chooser offers.
    auto& popup = Widget<OJ::MessagePopup>("MessagePopup");
    const std::string written = target + ".orvexpreset";
    const std::string told = "The bank \"Export Bank\" was exported to " + written + ".";
    // The message serves as the sign that the export has finished, so the archive is read only
    // after it appears.
    EXPECT_TRUE(PumpUntil([&] { return popup.GetMessageComponent()->GetText() == told; }))
        << popup.GetMessageComponent()->GetText();
    std::vector<Ondrel::PresetData> records;
    std::vector<Ondrel::PresetDataId> failed;
    // Reading the file back checks its content, not just its existence: exactly one record, with
    // the name and bank given to SaveIntoBank.
    ASSERT_TRUE(Ondrel::PresetArchiveTransfer::Import(*mController->GetPresetManager(), written, records, failed));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id.name, "Exported Pad");
    EXPECT_EQ(records[0].id.bank, "Export Bank");
    WriteSnapshot(Root(), "bank-list.png");
}

} // namespace
} // namespace PanelTest
