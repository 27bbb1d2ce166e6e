/*
 * Wires a preset manager, a browser controller and a sound-design controller together for the
 * tests that derive from the fixture, with one temporary folder holding both db.db3 and the preset
 * files. The constructor hands the browser controller to the manager and keeps a raw pointer to
 * it, then builds the sound-design controller on that manager last. AddPreset writes a file and
 * enters its row under the same identity, so disk and database agree from the start. Tests then
 * act through mController and compare the outcome by path, by names or by row count.
 */
#pragma once

// A sound-design controller over a real preset database and real preset
// files in a temporary preset folder: the selection operations, the pack
// chooser and the fixes that save.
#include "../../../basictools/tests/TemporaryFolder.h"
#include "../RequiredFilterLists.h"

#include "Preset/data/PresetData.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace SoundDesignTesting {

namespace OJ = Ondrel::JuceOndrelLib;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Strings = std::vector<std::string>;

// The page side the selection asks for: only that it exists.
class ListPage : public OJ::IPresetBrowserPage {
public:
    OJ::IResultListHeader* GetResultListHeader() override { return nullptr; }
    OJ::DeclarativeUI::SmartComponent* FindComponent(const std::string& name) override { return lists.Find(name); }
    RequiredFilterLists lists;
};

class SoundDesignBrowserFixture : public ::testing::Test {
protected:
    // The id goes to the sound-design controller alone. The model gets instrument 5 whatever is
    // passed, and 5 is also the default of AddPreset.
    explicit SoundDesignBrowserFixture(int instrumentId = 5)
    {
        auto owned = std::make_unique<OJ::PresetBrowserController>(mFolder.Path() + "/db.db3", &mManager,
                                                                   Strings{"Orvex V3"});
        // Taken before the move below, which leaves owned empty.
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({5});
        mManager.SetPresetRoot(mFolder.Path());
        mController = std::make_unique<OJ::SoundDesignManager::SoundDesignerModeController>(mManager, instrumentId);
    }

    // A preset file where the preset manager saves it, with its database row.
    std::string AddPreset(const std::string& name, const std::string& bank, bool factory, int instrument = 5)
    {
        PresetData record = Record(name, bank, factory, instrument);
        const std::string path = PathOf(record.id);
        // A bank's first preset has no folder yet, so the parents are made before the write.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        mBrowser->GetModel().AddOrUpdatePreset(record.id, path, 1700000000);
        return path;
    }
    static PresetData Record(const std::string& name, const std::string& bank, bool factory, int instrument = 5)
    {
        PresetData record;
        record.id.name = name;
        record.id.bank = bank;
        record.id.isFactory = factory;
        record.id.instrumentId = instrument;
        record.id.type = "Lead";
        record.id.subtype = "Sub";
        record.id.soundDesigner = "Designer";
        record.id.comment = "comment of " + name;
        record.parameters = {{"CUTOFF", 0.5F}};
        return record;
    }
    // The preset "A" of factory bank "Bass" gives <folder>/Orvex V3/Factory/Bass/A, without an
    // extension. The instrument plays no part, so presets that differ in nothing else share one
    // path.
    std::string PathOf(const PresetDataId& identity) const
    {
        return mFolder.Path() + "/Orvex V3/" + (identity.isFactory ? "Factory/" : "User/") + identity.bank + "/" +
               identity.name;
    }
    static Strings Names(const std::vector<PresetDataId>& presets)
    {
        Strings names;
        for (const PresetDataId& preset : presets)
            names.push_back(preset.name);
        return names;
    }
    // Counts by name across banks and instruments. The query's single value arrives as text and is
    // converted here.
    int CountRows(const std::string& name)
    {
        std::string count;
        mBrowser->GetModel().GetDatabase().execute("SELECT COUNT(*) FROM Preset_Id WHERE name = ?", {name},
                                                   OJ::Database::RowToText, &count);
        return std::stoi(count);
    }

    // Members are destroyed in reverse order: the controller goes before the manager it refers to,
    // and the folder goes last.
    TemporaryFolder mFolder;
    Ondrel::StubPresetManager mManager;
    OJ::PresetBrowserController* mBrowser = nullptr;
    std::unique_ptr<OJ::SoundDesignManager::SoundDesignerModeController> mController;
};

} // namespace SoundDesignTesting
