// The preset browser's result-list header: its required buttons, the count
// texts, the column sets and what resetting the sort tells its listeners.
#include "ResultListTestSupport.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "widgets/presetbrowser/PresetsResultListHeader.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::InstrumentCatalogue;
using Ondrel::JuceOndrelLib::PresetBrowserResultListHeader;
using Ondrel::JuceOndrelLib::PresetsResultListHeader;
using Strings = std::vector<std::string>;

// Journals the preset header's own notifications beside the column ones.
class PresetHeaderJournal : public PresetsResultListHeader::IListener {
public:
    void OnColumnOptionSelected(int column, unsigned option, bool user) override
    {
        // " user" is added only for a choice flagged as made by the user, so "option 2 1" is
        // column 2, option 1, set by the program.
        entries.push_back("option " + std::to_string(column) + " " + std::to_string(option) + (user ? " user" : ""));
    }
    void OnSortChanged(int column, unsigned option, bool ascending) override
    {
        entries.push_back("sort " + std::to_string(column) + " " + std::to_string(option) + (ascending ? " up" : " down"));
    }
    void OnFavoritesToggled(bool on, bool refresh) override
    {
        entries.push_back(std::string("favorites ") + (on ? "on" : "off") + (refresh ? " refresh" : ""));
    }
    void OnFeaturedToggled(bool on, bool refresh) override
    {
        entries.push_back(std::string("featured ") + (on ? "on" : "off") + (refresh ? " refresh" : ""));
    }
    // Hands over the entries and leaves the list empty, so the next check sees only what came
    // after this one.
    Strings Take() { return std::exchange(entries, {}); }
    Strings entries;
};

const std::string kFavorites = "<button title='PRL Header Favorites Button' x='0' y='0' w='20' h='20'/>";
const std::string kFeatured = "<button title='PRL Header Featured Button' x='0' y='0' w='20' h='20'/>";

// A header "PRL Header" of 400 × 40 with the given children.
struct PresetHeaderBench : ButtonBench {
    explicit PresetHeaderBench(const std::string& children = kFavorites + kFeatured, const std::string& extra = {})
    {
        // The result is stored instead of asserted, because a constructor cannot hold a fatal
        // gtest assertion and some tests expect the build to fail. `extra` lands among the
        // header's attributes, so it has to start with a space.
        built = Build("<presetbrowserresultlistheader title='PRL Header' x='0' y='0' w='400' h='40'" + kListStyle +
                      " padding-x='0.05' text-color='ffffffff' bg-color='ff101010'" + extra + ">" + children +
                      "</presetbrowserresultlistheader>");
        // After a failed build `header` stays null, so tests check `built` before they use it.
        if (built) {
            header = &Get<PresetBrowserResultListHeader>("PRL Header");
            // Joined after the build, so whatever the header tells while it is being built does
            // not reach the journal.
            header->mHeaderListeners.insert(&journal);
        }
    }
    // Gives the text each column shows now, not its list of options: the third column reads
    // DESIGNER or BANK depending on the option chosen.
    Strings Titles() const
    {
        Strings titles;
        for (const auto& column : header->GetColumns())
            titles.push_back(column.text);
        return titles;
    }
    bool built = false;
    PresetBrowserResultListHeader* header = nullptr;
    PresetHeaderJournal journal;
};

TEST(PresetsResultListHeader, CountTextsFollowTotalAndSelection)
{
    PresetHeaderBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    SignalJournal signals;
    signals.Watch<const std::string&>(*bench.header, "NumSelectedText");
    signals.Watch<const std::string&>(*bench.header, "NumSelectedShowResultsText");
    struct Case {
        int selected, total;
        const char* count;
        const char* show;
    };
    // The singular is for a total of exactly 1, so 0 takes the plural. The selection is mentioned
    // only from two presets up: 3 of 120 adds "( 3 selected )", while 1 of 120 reads "120
    // presets". The show-results text follows the total alone.
    for (const Case& c : {Case{0, 1, "1 preset", "Show results (1)"}, Case{3, 120, "120 presets ( 3 selected )", "Show results (120)"},
                          Case{1, 120, "120 presets", "Show results (120)"}, Case{0, 0, "0 presets", "Show results (0)"}}) {
        bench.header->SetCounts(c.selected, c.total);
        EXPECT_EQ(bench.header->GetCountText(), c.count);
        // Each SetCounts must send both signals once, in this order; Take empties the journal for
        // the next case.
        EXPECT_EQ(signals.Take(), (Strings{std::string("NumSelectedText(") + c.count + ")",
                                           std::string("NumSelectedShowResultsText(") + c.show + ")"}));
    }
}

TEST(PresetsResultListHeader, FavoritesAndFeaturedButtonsAreRequiredRandomIsNot)
{
    {
        // The children given replace both default buttons, so passing one button alone makes the
        // other the missing one.
        PresetHeaderBench bench(kFeatured);
        EXPECT_FALSE(bench.built);
        EXPECT_EQ(bench.Error(), "PRL component is missing : PRL Header Favorites Button");
    }
    {
        PresetHeaderBench bench(kFavorites);
        EXPECT_FALSE(bench.built);
        EXPECT_EQ(bench.Error(), "PRL component is missing : PRL Header Featured Button");
    }
    PresetHeaderBench plain;
    ASSERT_TRUE(plain.built) << plain.Error();
    // An absent random button is no build error; the getter returns null, so its callers have to
    // check.
    EXPECT_EQ(plain.header->GetRandomButton(), nullptr);
    PresetHeaderBench withRandom(kFavorites + kFeatured +
                                 "<button title='PRL Header Random' x='0' y='0' w='20' h='20'/>");
    ASSERT_TRUE(withRandom.built) << withRandom.Error();
    EXPECT_EQ(withRandom.header->GetRandomButton(), &withRandom.Get("PRL Header Random"));
}

