/*
 * Sets up a controller on a database in a temporary folder and lets tests put presets both on disk
 * and in that database. WritePreset saves a record, registers it and returns its normalized path;
 * KeyOf turns that path into the row's key, which Column and ArtistOf use to read the database
 * directly. FileIdentity reads the file instead, so a test can compare the two sides after an
 * operation. The log is cleared at the end of the construction, so LogHas answers for later
 * messages.
 */
#pragma once

// A browser controller over real preset files of the data root, each with
// its row, with a recording preset manager and a fake page.
#include "BrowserControllerFixture.h"

#include "Preset/data/PresetData.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include <atomic>
#include <filesystem>
#include <string>

namespace PresetFilesTesting {

namespace fs = std::filesystem;
using BrowserControllerTesting::FakePage;
using BrowserControllerTesting::RecordingPresetManager;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserController;

constexpr int32_t kOwnId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);

// Real preset files of user banks below the data root, each with its row.
class PresetFilesFixture : public ::testing::Test {
protected:
    PresetFilesFixture() : mBrowser(mFolder.Path() + "/db.db3", &mManager, {"Orvex V3"})
    {
        mBrowser.Initialize(false, false, false);
        mBrowser.GetModel().AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        mLog.Clear();
    }

    std::string UserFolder(const std::string& bank) const { return mFolder.Path() + "/Orvex V3/User/" + bank; }
    std::string FactoryFolder(const std::string& bank) const { return mFolder.Path() + "/Orvex V3/Factory/" + bank; }
    // A preset of the bank with a comment and an artist; its stored path.
    std::string WritePreset(const std::string& name, const std::string& bank = "Bank", int32_t playlistPreset = 0,
                            bool factory = false)
    {
        PresetData record;
        record.id.name = name;
        record.id.bank = bank;
        record.id.instrumentId = kOwnId;
        record.id.type = "Bass";
        record.id.subtype = "Sub";
        record.id.soundDesigner = "Designer";
        record.id.artist = "Artist";
        record.id.comment = "comment of " + name;
        record.id.playlistPreset = playlistPreset;
        record.id.isFactory = factory;
        record.parameters = {{"CUTOFF", 0.5F}};
        // The name carries no extension: WritePreset("Lead") ends in "/Orvex V3/User/Bank/Lead",
        // or below "Factory" with the flag set.
        const std::string path = (factory ? FactoryFolder(bank) : UserFolder(bank)) + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        // EXPECT, not ASSERT: a fatal assertion needs a void function, and this one returns the
        // path.
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        mBrowser.UpdatePresetInDatabase(record.id, path, 0, true);
        return Ondrel::NormalizePresetPath(path, true);
    }
    std::string KeyOf(const std::string& path) { return mBrowser.GetModel().GetPresetKeyFromPath(path); }
    std::string Column(const std::string& key, const std::string& column)
    {
        std::string text;
        // A placeholder cannot stand for a column name, so that is joined into the text and only
        // the key is bound. Without a matching row the text stays empty.
        mBrowser.GetModel().GetDatabase().execute("SELECT " + column + " FROM Preset_Id WHERE key_id = ?",
                                                  {Ondrel::JuceOndrelLib::SqlValue::Key(key)}, Database::RowToText,
                                                  &text);
        return text;
    }
    std::string ArtistOf(const std::string& key)
    {
        std::string name;
        mBrowser.GetModel().GetDatabase().execute(
            "SELECT COALESCE(a.name, '') FROM Preset_Id pi LEFT JOIN Artists a ON a.key_id = pi.artist WHERE "
            "pi.key_id = ?",
            {Ondrel::JuceOndrelLib::SqlValue::Key(key)}, Database::RowToText, &name);
        return name;
    }
    static PresetDataId FileIdentity(const std::string& path)
    {
        PresetData record;
        EXPECT_TRUE(PresetData::ReadPresetFile(path, record, Ondrel::kReadPlain)) << path;
        return record.id;
    }
    bool LogHas(const std::string& text) const { return mLog.CountContaining(text) > 0; }

    // Declared before the controller, so it is destroyed after it and the database's folder
    // outlasts its user.
    TemporaryFolder mFolder;
    DatabaseLogRecorder mLog{{"database", "preset", "Preset"}};
    RecordingPresetManager mManager;
    PresetBrowserController mBrowser;
    FakePage mPage;
    std::atomic<bool> mStop{false};
};

} // namespace PresetFilesTesting
