// The preset toolbar in the shipped panel's header: its buttons, its link to
// the browser controller and the shared save popup, and the drop target over
// the instrument whose load request reaches the preset loader through it; over
// the factory bank, its steps, likes and library button with the real browser page.
#include "PanelPresetBrowserFixture.h"

#include "DeclarativeUI/signals/SignalValue.h"
#include "Preset/archive/PresetArchiveTransfer.h"
#include "Utils/FileDialogRunner.h"
#include "Utils/PopupMenuRunner.h"
#include "DeclarativeUI/signals/Signals.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "PresetManager/PresetManager.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/presets/DropPresetComponent.h"

#include <boost/signals2.hpp>

namespace PanelTest {
namespace {

namespace OJ = Ondrel::JuceOndrelLib;

TEST_F(PanelEditor, TheHeaderHoldsThePresetToolbarAndADropOnTheInstrumentLoadsThroughIt)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    // The bounds expected below are in pixels of this size, so it has to be chosen before they are
    // measured.
    ChooseGuiSize(2);
    auto& toolbar = Widget<OJ::BrowserToolbarPreset>("ToolbarPreset");
    for (OJ::ButtonBase* button : {toolbar.GetPresetButton(), toolbar.GetSettingsButton(), toolbar.GetNextButton(),
                                   toolbar.GetPreviousButton(), toolbar.GetFavoriteButton(), toolbar.GetLibButton()})
        EXPECT_NE(button, nullptr);
    // Between the description line and the size menu, at the reference size.
    const juce::Rectangle<int> area = Root().getLocalArea(&toolbar, toolbar.getLocalBounds());
    // Left, top, width and height in the root's coordinates: the toolbar spans 580 to 1290 across
    // and 3 to 47 down, whatever components lie between it and the root.
    EXPECT_EQ(area, juce::Rectangle<int>(580, 3, 710, 44));
    EXPECT_EQ(toolbar.GetBanner()->GetText(), "Orvex V3");
    OJ::PresetBrowserController* browser = mController->GetPresetManager()->FindPresetBrowserController();
    ASSERT_NE(browser, nullptr);
    // Addresses are compared: the controller must hold this very toolbar, not another one of the
    // same kind.
    EXPECT_EQ(browser->GetToolbar(), &toolbar);
    ASSERT_NE(toolbar.GetSavePopup(), nullptr);
    EXPECT_FALSE(toolbar.GetSavePopup()->isVisible());

    // A preset dropped on the instrument: the toolbar asks the loader, which finds no file.
    auto& target = Widget<OJ::DropPresetComponent>("Instrument Drop Target");
    EXPECT_EQ(target.GetSlot(), 0);
    OJ::DeclarativeUI::SignalInfo info;
    ASSERT_TRUE(target.GetSignal("SlotToLoad", info));
    // The value carries a pointer to the signal, and the cast names its full signature, which has
    // to match the one the drop target declares. Firing the signal by hand replaces a real drag,
    // with the slot 0 checked above.
    auto* signal = OJ::DeclarativeUI::SignalValueCast<boost::signals2::signal<void(const std::string&, int)>*>(info.value);
    (*signal)(mContents.Folder() + "/no such preset", 0);
    EXPECT_TRUE(PumpUntil([&] { return Popup().isVisible(); }));
    auto& message = dynamic_cast<OJ::MessagePopup&>(Popup());
    EXPECT_EQ(message.GetMessageComponent()->GetText(), "The preset can't be found.");
    Close(view);
}

// The toolbar of an editor over the factory bank, with the browser page attached.
class PanelPresetToolbarWithPage : public PanelPresetBrowser {
protected:
    OJ::BrowserToolbarPreset& Toolbar() { return Widget<OJ::BrowserToolbarPreset>("ToolbarPreset"); }
    // One step with the next button, its deferred load run at once; the loaded preset's path.
    std::string LoadNextThroughToolbar()
    {
        // The click leaves the chosen path pending until the reload timer fires. Calling the
        // timer's callback directly runs that load without waiting for the delay. The checks are
        // EXPECTs because GoogleTest's ASSERTs need a function that returns void; after a failure
        // the path is still returned.
        OJ::BrowserToolbarPreset& toolbar = Toolbar();
        toolbar.GetNextButton()->SimulateMouseClick();
        // Read before the timer callback, while the step is still pending.
        const std::string path = toolbar.GetPendingPresetPath();
        EXPECT_FALSE(path.empty());
        const std::string name = Browser().GetPresetIdentityByPath(path).name;
        toolbar.timerCallback(OJ::BrowserToolbarPreset::kReloadTimer);
        EXPECT_TRUE(PumpUntil([&] { return mController->GetPresetManager()->GetCurrentPreset().id.name == name; }))
            << mController->GetPresetManager()->GetCurrentPreset().id.name << " instead of " << name;
        return path;
    }
    int RowOf(const std::string& path)
    {
        // The index counts the rows of the current result, so it changes with filters and sorting:
        // a path in the third row gives 2. It is the same numbering the list's selection uses.
        const auto& rows = Browser().GetModel().ResultRows();
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row].filePath == path)
                return static_cast<int>(row);
        return -1;
    }
};

