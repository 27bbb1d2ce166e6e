#pragma once

// A store controller over a fixture database with filled store tables, a
// recording preset manager, a fake store page and a fake pack view, under a
// resources folder of its own.
#include "BrowserControllerFixture.h"

#include "files/Resources.h"
#include "SoundStore/IPackInfoView.h"
#include "SoundStore/ISoundStorePage.h"
#include "SoundStore/SoundStoreController.h"

#include <juce_events/juce_events.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace SoundStoreTesting {

using Ondrel::JuceOndrelLib::ISoundStorePage;
using Ondrel::JuceOndrelLib::SoundStoreController;
using Ondrel::JuceOndrelLib::StoreResultListRow;

// Also records what the store hands the preset manager.
class StoreManager : public BrowserControllerTesting::RecordingPresetManager {
public:
    void PlayPreviewFile(const std::string& url) override { previews.push_back(url); }
    void SetSlotParameterValue(const std::string& name, float value, bool notify, int slot) override
    {
        slotValues.push_back(name + "=" + std::to_string(static_cast<int>(value)) + " notify " +
                             std::to_string(notify) + " slot " + std::to_string(slot));
    }
    void AddStatisticsEvent(const std::string& category, const std::string& event, int revision) override
    {
        statistics.push_back(category + "/" + event + "/-/" + std::to_string(revision));
    }
    std::vector<std::string> previews;
    std::vector<std::string> slotValues;
};

// Records the signals and calls; its preset list is a plain vector.
class FakeStorePage : public ISoundStorePage {
public:
    void EmitStoreInitializing(int value) override { Signal("StoreInitializing", std::to_string(value)); }
    void EmitShowPromos(int value) override { Signal("ShowPromos", std::to_string(value)); }
    void EmitShowCollection(int value) override { Signal("ShowCollection", std::to_string(value)); }
    void EmitCollectionTitle(const std::string& title) override { Signal("CollectionTitle", title); }
    void EmitOpenStore() override { Signal("OpenStore", ""); }
    void SetNoResults(bool on, const std::string& text) override { noResults = {on, text}; }
    void ShowPackPage() override { ++packPageShows; }
    void SelectFirstPreset() override { ++firstPresetSelections; }
    void UpdateNewPacksCounts() override { ++badgeUpdates; }
    void OnHoveredRowChanged(int row) override { hovered.push_back(row); }
    bool IsPageShowing() const override { return showing; }
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* FindPageComponent(const std::string&) override
    {
        return nullptr;
    }
    bool HasStoreResultList() const override { return hasList; }
    void SetStoreRows(std::vector<StoreResultListRow> newRows) override
    {
        rows = std::move(newRows);
        ++rowReplacements;
    }
    int GetStoreRowCount() const override { return static_cast<int>(rows.size()); }
    StoreResultListRow GetStoreRow(int row) const override
    {
        return row >= 0 && row < GetStoreRowCount() ? rows[static_cast<size_t>(row)] : StoreResultListRow();
    }
    int GetCurrentStoreRow() const override { return focused >= 0 ? focused : firstSelected; }
    void FocusStoreRow(int row) override { focused = row; }

    void Signal(const std::string& name, const std::string& value) { signals.push_back(name + "=" + value); }
    // The last value of the signal, or nullopt.
    std::optional<std::string> Last(const std::string& name) const
    {
        for (auto signal = signals.rbegin(); signal != signals.rend(); ++signal)
            if (signal->rfind(name + "=", 0) == 0)
                return signal->substr(name.size() + 1);
        return std::nullopt;
    }
    std::vector<std::string> PresetNames() const
    {
        std::vector<std::string> names;
        for (const StoreResultListRow& row : rows)
            names.push_back(row.presetName);
        return names;
    }

    std::vector<std::string> signals;
    std::pair<bool, std::string> noResults{false, "unset"};
    int packPageShows = 0;
    int firstPresetSelections = 0;
    int badgeUpdates = 0;
    std::vector<int> hovered;
    bool showing = true;
    bool hasList = true;
    std::vector<StoreResultListRow> rows;
    int rowReplacements = 0;
    int focused = -1;
    int firstSelected = -1;
};

class FakePackView : public Ondrel::JuceOndrelLib::IPackInfoView {
public:
    void OnPackViewStateChanged(int state) override { states.push_back(state); }
    void UpdatePackInfo() override { ++updates; }
    std::vector<int> states;
    int updates = 0;
};

class SoundStoreTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwnId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);

    explicit SoundStoreTest(const std::string& resourcesName = "resources")
        : mLog({"soundstore", "database", "init", "exit"})
    {
        mResources = mFolder.Path() + "/" + resourcesName;
        std::filesystem::create_directories(mResources);
        CSingleton<Ondrel::Resources>::GetInstance()->SetResourcesFolder(mResources);
        mStore = std::make_unique<SoundStoreController>(mFolder.Path() + "/db.db3", &mManager,
                                                        std::vector<std::string>{"Orvex V3"});
        mStore->Initialize(false, false, false);
        Model().AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
    }
    ~SoundStoreTest() override { mStore.reset(); }

    Ondrel::JuceOndrelLib::PresetBrowserModel& Model() { return mStore->GetModel(); }
    void Execute(const std::string& sql, const Ondrel::JuceOndrelLib::SqlValues& values = {})
    {
        ASSERT_EQ(0, Model().GetDatabase().execute(sql, values)) << sql;
    }
    struct Pack {
        int productId;
        std::string name;
        std::string issuedOn = "2024-01-01";
        std::string price = "$10";
        std::string basePrice = "$10";
        int isFree = 0;
        std::string baseline = "";
        std::string designer = "";
        std::string description = "";
        std::string parents = "";
        int instrument = kOwnId;
    };
    void AddPack(const Pack& pack)
    {
        Execute("INSERT INTO Purchasable_Packs (product_id, instrument_id, name, baseline, description, issued_on, "
                "price, base_price, is_free, preset_count, icons_folder, parents, discount, is_new, sound_designer) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 3, 'icons', ?, '', 1, ?)",
                {pack.productId, pack.instrument, pack.name, pack.baseline, pack.description, pack.issuedOn,
                 pack.price, pack.basePrice, pack.isFree, pack.parents, pack.designer});
    }
    // Genres 1 Rock (10 Punk, 11 Grunge) and 2 Jazz (20 Swing).
    void AddGenres()
    {
        Execute("INSERT INTO Genres (key_id, name) VALUES (1, 'Rock'), (2, 'Jazz')");
        Execute("INSERT INTO SubGenres (key_id, genre_id, name) VALUES (10, 1, 'Punk'), (11, 1, 'Grunge'), "
                "(20, 2, 'Swing')");
    }
    void PutInSubgenre(int productId, int subgenre)
    {
        Execute("INSERT INTO Purchasable_Packs_SubGenres (product_id, subgenre_id) VALUES (?, ?)",
                {productId, subgenre});
    }
    void AddDemo(int productId, const std::string& url)
    {
        Execute("INSERT INTO Demo_Songs (key_id, title, url) VALUES (?, 'Song', ?)", {productId + 1000, url});
        Execute("INSERT INTO Purchasable_Packs_DemoSongs (product_id, song_id) VALUES (?, ?)",
                {productId, productId + 1000});
    }
    // A preset of the pack's product, at `path` (default /presets/<pack>/<name>).
    int AddPreset(const std::string& name, const std::string& pack, int productId, std::string path = "",
                  const std::string& designer = "Designer", bool hidden = false)
    {
        Ondrel::PresetDataId preset;
        preset.name = name;
        preset.bank = pack;
        preset.isFactory = true;
        preset.instrumentId = kOwnId;
        preset.type = "Bass";
        preset.subtype = "Sub";
        preset.soundDesigner = designer;
        preset.comment = "comment of " + name;
        if (path.empty())
            path = "/presets/" + pack + "/" + name;
        const int key = Model().AddOrUpdatePreset(preset, path, 1700000000);
        Model().SetPresetProductIds(std::to_string(key), {productId});
        if (hidden)
            Execute("UPDATE Preset_Id SET hide_in_browser = 1 WHERE key_id = ?", {key});
        return key;
    }
    void Bind()
    {
        mStore->SetViewsBound(true);
        mStore->SetPackInfoViewer(&mView);
        mStore->SetSoundStore(&mPage);
    }
    void Open()
    {
        Bind();
        mStore->SetStoreOpened(true);
    }
    void SelectPack(const std::string& name)
    {
        mStore->GetAllPacksController().SetSelectedNames({name}, true);
    }
    std::vector<std::string> Items(const Ondrel::JuceOndrelLib::SmartFilledController& controller) const
    {
        return controller.GetItems();
    }
    size_t Count(const std::vector<std::string>& list, const std::string& entry) const
    {
        return static_cast<size_t>(std::count(list.begin(), list.end(), entry));
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    TemporaryFolder mFolder;
    std::string mResources;
    DatabaseLogRecorder mLog;
    StoreManager mManager;
    FakeStorePage mPage;
    FakePackView mView;
    std::unique_ptr<SoundStoreController> mStore;
};

} // namespace SoundStoreTesting
