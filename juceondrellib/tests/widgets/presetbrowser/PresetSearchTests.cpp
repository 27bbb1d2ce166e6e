// The preset browser's search over a real browser controller and database:
// the suggestion dialog's pills per category (limits, fitting, colours,
// accessibility), applying and validating, the keys between the text, the
// pills and the chips, the accessibility texts, the active-filter chips, and
// the build errors of missing or mistyped parts.
#include "GuiTestSupport.h"
#include "PresetSearchTestSupport.h"

#include "widgets/controls/EditableButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::EditableButton;
using Strings = std::vector<std::string>;

using PresetSearch = PresetSearchFixture;

TEST_F(PresetSearch, TheBarBindsTheDialogUnderTheRootAndThePageAndBuilderFindTheBar)
{
    Build();
    EXPECT_EQ(page->mSearchBar, bar);
    EXPECT_EQ(dialog->GetSearchBar(), bar);
    EXPECT_EQ(dialog->getParentComponent(), &mBench->Root());
    EXPECT_EQ(mBench->GetPresetBrowserComponents().searchBar, bar);
    EXPECT_EQ(chips->GetModel(), &mBrowser->GetActiveFiltersModel());
    EXPECT_FALSE(dialog->isVisible());
}

// A GUI torn down may free the dialog before the bar: the bar then holds no pointer to it (its
// destructor read the freed dialog at every editor close), and its keys and text reach nothing freed.
TEST_F(PresetSearch, TheBarOutlivesItsDialogWithoutReachingIt)
{
    Build();
    ASSERT_EQ(bar->GetResultDialog(), dialog);
    auto* owner = dynamic_cast<Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*>(page);
    ASSERT_NE(owner, nullptr);
    std::unique_ptr<Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent> released = owner->ReleaseSmartChild(dialog);
    if (released == nullptr)
        released = mBench->Root().ReleaseSmartChild(dialog);
    ASSERT_NE(released, nullptr) << "the dialog's owner";
    released.reset();
    EXPECT_EQ(bar->GetResultDialog(), nullptr);
    Search("Ba");
    bar->DismissResults(true);
}

TEST_F(PresetSearch, ATextShowsOnlyTheZonesWithPillsWithinTheirLimitsAndTheRowWidth)
{
    Build();
    Search("zzz");
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->isVisible());

    Search("AS");
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->isVisible());
    // Three types match first (LIMIT 3): the third is too long for what is left of its row; the fourth
    // would fit but is not asked for.
    EXPECT_EQ(Pills(1), (Strings{"Bass", "Brass"}));
    // Two banks (LIMIT 2) of three.
    EXPECT_EQ(Pills(4), (Strings{"Bass Bank", "Brass Bank"}));
    for (size_t zone : {0u, 2u, 3u, 5u, 6u, 7u})
        EXPECT_TRUE(Pills(zone).empty()) << zone;
    EXPECT_EQ(dialog->GetVisibleZoneCount(), 2);
    EXPECT_EQ(dialog->getHeight(), 2 * 60);
    EXPECT_TRUE(dialog->GetZone(1)->isVisible());
    EXPECT_FALSE(dialog->GetZone(2)->isVisible());
    // Under the bar, as wide as the bar.
    EXPECT_EQ(dialog->getBounds(), juce::Rectangle<int>(0, 390, 400, 120));
    EXPECT_EQ(Pill("Brass").getWidth(), 5 * 16 + 30);
    EXPECT_EQ(Pill("Bass Bank").getWidth(), 9 * 16 + 30);
    EXPECT_EQ(dialog->GetResults().size(), 4u);
    EXPECT_EQ(IndexOf("Bass Bank"), 2u);
    EXPECT_EQ(Pill("Bass").getTitle(), "Filter by type : Bass. Press Enter to add this filter");
    EXPECT_EQ(Pill("Brass Bank").getTitle(), "Filter by bank : Brass Bank. Press Enter to add this filter");

    // A later search replaces the pills.
    Search("k'n");
    EXPECT_EQ(Pills(4), Strings{"Rock'n Roll"});
    EXPECT_TRUE(Pills(1).empty());
    EXPECT_EQ(dialog->getHeight(), 60);
}

