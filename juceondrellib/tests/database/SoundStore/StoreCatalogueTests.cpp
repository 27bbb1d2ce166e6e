// The store's catalogue over a fixture database with filled store tables.
#include "BrowserDatabaseFixture.h"

#include "SoundStore/StoreCatalogue.h"
#include "SoundStore/StoreRowReaders.h"

#include <array>

namespace {

using Ondrel::JuceOndrelLib::PackParent;
using Ondrel::JuceOndrelLib::PresetPackShortInfo;
using Ondrel::JuceOndrelLib::StoreCatalogue;
namespace Readers = Ondrel::JuceOndrelLib::StoreRowReaders;

// Rows go in through the Add helpers first. Tests that look packs up through the map then call
// RebuildPackMap, while those for pack details, genres, demo songs and comments query the
// catalogue without it.
class StoreCatalogueTest : public BrowserDatabaseTest {
protected:
    StoreCatalogueTest() : mCatalogue(mModel, kOwnId)
    {
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("soundstore", CLog::kDebug);
        mModel.AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId, 1});
    }

    // The defaults describe a paid, new pack of the own instrument. Tests fill this by position,
    // so the field order matters: {3, "Free One", kOwnId, "", "", 1, 0} sets both prices empty,
    // isFree to 1 and isNew to 0. A field inserted in the middle would shift those values.
    struct Pack {
        int productId;
        std::string name;
        int instrument = kOwnId;
        std::string price = "$10";
        std::string basePrice = "$10";
        int isFree = 0;
        int isNew = 1;
        std::string issuedOn = "2024-03-01";
        std::string parents{};
    };
    // A failed ASSERT_EQ returns from this helper only, so the calling test runs on without the
    // row.
    void AddPack(const Pack& pack)
    {
        // The eleven placeholders take the bound values in column order. Preset count 12, folder
        // 'icons' and designer 'Ann' are fixed in the SQL, and tests expect exactly these values.
        ASSERT_EQ(0, Execute("INSERT INTO Purchasable_Packs (product_id, instrument_id, name, baseline, description, "
                             "issued_on, price, base_price, is_free, preset_count, icons_folder, parents, discount, "
                             "is_new, sound_designer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 12, 'icons', ?, '', ?, 'Ann')",
                             {pack.productId, pack.instrument, pack.name, "baseline of " + pack.name,
                              "about " + pack.name, pack.issuedOn, pack.price, pack.basePrice, pack.isFree,
                              pack.parents, pack.isNew}));
    }
    void AddGenres()
    {
        // Doubled quotes are SQL escapes, so the stored name is Drum'n'Bass.
        ASSERT_EQ(0, Execute("INSERT INTO Genres (key_id, name) VALUES (1, 'Rock'), (2, 'Drum''n''Bass')"));
        ASSERT_EQ(0, Execute("INSERT INTO SubGenres (key_id, genre_id, name) VALUES (10, 1, 'Punk'), "
                             "(11, 1, 'Rock''n''Roll'), (20, 2, 'Jungle')"));
    }
    size_t Logged(const std::string& text) const { return mLog.Count(text); }

    StoreCatalogue mCatalogue;
};

TEST_F(StoreCatalogueTest, PackMapKeepsFirstRowOfANameAndOnlyTheInstrumentsPacks)
{
    AddPack({1, "Alpha", kOwnId, "$5"});
    // The map is keyed by name, so this row must not replace the $5 of product 1. It still counts
    // as a row of its own in CountStorePacks, which gives 4 for the four rows here.
    AddPack({2, "Alpha", kOwnId, "$7"});
    AddPack({3, "Free One", kOwnId, "", "", 1, 0});
    AddPack({4, "Elsewhere", 1});
    // A local factory bank with the name of a store pack, and one that is no store pack.
    Add(Identity("Lead", "Free One", true));
    Add(Identity("Pad", "Free One", true));
    Add(Identity("Bass", "Local Only", true));

    mCatalogue.RebuildPackMap();

    EXPECT_FALSE(mCatalogue.IsUpdating());
    ASSERT_EQ(2u, mCatalogue.GetPacks().size());
    const PresetPackShortInfo alpha = mCatalogue.GetPresetPackShortInfo("Alpha");
    EXPECT_EQ("$5", alpha.price);
    EXPECT_EQ(mCatalogue.GetPacks().at("Alpha").productId, alpha.productId);
    EXPECT_TRUE(alpha.isNew);
    EXPECT_EQ(12, alpha.presetCount);
    EXPECT_EQ("icons", alpha.iconsFolder);
    EXPECT_EQ(0, alpha.localPresetCount);
    const PresetPackShortInfo free = mCatalogue.GetPresetPackShortInfo("Free One");
    EXPECT_TRUE(free.isFree);
    EXPECT_FALSE(free.isNew);
    // Lead and Pad both sit in the bank "Free One", which gives 2. Alpha has no local presets and
    // stays at 0.
    EXPECT_EQ(2, free.localPresetCount);
    EXPECT_EQ(0u, mCatalogue.GetPacks().count("Local Only"));
    EXPECT_EQ("Free One", mCatalogue.GetPackName(3));
    EXPECT_TRUE(mCatalogue.PackIsFree(3));
    EXPECT_EQ(3, mCatalogue.GetPackProductId("Free One"));
    // Every instrument's packs count when the store opens.
    EXPECT_EQ(4u, mCatalogue.CountStorePacks());
}

