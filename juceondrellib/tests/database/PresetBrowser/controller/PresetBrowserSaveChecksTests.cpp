// The checks of renames, bank moves and saves, the save shortcut, the
// preset files' wildcard and the remote console's name look-ups.
#include "FakeBrowserToolbar.h"
#include "PresetFilesFixture.h"

#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/controller/SaveRequest.h"
#include "PresetBrowser/controller/SelectedPresetsInfo.h"

namespace {

using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::SaveRequest;
using Ondrel::JuceOndrelLib::SelectedPresetsInfo;
using Strings = std::vector<std::string>;

const char* const kExisting = "You are trying to update to an existing preset.\nOperation not permitted.";

// The presets written here give the checks their collisions: Alpha and Beta share one bank, a
// second Alpha sits in the bank Other, and Shipped is a factory preset in Bank. The fake page is
// attached so that a test can set how many rows count as selected.
class PresetBrowserSaveChecksTest : public PresetFilesTesting::PresetFilesFixture {
protected:
    PresetBrowserSaveChecksTest()
    {
        mAlpha = WritePreset("Alpha");
        mBeta = WritePreset("Beta");
        WritePreset("Alpha", "Other");
        WritePreset("Shipped", "Bank", 0, true);
        mBrowser.setBrowserComponent(&mPage);
    }
    static SelectedPresetsInfo Info(const std::string& name, const std::string& bank, bool factory = false)
    {
        SelectedPresetsInfo info;
        info.name = name;
        info.packName = bank;
        info.instrumentKey = "5";
        info.factory = factory;
        return info;
    }

