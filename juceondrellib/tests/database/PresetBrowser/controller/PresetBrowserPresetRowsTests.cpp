/*
 * Runs a preset browser controller over a small database and checks what it does with single
 * presets: identity lookup, exact existence, choosing a variation, deletion and the factory
 * default path. A test sets rows up through the model, calls the controller, then reads the
 * outcome from the return value, the model, the logged messages, the requests recorded by the
 * manager and the counters of a fake page. The page has to be attached before the call whose
 * refreshes are counted. The deletion test swaps the fixture's controller for a new one in each
 * case, so its rows do not depend on the presets the fixture adds.
 */
#include "BrowserControllerFixture.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using BrowserControllerTesting::FakePage;
using BrowserControllerTesting::PresetBrowserResultListTest;
using Ondrel::PresetDataId;

class PresetBrowserPresetRowsTest : public PresetBrowserResultListTest {
protected:
    // The browser's variation row of that name, made when missing.
    void AddRowsVariation(const std::string& name, int index)
    {
        Model().GetDatabase().execute(
            "INSERT OR IGNORE INTO Variations (name, display_name, variation_idx, instrument_id) VALUES (?, ?, ?, ?)",
            {name, name, index, static_cast<int>(Ondrel::InstrumentCatalogue::kOwnInstrumentId)});
    }
    // Going through the path spares the tests from assuming which key the database gave a row. An
    // empty key means that the path has no row.
    std::string RowsKeyOf(const std::string& name)
    {
        return Model().GetPresetKeyFromPath(PathOf(name));
    }
    FakePage mRowsPage;
};

TEST_F(PresetBrowserPresetRowsTest, IdentitiesByKeyAndByPath)
{
    const PresetDataId byPath = mBrowser->GetPresetIdentityByPath(PathOf("Alpha"));
    EXPECT_EQ(byPath.name, "Alpha");
    EXPECT_EQ(byPath.bank, "Bank");
    EXPECT_TRUE(byPath.isFactory);
    EXPECT_EQ(byPath.comment, "comment of Alpha");
    // The comparison is order sensitive, so the values of a category must come back as Dark, then
    // Warm. at() throws when the category is absent, which fails the test.
    EXPECT_EQ(byPath.characteristics.at("Mood"), (std::vector<std::string>{"Dark", "Warm"}));
    const PresetDataId byKey = mBrowser->GetPresetIdentityByKey(RowsKeyOf("Alpha"));
    EXPECT_EQ(byKey.name, "Alpha");
    EXPECT_EQ(byKey.characteristics, byPath.characteristics);

    // The last key would match every row if it were pasted into the SQL text, and a real name
    // would come back. All three lookups must end in a default identity instead.
    for (const PresetDataId& none :
         {mBrowser->GetPresetIdentityByPath("/presets/Nobody"), mBrowser->GetPresetIdentityByKey("999"),
          mBrowser->GetPresetIdentityByKey("1 OR 1=1")}) {
        EXPECT_EQ(none.name, PresetDataId{}.name);
        EXPECT_TRUE(none.characteristics.empty());
        EXPECT_TRUE(none.metadata.empty());
    }
}

TEST_F(PresetBrowserPresetRowsTest, PresetExistsComparesExactly)
{
    struct Case {
        const char* name;
        const char* bank;
        bool factory;
        bool withFactory;
        bool exists;
    };
    // The factory flag counts only when withFactory is true: Gamma is a user preset, yet it is
    // found with factory set as long as the flag is left out. Name and bank must both fit, so
    // "alpha" and Alpha in Mine fail.
    const Case cases[] = {
        {"Alpha", "Bank", true, true, true},   {"alpha", "Bank", true, false, false},
        {"Gamma", "Mine", true, false, true},  {"Gamma", "Mine", true, true, false},
        {"Gamma", "Mine", false, true, true},  {"Epsilon", "Mine", false, false, false}, // hidden
        {"Alpha", "Mine", true, false, false},
    };
    for (const Case& c : cases) {
        PresetDataId identity;
        identity.name = c.name;
        identity.bank = c.bank;
        identity.isFactory = c.factory;
        identity.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
        EXPECT_EQ(mBrowser->PresetExists(identity, c.withFactory), c.exists) << c.name << " " << c.bank;
    }
    // Both counts take in the hidden Epsilon beside the four visible presets.
    EXPECT_EQ(mBrowser->CountPresets(), 5);
    EXPECT_EQ(mBrowser->CountListedPresets(), 5);
}

