/*
 * Runs a real PresetBrowserController on a database in a temporary folder, with fakes around it.
 * Calls made to FakePage and RecordingPresetManager are stored in public fields for a test to
 * read, while other public fields let a test choose answers or run code in the middle of a call.
 * The fixture fills the database with five known presets and hands its manager to the controller;
 * creating and attaching a FakePage is up to the test. Results are read back from the model's rows
 * after a filtering.
 */
#pragma once

// A browser controller over a database of five presets (one hidden), with a
// recording preset manager and a fake page, as the controller's list,
// loading and browsing tests share them.
#include "DatabaseLogRecorder.h"
#include "../RequiredFilterLists.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/toolbar/IBrowseButton.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "PresetBrowser/filters/TagsController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace BrowserControllerTesting {

using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::IBrowseButton;
using Ondrel::JuceOndrelLib::IPresetBrowserPage;
using Ondrel::JuceOndrelLib::IResultListHeader;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetResultRow;

// A preset file of type Bass/Sub at `path` with its row, as a save leaves them; whether the row
// was recorded.
inline bool WriteBassPreset(PresetBrowserController& browser, const std::string& path, const std::string& name,
                            const std::string& bank, bool factory = false,
                            uint32_t instrument = Ondrel::InstrumentCatalogue::kOwnInstrumentId,
                            const std::string& comment = "")
{
    Ondrel::PresetData record;
    record.id.name = name;
    record.id.bank = bank;
    record.id.isFactory = factory;
    record.id.instrumentId = static_cast<int32_t>(instrument);
    record.id.type = "Bass";
    record.id.subtype = "Sub";
    record.id.soundDesigner = "Designer";
    record.id.comment = comment;
    record.parameters = {{"CUTOFF", 0.5F}};
    // The file is written before its row is recorded, and its folder may not exist yet. A failed
    // write is reported but does not stop the function, so the row is still attempted.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(Ondrel::PresetData::WritePresetFile(path, record)) << path;
    return browser.UpdatePresetInDatabase(record.id, path, 0, true);
}

// Each row a query answers, its columns as texts ("" for null).
inline std::vector<std::vector<std::string>> RowsOf(Ondrel::JuceOndrelLib::Database& database, const std::string& sql)
{
    std::vector<std::vector<std::string>> found;
    // The lambda captures nothing, so it can pass as a plain callback; the rows travel through the
    // user pointer, whose cast has to match the type of found. Null columns are caught because a
    // std::string cannot be built from a null pointer.
    database.execute(sql, {}, [](void* user, int count, char** texts, char**) {
                         std::vector<std::string> row;
                         for (int i = 0; i < count; ++i)
                             row.emplace_back(texts[i] != nullptr ? texts[i] : "");
                         static_cast<std::vector<std::vector<std::string>>*>(user)->push_back(row);
                         return 0;
                     },
                     &found);
    return found;
}

// A filter button of the page: its clicks from code are counted and toggle it on.
class FakeButton : public IBrowseButton {
public:
    bool IsToggledOn() const override { return toggled; }
    void ClickFromCode() override
    {
        ++clicks;
        toggled = true;
    }
    void SetHardwarePressed(bool on) override { pressed = on; }

    bool toggled = false;
    bool pressed = false;
    int clicks = 0;
};