TEST_F(StoreCatalogueTest, LookUpsOfUnknownPacksAnswerEmptyAndLogWhy)
{
    AddPack({1, "Alpha"});
    mCatalogue.RebuildPackMap();
    // Drops what the rebuild logged, so that the counts below come from the lookups alone.
    mLog.Clear();

    // A missing pack is -1 here, but the default short info further down carries productId 0, so
    // the two results need different checks.
    EXPECT_EQ(-1, mCatalogue.GetPackProductId("O'Brien"));
    EXPECT_EQ(1u, Logged("[GetPackProductId] Cannot find pack O'Brien"));
    EXPECT_FALSE(mCatalogue.PackIsFree(99));
    EXPECT_EQ(1u, Logged("[PackIsFree] Cannot find pack 99"));
    EXPECT_EQ("", mCatalogue.GetPackName(98));
    EXPECT_EQ(1u, Logged("[GetPackName] Cannot find pack 98"));
    const PresetPackShortInfo none = mCatalogue.GetPresetPackShortInfo("Nothing");
    EXPECT_EQ(0, none.productId);
    EXPECT_TRUE(none.name.empty());
    EXPECT_EQ(1u, Logged("No short info found for the preset pack Nothing"));
}

TEST_F(StoreCatalogueTest, ParentsAreSplitAndSortedByName)
{
    struct Case {
        const char* text;
        std::vector<std::pair<int, std::string>> expected;
    };
    // In the first case the empty entry is dropped and 34 gets an empty name, which sorts before
    // Alpha and Zed: 34, 5, 12. An entry with neither id nor name, such as ",", yields nothing. A
    // third field is ignored, and an id that is no number becomes 0 while the name is kept.
    const std::array<Case, 5> cases{{
        {"12,Zed;;34;5,Alpha", {{34, ""}, {5, "Alpha"}, {12, "Zed"}}},
        {"", {}},
        {";;,;", {}},
        {"7,Beta,extra;8,Alp", {{8, "Alp"}, {7, "Beta"}}},
        {"x,Named", {{0, "Named"}}},
    }};
    for (const Case& testCase : cases) {
        std::vector<PackParent> parents;
        Readers::AppendPackParents(parents, testCase.text);
        std::vector<std::pair<int, std::string>> got;
        for (const PackParent& parent : parents)
            got.emplace_back(parent.productId, parent.name);
        EXPECT_EQ(testCase.expected, got) << testCase.text;
    }
    // The 5000 entries must stay above kMaxParents, or the check would no longer show that the
    // list is cut off.
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += std::to_string(i) + ",p;";
    EXPECT_EQ(Readers::kMaxParents, Readers::ParsePackParents(many).size());
}

TEST_F(StoreCatalogueTest, PackInfoReadsTheRowPreviewsAndIssueDate)
{
    AddPack({7, "It's Pack", kOwnId, "$5", "$10", 0, 1, "2023-11-05", "12,Zed;;34;5,Alpha"});
    AddPack({8, "Broken Date", kOwnId, "$5", "$10", 0, 1, "soon"});
    // Boost reads this text as its special not-a-date value, so unlike "soon" it parses without an
    // error and nothing is logged.
    AddPack({9, "No Date", kOwnId, "$5", "$10", 0, 1, "not-a-date-time"});
    ASSERT_EQ(0, Execute("INSERT INTO Purchasable_Packs_Preview (key_id, product_id, instrument_id, name) VALUES "
                         "(1, 7, ?, 'First'), (2, 7, ?, 'Second')",
                         {kOwnId, kOwnId}));
    mLog.Clear();

    const auto info = mCatalogue.ReadPackInfo("It's Pack");
    EXPECT_EQ(7, info.productId);
    EXPECT_EQ("about It's Pack", info.description);
    EXPECT_EQ("$10", info.basePrice);
    EXPECT_EQ("Ann", info.soundDesigner);
    ASSERT_EQ(3u, info.parents.size());
    // Product 34 has no name and therefore comes first, although 12 leads in the stored text.
    EXPECT_EQ(34, info.parents[0].productId);
    EXPECT_EQ(boost::gregorian::date(2023, 11, 5), info.issueDate);
    EXPECT_EQ((std::vector<std::string>{"First", "Second"}), info.previewPresetNames);

    const auto broken = mCatalogue.ReadPackInfo("Broken Date");
    EXPECT_TRUE(broken.issueDate.is_not_a_date());
    EXPECT_EQ("$5", broken.price);
    EXPECT_EQ(1u, Logged("Invalid value for the field 'issued_on' of the pack 8: soon is not a date."));
    // The message about pack 8 also contains "is not a date" and would spoil the zero count below.
    mLog.Clear();
    EXPECT_TRUE(mCatalogue.ReadPackInfo("No Date").issueDate.is_not_a_date());
    EXPECT_EQ(0u, Logged("is not a date"));
    EXPECT_EQ(0, mCatalogue.ReadPackInfo("Other").productId);
}

