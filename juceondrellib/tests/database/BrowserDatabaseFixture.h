/*
 * Gives each test its own database file in a temporary folder and a model on it. The constructor
 * runs the set-up statements, then empties the log, so a test counts only its own work. Tests
 * build a preset with Identity, store it with Add and look at the tables through Text and Execute.
 */
#pragma once

// A fresh preset database with the plug-in's instrument registered, a log
// recorder that counts statements, and helpers that add presets.
#include "DatabaseLogRecorder.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetDataId.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"

#include <gtest/gtest.h>

#include <string>

class BrowserDatabaseTest : public ::testing::Test {
protected:
    using Database = Ondrel::JuceOndrelLib::Database;
    using PresetBrowserModel = Ondrel::JuceOndrelLib::PresetBrowserModel;
    using PresetDataId = Ondrel::PresetDataId;
    using SqlStatement = Ondrel::JuceOndrelLib::SqlStatement;
    using SqlValues = Ondrel::JuceOndrelLib::SqlValues;

    static constexpr int32_t kOwnId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);

    BrowserDatabaseTest() : mModel(mFolder.Path() + "/db.db3")
    {
        mModel.EnsureSchema();
        mModel.AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        // Must come last, or Statements would also count the schema and instrument statements
        // above.
        mLog.Clear();
    }

    std::string Text(const std::string& sql, const SqlValues& values = {})
    {
        // Stays empty if no row comes back. The result code of execute is dropped here; Execute
        // returns it.
        std::string text;
        mModel.GetDatabase().execute(sql, values, Database::RowToText, &text);
        return text;
    }
    int Execute(const std::string& sql, const SqlValues& values = {})
    {
        return mModel.GetDatabase().execute(sql, values);
    }
    size_t Statements() const { return mLog.Count("[execute] "); }

    static PresetDataId Identity(const std::string& name, const std::string& bank, bool factory = false)
    {
        PresetDataId preset;
        preset.name = name;
        preset.bank = bank;
        preset.isFactory = factory;
        preset.instrumentId = kOwnId;
        preset.soundDesigner = "Designer";
        preset.type = "Bass";
        preset.subtype = "Sub Bass";
        preset.comment = "comment of " + name;
        preset.instrumentVersion = "3.0";
        preset.characteristics = {{"Mood", {"Dark"}}};
        return preset;
    }
    // Adds the preset at "/presets/<Factory|User>/<bank>/<name>"; returns its key.
    int Add(const PresetDataId& preset)
    {
        return mModel.AddOrUpdatePreset(preset, PathOf(preset), 1700000000);
    }
    static std::string PathOf(const PresetDataId& preset)
    {
        // Only text, no file is created: a factory preset Kick in bank Mine gives
        // /presets/Factory/Mine/Kick.
        return std::string("/presets/") + (preset.isFactory ? "Factory/" : "User/") + preset.bank + "/" + preset.name;
    }

    // The order matters: the model's path is built from the folder, and the recorder must exist
    // before the model runs its first statement. Destruction goes the other way, model first.
    TemporaryFolder mFolder;
    DatabaseLogRecorder mLog;
    PresetBrowserModel mModel;
};
