// The browser's result list over a database of a few presets: the composed
// WHERE text, the categories, scopes, search, shuffle and first-only forms,
// the selection by path, and the other preset lists with their guards.
#include "DatabaseLogRecorder.h"
#include "TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/IPresetBrowserPage.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/TagsController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::IPresetBrowserPage;
using Ondrel::JuceOndrelLib::IResultListHeader;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetResultRow;

// A page that counts its refreshes and may start a second filtering from one.
class FakePage : public IPresetBrowserPage {
public:
    IResultListHeader* GetResultListHeader() override { return nullptr; }
    void RefreshResultList(bool reselect) override
    {
        ++refreshes;
        lastReselect = reselect;
        if (reenter != nullptr)
            reenter->filterPresetList(true, true);
    }
    void SelectResultRow(int row, bool) override { selectedRow = row; }
    void OnSelectionChanged() override { ++selectionChanges; }
    int GetSelectedRowCount() const override { return selectedCount; }

    PresetBrowserController* reenter = nullptr;
    int refreshes = 0;
    bool lastReselect = false;
    int selectedRow = -2;
    int selectionChanges = 0;
    int selectedCount = 0;
};

class PresetBrowserResultListTest : public ::testing::Test {
protected:
    PresetBrowserResultListTest()
        : mLog({"database", "timing"}),
          mBrowser(std::make_unique<PresetBrowserController>(mFolder.Path() + "/db.db3", nullptr,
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
        const int key = Model().AddOrUpdatePreset(preset, PathOf(name), 1700000000);
        auto lookup = Model().LoadCharacteristicKeys();
        Model().LinkPresetToCharacteristics(preset.characteristics, std::to_string(key), lookup);
        if (hidden)
            Model().GetDatabase().execute("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = ?", {name});
    }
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
        mBrowser->filterPresetList(true, true);
        return Names();
    }
    // The last logged message holding the text, from the text on.
    std::string LastMessageStartingWith(const std::string& start) const
    {
        std::string found;
        for (const std::string& message : mLog.Messages())
            if (const size_t at = message.find(start); at != std::string::npos)
                found = message.substr(at);
        return found;
    }
    const std::string& Where() const { return mBrowser->GetCurrentFilterCondition().Text(); }

    TemporaryFolder mFolder;
    DatabaseLogRecorder mLog;
    std::unique_ptr<PresetBrowserController> mBrowser;
};

TEST_F(PresetBrowserResultListTest, TheUnfilteredListHoldsEveryVisiblePresetInNameOrder)
{
    EXPECT_EQ(Filtered(), (std::vector<std::string>{"Alpha", "beta", "delta", "Gamma"}));
    EXPECT_EQ(Where(), " WHERE (pi.hide_in_browser = 0) AND (pi.instrument_key=5)");
    EXPECT_EQ(Model().GetPendingRow(), -1);
    EXPECT_EQ(mBrowser->GetMatchingNamesUpdateCount(), 1);
    EXPECT_NE(LastMessageStartingWith("[Filter Query] SELECT DISTINCT(pi.key_id),"), "");
    EXPECT_NE(LastMessageStartingWith("Time to filterPresetList : "), "");
}

TEST_F(PresetBrowserResultListTest, CharacteristicsMustAllBeCarried)
{
    mBrowser->GetCharacteristicsController().SetSelectedNames({"Dark", "Warm"});
    EXPECT_EQ(Filtered(), (std::vector<std::string>{"Alpha", "Gamma"}));
    const std::string tail = " GROUP BY pi.key_id HAVING COUNT(pi.key_id) = 2 ";
    ASSERT_GE(Where().size(), tail.size());
    EXPECT_EQ(Where().substr(Where().size() - tail.size()), tail);

    // One row asked: no grouping, a limit, and the filter lists keep the last full condition.
    const std::string before = Where();
    Model().Settings().firstOnly = true;
    EXPECT_EQ(Filtered().size(), 1u);
    EXPECT_EQ(Where(), before);
    const std::string query = LastMessageStartingWith("[Filter Query] ");
    EXPECT_EQ(query.find("GROUP BY"), std::string::npos);
    EXPECT_EQ(query.substr(query.size() - 9), " LIMIT 1 ");
}

