// A preset saved through the preset manager reaches the browser's database.
#include "PresetTestSupport.h"

#include "Preset/manager/StubPresetManager.h"
#include "Preset/data/StubPresetParamWrapper.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/controller/SelectedPresetsInfo.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using Ondrel::PresetData;
using Ondrel::StubPresetManager;
using Ondrel::StubPresetParamWrapper;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserController;

TEST(PresetBrowserSave, SavingInsertsThenUpdatesTheRowWithItsCharacteristics)
{
    // Declared before the manager, so it is destroyed after it: locals go in reverse order, and
    // the manager with its controller and open database is gone before the folder they use.
    PresetFolderSandbox sandbox;
    StubPresetManager manager;
    auto wrapper = std::make_unique<StubPresetParamWrapper>();
    wrapper->Parameters() = {{"CUTOFF", 0, 0.5F}};
    manager.SetPresetParamWrapper(std::move(wrapper));
    manager.SetPresetRoot(sandbox.Root() + "/presets"); // saved files stay in the sandbox
    auto owned = std::make_unique<PresetBrowserController>(sandbox.Root() + "/presets/db.db3", &manager,
                                                           std::vector<std::string>{"Orvex V3"});
    // The reference is taken before the move below, because `owned` is null afterwards. The
    // controller also holds a raw pointer to the manager, so the two have to live and go together.
    PresetBrowserController& browser = *owned;
    manager.SetPresetBrowserController(std::move(owned));
    // Each call starts with an empty string, so no text of an earlier query is carried over, and a
    // query without rows reads as "". A count therefore comes back as text such as "1".
    const auto text = [&browser](const std::string& sql) {
        std::string value;
        browser.GetModel().GetDatabase().execute(sql, Database::RowToText, &value);
        return value;
    };

    PresetData record;
    record.id.name = "Warm";
    record.id.bank = "Mine";
    record.id.instrumentId = 5;
    record.id.type = "Pad";
    record.id.subtype = "Warm Pad";
    record.id.characteristics = {{"Mood", {"Soft"}}};
    record.parameters = {{"CUTOFF", 0.5F}};
    ASSERT_TRUE(manager.SavePreset(record, 0, false));
    EXPECT_EQ(text("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Warm'"), "1");
    // The join does not name the preset and reads the whole link table. That suffices while a
    // single preset with a single characteristic is stored.
    EXPECT_EQ(text("SELECT c.name FROM Preset_Characteristics pc JOIN Characteristics c ON c.key_id = "
                   "pc.characteristic_key"),
              "Soft");

    // Name, bank and instrument stay the same, so the second save has to find the first row. Only
    // the comment and the characteristic differ, which shows whether both are rewritten.
    record.id.comment = "brighter";
    record.id.characteristics = {{"Mood", {"Bright"}}};
    ASSERT_TRUE(manager.SavePreset(record, 0, false));
    // There is no WHERE here, unlike the count after the first save: a second row under any name
    // would give "2".
    EXPECT_EQ(text("SELECT COUNT(*) FROM Preset_Id"), "1");
    EXPECT_EQ(text("SELECT comment FROM Preset_Id"), "brighter");
    EXPECT_EQ(text("SELECT c.name FROM Preset_Characteristics pc JOIN Characteristics c ON c.key_id = "
                   "pc.characteristic_key"),
              "Bright");
}

// The browser saves the current preset under a given identity, and refuses a
// target whose file exists although its row does not.
TEST(PresetBrowserSave, SavesUnderAnIdentityAndChecksTargetsOnDisk)
{
    PresetFolderSandbox sandbox;
    StubPresetManager manager;
    auto wrapper = std::make_unique<StubPresetParamWrapper>();
    wrapper->Parameters() = {{"CUTOFF", 0, 0.5F}};
    manager.SetPresetParamWrapper(std::move(wrapper));
    manager.SetPresetRoot(sandbox.Root() + "/presets"); // saved files stay in the sandbox
    auto owned = std::make_unique<PresetBrowserController>(sandbox.Root() + "/presets/db.db3", &manager,
                                                           std::vector<std::string>{"Orvex V3"});
    PresetBrowserController& browser = *owned;
    manager.SetPresetBrowserController(std::move(owned));

    Ondrel::PresetDataId identity;
    identity.name = "Saved";
    identity.instrumentId = 5;
    identity.type = "Pad";
    identity.subtype = "Warm Pad";
    // The bank is still empty, and that alone refuses the save: the same identity succeeds below
    // once the bank is "Mine".
    EXPECT_FALSE(browser.SavePresetWithIdentity(identity, 0)); // no bank
    EXPECT_EQ(browser.CountPresets(), 0);
    identity.bank = "Mine";
    ASSERT_TRUE(browser.SavePresetWithIdentity(identity, 0));
    ASSERT_EQ(browser.CountPresets(), 1);
    // The path is read from the row instead of being put together here, so the check also shows
    // that the stored path leads to the written file.
    std::string path;
    browser.GetModel().GetDatabase().execute("SELECT file_path FROM Preset_Id WHERE name = 'Saved'",
                                             Database::RowToText, &path);
    EXPECT_TRUE(std::filesystem::exists(path)) << path;

    // A file of that name and bank the database does not list.
    std::filesystem::create_directories(sandbox.Root() + "/presets/Orvex V3/User/Other");
    std::filesystem::copy_file(path, sandbox.Root() + "/presets/Orvex V3/User/Other/Saved");
    Ondrel::JuceOndrelLib::SelectedPresetsInfo newInfo;
    newInfo.name = "Saved";
    newInfo.packName = "Other";
    newInfo.instrumentKey = "5";
    // Both sides are equal but for the pack, so the request means moving "Saved" from "Mine" to
    // "Other". The table has no row for "Other", so a look-up there would let the move pass; the
    // copied file is what refuses it.
    Ondrel::JuceOndrelLib::SelectedPresetsInfo oldInfo = newInfo;
    oldInfo.packName = "Mine";
    std::string message;
    EXPECT_FALSE(browser.ChangePresetsNameAndBank(newInfo, oldInfo, message));
    EXPECT_EQ(message, "You are trying to update to an existing preset.\nOperation not permitted.");
}

} // namespace