TEST_F(PresetSearch, AnActiveItemIsDrawnActiveAndApplyingItRemovesTheFilter)
{
    Build();
    Select(mBrowser->GetTypesController(), "Bass");
    ASSERT_EQ(ChipNames(), Strings{"Bass"});
    Search("as");
    EXPECT_EQ(Pill("Bass").Text().GetColour(), juce::Colour(kItemTextActive));
    EXPECT_EQ(Pill("Brass").Text().GetColour(), juce::Colour(kItemText));
    mJournal->Take();
    bar->ApplySuggestion(IndexOf("Bass"));
    EXPECT_TRUE(ChipNames().empty());
    EXPECT_EQ(mJournal->Take(), (Strings{"FilterValidated(1)", "FilterValidated(0)", "FilterValidatedVoid()",
                                         "IsEmpty(1)", "SearchChanged()"}));
}

TEST_F(PresetSearch, ApplyingASuggestionEmptiesTheTextAndAddsItsChip)
{
    Build();
    Search("as");
    mJournal->Take();
    dynamic_cast<juce::Component&>(Pill("Brass Bank")).mouseDown(MouseAt(Pill("Brass Bank")));
    EXPECT_EQ(bar->GetText(), "");
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ChipNames(), Strings{"Brass Bank"});
    EXPECT_EQ(chips->GetVisibleNames(), Strings{"Brass Bank"});
    const Strings calls = mJournal->Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "IsEmpty(1)"), 1) << ::testing::PrintToString(calls);
    // The list now holds the bank's preset, its first row selected and loaded.
    ASSERT_EQ(page->mResultList->Records().size(), 1u);
    EXPECT_EQ(page->mResultList->GetSelection(), std::vector<int>{0});
    EXPECT_EQ(mManager.loads.back(), "/presets/Beta");
}

TEST_F(PresetSearch, ReturnWithoutASelectedPillValidatesAndSelectsTheFirstPreset)
{
    Build();
    Search("as");
    ASSERT_TRUE(dialog->IsShown());
    mJournal->Take();
    bar->ReturnDelayElapsed();
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(mJournal->Take(), (Strings{"FilterValidated(1)", "FilterValidated(0)", "FilterValidatedVoid()"}));
    EXPECT_EQ(page->mResultList->GetSelection(), std::vector<int>{0});
    EXPECT_FALSE(mManager.loads.empty());

    // With a selected pill Return applies it.
    Search("as");
    bar->keyPressed(Key(juce::KeyPress::downKey));
    bar->ReturnDelayElapsed();
    EXPECT_EQ(ChipNames(), Strings{"Bass"});
}