    std::string mAlpha;
    std::string mBeta;
};

// Checks the verdict and the text together: a refusal has to carry its own reason, and an accepted
// change has to leave the message empty.
TEST_F(PresetBrowserSaveChecksTest, RenamesMovesAndSavesAreCheckedWithTheirReason)
{
    struct Case {
        const char* what;
        SelectedPresetsInfo newInfo;
        SelectedPresetsInfo oldInfo;
        int selectedRows;
        bool soundDesign;
        bool accepted;
        std::string message;
    };
    SelectedPresetsInfo selection = Info("", "Bank");
    // The selection holds Alpha and Beta of the bank Bank. Moving both to Other collides because
    // an Alpha already lies there, while Free holds nothing. The new name is empty in those cases,
    // which passes for two rows but is refused for a single one.
    selection.keys = {KeyOf(mAlpha), KeyOf(mBeta)};
    // Sound design lifts the ban on the bank Factory, yet a user preset still may not take the
    // place of a factory one, as the last row shows.
    const Case cases[] = {
        {"the bank Factory", Info("Alpha", "Factory"), Info("Alpha", "Bank"), 1, false, false,
         "This bank name is not allowed."},
        {"the bank Factory in sound design", Info("Alpha", "Factory"), Info("Alpha", "Bank"), 1, true, true, ""},
        {"a bank starting with a blank", Info("Alpha", " x"), Info("Alpha", "Bank"), 1, false, false,
         Ondrel::GetNameErrorMessage("bank", Ondrel::ValidateName(" x"))},
        {"an empty new name", Info("", "Bank"), Info("Alpha", "Bank"), 1, false, false,
         Ondrel::GetNameErrorMessage("preset", Ondrel::ValidateName(""))},
        {"several rows left at their bank", Info("", "Multiple Selection"), selection, 2, false, true, ""},
        {"several rows onto a bank holding one of them", Info("", "Other"), selection, 2, false, false,
         "You are trying to move a multiple selection, but one of the preset is already existing.\nOperation "
         "not permitted."},
        {"several rows onto a free bank", Info("", "Free"), selection, 2, false, true, ""},
        {"the current preset itself", Info("Alpha", "Bank"), Info("Alpha", "Bank"), 1, false, true, ""},
        {"another existing preset", Info("Beta", "Bank"), Info("Alpha", "Bank"), 1, false, false, kExisting},
        {"a new name", Info("Gamma", "Bank"), Info("Alpha", "Bank"), 1, false, true, ""},
        {"a user preset onto a factory one in sound design", Info("Shipped", "Bank"), Info("Alpha", "Bank"), 1,
         true, false,
         "You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and BANK "
         "name.\nOperation not permitted."},
    };
    mManager.GetCurrentPreset().id = FileIdentity(mAlpha);
    for (const Case& c : cases) {
        mPage.selectedCount = c.selectedRows;
        mManager.soundDesign = c.soundDesign;
        std::string message;
        EXPECT_EQ(mBrowser.ChangePresetsNameAndBank(c.newInfo, c.oldInfo, message), c.accepted) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
}

TEST_F(PresetBrowserSaveChecksTest, ASaveOfTheCurrentPresetTurnsIntoASaveAsWhenItMayNotBeSavedOver)
{
    struct Case {
        const char* what;
        bool factory;
        int32_t playlistPreset;
        std::string name;
        int32_t instrument;
        int32_t mode;
        int part;
        bool saveAs;
        int partAfter;
        const char* event;
        const char* logged;
    };
    // The playlist number decides for a factory preset: with 0 the save turns into a save-as, with
    // 3 it stays a plain save. In the last row instrument 60 moves the part from 0 to 1 and the
    // statistic is still named Save As, whereas part 2 yields Save As Part.
    const Case cases[] = {
        {"a factory preset", true, 0, "Alpha", 5, 0, 0, true, 0, "Save As",
         "can t save factory preset, use save as instead"},
        {"a factory preset's playlist copy", true, 3, "Alpha", 5, 0, 0, false, 0, "Save As", nullptr},
        {"a preset without a name", false, 0, "", 5, 0, 2, true, 0, "Save As Part",
         "can t save preset with no name or bank or type, use save as instead p b t "},
        {"a single of the host", false, 0, "Alpha", 60, 0, 0, false, 1, "Save As", nullptr},
    };
    for (const Case& c : cases) {
        // Log and statistics outlive a round. Without clearing them, an earlier case's message
        // could satisfy LogHas, and the count of one entry would fail from the second case on.
        mLog.Clear();
        mManager.statistics.clear();
        // A reference, so the edits below change the manager's own preset. Setting it back to
        // Alpha's identity first drops the values of the case before.
        PresetDataId& current = mManager.GetCurrentPreset().id;
        current = FileIdentity(mAlpha);
        current.isFactory = c.factory;
        current.playlistPreset = c.playlistPreset;
        current.name = c.name;
        current.instrumentId = c.instrument;
        current.mode = c.mode;
        SaveRequest request;
        request.part = c.part;
        mBrowser.PrepareSaveCurrentPreset(request);
        EXPECT_EQ(request.saveAs, c.saveAs) << c.what;
        EXPECT_EQ(request.part, c.partAfter) << c.what;
        ASSERT_EQ(mManager.statistics.size(), 1U) << c.what;
        // rfind with position 0 tests for a prefix and leaves the rest of the entry open. The
        // closing slash matters: without it, Save As would also match Save As Part.
        EXPECT_EQ(mManager.statistics[0].rfind(std::string("Preset/") + c.event + "/", 0), 0U) << c.what;
        if (c.logged != nullptr) {
            EXPECT_TRUE(LogHas(c.logged)) << c.what;
        }
    }
}

TEST_F(PresetBrowserSaveChecksTest, SavesNeedANameAndABankAndTheShortcutNeedsAToolbar)
{
    PresetDataId identity = FileIdentity(mAlpha);
    identity.bank.clear();
    EXPECT_FALSE(mBrowser.SavePresetWithIdentity(identity, 0));

    mBrowser.SavePresetShortcut(true); // no toolbar: nothing
    BrowserFakes::FakeToolbar toolbar;
    mBrowser.SetToolbar(&toolbar);
    mBrowser.SavePresetShortcut(true);
    // A single entry shows that the call made before the toolbar was set is not kept and replayed
    // later.
    EXPECT_EQ(toolbar.saves, (std::vector<std::pair<bool, int>>{{true, 0}}));
}

TEST_F(PresetBrowserSaveChecksTest, TheWildcardHasAPatternPerExtension)
{
    // The first tuple is spelled out because the list's element type is deduced from it; the bare
    // braces after it convert to that type. An empty extension adds neither a pattern nor a
    // separator.
    for (const auto& [extension, backup, wildcard] :
         {std::tuple<const char*, const char*, const char*>{"", "", ""}, {"ovx", "", "*.ovx"}, {"", "bak", "*.bak"},
          {"ovx", "bak", "*.ovx;*.bak"}}) {
        mBrowser.SetPresetFileExtensions(extension, backup);
        mBrowser.GetPresetFileWildcard();
        EXPECT_EQ(mBrowser.GetPresetFileWildcardText(), wildcard);
    }
}

TEST_F(PresetBrowserSaveChecksTest, TheRemoteConsoleFindsAndCompletesNames)
{
    WritePreset("Pad");
    // The apostrophe would end a quoted SQL text if it were pasted in unescaped; the completion of
    // Pan' below has to find this name all the same.
    WritePreset("Pan's");
    std::vector<std::pair<std::string, int>> files;
    mBrowser.FindPresetFiles(files, "Alpha", "", 0);
    EXPECT_EQ(files.size(), 2U);
    // The vector still holds two entries here, so the size of 1 also shows that a call replaces
    // the earlier results rather than adding to them.
    mBrowser.FindPresetFiles(files, "Alpha", "Other", 5);
    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(files[0].second, 5);
    mLog.Clear();
    mBrowser.FindPresetFiles(files, "Alpha", "", 7); // not listed: no query
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(mLog.Lines().empty());

    Strings names;
    mBrowser.CompletePresetNames(names, "Pa", "", 0);
    EXPECT_EQ(names, (Strings{"Pad", "Pan's"}));
    mBrowser.CompletePresetNames(names, "Pan'", "Bank", 5);
    EXPECT_EQ(names, (Strings{"Pan's"}));
    mBrowser.CompleteBankNames(names, "", "Alpha", 0);
    EXPECT_EQ(names, (Strings{"Bank", "Other"}));
    mBrowser.CompleteInstrumentNames(names, "", "Pad", "Bank");
    EXPECT_EQ(names, (Strings{"Orvex"}));
}

} // namespace
