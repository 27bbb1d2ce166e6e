/*
 * Runs a real controller and model against a temporary database and replaces what surrounds them
 * with classes that write down each call they receive. A test adds views to a page, lets the
 * controller work, and then reads the recorded calls or the result rows. The fixture stores eight
 * presets before it finishes the controller's initialization, refreshes the categories and empties
 * the records, so a test sees only what it causes itself. Fields such as images, disabled and
 * selectedCount work the other way round: the test fills them and the controller's side reads
 * them.
 */
#pragma once

// A browser controller over a real preset database file of a few dozen
// presets, with recording filter lists, a fake page and a recording preset
// manager, as the filter category, active filter and filter view tests share
// them.
#include "../../basictools/tests/TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetDataId.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "widgets/filters/SmartFilledComponent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace FilterCategoryTesting {

namespace OJ = Ondrel::JuceOndrelLib;
using Names = std::vector<std::string>;

// A filter list that records what its category asks of it.
class RecordingView : public OJ::SmartFilledComponent {
public:
    using SmartFilledComponent::SmartFilledComponent;
    // Keeps the latest names and flags and counts the calls; the base class is not called, so
    // nothing is laid out. The count is needed to tell a repeated call with equal names from no
    // call.
    void SetItemNames(const Names& names, bool trackChanges, bool clearChanges) override
    {
        shown = names;
        ++itemNameCalls;
        lastFlags = {trackChanges, clearChanges};
    }
    void UpdateItem(size_t index) override { updated.push_back(static_cast<int>(index)); }
    void HighlightItem(size_t index) override { highlighted.push_back(static_cast<int>(index)); }
    void ScrollToItem(size_t index) override { scrolled.push_back(static_cast<int>(index)); }
    void Reorganize() override { ++reorganized; }
    void EmitTitleColour() override { ++titleColours; }
    void SetSelectionHighlight(bool on) override { selectionHighlight = on; }
    bool IsNameDisabled(const std::string& name) const override { return disabled.count(name) != 0; }
    // Answers from the images a test has entered, whatever the two flags are. A name without an
    // entry gives an empty path.
    std::string GetItemImagePath(const std::string& name, bool, bool) override
    {
        const auto found = images.find(name);
        return found == images.end() ? std::string() : found->second;
    }

    Names shown;
    int itemNameCalls = 0;
    std::pair<bool, bool> lastFlags{true, false};
    std::vector<int> updated;
    std::vector<int> highlighted;
    std::vector<int> scrolled;
    int reorganized = 0;
    int titleColours = 0;
    bool selectionHighlight = false;
    std::map<std::string, std::string> images;
    std::set<std::string> disabled;
};

// A page whose components are found by name and whose filter operations are recorded.
class FakePage : public OJ::IPresetBrowserPage {
public:
    OJ::IResultListHeader* GetResultListHeader() override { return nullptr; }
    // Gives null for a name that was not added, so a test can leave a component out simply by not
    // adding it.
    OJ::DeclarativeUI::SmartComponent* FindComponent(const std::string& name) override
    {
        const auto found = components.find(name);
        return found == components.end() ? nullptr : found->second.get();
    }
    void HideFilterPanels() override { ++panelHides; }
    void EmitShowHideResultButton(bool show) override { resultButton.push_back(show); }
    // Keeps the last preview only: its three texts and its position. The width, the controllers
    // and the flags are not recorded.
    void ShowFilterPreview(float, OJ::SmartFilledController*, int x, int y, const std::string& name,
                           OJ::DeclarativeUI::SmartComponent*, const std::string& description,
                           const std::string& imagePath, bool, bool) override
    {
        preview = {name, description, imagePath};
        previewCentre = {x, y};
    }
    void ResetSearchAndFilters() override { ++resets; }
    void RefreshResultList(bool) override { ++listRefreshes; }
    void SelectResultRow(int row, bool) override { selectedRow = row; }
    void OnSelectionChanged() override { ++selectionChanges; }
    int GetSelectedRowCount() const override { return selectedCount; }

    // A recording filter list under that name.
    RecordingView& AddView(const std::string& name)
    {
        auto view = std::make_unique<RecordingView>(name);
        RecordingView& added = *view;
        components[name] = std::move(view);
        return added;
    }
    // Throws when the name is absent or its component is not a RecordingView, so a wrong name ends
    // the test instead of passing unnoticed.
    RecordingView& View(const std::string& name) { return dynamic_cast<RecordingView&>(*components.at(name)); }

    std::map<std::string, std::unique_ptr<OJ::DeclarativeUI::SmartComponent>> components;
    int panelHides = 0;
    std::vector<bool> resultButton;
    Names preview;
    std::pair<int, int> previewCentre{-1, -1};
    int resets = 0;
    int listRefreshes = 0;
    // Starts at -2, so that a call with -1 can be told from no call at all.
    int selectedRow = -2;
    int selectionChanges = 0;
    int selectedCount = 0;
};

class RecordingPresetManager : public Ondrel::IPresetManager {
public:
    RecordingPresetManager() : IPresetManager(std::make_unique<Ondrel::PresetLoader>()) {}
    void AddStatisticsEvent(const std::string& category, const std::string& event, const nlohmann::json& content,
                            int revision) override
    {
        // Joins the four values with slashes: category a, event b, content {"x":1} and revision 3
        // give a/b/{"x":1}/3.
        events.push_back(category + "/" + event + "/" + content.dump() + "/" + std::to_string(revision));
    }
    Names events; // category/event/content/revision
};