// A page that counts its refreshes and may start a second filtering from one.
class FakePage : public IPresetBrowserPage {
public:
    IResultListHeader* GetResultListHeader() override { return nullptr; }
    void RefreshResultList(bool reselect) override
    {
        // The order matters: count and flag are stored first, then the landing change runs, then
        // the playing preset is reselected, so the reselection sees what landed. onRefresh is
        // emptied before it is called, so it runs once even if it causes another refresh.
        ++refreshes;
        lastReselect = reselect;
        // Something that lands once the rows were read, before the page shows them.
        if (auto landing = std::exchange(onRefresh, nullptr))
            landing();
        if (reselect && reselecting != nullptr)
            ReselectPlayingPreset(*reselecting);
        // reenter stays set, unlike onRefresh. If this filtering refreshes the page again at once,
        // the line is reached again, so ending the nesting is up to the controller.
        if (reenter != nullptr)
            reenter->filterPresetList(true, true);
    }
    // As the shipped page reselects: the row of the preset that plays, by its file, taken as current.
    static void ReselectPlayingPreset(PresetBrowserController& browser)
    {
        // Held by value, so the id stays the same while SetCurrentPreset changes the model. When
        // no row has the preset's file, for instance because a filter excludes it, nothing is set
        // and the current preset stays as it was.
        const PresetDataId playing = browser.GetCurrentPresetId();
        const std::string path = browser.GetPresetFilePath(playing);
        const std::vector<PresetResultRow>& rows = browser.GetModel().ResultRows();
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row].filePath == path) {
                browser.GetModel().SetCurrentPreset(playing, path, static_cast<int>(row));
                return;
            }
    }
    void SelectResultRow(int row, bool) override { selectedRow = row; }
    void OnSelectionChanged() override { ++selectionChanges; }
    int GetSelectedRowCount() const override { return selectedCount; }
    void ShowResultCount(int selected, int rows) override { resultCount = {selected, rows}; }
    void RefreshHardwareView() override { ++hardwareViewRefreshes; }
    void RefreshHardwareHighlight() override { ++highlightRefreshes; }
    void SetCurrentCategoryText(const std::string& text) override { categoryText = text; }
    void ClearSearchBar() override { ++searchBarClears; }
    IBrowseButton* FindButton(const std::string& name) override
    {
        // Only buttons a test has put into the map are found. Map entries keep their address when
        // others are added, so the returned pointer stays good.
        const auto found = buttons.find(name);
        return found == buttons.end() ? nullptr : &found->second;
    }
    void EmitMidiOutputName(const std::string& name, bool option6) override { midiOutput = {name, option6}; }
    void EmitBrowsingMode(int mode) override { browsingMode = mode; }
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* FindComponent(const std::string& name) override
    {
        // Components registered by the test win over a required filter list of the same name.
        const auto found = components.find(name);
        return found != components.end() ? found->second : lists.Find(name);
    }

    void SetPresetLiked(const PresetDataId& preset, const std::string&, const std::string&, bool liked) override
    {
        likedMarks.emplace_back(preset.name, liked);
    }
    bool HasTagsList() const override { return tagsList; }
    void SetTagsListSelectedIndex(int index) override { tagsListSelection = index; }

    PresetBrowserController* reenter = nullptr;
    // Reselects as the shipped page does, at each refresh that asks for it.
    PresetBrowserController* reselecting = nullptr;
    std::function<void()> onRefresh;
    std::vector<std::pair<std::string, bool>> likedMarks;
    bool tagsList = false;
    // Starts at -2 so that a later -1 can be told from no call at all; selectedRow does the same.
    int tagsListSelection = -2;
    int refreshes = 0;
    bool lastReselect = false;
    int selectedRow = -2;
    int selectionChanges = 0;
    int selectedCount = 0;
    std::pair<int, int> resultCount{-1, -1};
    int hardwareViewRefreshes = 0;
    int highlightRefreshes = 0;
    int searchBarClears = 0;
    std::string categoryText;
    std::map<std::string, FakeButton> buttons;
    RequiredFilterLists lists;
    // Further children by name.
    std::map<std::string, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*> components;
    std::pair<std::string, bool> midiOutput;
    int browsingMode = -1;
};

// A preset manager that only records what it is asked.
class RecordingPresetManager : public Ondrel::IPresetManager {
public:
    RecordingPresetManager() : IPresetManager(std::make_unique<Ondrel::PresetLoader>()) {}
    // A throwing load leaves no trace in requests. Otherwise the request is stored before onLoad
    // runs, so the callback can look at it, and loadAnswer is read afterwards, so the callback can
    // still change the result.
    bool LoadPresetFromInfo(const Ondrel::PresetLoader::PresetToLoadInfo& info) override
    {
        if (throwOnLoad)
            throw std::runtime_error("broken file");
        requests.push_back(info);
        if (onLoad)
            onLoad();
        return loadAnswer;
    }
    void BeginPresetUndoRecord(int part) override { undoParts.push_back(part); }
    Ondrel::JuceOndrelLib::IOutputHWManager* GetOutputHWManager() override { return hardware; }
    void SetReservedVstParam11(float value) override { reserved11.push_back(value); }
    bool IsSoundDesignMode() override { return soundDesign; }
    // As the plug-in's manager does, when a browser is given.
    void RefreshBrowserFilters() override
    {
        ++filterRefreshes;
        if (browser != nullptr)
            browser->RefreshFiltersWhenBrowsingAll();
    }
    void SetReservedVstParam12Index(int index) override { reserved12.push_back(index); }
    void SetPresetLoading(bool loading, int) override { loadingStates.push_back(loading); }
    void AddStatisticsEvent(const std::string& category, const std::string& event, const nlohmann::json& content,
                            int revision) override
    {
        // dump() without arguments writes compact JSON, so an expected string has no spaces around
        // colons and commas: content {"a":1} with revision 2 ends in /{"a":1}/2.
        statistics.push_back(category + "/" + event + "/" + content.dump() + "/" + std::to_string(revision));
    }