TEST_F(PresetBrowserPresetRowsTest, SelectVariation)
{
    AddRowsVariation("Bright", 1);
    mBrowser->setBrowserComponent(&mRowsPage);
    mBrowser->SelectVariation("Bright");
    ASSERT_TRUE(mBrowser->GetVariationFilter().has_value());
    EXPECT_EQ(mRowsPage.refreshes, 1);
    mBrowser->SelectVariation("Bright"); // the same name: nothing is refreshed
    EXPECT_EQ(mRowsPage.refreshes, 1);
    EXPECT_TRUE(mBrowser->GetVariationFilter().has_value());

    // An unknown name drops the filter set before instead of keeping it, and as that changes the
    // list the page is refreshed a second time.
    mBrowser->SelectVariation("Unknown");
    EXPECT_FALSE(mBrowser->GetVariationFilter().has_value());
    EXPECT_NE(LastMessageStartingWith("Could not find variation Unknown in database !"), "");
    EXPECT_NE(LastMessageStartingWith("PresetBrowserControllerPresetRows.cpp:"), "");
    EXPECT_EQ(mRowsPage.refreshes, 2);
    // Sets a filter again, so that the empty name has something to clear.
    mBrowser->SelectVariation("Bright");
    mBrowser->SelectVariation("");
    EXPECT_FALSE(mBrowser->GetVariationFilter().has_value());
    EXPECT_EQ(mBrowser->GetCurrentVariationName(), "");
}

TEST_F(PresetBrowserPresetRowsTest, DeletingTheSelectedPresetsLoadsTheRowAtTheCurrentIndex)
{
    // Rows in name order: Alpha, beta, delta, Gamma; each case deletes two.
    struct Case {
        std::vector<int> selected;
        int current;
        const char* loaded;
    };
    // Deleting rows 1 and 2 leaves Alpha and Gamma, so index 1 is now Gamma. Deleting 2 and 3
    // leaves Alpha and beta, where index 2 no longer exists and row 1 is taken.
    const Case cases[] = {
        {{1, 2}, 1, "Gamma"},
        {{2, 3}, 2, "beta"}, // the index is past the last row: the one before
    };
    for (const Case& c : cases) {
        // The current index is part of the file name, rows1.db3 and rows2.db3, so the second case
        // does not meet the rows left by the first.
        mBrowser = std::make_unique<Ondrel::JuceOndrelLib::PresetBrowserController>(
            mFolder.Path() + "/rows" + std::to_string(c.current) + ".db3", &mManager,
            std::vector<std::string>{"Orvex V3"});
        mBrowser->Initialize(false, false, false);
        Model().AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
        for (const char* name : {"Alpha", "beta", "delta", "Gamma"})
            Add(name, "Bank", false, {"Dark"});
        mBrowser->setBrowserComponent(&mRowsPage);
        mBrowser->filterPresetList(true, true);
        ASSERT_EQ(Names(), (std::vector<std::string>{"Alpha", "beta", "delta", "Gamma"}));
        mBrowser->LoadResultRow(c.current);
        ASSERT_EQ(Model().GetCurrentRow(), c.current);
        // Drops the request made by LoadResultRow, so the one counted below comes from the
        // deletion.
        mManager.requests.clear();
        Model().SelectedRows() = c.selected;
        mBrowser->DeleteSelectedPresets();
        EXPECT_EQ(mBrowser->CountPresets(), 2);
        ASSERT_EQ(mManager.requests.size(), 1U);
        EXPECT_EQ(mManager.requests[0].path, PathOf(c.loaded));
        EXPECT_EQ(mRowsPage.selectedRow, 1);
    }
}

TEST_F(PresetBrowserPresetRowsTest, APresetFileThatStaysIsReported)
{
    // A directory with something inside stands in for the preset file, because a plain remove
    // refuses it whatever the user's permissions are.
    const std::string folder = mFolder.Path() + "/kept";
    fs::create_directories(folder + "/inside");
    const std::string key = RowsKeyOf("Alpha");
    EXPECT_FALSE(mBrowser->DeletePreset(key, folder));
    EXPECT_NE(LastMessageStartingWith("Failed to remove preset " + key + " with error : "), "");
    EXPECT_TRUE(fs::exists(folder));
    EXPECT_TRUE(mBrowser->DeletePreset(RowsKeyOf("beta"), PathOf("beta"))); // no file: nothing to remove
    // The row of a file that stays stays with it: the browser still lists what is there.
    EXPECT_NE(RowsKeyOf("Alpha"), "");
    EXPECT_EQ(mBrowser->CountPresets(), 4);
}

TEST_F(PresetBrowserPresetRowsTest, FactoryDefaultPresetPath)
{
    // The path is checked from its end upwards, Orvex V3/Factory/Factory/Default, which leaves out
    // the root that differs between machines.
    const fs::path path(mBrowser->GetFactoryDefaultPresetPath());
    EXPECT_EQ(path.filename(), "Default");
    EXPECT_EQ(path.parent_path().filename(), "Factory");
    EXPECT_EQ(path.parent_path().parent_path().filename(), "Factory");
    EXPECT_EQ(path.parent_path().parent_path().parent_path().filename(), "Orvex V3");
}

} // namespace
