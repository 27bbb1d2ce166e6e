#pragma once

// A preset database with real preset files ("Alpha", "Beta", "Gamma" of the
// user bank "Mine", "Delta" of the factory bank "Factory"), a controller that
// records the loads it is asked for, and a bench that builds a toolbar with
// the save and message popups.
#include "../../basictools/tests/TemporaryFolder.h"
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "MessagePopupTestSupport.h"
#include "RequiredFilterLists.h"
#include "SavePopupTestSupport.h"
#include "TextBoxTestSupport.h"

#include "Preset/data/PresetData.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "dialogs/MessagePopup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OrvexTest {

namespace ToolbarTesting {
namespace OJ = Ondrel::JuceOndrelLib;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Strings = std::vector<std::string>;

// Records the loads the toolbar asks for instead of loading.
class RecordingController : public OJ::PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    bool LoadPresetFromPath(int, int part, const std::string& path, int) override
    {
        loads.emplace_back(part, path);
        return true;
    }
    std::vector<std::pair<int, std::string>> loads;
};

// A stub manager that records the usage events, loads and NKS2 writes the
// toolbar asks for, with switchable tool modes.
class RecordingManager : public Ondrel::StubPresetManager {
public:
    void AddStatisticsEvent(const std::string& category, const std::string& event, const nlohmann::json& content,
                            int) override
    {
        events.push_back(category + ":" + event + ":" + content.dump());
    }
    void AddStatisticsEvent(const std::string& category, const std::string& event, int) override
    {
        events.push_back(category + ":" + event);
    }
    bool IsSoundDesignToolAvailable() override { return soundDesignTools; }
    bool IsValidatorMode() override { return validator; }
    bool LoadPresetFromInfo(const Ondrel::PresetLoader::PresetToLoadInfo& info) override
    {
        loadRequests.push_back(info.path);
        return true;
    }
    void WriteNks2Description() override { ++nksWrites; }
    // The edited preset is the current one: there is no parameter wrapper.
    PresetData GetEditedPresetData() override { return GetCurrentPreset(); }

    Strings events;
    Strings loadRequests;
    int nksWrites = 0;
    bool soundDesignTools = false;
    bool validator = false;
};

// The page's side the toolbar calls.
class FakePage : public OJ::IPresetBrowserPage {
public:
    int GetSelectedRowCount() const override { return selected; }
    int selected = 0;
    OJ::IResultListHeader* GetResultListHeader() override { return nullptr; }
    OJ::DeclarativeUI::SmartComponent* FindComponent(const std::string& name) override { return lists.Find(name); }
    void SelectCurrentPresetInList() override { calls.push_back("select"); }
    void EmitNewPresetToDisplay() override { calls.push_back("NewPresetToDisplay"); }
    RequiredFilterLists lists;
    Strings calls;
};

inline std::string ToolbarXml(const std::string& leaveOut = "", const std::string& tag = "browser_toolbar_preset",
                              const std::string& attributes = "")
{
    std::string children;
    int x = 0;
    for (const char* child : {"Toolbar_Preset_Preset", "Toolbar_Settings_Button", "Toolbar_Preset_Previous",
                              "Toolbar_Preset_Next", "Toolbar_Preset_Favorite", "Toolbar_Preset_Lib"}) {
        if (leaveOut != child)
            children += std::string("<button title='") + child + "' x='" + std::to_string(x) + "' y='0' w='" +
                        (x == 0 ? "200" : "30") + "' h='30'" +
                        (std::string(child) == "Toolbar_Preset_Favorite" ? " monostable='0'" : "") + "/>";
        x += x == 0 ? 200 : 30;
    }
    if (leaveOut != "Toolbar_banner")
        children += "<label title='Toolbar_banner' x='500' y='0' w='100' h='30'/>";
    return "<" + tag + " title='ToolbarPreset' x='0' y='0' w='710' h='50' " + attributes + ">" + children + "</" +
           tag + ">";
}

class ToolbarFixture : public ::testing::Test {
protected:
    ToolbarFixture() : mLog({"preset", "internal"})
    {
        auto owned = std::make_unique<RecordingController>(mFolder.Path() + "/db.db3", &mManager,
                                                           Strings{"Orvex V3"});
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({5});
        mManager.SetPresetRoot(mFolder.Path());
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            mPaths.push_back(AddPreset(name, "Mine", false));
        mFactoryPath = AddPreset("Delta", "Factory", true);
        mBrowser->filterPresetList(true, false);
        SetCurrent("Alpha", "Mine", false);
    }
    std::string AddPreset(const std::string& name, const std::string& bank, bool factory)
    {
        PresetData record;
        record.id.name = name;
        record.id.bank = bank;
        record.id.isFactory = factory;
        record.id.instrumentId = 5;
        record.id.type = "Lead";
        record.id.subtype = "Sub";
        record.id.soundDesigner = "Designer";
        const std::string path = mFolder.Path() + "/files/" + bank + "_" + name;
        std::filesystem::create_directories(mFolder.Path() + "/files");
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        mBrowser->GetModel().AddOrUpdatePreset(record.id, path, 1700000000);
        return path;
    }
    void SetCurrent(const std::string& name, const std::string& bank, bool factory)
    {
        PresetDataId& id = mManager.GetCurrentPreset().id;
        id.name = name;
        id.bank = bank;
        id.isFactory = factory;
        id.instrumentId = 5;
        id.type = "Lead";
        id.subtype = "Sub";
        id.soundDesigner = "Designer";
        mBrowser->SelectPresetByPath(mBrowser->GetModel().GetPresetFilePath(id, true));
    }
    template <class Toolbar = OJ::BrowserToolbarPreset>
    Toolbar& Build(const std::string& extra = "", const std::string& toolbarXml = ToolbarXml())
    {
        if (!mBench.Build(toolbarXml + SavePopupXml() + kMessagePopupXml + extra))
            throw std::runtime_error(mBench.Error());
        Toolbar& toolbar = mBench.Get<Toolbar>("ToolbarPreset");
        for (const char* signal : {"StopLoadPreset", "LoadPreset", "LoadPresetMulti", "LoadAnyPreset", "SaveDone",
                                   "StartLoadPreset", "PresetSelectedInToolbar"})
            mJournal.Watch<>(toolbar, signal);
        mJournal.Watch<int>(toolbar, "IsPlaylistPreset");
        mJournal.Watch<const std::string&>(toolbar, "ChangeCurrentPresetName");
        return toolbar;
    }
    std::string PresetButtonText(OJ::BrowserToolbarPreset& toolbar) { return toolbar.GetPresetButton()->GetText(); }
    OJ::MessagePopup& Message() { return mBench.Get<OJ::MessagePopup>("MessagePopup"); }
    size_t CountLines(const std::string& category, const std::string& text) const
    {
        size_t count = 0;
        for (const LogLines::Line& line : mLog.Lines())
            if (line.category == category && line.message.find(text) != std::string::npos)
                ++count;
        return count;
    }

    LogLines mLog;
    TemporaryFolder mFolder;
    RecordingManager mManager;
    RecordingController* mBrowser = nullptr;
    Strings mPaths;
    std::string mFactoryPath;
    TextBoxBench mBench{&mManager, 900, 600};
    SignalJournal mJournal;
};

} // namespace ToolbarTesting

} // namespace OrvexTest
