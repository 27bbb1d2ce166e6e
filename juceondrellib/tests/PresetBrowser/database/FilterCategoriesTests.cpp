// The categories that change the base category: banks, designers,
// instruments, characteristics, and types with their subtypes.
#include "PresetBrowser/FilterCategoryFixture.h"

#include "PresetBrowser/database/queries/TypeOfSubtype.h"

#include <filesystem>
#include <set>

namespace FilterCategoryTesting {
namespace {

class FilterCategoriesTest : public FilterCategoryTest {
protected:
    void AddMany(const char* designer, int count)
    {
        for (int index = 0; index < count; ++index) {
            const std::string name = std::string(designer) + " " + std::to_string(index);
            Add({name.c_str(), "Keys", false, "Keys", "Clavinet", designer, {}});
        }
    }
};

TEST_F(FilterCategoriesTest, BanksListOtherBanksFirstFactoryBanksBeforeUserBanksAndFactoryLast)
{
    EXPECT_EQ(mBrowser->GetPacksController().GetItems(),
              (Names{"Synth Bank", "Keys", "Tom's Pads", "User Keys", "Factory"}));
    OJ::PacksController banks;
    RecordingView list("list");
    RecordingView home("home");
    banks.RegisterView(&list);
    banks.SetHomeView(&home);
    banks.SetItems({"Factory"}, false);
    banks.RefreshViews();
    EXPECT_TRUE(home.shown.empty()) << "the home list stays empty while the only bank is \"Factory\"";
    EXPECT_EQ(list.shown, Names{"Factory"});
    EXPECT_EQ(list.titleColours, 1);
    banks.SetItems({"Factory", "Mine"}, false);
    banks.RefreshViews();
    EXPECT_EQ(home.shown, (Names{"Factory", "Mine"}));
}

TEST_F(FilterCategoriesTest, AStoreBankIconIsCopiedOnlyUnderAPlainBankName)
{
    const std::string icons = mFolder.Path() + "/icons/";
    mFolder.WriteFile("icons/7.png", "png");
    mFolder.WriteFile("icons/8.png", "png");
    mFolder.WriteFile("images/placeholder", "");
    Model().GetDatabase().execute(OJ::SqlStatement(
        "INSERT INTO Purchasable_Packs (name, product_id, icons_folder, baseline, description) VALUES "
        "('Keys', 7, ?, '', ''), ('../Keys', 8, ?, '', '')",
        {icons, icons}));
    Add({"Escape", "../Keys", false, "Keys", "Clavinet", "Ann", {}});
    OJ::PacksController& banks = mBrowser->GetPacksController();
    Refresh();
    EXPECT_EQ(banks.GetProductIds().count("Keys"), 1u);
    EXPECT_EQ(banks.GetProductIds().count("../Keys"), 1u) << "the bank name as the preset file gave it";
    RecordingView list("list");
    list.mImagePath = mFolder.Path() + "/images/";
    banks.RegisterView(&list);
    banks.GetItemImagePath("Keys");
    EXPECT_TRUE(std::filesystem::exists(mFolder.Path() + "/images/Keys.png"));
    EXPECT_EQ(banks.GetItemImagePath("../Keys"), "");
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() + "/Keys.png")) << "nothing written outside the folder";
}

TEST_F(FilterCategoriesTest, DesignersNeedFifteenPresetsAndUncountedNamesFollowTheCounted)
{
    AddMany("Fourteen", 14);
    AddMany("Prolific", 15);
    Refresh();
    OJ::FilterDesignersController& designers = mBrowser->GetDesignersController();
    EXPECT_EQ(designers.GetItems(), Names{"Prolific"});
    Names listed{"Uncounted", "Ann", "Prolific"};
    designers.SortItems(listed);
    EXPECT_EQ(listed, (Names{"Prolific", "Uncounted"}));
}