// Counts the selection changes the categories report (the base filters again).
class CountingBrowser : public OJ::PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    void OnFilterSelectionChanged(OJ::SmartFilledController* category) override
    {
        // Noted before the base class filters, so the entry is already there while that work runs.
        // The pointers are not owned.
        changes.push_back(category);
        PresetBrowserController::OnFilterSelectionChanged(category);
    }
    std::vector<OJ::SmartFilledController*> changes;
};

// The statement's text with its values filled in as SQL literals.
inline std::string Rendered(const OJ::SqlStatement& statement)
{
    std::string text;
    size_t value = 0;
    for (const char c : statement.Text()) {
        if (c != '?' || value >= statement.Values().size()) {
            text += c;
            continue;
        }
        const auto& stored = statement.Values()[value++].Get();
        if (const auto* number = std::get_if<int64_t>(&stored)) {
            text += std::to_string(*number);
        } else if (const auto* words = std::get_if<std::string>(&stored)) {
            text += "'";
            for (const char w : *words)
                text += w == '\'' ? std::string("''") : std::string(1, w);
            text += "'";
        } else {
            // Whatever is stored as neither an integer nor a text is written as NULL.
            text += "NULL";
        }
    }
    return text;
}

struct PresetRow {
    const char* name;
    const char* bank;
    bool factory;
    const char* type;
    const char* subtype;
    const char* designer;
    Names styles;
};

// Thirty presets of this instrument in five banks and three types.
class FilterCategoryTest : public ::testing::Test {
protected:
    FilterCategoryTest()
        : mBrowser(std::make_unique<CountingBrowser>(mFolder.Path() + "/db.db3", &mManager,
                                                     Names{"Orvex V3"}))
    {
        mBrowser->Initialize(false, false, false);
        Model().AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        // The rows cover cases that differ on purpose: an apostrophe in the bank Tom's Pads, Keys
        // as both a bank and a type, and Tines without any style.
        const PresetRow rows[] = {
            {"Deep", "Synth Bank", true, "Bass", "Acid Bass", "Ann", {"Dark"}},
            {"Rubber", "Synth Bank", true, "Bass", "Sub Bass", "Ann", {"Dark", "Warm"}},
            {"Glass", "Factory", true, "Keys", "Electric", "Bob", {"Bright"}},
            {"Air", "Factory", true, "Pad", "Atmosphere", "Bob", {"Warm"}},
            {"Choir One", "User Keys", false, "Pad", "Choir", "Cid", {"Bright"}},
            {"Tines", "User Keys", false, "Keys", "Electric", "Cid", {}},
            {"Toms", "Tom's Pads", false, "Pad", "Evolving Pad", "Cid", {"Dark"}},
            {"Clav", "Keys", false, "Keys", "Clavinet", "Ann", {"Warm"}},
        };
        for (const PresetRow& row : rows)
            Add(row);
        mBrowser->FinishInitialization();
        Refresh();
        // Filling and refreshing may have left entries, so both records are emptied last.
        mBrowser->changes.clear();
        mManager.events.clear();
    }

    void Add(const PresetRow& row)
    {
        Ondrel::PresetDataId preset;
        preset.name = row.name;
        preset.bank = row.bank;
        preset.isFactory = row.factory;
        preset.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
        preset.type = row.type;
        preset.subtype = row.subtype;
        preset.soundDesigner = row.designer;
        if (!row.styles.empty())
            preset.characteristics = {{"Styles", row.styles}};
        // The preset is stored first because the links to its characteristics need the key this
        // returns.
        const int key = Model().AddOrUpdatePreset(preset, std::string("/presets/") + row.name, 1700000000);
        auto lookup = Model().LoadCharacteristicKeys();
        Model().LinkPresetToCharacteristics(preset.characteristics, std::to_string(key), lookup);
    }
    void Refresh() { mBrowser->UpdateSmartFilledControllers(0); }
    OJ::PresetBrowserModel& Model() { return mBrowser->GetModel(); }
    // The table name is joined into the text because SQL cannot bind an identifier, while the name
    // is bound as a value. The result stays empty when no row matches.
    std::string KeyOf(const std::string& table, const std::string& name)
    {
        std::string key;
        Model().GetDatabase().execute(OJ::SqlStatement("SELECT key_id FROM " + table + " WHERE name = ?", {name}),
                                      OJ::Database::RowToText, &key);
        return key;
    }
    // Filters anew and gives the names in the order of the result rows, so a test can check the
    // sorting as well as the selection.
    Names Results()
    {
        mBrowser->filterPresetList(true, true);
        Names names;
        for (const auto& row : Model().ResultRows())
            names.push_back(row.identity.name);
        return names;
    }

    // The controller is made from the folder's path and the manager's address, so it must be
    // declared after both; it is then also destroyed before them.
    TemporaryFolder mFolder;
    RecordingPresetManager mManager;
    std::unique_ptr<CountingBrowser> mBrowser;
};

} // namespace FilterCategoryTesting