TEST_F(StoreCatalogueTest, GenreLookUpsBindNamesHoldingQuotes)
{
    AddGenres();
    EXPECT_EQ(std::optional<std::string>("Rock"), mCatalogue.GetGenreOfSubgenre("Rock'n'Roll"));
    EXPECT_EQ(std::optional<std::string>("Drum'n'Bass"), mCatalogue.GetGenreOfSubgenre("Jungle"));
    // Pasted into the SQL text, the leading quote would end the literal and OR 1=1 would match
    // every row. As a bound value it is just a name that no subgenre has.
    EXPECT_FALSE(mCatalogue.GetGenreOfSubgenre("' OR 1=1 --").has_value());
    EXPECT_EQ((std::vector<std::string>{"Jungle"}), mCatalogue.GetSubgenresOfGenre("Drum'n'Bass"));
    EXPECT_EQ(2u, mCatalogue.GetSubgenresOfGenre("Rock").size());
    EXPECT_TRUE(mCatalogue.GetSubgenresOfGenre("x' OR '1'='1").empty());
}

TEST_F(StoreCatalogueTest, NewFlagDemoSongAndPresetComment)
{
    AddPack({1, "Alpha"});
    AddPack({2, "Beta"});
    ASSERT_EQ(0, Execute("INSERT INTO Demo_Songs (key_id, title, url) VALUES (3, 'Song', 'https://x/a.mp3')"));
    ASSERT_EQ(0, Execute("INSERT INTO Purchasable_Packs_DemoSongs (product_id, song_id) VALUES (2, 3)"));

    mCatalogue.SetAllPacksNewFlag(0);
    // Both packs were added with is_new 1, so a count of 0 proves that the call changed each row.
    EXPECT_EQ("0", Text("SELECT COUNT(*) FROM Purchasable_Packs WHERE is_new != 0"));
    // The url is reached through the link table: product 2 leads to song 3. Product 1 has no link
    // and gives an empty string.
    EXPECT_EQ("https://x/a.mp3", mCatalogue.GetDemoSongUrl(2));
    EXPECT_EQ("", mCatalogue.GetDemoSongUrl(1));

    const auto preset = Identity("O'Lead", "Alpha", true);
    Add(preset);
    EXPECT_EQ("comment of O'Lead", mCatalogue.GetPresetComment(PathOf(preset)));
    EXPECT_EQ("", mCatalogue.GetPresetComment("/presets/Factory/Alpha/Missing"));
}

TEST_F(StoreCatalogueTest, StorePresetRowsNeedSeventeenColumns)
{
    // The positions matter: 1 to 6 hold preset name, type, pack, key id, path and designer, and 11
    // holds the instrument id.
    std::array<std::string, 17> columns{"1", "Lead", "Bass", "Alpha", "42", "/p/Lead", "Ann", "", "", "", "", "5",
                                        "", "", "", "", ""};
    std::array<char*, 17> texts{};
    // The pointers refer to the strings' own buffers, so columns must stay alive and unchanged
    // while rows are read.
    for (size_t i = 0; i < columns.size(); ++i)
        texts[i] = columns[i].data();
    // SQLite hands a NULL column to its row callback as a null pointer, and the row must still be
    // accepted.
    texts[7] = nullptr;
    Readers::StorePresetRows rows;
    // Turns the id in column 11 into a name, so "5" becomes "instrument 5". It has to be set
    // before a row is read.
    rows.instrumentName = [](int id) { return "instrument " + std::to_string(id); };
    // One column short, the row is skipped whole rather than read in part.
    Readers::ReadStorePresetRow(&rows, 16, texts.data(), nullptr);
    EXPECT_TRUE(rows.rows.empty());
    Readers::ReadStorePresetRow(&rows, 17, texts.data(), nullptr);
    ASSERT_EQ(1u, rows.rows.size());
    const auto& row = rows.rows[0];
    EXPECT_EQ("Lead", row.presetName);
    EXPECT_EQ("Bass", row.typeName);
    EXPECT_EQ("Alpha", row.packName);
    EXPECT_EQ(42, row.presetKeyId);
    EXPECT_EQ("/p/Lead", row.filePath);
    EXPECT_EQ("Ann", row.soundDesignerName);
    EXPECT_EQ("instrument 5", row.instrumentName);
}

} // namespace