    std::vector<Ondrel::PresetLoader::PresetToLoadInfo> requests;
    std::vector<int> undoParts;
    std::vector<bool> loadingStates;
    bool throwOnLoad = false;
    // What a load answers: false as for a load that did not happen.
    bool loadAnswer = true;
    std::function<void()> onLoad; // runs inside a load request
    Ondrel::JuceOndrelLib::IOutputHWManager* hardware = nullptr;
    std::vector<float> reserved11;
    std::vector<int> reserved12;
    bool soundDesign = false;
    PresetBrowserController* browser = nullptr;
    int filterRefreshes = 0;
    std::vector<std::string> statistics; // category/event/content/revision
};

// The presets differ in bank, factory flag, mood, type and favorite, so a filter gives a
// recognisable set of names. beta and delta begin in lower case, which separates alphabetical
// order from character code order, where both come after Gamma.
class PresetBrowserResultListTest : public ::testing::Test {
protected:
    PresetBrowserResultListTest()
        : mLog({"database", "timing", "preset", "controllers"}),
          mBrowser(std::make_unique<PresetBrowserController>(mFolder.Path() + "/db.db3", &mManager,
                                                             std::vector<std::string>{"Orvex V3"}))
    {
        mBrowser->Initialize(false, false, false); // the filter categories, no population
        // The instrument's variation rows, as the population makes them.
        Model().AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        // Dark+Warm: A and C; Dark only: B; Warm only: D; hidden E has both.
        Add("Alpha", "Bank", true, {"Dark", "Warm"});
        Add("beta", "Bank", true, {"Dark"});
        Add("Gamma", "Mine", false, {"Dark", "Warm"}, true);
        Add("delta", "Mine", false, {"Warm"});
        Add("Epsilon", "Mine", false, {"Dark", "Warm"}, false, true);
        // Drops what the set-up logged, so a test finds only messages from its own calls.
        mLog.Clear();
    }

    void Add(const std::string& name, const std::string& bank, bool factory, const std::vector<std::string>& moods,
             bool favorite = false, bool hidden = false)
    {
        PresetDataId preset;
        preset.name = name;
        preset.bank = bank;
        preset.isFactory = factory;
        preset.favorite = favorite;
        preset.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
        preset.type = name == "delta" ? "Pad" : "Bass";
        preset.subtype = "Sub";
        preset.soundDesigner = "Designer";
        preset.comment = "comment of " + name;
        preset.characteristics = {{"Mood", moods}};
        // The row comes first because its key is what ties the moods to the preset.
        const int key = Model().AddOrUpdatePreset(preset, PathOf(name), 1700000000);
        auto lookup = Model().LoadCharacteristicKeys();
        Model().LinkPresetToCharacteristics(preset.characteristics, std::to_string(key), lookup);
        // The flag is set straight in the table and by name, so it reaches every row of that name.
        if (hidden)
            Model().GetDatabase().execute("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = ?", {name});
    }
    // A path for the row only: Add writes no file there, so a test that needs a real file has to
    // write one, as WriteBassPreset does.
    static std::string PathOf(const std::string& name) { return "/presets/" + name; }
    Ondrel::JuceOndrelLib::PresetBrowserModel& Model() { return mBrowser->GetModel(); }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const PresetResultRow& row : Model().ResultRows())
            names.push_back(row.identity.name);
        return names;
    }
    std::vector<std::string> Filtered()
    {
        // Relies on the result rows being in place when filterPresetList returns, since the names
        // are read right after it.
        mBrowser->filterPresetList(true, true);
        return Names();
    }
    // The last logged message holding the text, from the text on.
    std::string LastMessageStartingWith(const std::string& start) const
    {
        std::string found;
        // Goes through all messages without stopping, so the last match wins. Whatever precedes
        // the match in its message is cut off, and no match gives an empty text.
        for (const std::string& message : mLog.Messages())
            if (const size_t at = message.find(start); at != std::string::npos)
                found = message.substr(at);
        return found;
    }
    // Returns a reference into the controller's state, so copy the text before filtering again if
    // the old one is to be compared.
    const std::string& Where() const { return mBrowser->GetCurrentFilterCondition().Text(); }

    // Declaration order is construction order: the browser needs the folder for its database path
    // and the manager's address, so both come before it and are destroyed after it.
    TemporaryFolder mFolder;
    DatabaseLogRecorder mLog;
    RecordingPresetManager mManager;
    std::unique_ptr<PresetBrowserController> mBrowser;
};

} // namespace BrowserControllerTesting