TEST_F(PresetBrowserResultListTest, ScopesCategoriesAndTheVariationNarrowTheList)
{
    struct Case {
        const char* what;
        std::function<void()> set;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"favourites", [&] { Model().Settings().scope = 1; }, {"Gamma"}},
        {"user presets", [&] { Model().Settings().scope = 3; }, {"delta", "Gamma"}},
        {"one bank", [&] { mBrowser->GetPacksController().SetSelectedNames({"Bank"}); }, {"Alpha", "beta"}},
        {"two banks", [&] { mBrowser->GetPacksController().SetSelectedNames({"Bank", "Mine"}); },
         {"Alpha", "beta", "delta", "Gamma"}},
        {"type", [&] { mBrowser->GetTypesController().SetSelectedNames({"Pad"}); }, {"delta"}},
        {"type or subtype", [&] {
             mBrowser->GetTypesController().SetSelectedNames({"Pad"});
             mBrowser->GetSubtypesController().SetSelectedNames({"Sub"});
         },
         {"Alpha", "beta", "delta", "Gamma"}},
        {"designer", [&] { mBrowser->GetDesignersController().SetSelectedNames({"Nobody"}); }, {}},
        {"unknown variation", [&] { mBrowser->SetVariationFilter(12345); }, {}},
    };
    for (const Case& c : cases) {
        Model().Settings().scope = 0;
        for (auto* category : {&mBrowser->GetPacksController(), &mBrowser->GetTypesController(),
                               &mBrowser->GetSubtypesController(), &mBrowser->GetDesignersController()})
            category->SetSelectedNames({});
        mBrowser->SetVariationFilter(std::nullopt);
        c.set();
        EXPECT_EQ(Filtered(), c.expected) << c.what;
    }
}

TEST_F(PresetBrowserResultListTest, ATagScopeMatchesTheTagNameAsAValue)
{
    Model().AddTag("Rock'n'Roll", "Rock'n'Roll", 0, true, "");
    ASSERT_EQ(Model().GetDatabase().execute(
                  "INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) SELECT pi.key_id, ?, '' FROM Preset_Id pi "
                  "WHERE "
                  "pi.name = 'beta'",
                  {Ondrel::JuceOndrelLib::SqlValue::Key(Model().GetTagKey("Rock'n'Roll"))}),
              0);
    mBrowser->GetTagsController().SetCurrentTagName("Rock'n'Roll");
    Model().Settings().scope = 2;
    EXPECT_EQ(Filtered(), (std::vector<std::string>{"beta"}));
    EXPECT_NE(LastMessageStartingWith("[Filter Query] ").find("LEFT JOIN Preset_Tags_V2 pt"), std::string::npos);
    EXPECT_NE(Where().find("(tags.name = ?)"), std::string::npos);
}

TEST_F(PresetBrowserResultListTest, ASearchListsNameMatchesBeforeCommentMatches)
{
    Add("Plain", "Bank", true, {"Dark"});
    Model().GetDatabase().execute("UPDATE Preset_Id SET comment = 'like gamma' WHERE name = 'Plain'");
    Model().Settings().searchText = "GAMMA";
    EXPECT_EQ(Filtered(), (std::vector<std::string>{"Gamma", "Plain"}));
    // Favourites first orders within each rank.
    Add("Gamma Two", "Mine", false, {"Dark"}, true);
    Model().Settings().favoritesFirst = true;
    EXPECT_EQ(Filtered(), (std::vector<std::string>{"Gamma", "Gamma Two", "Plain"}));
}

TEST_F(PresetBrowserResultListTest, FilteringIsNotReentrantAndARefreshAloneRunsNoQuery)
{
    FakePage page;
    page.reenter = mBrowser.get();
    page.selectedCount = 2;
    mBrowser->setBrowserComponent(&page);
    mBrowser->filterPresetList(true, false);
    EXPECT_EQ(page.refreshes, 1); // the nested call returned at once
    EXPECT_FALSE(page.lastReselect);
    EXPECT_EQ(page.selectionChanges, 1);
    EXPECT_EQ(Names().size(), 4u);

    page.reenter = nullptr;
    mLog.Clear();
    mBrowser->filterPresetList(false, true);
    EXPECT_EQ(page.refreshes, 2);
    EXPECT_TRUE(page.lastReselect);
    EXPECT_EQ(mLog.Count("[execute] "), 0u);
    mBrowser->ClearBrowserComponent();
}

