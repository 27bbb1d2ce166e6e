// The active filters: chips kept in step with the categories' selections,
// their actions, and the nested rebuilds those actions run.
#include "PresetBrowser/FilterCategoryFixture.h"

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "PresetBrowser/filters/ActiveFiltersModel.h"
#include "PresetBrowser/filters/BrowseNode.h"
#include "PresetBrowser/filters/FilterInfo.h"
#include "PresetBrowser/filters/SearchFilters.h"

#include <stdexcept>

namespace FilterCategoryTesting {
namespace {

class ActiveFiltersModelTest : public FilterCategoryTest {
protected:
    ActiveFiltersModelTest()
        : mTypes(mPage.AddView("List Types Filter")), mBanks(mPage.AddView("List Packs Filter")),
          mStyles(mPage.AddView("List Characteristics Styles Filter")), mChips(mPage.AddView("Active Filters"))
    {
        mBrowser->setBrowserComponent(&mPage);
    }
    OJ::ActiveFiltersModel& Filters() { return mBrowser->GetActiveFiltersModel(); }
    Names Chips() { return Filters().GetFilterNames(); }
    void ToggleStyle(const std::string& name) { Styles().ToggleSelection(name, true, false, true); }
    OJ::FilterCharacteristicsController& Styles() { return mBrowser->GetCharacteristicsController(); }

    FakePage mPage;
    RecordingView& mTypes;
    RecordingView& mBanks;
    RecordingView& mStyles;
    RecordingView& mChips;
};

TEST_F(ActiveFiltersModelTest, ChipsKeepTheirFirstSeenOrderAndFollowTheSelections)
{
    ToggleStyle("Dark");
    mBrowser->GetTypesController().ToggleSelection("Bass", false, false, true);
    ToggleStyle("Warm");
    EXPECT_EQ(Chips(), (Names{"Dark", "Bass", "Warm"}));
    EXPECT_EQ(mChips.shown, Chips()) << "the chips list shows them";
    ToggleStyle("Dark");
    EXPECT_EQ(Chips(), (Names{"Bass", "Warm"}));

    mBrowser->GetDesignersController().SetSelectedNames({"Ann"});
    Filters().Rebuild();
    EXPECT_EQ(Chips(), (Names{"Bass", "Warm"})) << "a category without a list gives no chip";
    EXPECT_EQ(Filters().GetFilters().front().mCategory, OJ::SearchFilters::Type);
}

TEST_F(ActiveFiltersModelTest, AChipWhoseItemIsDisabledDeselectsItselfAtTheNextRebuild)
{
    ToggleStyle("Dark");
    ToggleStyle("Warm");
    mStyles.disabled = {"Dark"};
    Filters().Rebuild();
    EXPECT_EQ(Chips(), Names{"Warm"});
    EXPECT_EQ(Styles().GetSelectedNames(), Names{"Warm"});
}

TEST_F(ActiveFiltersModelTest, ChipActionsThatRebuildInsideTheWalkNeverUseAStalePosition)
{
    for (const char* name : {"Dark", "Warm", "Bright"})
        ToggleStyle(name);
    mBrowser->GetPacksController().ToggleSelection("Keys", false, false, true);
    mStyles.disabled = {"Dark", "Bright"};
    Filters().Rebuild();
    EXPECT_EQ(Chips(), (Names{"Warm", "Keys"}));
    EXPECT_EQ(Styles().GetSelectedNames(), Names{"Warm"});

    // Removing a chip runs its action, whose rebuild already removes it: removed once.
    Filters().RemoveFilter(1, true);
    EXPECT_EQ(Chips(), Names{"Warm"});
    EXPECT_TRUE(mBrowser->GetPacksController().GetSelectedNames().empty());
    Filters().RemoveFilter(5, true);
    EXPECT_EQ(Chips(), Names{"Warm"}) << "outside the list nothing happens";
}

TEST_F(ActiveFiltersModelTest, TheLastChipLeavesASubtypeBrowsingPositionForItsParent)
{
    ToggleStyle("Dark");
    OJ::BrowseNode& types = *mBrowser->GetBrowseRoot().children.at(1);
    OJ::BrowseNode& subtypes = *types.children.at(0);
    ASSERT_EQ(subtypes.kind, OJ::BrowseNode::kSubtypes);
    mBrowser->SetCurrentBrowseNode(&subtypes);
    Filters().RemoveFilter(0, false);
    EXPECT_TRUE(Chips().empty());
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode(), &types);
}

TEST_F(ActiveFiltersModelTest, InstrumentChipsOnlyWhereTheCatalogueListsTheInstrumentsVariations)
{
    OJ::FilterVariationsController& unlisted = mBrowser->GetVariationsController();
    EXPECT_FALSE(unlisted.IsAvailable()) << "the catalogue lists no variation of this instrument";
    RecordingView instruments("instruments");
    instruments.SetController(&unlisted);
    unlisted.RegisterView(&instruments);
    unlisted.ToggleSelection("Solo", true, false, true);
    EXPECT_TRUE(Chips().empty());

    Ondrel::InstrumentCatalogueFixture catalogue;
    catalogue.SetVariation(static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId),
                           {"Variation", {"Solo", "Duo"}, true});
    CountingBrowser listed(mFolder.Path() + "/db.db3", &mManager, Names{"Orvex V3"});
    listed.Initialize(false, false, false);
    FakePage page;
    page.AddView("List Types Filter");
    page.AddView("List Packs Filter");
    page.AddView("Active Filters");
    listed.setBrowserComponent(&page);
    ASSERT_TRUE(listed.GetVariationsController().IsAvailable());
    instruments.SetController(&listed.GetVariationsController());
    listed.GetVariationsController().RegisterView(&instruments);
    listed.GetVariationsController().ToggleSelection("Solo", true, false, true);
    ASSERT_EQ(listed.GetActiveFiltersModel().GetFilters().size(), 1u);
    EXPECT_EQ(listed.GetActiveFiltersModel().GetFilters().front().mCategory, OJ::SearchFilters::Instrument);
    listed.ClearBrowserComponent();
}

TEST_F(ActiveFiltersModelTest, FilterRecordsKnowNineCategories)
{
    try {
        OJ::FilterInfo(9, "x", mBrowser.get(), nullptr);
        FAIL() << "category 9 has no action";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Filter callback not found");
    }
    for (const int64_t store : {OJ::SearchFilters::StoreBank, OJ::SearchFilters::StorePreset})
        EXPECT_NO_THROW(OJ::FilterInfo(store, "Keys", mBrowser.get(), nullptr).Invoke()) << store;
    EXPECT_TRUE(mBrowser->GetPacksController().GetSelectedNames().empty());
    OJ::FilterInfo(OJ::SearchFilters::Bank, "Keys", mBrowser.get(), nullptr).Invoke();
    EXPECT_EQ(mBrowser->GetPacksController().GetSelectedNames(), Names{"Keys"});
    EXPECT_EQ(Chips(), Names{"Keys"});
    OJ::FilterInfo(OJ::SearchFilters::Artist, "Keys", nullptr, nullptr).Invoke();
}

} // namespace
} // namespace FilterCategoryTesting
