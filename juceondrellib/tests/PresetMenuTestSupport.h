#pragma once

// A preset manager with a browser controller over a fresh preset database,
// for the preset menu and the widgets that open it.
#include "../../basictools/tests/TemporaryFolder.h"

#include "Preset/data/PresetDataId.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

class PresetMenuDatabase {
public:
    PresetMenuDatabase()
    {
        auto owned = std::make_unique<Ondrel::JuceOndrelLib::PresetBrowserController>(
            mFolder.Path() + "/db.db3", &mManager, std::vector<std::string>{"Orvex V3"});
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({5, 13, 26, 50});
        mManager.GetCurrentPreset().id.instrumentId = 5;
    }

    // A visible preset with every reference the preset lists join.
    void Add(const std::string& name, const std::string& bank, bool factory, const std::string& type,
             int instrument = 5, int mode = 0, const std::string& subtype = "Sub")
    {
        Ondrel::PresetDataId preset;
        preset.name = name;
        preset.bank = bank;
        preset.isFactory = factory;
        preset.type = type;
        preset.subtype = subtype;
        preset.soundDesigner = "Designer";
        preset.instrumentId = instrument;
        preset.mode = mode;
        mBrowser->GetModel().AddOrUpdatePreset(preset, "/presets/" + bank + "/" + name, 1700000000);
    }
    void Execute(const std::string& sql) { mBrowser->GetModel().GetDatabase().execute(sql); }

    TemporaryFolder mFolder;
    Ondrel::StubPresetManager mManager;
    Ondrel::JuceOndrelLib::PresetBrowserController* mBrowser = nullptr;
};

} // namespace OrvexTest
