#pragma once

// The sound-design controller over a real preset database and real preset
// files in a temporary folder: a manager owning the browser controller, a
// recording browser page, and presets written through the manager's own save.
#include "TemporaryFolder.h"

#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace juce {
// One step of the Linux message loop (there are no modal loops here).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace SoundDesignTesting {

namespace fs = std::filesystem;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::SoundDesignManager::SoundDesignerModeController;

// The plug-in side of the manager: the states it is given, the macros it is
// asked to build, and a parameter list for the suggestions.
class ToolPresetManager : public Ondrel::StubPresetManager {
public:
    bool SetStateFromPresetData(const PresetData& preset) override
    {
        calls.push_back("state " + preset.id.name);
        if (refuseState)
            return false;
        state = preset;
        return true;
    }
    PresetData GetCurrentPresetData() override
    {
        calls.push_back("current");
        return state;
    }
    int GenerateMacro(int part, unsigned long index, bool single) override
    {
        calls.push_back("generate " + std::to_string(part) + " " + std::to_string(index) + " " +
                        std::to_string(single));
        return 1;
    }
    bool ReloadMacroMapping(int part, unsigned long index, bool single) override
    {
        calls.push_back("reload " + std::to_string(part) + " " + std::to_string(index) + " " +
                        std::to_string(single));
        return true;
    }
    std::vector<unsigned> GetPresetParamIds(int part) override
    {
        askedPart = part;
        std::vector<unsigned> ids;
        for (unsigned id = 0; id < names.size(); ++id)
            ids.push_back(id);
        return ids;
    }
    std::string GetParamNameFromId(unsigned id) override { return id < names.size() ? names[id] : std::string(); }
    bool GetSlotText(const std::string& key, std::string& text, int) const override
    {
        if (key != SoundDesignerModeController::kExportFolderKey || exportFolder.empty())
            return false;
        text = exportFolder;
        return true;
    }

    std::vector<std::string> calls;
    bool refuseState = false;
    PresetData state;
    std::vector<std::string> names;
    int askedPart = -1;
    std::string exportFolder;
};

// A browser page that records how the tool redisplays the result list.
class RecordingPage : public Ondrel::JuceOndrelLib::IPresetBrowserPage {
public:
    Ondrel::JuceOndrelLib::IResultListHeader* GetResultListHeader() override { return nullptr; }
    void RefreshResultList(bool reselect) override
    {
        ++refreshes;
        lastReselect = reselect;
        const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
        refreshedUnderLock = messages != nullptr && messages->currentThreadHasLockedMessageManager();
        refreshedOnMessageThread = messages != nullptr && messages->isThisTheMessageThread();
    }
    void SelectResultRow(int row, bool) override { selectedRow = row; }
    int refreshes = 0;
    bool lastReselect = true;
    bool refreshedUnderLock = false;
    bool refreshedOnMessageThread = false;
    int selectedRow = -2;
};

// The browser runs a hook after every save the tool makes (its filter
// lists are refreshed then).
class HookedBrowser : public PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    void UpdateSmartFilledControllers(int what) override
    {
        ++saves;
        if (afterSave)
            afterSave();
        PresetBrowserController::UpdateSmartFilledControllers(what);
    }
    bool LoadPresetFromPath(int asynchronous, int part, const std::string& path, int readOptions) override
    {
        loads.push_back(std::to_string(asynchronous) + " " + std::to_string(part) + " " + path + " " +
                        std::to_string(readOptions));
        return loadSucceeds;
    }
    bool loadSucceeds = true;
    std::function<void()> afterSave;
    int saves = 0;
    std::vector<std::string> loads;
};

class SoundDesignToolFixture : public ::testing::Test {
protected:
    static constexpr int kOwnId = 5;
    static constexpr const char* kBank = "Night Pack";