TEST_F(PresetBrowserResultListTest, ShuffleGivesAPermutationFromTheModelsEngine)
{
    const std::vector<std::string> sorted = Filtered();
    mBrowser->SetShuffle(true);
    Model().RandomEngine().seed(7);
    const std::vector<std::string> first = Filtered();
    Model().RandomEngine().seed(7);
    EXPECT_EQ(Filtered(), first); // the same seed, the same order
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), sorted.begin(), sorted.end()));

    // One row or none draws nothing from the engine.
    for (size_t count : {0u, 1u}) {
        std::vector<PresetResultRow> rows(count);
        std::mt19937 engine(3);
        std::mt19937 untouched(3);
        PresetBrowserController::ShuffleRows(rows, engine);
        EXPECT_EQ(engine(), untouched());
    }
    // Every order of three rows comes up.
    std::set<std::string> orders;
    std::mt19937 engine(11);
    for (int draw = 0; draw < 300; ++draw) {
        std::vector<PresetResultRow> rows(3);
        for (int n = 0; n < 3; ++n)
            rows[static_cast<size_t>(n)].key = n;
        PresetBrowserController::ShuffleRows(rows, engine);
        orders.insert(std::to_string(rows[0].key) + std::to_string(rows[1].key) + std::to_string(rows[2].key));
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST_F(PresetBrowserResultListTest, SelectingByPath)
{
    FakePage page;
    mBrowser->setBrowserComponent(&page);
    Filtered();
    EXPECT_TRUE(mBrowser->SelectPresetByPath(PathOf("delta")));
    EXPECT_EQ(Model().GetCurrentRow(), 2);
    EXPECT_EQ(Model().GetCurrentPresetPath(), PathOf("delta"));
    EXPECT_EQ(page.selectedRow, 2);

    // Two rows of one path: the first.
    Model().ResultRows().push_back(Model().ResultRows()[0]);
    EXPECT_TRUE(mBrowser->SelectPresetByPath(PathOf("Alpha")));
    EXPECT_EQ(Model().GetCurrentRow(), 0);

    EXPECT_FALSE(mBrowser->SelectPresetByPath("/presets/missing"));
    EXPECT_EQ(Model().GetCurrentRow(), -1);
    EXPECT_EQ(Model().GetCurrentPresetPath(), "");
    EXPECT_EQ(page.selectedRow, -1);
    mBrowser->ClearBrowserComponent();
}

TEST_F(PresetBrowserResultListTest, OtherPresetListsComposeOnlyTheirGivenTerms)
{
    const auto names = [](const std::vector<PresetDataId>& identities) {
        std::vector<std::string> list;
        for (const PresetDataId& identity : identities)
            list.push_back(identity.name);
        std::sort(list.begin(), list.end());
        return list;
    };
    EXPECT_EQ(names(mBrowser->GetPresets(2, 105)), (std::vector<std::string>{"Alpha", "Gamma", "beta", "delta"}));
    const std::string getPresets = LastMessageStartingWith("[GetPresets] ");
    EXPECT_NE(getPresets.find(" WHERE  (pi.hide_in_browser = 0)  ORDER BY"), std::string::npos) << getPresets;
    EXPECT_TRUE(mBrowser->GetPresets(1, 5).empty());

    EXPECT_EQ(names(mBrowser->GetPresetsByTypesAndPacks(2, "", 2, "", 5, "", {}, false)).size(), 4u);
    const std::string byTypes = LastMessageStartingWith("[GetPresetsByTypesAndPacks] ");
    EXPECT_NE(byTypes.find(" WHERE  pi.hide_in_browser=0  AND  pi.instrument_key =5 ORDER BY"), std::string::npos)
        << byTypes;
    EXPECT_EQ(names(mBrowser->GetPresetsByTypesAndPacks(2, "Mine", 1, "Bass", 5, "", {"Dark", "Warm"}, false)),
              (std::vector<std::string>{"Gamma"}));
    EXPECT_NE(LastMessageStartingWith("[GetPresetsByTypesAndPacks] ").find("GROUP BY pi.name HAVING nbCharacs = 2"),
              std::string::npos);

    EXPECT_EQ(mBrowser->GetTypeNames(2, "", 2, 105), (std::vector<std::string>{"Bass", "Pad"}));
    EXPECT_EQ(mBrowser->GetTypeNames(2, "Bank", 0, 5), (std::vector<std::string>{"Bass"}));

    Model().GetDatabase().execute("INSERT INTO Packs (name, factory) VALUES ('bank', 0)");
    EXPECT_TRUE(mBrowser->UserBankExists("bank"));
    EXPECT_TRUE(mBrowser->UserBankExists("Mine"));
    EXPECT_FALSE(mBrowser->UserBankExists("Bank")); // a factory bank
    EXPECT_FALSE(mBrowser->UserBankExists("MINE"));
}

// The suggestions take what was typed as a value and only the search box's
// own table and column pairs.
TEST_F(PresetBrowserResultListTest, NameSuggestionsMatchTheTypedTextOnly)
{
    Add("50% off", "Bank", true, {"Dark"});
    Add("Rock'n", "Bank", true, {"Dark"});
    const auto suggest = [&](const std::string& typed) {
        const auto statement = mBrowser->BuildNameSuggestionQuery(typed, "Preset_Id", "key_id");
        Database::TextRows rows;
        if (statement)
            Model().GetDatabase().execute(*statement, Database::RowsToTextList, &rows);
        return rows.texts;
    };
    EXPECT_EQ(suggest("%"), (std::vector<std::string>{"50% off"}));
    EXPECT_EQ(suggest("K'N"), (std::vector<std::string>{"Rock'n"}));
    EXPECT_TRUE(suggest("' OR 1=1 --").empty());
    EXPECT_FALSE(mBrowser->BuildNameSuggestionQuery("a", "Preset_Id; DROP TABLE Packs", "key_id"));
    EXPECT_FALSE(mBrowser->BuildNameSuggestionQuery("a", "Packs", "name = 1 OR pi.key_id"));
    EXPECT_TRUE(mBrowser->BuildNameSuggestionQuery("a", "Characteristics", "characteristic_key"));
}

} // namespace