TEST_F(PresetSearch, ArrowKeysMoveBetweenThePillsAndBackToTheBar)
{
    Build();
    Search("as");
    // Down selects the first pill, Down again the first pill of the next zone.
    EXPECT_TRUE(bar->keyPressed(Key(juce::KeyPress::downKey)));
    ASSERT_TRUE(dialog->HasSelection());
    EXPECT_EQ(dialog->GetSelectedIndex(), 0u);
    EXPECT_EQ(dialog->GetSelectedZone(), 1u);
    EXPECT_EQ(dialog->GetResults()[0]->Background().GetColour(), juce::Colour(0xFF333333u));
    EXPECT_TRUE(dialog->keyPressed(Key(juce::KeyPress::downKey)));
    EXPECT_EQ(dialog->GetSelectedIndex(), 2u);
    EXPECT_EQ(dialog->GetSelectedZone(), 4u);
    // Up goes back to the first pill of the zone before.
    EXPECT_TRUE(dialog->keyPressed(Key(juce::KeyPress::rightKey)));
    EXPECT_EQ(dialog->GetSelectedIndex(), 3u);
    // Right on the last pill stays there.
    EXPECT_TRUE(dialog->keyPressed(Key(juce::KeyPress::rightKey)));
    EXPECT_EQ(dialog->GetSelectedIndex(), 3u);
    EXPECT_TRUE(dialog->keyPressed(Key(juce::KeyPress::upKey)));
    EXPECT_EQ(dialog->GetSelectedIndex(), 0u);
    EXPECT_TRUE(dialog->HasSelection());
    // Up from the first zone with pills: back to the bar, nothing selected.
    EXPECT_TRUE(dialog->keyPressed(Key(juce::KeyPress::upKey)));
    EXPECT_FALSE(dialog->HasSelection());
    EXPECT_EQ(dialog->GetResults()[0]->Background().GetColour(), juce::Colour(0xFF222222u));
    // Left without a selection changes nothing; another key goes to the bar.
    EXPECT_TRUE(dialog->keyPressed(Key(juce::KeyPress::leftKey)));
    EXPECT_FALSE(dialog->HasSelection());
    mJournal->Take();
    EXPECT_TRUE(dialog->keyPressed(Key(juce::KeyPress::backspaceKey)));
    EXPECT_EQ(mJournal->Take(), Strings{"DeleteKeyPressed()"});
    // Escape hides the pills.
    EXPECT_TRUE(bar->keyPressed(Key(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(PresetSearch, LeftAndRightOnTheBarGoToTheChipsOrAnnounceThatThereIsNone)
{
    Build();
    bar->SetText("ke");
    mJournal->Take();
    EXPECT_TRUE(bar->keyPressed(Key(juce::KeyPress::leftKey)));
    EXPECT_EQ(mAnnounced, Strings{"No active filter"});
    EXPECT_EQ(bar->GetText(), "ke");
    Select(mBrowser->GetTypesController(), "Bass");
    Select(mBrowser->GetTypesController(), "Brass");
    Select(mBrowser->GetPacksController(), "Keys");
    ASSERT_EQ(chips->GetVisibleCount(), 3u);
    EXPECT_TRUE(bar->keyPressed(Key(juce::KeyPress::leftKey)));
    EXPECT_EQ(chips->mFocusIndex, 2u);
    EXPECT_TRUE(bar->keyPressed(Key(juce::KeyPress::rightKey)));
    EXPECT_EQ(chips->mFocusIndex, 0u);
    EXPECT_EQ(mAnnounced.size(), 1u);
    // Backspace on the bar itself tells it and keeps the text; Up does nothing.
    EXPECT_TRUE(bar->keyPressed(Key(juce::KeyPress::backspaceKey)));
    EXPECT_TRUE(bar->keyPressed(Key(juce::KeyPress::upKey)));
    EXPECT_EQ(mJournal->Take(), Strings{"DeleteKeyPressed()"});
    EXPECT_EQ(bar->GetText(), "ke");
}

TEST_F(PresetSearch, TheAccessibilityTextsDescribeTheChips)
{
    Build();
    EXPECT_EQ(bar->DescribeActiveFilters(), "Currently no active filters.");
    bar->UpdateEditorTitle();
    EXPECT_EQ(bar->GetEditor().getTitle(),
              "Search editor, Currently no active filters. Type in to search presets then press Enter to apply "
              "filter, use arrow keys to select filters or tab to exit the editor. ");
    Select(mBrowser->GetTypesController(), "Keys");
    Select(mBrowser->GetTypesController(), "Bass");
    EXPECT_EQ(bar->DescribeActiveFilters(), "Currently 2 Active filters : Bass, Keys, ");
    bar->SetText("pa");
    bar->UpdateEditorTitle();
    EXPECT_EQ(bar->GetEditor().getTitle(),
              "Search editor, Currently 2 Active filters : Bass, Keys,  Press Enter to filter by current name : pa, "
              "type in to change it, use arrow keys to select filters or tab to exit the editor. ");
    EXPECT_EQ(chips->GetItem(0)->getTitle(), juce::String("Keys") + ActiveFiltersComponent::kHelpText);
}

TEST_F(PresetSearch, AChipClickRemovesItsOwnFilterAndTheCrossIsPartOfTheChip)
{
    Build();
    // One name active in two categories: two chips of the same text.
    Select(mBrowser->GetTypesController(), "Keys");
    Select(mBrowser->GetPacksController(), "Keys");
    ASSERT_EQ(ChipNames(), (Strings{"Keys", "Keys"}));
    EditableButton& second = *chips->GetItem(1);
    auto* cross = dynamic_cast<Ondrel::JuceOndrelLib::Button*>(second.GetRemoveButton());
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->getName(), second.getName() + " delete");
    EXPECT_EQ(cross->GetIconText(), "\xEE\xA4\x85");
    bool self = true;
    bool children = true;
    cross->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_TRUE(chips->GetItem(0)->isVisible());
    EXPECT_FALSE(chips->GetItem(0)->GetToggleState());

    Click(second);
    EXPECT_EQ(mBrowser->GetPacksController().GetSelectedNames(), Strings{});
    EXPECT_EQ(mBrowser->GetTypesController().GetSelectedNames(), Strings{"Keys"});
    EXPECT_EQ(ChipNames(), Strings{"Keys"});

    // The page's reset empties the bar and drops the chips.
    bar->SetText("ke");
    mJournal->Take();
    page->ResetSearchAndFilters();
    EXPECT_EQ(bar->GetText(), "");
    EXPECT_EQ(mJournal->Take(), Strings{"IsEmpty(1)"});
}

TEST_F(PresetSearch, ChipsWithoutTheirModelAndTheHiddenTrailingElement)
{
    Build("last-element='1' last-element-name='Clear all'");
    ASSERT_EQ(chips->GetItemSlotCount(), 1u);
    EXPECT_EQ(chips->GetItem(0)->GetText(), "Clear all");
    EXPECT_FALSE(chips->GetItem(0)->isVisible());

    // Not wired to the model: a click and the focus change nothing.
    chips->SetModel(nullptr);
    Select(mBrowser->GetTypesController(), "Keys");
    EditableButton& chip = *chips->GetItem(0);
    Click(chip);
    chips->onSmartComponentFocusGained(&chip);
    EXPECT_FALSE(chip.mForcedHover);
    EXPECT_EQ(ChipNames(), Strings{"Keys"});
}

TEST_F(PresetSearch, ThePageFiltersByTheBarsTextAndEmptiesIt)
{
    Build();
    Search("alp");
    DUI::SignalInfo info;
    ASSERT_TRUE(page->GetSlot("UpdateSearchBar", info));
    (*info.value.Get<std::function<void()>>())();
    EXPECT_EQ(mBrowser->GetModel().Settings().searchText, "alp");
    ASSERT_EQ(page->mResultList->Records().size(), 1u);
    EXPECT_EQ(page->mResultList->Records().front().name, "Alpha");

    // The clear button ends the editing; the page's own clearing empties the bar and searches again.
    bar->SetEditing(true);
    Click(mBench->Get<Ondrel::JuceOndrelLib::Button>("clear_searchbar_button"));
    EXPECT_FALSE(bar->IsEditing());
    mJournal->Take();
    page->ClearSearchBar();
    EXPECT_EQ(bar->GetText(), "");
    EXPECT_EQ(mJournal->Take(), Strings{"IsEmpty(1)"});
    EXPECT_TRUE(bar->isTimerRunning(SmartSearchBarPresetBrowser::kSearchTimer));
}

TEST_F(PresetSearch, ARowClickHidesTheSuggestions)
{
    Build();
    Search("as");
    ASSERT_TRUE(dialog->IsShown());
    page->OnRowClicked(0, 1);
    EXPECT_FALSE(dialog->IsShown());
}

// The dialog lives under the GUI's root, over everything: it shows only while its bar does. A search
// delay that runs out once the page has closed (the user typed and closed it at once, or a busy
// machine ran the delay late) shows nothing, whatever way the page went; once the page shows again,
// the next search proposes as before.
TEST_F(PresetSearch, ASearchDelayEndingAfterThePageClosedShowsNoSuggestions)
{
    Build();
    const std::vector<std::pair<std::string, std::function<void(bool)>>> ways = {
        {"the page hidden", [this](bool shown) { page->setVisible(shown); }},
        {"the bar hidden", [this](bool shown) { bar->setVisible(shown); }},
    };
    for (const auto& [way, show] : ways) {
        SCOPED_TRACE(way);
        bar->SetText("as");
        ASSERT_TRUE(bar->isTimerRunning(SmartSearchBarPresetBrowser::kSearchTimer));
        show(false);
        bar->timerCallback(SmartSearchBarPresetBrowser::kSearchTimer);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->IsShown());
        show(true);
        Search("ass");
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_TRUE(dialog->isVisible());
        bar->DismissResults(true);
    }
}

// A press anywhere beside the suggestions and their bar hides them (the press goes on to what it hit: a
// page's button, the preset box of the header); one on a pill, the dialog or the bar keeps them.
TEST_F(PresetSearch, APressBesideTheSuggestionsHidesThemAndOneOnThemOrOnTheBarKeepsThem)
{
    Build();
    const auto pressOn = [](juce::Component& component) {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {2.0f, 2.0f},
                                juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                                &component, now, {2.0f, 2.0f}, now, 1, false);
    };
    juce::Component elsewhere;
    const std::vector<std::tuple<std::string, std::function<juce::Component&()>, bool>> presses = {
        {"a pill", [this]() -> juce::Component& { return *dialog->GetResults().front(); }, true},
        {"the dialog", [this]() -> juce::Component& { return *dialog; }, true},
        {"the bar", [this]() -> juce::Component& { return *bar; }, true},
        {"the bar's editor", [this]() -> juce::Component& { return bar->GetEditor(); }, true},
        {"the page beside", [this]() -> juce::Component& { return *page; }, false},
        {"the result list", [this]() -> juce::Component& { return *page->mResultList; }, false},
        {"another window", [&]() -> juce::Component& { return elsewhere; }, false},
    };
    for (const auto& [where, component, kept] : presses) {
        SCOPED_TRACE(where);
        Search("as");
        ASSERT_TRUE(dialog->IsShown());
        ASSERT_FALSE(dialog->GetResults().empty());
        dialog->GetPressWatch().mouseDown(pressOn(component()));
        EXPECT_EQ(dialog->IsShown(), kept);
        EXPECT_EQ(dialog->isVisible(), kept);
        bar->DismissResults(true);
    }
}

TEST_F(PresetSearch, MissingOrMistypedPartsAreReported)
{
    GuiLogRecorder log;
    {
        // No page: a key is not handled and logged.
        ButtonBench alone(&mManager, 600, 600);
        ASSERT_TRUE(alone.Build(kSearchBar + DialogXml())) << alone.Error();
        auto& lone = alone.Get<SmartSearchBarPresetBrowser>("searchbar");
        EXPECT_FALSE(lone.keyPressed(Key(juce::KeyPress::downKey)));
        EXPECT_EQ(log.CountGui("error", "Missing components in SmartSearchBarPresetBrowser::keyPressed."), 1u);
    }
    const auto error = [this](const std::string& xml) {
        ButtonBench bench(&mManager, 600, 600);
        EXPECT_FALSE(bench.Build(xml));
        return bench.Error();
    };
    EXPECT_EQ(error(kSearchBar + DialogXml({}, "component")), "Mandatory component SearchResultDialog has wrong type.");
    EXPECT_EQ(error(kSearchBar), "Mandatory component SearchResultDialog not found.");
    EXPECT_EQ(error(DialogXml("Style Filter Result")),
              "SearchResultDialog not all mandatory Results component have been found.");
    EXPECT_EQ(error(DialogXml("Artist Filter Zone")),
              "SearchResultDialog not all mandatory Zones component have been found.");
}

} // namespace