    SoundDesignToolFixture()
    {
        auto owned = std::make_unique<HookedBrowser>(Root() + "/db.db3", &mManager,
                                                     std::vector<std::string>{"Orvex V3"});
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mManager.SetPresetRoot(Root());
        mBrowser->Initialize(false, false, false);
        mBrowser->GetModel().AddInstruments({static_cast<uint32_t>(kOwnId)});
        mController = std::make_unique<SoundDesignerModeController>(mManager, kOwnId);
        mController->mSelectedPack = kBank;
        mController->SetStatusTrace([this](const std::string& text, int) { mTexts.push_back(text); });
    }
    bool Shown(const std::string& text) const
    {
        return std::find(mTexts.begin(), mTexts.end(), text) != mTexts.end();
    }
    int CountShown(const std::string& text) const
    {
        return static_cast<int>(std::count(mTexts.begin(), mTexts.end(), text));
    }

    std::string Root() const { return mFolder.Path(); }
    // The file the manager's save gives a preset of the bank.
    std::string PathOf(const std::string& name, const std::string& bank = kBank, int instrument = kOwnId) const
    {
        return Root() + "/" + Ondrel::PresetFolders::InstrumentFolder(instrument) + "/User/" + bank + "/" + name;
    }
    static PresetData Record(const std::string& name, const std::string& bank = kBank, int instrument = kOwnId)
    {
        PresetData record;
        record.id.name = name;
        record.id.bank = bank;
        record.id.instrumentId = instrument;
        record.id.soundDesigner = "Designer";
        record.id.type = "Bass";
        record.id.subtype = "Sub";
        record.parameters = {{"CUTOFF", 0.5F}};
        return record;
    }
    // Saved as the tool saves: file and row.
    std::string Add(const PresetData& record)
    {
        const auto [path, saved] = mManager.SavePresetFileAndUpdatePresetList(record, 0, true, true);
        EXPECT_TRUE(saved) << record.id.name;
        return path;
    }
    std::string Add(const std::string& name) { return Add(Record(name)); }
    // A listed preset whose file no longer reads.
    void Spoil(const std::string& path)
    {
        std::ofstream(path, std::ios::trunc) << "not a preset";
    }
    PresetData Read(const std::string& path) const
    {
        PresetData record;
        EXPECT_TRUE(PresetData::ReadPresetFile(path, record, Ondrel::kReadPlain)) << path;
        return record;
    }
    bool HasRow(const std::string& path) { return !mBrowser->GetModel().GetPresetKeyFromPath(path).empty(); }
    std::string StatusText() const { return mController->GetStatus().first; }
    int StatusKind() const { return mController->GetStatus().second; }
    // A task run on the calling thread, as the synchronous runner does.
    template <typename Body>
    void RunHere(Body body)
    {
        mController->RunTask([this, body] { body(*mController); }, false);
    }
    // The worker's task run to its end while this thread, the message
    // thread when there is one, dispatches: the task's look-ups wait for it.
    void FinishTask()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (mController->GetTaskState() == Ondrel::JuceOndrelLib::SoundDesignManager::Running &&
               std::chrono::steady_clock::now() < end)
            if (juce::MessageManager::getInstanceWithoutCreating() == nullptr ||
                !juce::dispatchNextMessageOnSystemQueue(true))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mController->JoinTask();
    }
    // The tool works on these files as the browser's result list.
    void UseResultList(const std::vector<std::string>& paths)
    {
        auto& rows = mBrowser->GetModel().ResultRows();
        rows.clear();
        for (const std::string& path : paths) {
            Ondrel::JuceOndrelLib::PresetResultRow row;
            row.filePath = path;
            rows.push_back(row);
        }
        mController->mUseResultList = true;
        mController->mUseResultListSelection = false;
    }
    std::vector<std::string> ListedNames()
    {
        std::vector<std::string> names;
        for (const PresetDataId& identity : mController->GetSelectedPresets())
            names.push_back(identity.name);
        return names;
    }

    TemporaryFolder mFolder;
    ToolPresetManager mManager;
    HookedBrowser* mBrowser = nullptr;
    std::unique_ptr<SoundDesignerModeController> mController;
    std::vector<std::string> mTexts;
};

} // namespace SoundDesignTesting