TEST(PresetsResultListHeader, ButtonClicksTellTheirToggleAndRefresh)
{
    PresetHeaderBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    Button& favorites = bench.Get("PRL Header Favorites Button");
    // Calling the click handler directly does not flip the button. It reports the state it finds,
    // so favorites is switched on first, while featured, left as built, reports off.
    favorites.SetToggleState(true);
    bench.header->onSmartComponentClicked(&favorites, MouseAt(favorites));
    Button& featured = bench.Get("PRL Header Featured Button");
    bench.header->onSmartComponentClicked(&featured, MouseAt(featured));
    EXPECT_EQ(bench.journal.Take(), (Strings{"favorites on refresh", "featured off refresh"}));
    // Restoring the preferences sets the buttons and tells without a refresh.
    bench.header->SetFeaturedToggle(true);
    // The setter must change the button as well as tell the listeners; the entry below has no "
    // refresh", unlike the one from a click.
    EXPECT_TRUE(featured.GetToggleState());
    EXPECT_EQ(bench.journal.Take(), (Strings{"featured on"}));
}

TEST(PresetsResultListHeader, ColumnSetsOfTheModesAndProducts)
{
    PresetHeaderBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    EXPECT_EQ(bench.Titles(), (Strings{"NAME", "TYPE", "DESIGNER"}));
    // The third column carries two options, and option index 1 is BANK, which the sort reset test
    // relies on.
    EXPECT_EQ(bench.header->GetColumns()[2].options, (Strings{"DESIGNER", "BANK"}));

    PresetHeaderBench two(kFavorites + kFeatured, " display-only-two-columns='true'");
    ASSERT_TRUE(two.built) << two.Error();
    EXPECT_EQ(two.Titles(), (Strings{"NAME", "TYPE"}));
    const auto& columns = two.header->GetColumns();
    EXPECT_FLOAT_EQ(columns[0].widthRatio + columns[1].widthRatio, 1.03f);

    // Made directly, without XML or a bench. For the effect category the third column loses BANK
    // and keeps a single choice.
    PresetsResultListHeader effect("Effect", {}, InstrumentCatalogue::kEffectCategory);
    EXPECT_EQ(effect.GetColumns()[2].options, (Strings{"DESIGNER"}));
    EXPECT_EQ(effect.GetTypeChoiceCount(2), 1);
}

TEST(PresetsResultListHeader, ResetSortIndicatorsKeepsOrChoosesTheThirdColumn)
{
    PresetHeaderBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    // With -1 the third column keeps its option and the listeners hear nothing.
    bench.header->ResetSortIndicators(-1);
    EXPECT_EQ(bench.Titles(), (Strings{"NAME", "TYPE", "DESIGNER"}));
    EXPECT_TRUE(bench.journal.Take().empty());

    // 1 is an index into the third column's options, DESIGNER and BANK, so the title turns to
    // BANK. The listeners get "option 2 1" and no sort entry, and the current column is still the
    // first.
    bench.header->ResetSortIndicators(1);
    EXPECT_EQ(bench.Titles(), (Strings{"NAME", "TYPE", "BANK"}));
    EXPECT_EQ(bench.journal.Take(), (Strings{"option 2 1"}));
    EXPECT_EQ(bench.header->GetCurrentColumn(), 0u);

    PresetHeaderBench two(kFavorites + kFeatured, " display-only-two-columns='true'");
    ASSERT_TRUE(two.built) << two.Error();
    // With two columns there is no third title to change, yet the listeners are still told of
    // option 1 for column 2.
    two.header->ResetSortIndicators(1);
    EXPECT_EQ(two.Titles(), (Strings{"NAME", "TYPE"}));
    EXPECT_EQ(two.journal.Take(), (Strings{"option 2 1"}));
}

TEST(PresetsResultListHeader, ButtonsSitOverTheHeartsAndTheFeaturedMarks)
{
    PresetHeaderBench bench(kFavorites + kFeatured, " featured-icon-middle-offset-x='10'");
    ASSERT_TRUE(bench.built) << bench.Error();
    // Positions are read after an explicit layout pass, since the expected values come from the
    // column geometry.
    bench.header->LayoutChildren();
    const auto& first = bench.header->GetColumns()[0];
    const int margin = 20; // 400 × 0.05
    const float scale = bench.header->GetScale();
    // The button is 20 wide, so taking off 10 centres it on the mark. The mark lies the configured
    // offset of 10, times the scale, left of the first column's right edge: at a scale of 1 the
    // button starts 20 before that edge.
    EXPECT_EQ(bench.Get("PRL Header Featured Button").getX(),
              margin + first.width - 10 - static_cast<int>(10 * scale));
    // Centred in the gap between the column's start and its text: a gap of 30 would give 20 + 15 -
    // 10 = 25.
    EXPECT_EQ(bench.Get("PRL Header Favorites Button").getX(), margin + (first.textX - first.x) / 2 - 10);
}

} // namespace