TEST_F(FilterCategoriesTest, MultiAloneStandsForTheHostsTwoPartPresets)
{
    OJ::FilterVariationsController& instruments = mBrowser->GetVariationsController();
    std::string joins;
    instruments.SetSelectedNames({"Multi"});
    EXPECT_EQ(instruments.FilterCategoryCondition(" OR ", joins).Text(),
              "(v.name='Polyvane' AND pi.instrument_key_part1 != 0 AND pi.instrument_key_part2 != 0)");
    std::string name;
    std::string key;
    Model().GetDatabase().execute("SELECT display_name FROM Variations LIMIT 1", OJ::Database::RowToText, &name);
    Model().GetDatabase().execute("SELECT key_id FROM Variations LIMIT 1", OJ::Database::RowToText, &key);
    ASSERT_FALSE(name.empty());
    instruments.SetSelectedNames({"Multi", name});
    EXPECT_EQ(Rendered(instruments.FilterCategoryCondition(" OR ", joins)),
              "(instrument_variation_key_id=" + key + ")");
    const OJ::SqlStatement query =
        instruments.BuildMatchingNamesQuery(OJ::SqlStatement(" JOIN Variations v ON v.key_id = pi.instrument_variation_key_id"),
                                            OJ::SqlStatement(" WHERE 1"), "v", OJ::SqlStatement(), "");
    std::string found;
    EXPECT_EQ(Model().GetDatabase().execute(query, OJ::Database::RowToText, &found), 0) << Rendered(query);
    EXPECT_NE(query.Text().find(" AND pi.instrument_key NOT IN (?)"), std::string::npos)
        << "an empty excluded table gives one empty value";
}

TEST_F(FilterCategoriesTest, CharacteristicsOfDifferentTypesShareOneInListOverTheirOwnJoins)
{
    Add({"Rave", "Keys", false, "Keys", "Clavinet", "Ann", {}});
    Model().GetDatabase().execute(
        "INSERT INTO Characteristics_Types (name) VALUES ('Genres'); INSERT INTO Characteristics (name, type_key) "
        "VALUES ('Techno', (SELECT key_id FROM Characteristics_Types WHERE name = 'Genres')); INSERT INTO "
        "Preset_Characteristics (preset_key, characteristic_key) VALUES ((SELECT key_id FROM Preset_Id WHERE name = "
        "'Rave'), (SELECT key_id FROM Characteristics WHERE name = 'Techno'))");
    Refresh();
    OJ::FilterCharacteristicsController& characteristics = mBrowser->GetCharacteristicsController();
    RecordingView genres("List Characteristics Genres Filter");
    characteristics.AddTypeView("Genres", &genres);
    EXPECT_EQ(genres.shown, Names{"Techno"});
    characteristics.SetSelectedNames({"Techno", "Dark"});
    std::string joins;
    const OJ::SqlStatement condition = characteristics.FilterCategoryCondition(" OR ", joins);
    EXPECT_EQ(Rendered(condition), "c0.name IN ( 'Dark' , 'Techno' )");
    EXPECT_NE(joins.find("JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key"), std::string::npos);
    characteristics.SetSelectedNames({"Dark"});
    EXPECT_EQ(Results(), (Names{"Deep", "Rubber", "Toms"})) << "the condition runs as the list runs it";

    characteristics.SetShownType("Styles");
    characteristics.SetMatchingNames({"Bright", "Dark"});
    EXPECT_EQ(characteristics.GetShownNames(), (Names{"Bright", "Dark"}));
    EXPECT_EQ(characteristics.IndexOfItem("Dark"), 1);
    EXPECT_EQ(characteristics.IndexOfItem("Warm"), 0) << "a name not shown gives 0";
    EXPECT_EQ(characteristics.GetItemAt(2), "Warm");
}

TEST_F(FilterCategoriesTest, TypesFollowTheTypeOrderAndDropUnknownTypes)
{
    Add({"Odd", "Keys", false, "Weird", "Thing", "Ann", {}});
    Refresh();
    EXPECT_EQ(mBrowser->GetTypesController().GetItems(), (Names{"Bass", "Keys", "Pad"}));
    EXPECT_EQ(OJ::PresetBrowserController::GetTypeNames().front(), "Bass");
    EXPECT_EQ(OJ::PresetBrowserController::GetTypeNames().size(), 15u);
}