TEST_F(PanelPresetToolbarWithPage, ALoadThroughTheNextButtonSelectsThePresetsRowInThePage)
{
    OpenWithBank();
    // Declared before the connection that captures it by reference: locals are destroyed in
    // reverse order, so the slot is disconnected before the counter goes.
    int displayed = 0;
    OJ::DeclarativeUI::SignalInfo info;
    ASSERT_TRUE(Page().GetSignal("NewPresetToDisplay", info));
    const boost::signals2::scoped_connection counting =
        OJ::DeclarativeUI::SignalValueCast<boost::signals2::signal<void(const std::string&, int)>*>(info.value)
            ->connect([&](const std::string&, int) { ++displayed; });

    // The second step starts from a page where a preset is already selected and current, so the
    // selection has to move and not just appear.
    for (int step = 0; step < 2; ++step) {
        Toolbar().GetNextButton()->SimulateMouseClick();
        const std::string path = Toolbar().GetPendingPresetPath();
        const int row = RowOf(path);
        ASSERT_GE(row, 0) << path;
        // The selection the step left behind goes: the load alone must bring it back.
        Page().mResultList->SetSelection({}, false);
        // Reset after the click and the cleared selection, so that signals from either do not
        // count for the load.
        displayed = 0;
        const std::string name = Browser().GetPresetIdentityByPath(path).name;
        Toolbar().timerCallback(OJ::BrowserToolbarPreset::kReloadTimer);
        ASSERT_TRUE(PumpUntil([&] { return mController->GetPresetManager()->GetCurrentPreset().id.name == name; }))
            << mController->GetPresetManager()->GetCurrentPreset().id.name << " instead of " << name;
        // Exactly one row may be selected; a leftover from the step before would fail here.
        EXPECT_EQ(Page().mResultList->GetSelection(), std::vector<int>{row}) << "step " << step;
        EXPECT_GE(displayed, 1) << "step " << step;
        EXPECT_EQ(Browser().GetModel().GetCurrentRow(), row);
    }
}

TEST_F(PanelPresetToolbarWithPage, TheLikeKeyAndTheHeartChangeTheDatabaseAndThePagesRow)
{
    OpenWithBank();
    // The key and the heart act on the loaded preset, so one has to be loaded first.
    const std::string path = LoadNextThroughToolbar();
    const std::string name = Browser().GetPresetIdentityByPath(path).name;
    ASSERT_FALSE(Browser().GetPresetIdentityByPath(path).favorite);
    // Looks the row up by name in the page's own records, not in the database. A missing row
    // returns false, which would pass as "not liked", so it is also recorded as a failure.
    const auto pageRowLiked = [&] {
        for (const auto& record : Page().mResultList->Records())
            if (record.name == name)
                return record.liked;
        ADD_FAILURE() << "no row " << name;
        return false;
    };
    ASSERT_FALSE(pageRowLiked());

    // One action with the state expected after it; the label goes into the failure messages.
    struct Step {
        const char* how;
        std::function<void()> act;
        bool liked;
    };
    // Each step toggles what the one before left: unliked at the start, then true, false, true.
    // Reordering them or adding one shifts the expected values.
    const std::vector<Step> steps = {
        {"Ctrl+L", [&] { EXPECT_TRUE(Toolbar().keyPressed(juce::KeyPress('l', juce::ModifierKeys::ctrlModifier, 0))); },
         true},
        {"heart click", [&] { Toolbar().GetFavoriteButton()->SimulateMouseClick(); }, false},
        {"heart click again", [&] { Toolbar().GetFavoriteButton()->SimulateMouseClick(); }, true},
    };
    // The database, the page's row, the heart and the loaded preset's own record must agree as
    // soon as the action returns; nothing is pumped in between.
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Browser().GetPresetIdentityByPath(path).favorite, step.liked) << step.how;
        EXPECT_EQ(pageRowLiked(), step.liked) << step.how;
        EXPECT_EQ(Toolbar().GetFavoriteButton()->GetToggleState(), step.liked) << step.how;
        EXPECT_EQ(mController->GetPresetManager()->GetCurrentPreset().id.favorite, step.liked) << step.how;
    }
}

TEST_F(PanelPresetToolbarWithPage, TheLibraryButtonOpensThePage)
{
    OpenWithBank();
    // Without this the wait at the end could pass on a page that was open all along.
    ASSERT_FALSE(Panel().isVisible());
    OJ::ButtonBase* library = Toolbar().GetLibButton();
    ASSERT_EQ(library, &Widget("Toolbar_Preset_Lib"));
    library->SimulateMouseClick();
    EXPECT_TRUE(PumpUntil([&] { return Panel().isShowing(); }));
}

// The item at "Sub/Text" of a menu; null when there is none.
const juce::PopupMenu::Item* FindMenuItem(const juce::PopupMenu& menu, const std::string& path)
{
    // Without a slash the find gives npos, and substr(0, npos) is the whole text. "Export/Export
    // Preset..." splits at 6: "Export" is matched at this level, "Export Preset..." in its
    // submenu.
    const size_t slash = path.find('/');
    // The iterator is not recursive, so it visits the items of this level alone; the call below
    // goes down one submenu.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.text.toStdString() != path.substr(0, slash))
            continue;
        // The pointer leads into the menu passed in, which must outlive its use.
        if (slash == std::string::npos)
            return &item;
        // The first item with the text decides: if it has no submenu the result is null, and later
        // items of the same name are not tried.
        return item.subMenu != nullptr ? FindMenuItem(*item.subMenu, path.substr(slash + 1)) : nullptr;
    }
    return nullptr;
}

TEST_F(PanelPresetToolbarWithPage, TheSettingsMenuExportsTheLoadedPresetToTheChosenFile)
{
    OpenWithBank();
    const std::string path = LoadNextThroughToolbar();
    const std::string name = Browser().GetPresetIdentityByPath(path).name;
    std::vector<juce::PopupMenu> menus;
    OJ::PopupMenuRunner::ScopedShower menuScope(
        [&](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, OJ::PopupMenuRunner::Callback done) {
            // A copy is kept, since the reference need not outlive this callback and the items are
            // looked up after it.
            menus.push_back(menu);
            // 0 is JUCE's answer for a menu closed without a choice, so the click itself starts
            // nothing; the test runs the item's action later.
            done(0);
        });
    std::vector<std::string> titles;
    const std::string target = mContents.Folder() + "/exported preset";
    OJ::FileDialogRunner::ScopedShower dialogScope(
        [&](const OJ::FileDialogRunner::Request& request, OJ::FileDialogRunner::Callback done) {
            titles.push_back(request.title);
            // The wait message is up while the dialog is open.
            EXPECT_TRUE(Popup().isVisible());
            // Answers at once, inside the request, with a name that has no extension.
            done(juce::Array<juce::File>{juce::File(target)});
        });
    Toolbar().GetSettingsButton()->SimulateMouseClick();
    ASSERT_EQ(menus.size(), 1u) << "the settings button opens the menu";
    const juce::PopupMenu::Item* exportPreset = FindMenuItem(menus[0], "Export/Export Preset...");
    ASSERT_NE(exportPreset, nullptr);
    ASSERT_NE(FindMenuItem(menus[0], "Resize Window/Zoom In"), nullptr);
    // Runs the export through to its message, the dialog being answered within the call, so the
    // checks below need no pump.
    exportPreset->action();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Export the preset \"" + name + "\"");
    // Done, the message names the archive, written with the extension the import chooser offers.
    const std::string written = target + ".orvexpreset";
    EXPECT_TRUE(Popup().isVisible());
    const SmartComponent* message = Popup().FindChild("MessagePopup Message", true);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetText(), "The preset \"" + name + "\" was exported to " + written + ".");
    std::vector<Ondrel::PresetData> records;
    std::vector<Ondrel::PresetDataId> failed;
    // Reading the archive back shows that the file holds the preset, which the message alone would
    // not.
    ASSERT_TRUE(Ondrel::PresetArchiveTransfer::Import(*mController->GetPresetManager(), written, records, failed));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id.name, name);
}

} // namespace
} // namespace PanelTest