TEST_F(FilterCategoriesTest, ATypeWithASelectedSubtypeGivesWayToIt)
{
    OJ::FilterTypesController& types = mBrowser->GetTypesController();
    OJ::FilterSubtypesController& subtypes = mBrowser->GetSubtypesController();
    types.SetSelectedNames({"Bass", "Keys"});
    subtypes.SetSelectedNames({"Acid Bass"});
    std::string joins;
    EXPECT_EQ(Rendered(types.FilterCategoryCondition(" OR ", joins)),
              "(type_v2=" + KeyOf("Types_V2", "Keys") + " OR subtype_v2=" + KeyOf("Subtypes_V2", "Acid Bass") + ")");
    EXPECT_EQ(Results(), (Names{"Clav", "Deep", "Glass", "Tines"}));
    types.SetSelectedNames({});
    EXPECT_EQ(Rendered(types.FilterCategoryCondition(" OR ", joins)),
              "(subtype_v2=" + KeyOf("Subtypes_V2", "Acid Bass") + ")");
}

TEST_F(FilterCategoriesTest, APlainClickOnANewTypeStartsTheSubtypesAgain)
{
    OJ::FilterTypesController& types = mBrowser->GetTypesController();
    OJ::FilterSubtypesController& subtypes = mBrowser->GetSubtypesController();
    subtypes.SetSelectedNames({"Acid Bass"});
    subtypes.SetCurrentIndex(3);
    types.ToggleSelection("Bass", true, false, false);
    EXPECT_EQ(subtypes.GetSelectedNames(), Names{"Acid Bass"}) << "a click that keeps others";
    EXPECT_EQ(subtypes.GetCurrentIndex(), 3);
    types.ToggleSelection("Keys", false, false, false);
    EXPECT_TRUE(subtypes.GetSelectedNames().empty());
    EXPECT_EQ(subtypes.GetCurrentIndex(), 0);
}

TEST_F(FilterCategoriesTest, SubtypeListsFollowTheSelectedTypesOrTheTypesOfTheSelectedSubtypes)
{
    OJ::FilterSubtypesController& subtypes = mBrowser->GetSubtypesController();
    RecordingView list("List Subtypes Filter");
    RecordingView padList("Pad subtypes");
    subtypes.RegisterView(&list);
    subtypes.AddTypeView("Pad", &padList);
    subtypes.SetSelectedNames({"Sub Bass"});
    EXPECT_EQ(list.shown, (Names{"Acid Bass", "Sub Bass"})) << "Sub Bass belongs to Bass";
    EXPECT_EQ(padList.shown, (Names{"Atmosphere", "Choir", "Evolving Pad"}));

    EXPECT_EQ(subtypes.GetItemAt(-3), "");
    mBrowser->GetTypesController().SetSelectedNames({"Pad"});
    EXPECT_EQ(subtypes.GetItemAt(-3), "Atmosphere");
    EXPECT_EQ(subtypes.GetItemAt(99), "Evolving Pad");
    subtypes.SetSelectedNames({});
    EXPECT_EQ(list.shown, (Names{"Atmosphere", "Choir", "Evolving Pad"}));
    subtypes.DetachView(&padList);
    EXPECT_EQ(subtypes.GetTypeViews().front().second, nullptr);
    EXPECT_EQ(subtypes.GetTypeViews().front().first, "Pad");

    const OJ::TypeOfSubtype pad = OJ::GetTypeOfSubtype(5, "Atmosphere");
    EXPECT_EQ(pad.type, "Pad");
    EXPECT_TRUE(pad.found);
    EXPECT_FALSE(OJ::GetTypeOfSubtype(5, "Nothing").found);
}

} // namespace
} // namespace FilterCategoryTesting
