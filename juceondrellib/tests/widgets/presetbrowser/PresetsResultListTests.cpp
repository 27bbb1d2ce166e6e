// The preset result list's own rows: count texts, the accessible title,
// hearts and liked flags, the column layouts, drags and their end, and the
// recommendation click.
#include "ResultListTestSupport.h"

#include "DeclarativeUI/signals/SignalInfo.h"
#include "LogLines.h"
#include "Preset/data/PresetDataId.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "widgets/presetbrowser/PresetsResultList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace juce {
// JUCE's Linux message loop step.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::PresetsResultList;
using Ondrel::JuceOndrelLib::PresetsResultListController;
using Ondrel::JuceOndrelLib::SBrowserRow;
using Strings = std::vector<std::string>;

// A list without a browser controller, as the row tests need none.
class RowsOnlyPresetList : public PresetsResultList {
public:
    // Both controller pointers are null, so a test that needs preset records has to set the
    // controller's mModel itself before it uses them.
    RowsOnlyPresetList(const std::string& name, const SResultListInfos& style,
                       ColumnsToDisplay columns = kThreeColumns)
        : PresetsResultList(name, std::make_unique<PresetsResultListController>(nullptr, nullptr), style, columns,
                            juce::Colours::white)
    {
    }
    using ResultList::mDragRows;
    using ResultList::mDragStarted;
    // Replaces the rows and then calls RowsChanged, as the assignment alone tells nobody. That
    // call is what makes the list emit "NbPresetsChanged", so a test that watches signals has to
    // expect one entry per Fill or drop it with Take.
    void Fill(const std::vector<SBrowserRow>& rows)
    {
        mRowRecords = rows;
        RowsChanged();
    }
};

// Keeps one string per notification, so three rows liked in one call ("0+1+2+") differ from three
// calls with one row each.
class LikedJournal : public PresetsResultList::IListener {
public:
    void OnLikedChanged(const std::unordered_map<int, SBrowserRow>& rows) override
    {
        // The unordered map has no fixed order; sorting by row makes the text repeatable. Row 2
        // unliked and row 0 liked always give "0+2-".
        std::map<int, bool> sorted;
        for (const auto& [row, record] : rows)
            sorted[row] = record.liked;
        std::string text;
        for (const auto& [row, liked] : sorted)
            text += std::to_string(row) + (liked ? "+" : "-");
        calls.push_back(text);
    }
    Strings calls;
};

// Rows "Pad", "Bass", "Lead" in a zoomable view of 300 × 200.
struct PresetListBench : ButtonBench {
    PresetListBench()
    {
        // The list element can be built because the tag member is constructed before this body
        // runs, and it registers the test's list class for the length of the bench's life.
        built = Build("<zoomablecomponent title='View' x='0' y='0' w='300' h='200' attached_comp='PRL Body'"
                      " zooming='false'><" + std::string(kTestListTag) +
                      " title='PRL Body' x='0' y='0' w='300' h='100'" + kListStyle + " padding-x='0.05'/>"
                      "</zoomablecomponent>");
        // A constructor cannot hold a fatal assertion, so a failed build leaves list null and
        // built false. Tests have to assert built before they touch list.
        if (!built)
            return;
        list = &Get<RowsOnlyPresetList>("PRL Body");
        signals.Watch<const std::string&>(*list, "NbPresetsChanged");
        list->mResultListeners.insert(&liked);
        // Name, type and designer of each row. "Bass > Sub" carries a subtype behind the type,
        // which the lookup by name and type relies on.
        list->Fill({{"Pad", "Keys", "Anna"}, {"Bass", "Bass > Sub", "Ben"}, {"Lead", "Lead", "Cleo"}});
        // Drops the count signal of this first Fill, so a test starts with an empty journal.
        signals.Take();
    }
    // A release at the heart of a row.
    void ClickHeart(int row)
    {
        // The middle of the row: with a row height of 20, row 2 would be hit at 2 * 20 + 10 = 50.
        const int y = row * list->GetRowHeight() + list->GetRowHeight() / 2;
        // Time stamps lie 1000 apart, so two heart clicks in one test do not pass for a double
        // click.
        list->mouseUp(MouseAtTime(*list, list->HeartCentreX(), y, 1000 * ++clicks));
    }
    struct Tag : ScopedResultTag<RowsOnlyPresetList> {
        Tag() : ScopedResultTag<RowsOnlyPresetList>(kTestListTag) {}
    } tag;
    bool built = false;
    int clicks = 0;
    RowsOnlyPresetList* list = nullptr;
    SignalJournal signals;
    LikedJournal liked;
};

TEST(PresetsResultList, CountTextFollowsTheRows)
{
    PresetListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    bench.list->Fill({{"One"}});
    bench.list->Fill({});
    bench.list->Fill({{"One"}, {"Two"}});
    // Only 1 takes the singular; 0 is worded as a plural. Taking the journal once after the three
    // fills also checks that each fill signalled exactly once.
    EXPECT_EQ(bench.signals.Take(),
              (Strings{"NbPresetsChanged(1 preset)", "NbPresetsChanged(0 presets)", "NbPresetsChanged(2 presets)"}));
}

TEST(PresetsResultList, AccessibleTitleTellsTheCountOrTheSelectedPreset)
{
    PresetListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    bench.list->Fill(std::vector<SBrowserRow>(12, SBrowserRow{"Row"}));
    bench.list->UpdateAccessibilityTitle();
    EXPECT_EQ(bench.list->getTitle(), "12 presets found");
    bench.list->UpdateAccessibilityTitle("Red");
    // The argument is put in front of the count and does not change it.
    EXPECT_EQ(bench.list->getTitle(), "Red presets, 12 presets found");
    // The last value is the liked flag, which the title then adds as ", liked".
    bench.list->Fill({{"Pad", "Keys", "Anna", 0, true}});
    bench.list->SetSelection({0}, false);
    bench.list->UpdateAccessibilityTitle();
    // With a row selected, the title names that preset and no longer tells the count.
    EXPECT_EQ(bench.list->getTitle(), "Pad, liked");
}

TEST(PresetsResultList, HeartOfAnUnselectedRowLikesOnlyItAndKeepsTheSelection)
{
    PresetListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    bench.list->SetSelection({0}, false);
    bench.ClickHeart(2);
    // A single "2+" shows that the selected row 0 was not part of the change.
    EXPECT_EQ(bench.liked.calls, (Strings{"2+"}));
    EXPECT_EQ(bench.list->GetSelection(), (std::vector<int>{0}));
    EXPECT_TRUE(bench.list->Records()[2].liked);
}

TEST(PresetsResultList, HeartOfASelectedRowSetsTheWholeSelectionOnce)
{
    PresetListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    // The clicked row's own state decides the new state of the whole selection, so the test likes
    // just this one.
    bench.list->Records()[1].liked = true;
    bench.list->SetSelection({0, 1, 2}, false);
    // Row 1 is liked: all three become unliked, in one notification.
    bench.ClickHeart(1);
    // Rows 0 and 2 were not liked before and are reported all the same: the notification holds the
    // rows that were set, not only those that differ.
    EXPECT_EQ(bench.liked.calls, (Strings{"0-1-2-"}));
    // Rows out of range are left out.
    bench.liked.calls.clear();
    // Of the rows -1, 2, 7 and 2 the first and third do not exist, and the repeated 2 is reported
    // once, since the notification is keyed by row.
    bench.list->SetRowsLiked({-1, 2, 7, 2}, true);
    EXPECT_EQ(bench.liked.calls, (Strings{"2+"}));
}

TEST(PresetsResultList, SetPresetLikedFindsTheRowByNameAndType)
{
    PresetListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    Ondrel::PresetDataId id;
    id.name = "Bass";
    // Type and subtype are matched against the one text in the row, here "Bass > Sub".
    bench.list->SetPresetLiked(id, "Bass", "Sub", true);
    EXPECT_TRUE(bench.list->Records()[1].liked);
    id.name = "Lead";
    // With an empty subtype the row's text is the type alone, without the " > " part.
    bench.list->SetPresetLiked(id, "Lead", "", true);
    EXPECT_TRUE(bench.list->Records()[2].liked);
    // A preset the list does not show changes nothing.
    id.name = "Organ";
    bench.list->SetPresetLiked(id, "Keys", "", true);
    id.name = "Pad";
    // "Pad" is in the list, but its type is "Keys", so the name alone is not enough for a match.
    bench.list->SetPresetLiked(id, "Lead", "", true);
    EXPECT_FALSE(bench.list->Records()[0].liked);
    // SetPresetLiked informs no listener, not even in the two calls that did change a row.
    EXPECT_TRUE(bench.liked.calls.empty());
}

TEST(PresetsResultList, ColumnLayouts)
{
    const SResultListInfos style;
    RowsOnlyPresetList one("One", style, PresetsResultList::kOneColumn);
    RowsOnlyPresetList two("Two", style, PresetsResultList::kTwoColumns);
    RowsOnlyPresetList three("Three", style, PresetsResultList::kThreeColumns);
    EXPECT_EQ(one.GetColumns().size(), 1u);
    ASSERT_EQ(two.GetColumns().size(), 2u);
    // The ratios add up to 1.14 and not to 1, so they must not be read as shares of the list's
    // width.
    EXPECT_FLOAT_EQ(two.GetColumns()[0].widthRatio + two.GetColumns()[1].widthRatio, 1.14f);
    EXPECT_EQ(three.GetColumns().size(), 3u);
    // A new list starts with one empty, available row.
    ASSERT_EQ(three.GetRowCount(), 1);
    EXPECT_TRUE(three.Records()[0].available);
    EXPECT_EQ(three.GetCellText(0, 2), "");
    // A row past the end gives an empty text, so a caller need not check the range first.
    EXPECT_EQ(three.GetCellText(5, 0), "");
}

// A list over a model whose records point at files that do not exist.
TEST(PresetsResultList, DragsEmitTheirSignalsAndLeaveUnreadablePresetsOut)
{
    PresetListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    Ondrel::JuceOndrelLib::PresetBrowserModel model(bench.Resources().Path() + "presets.db");
    // The records go into the model in the same order as the rows filled in below, because a
    // dragged row number is used to find its record. Nothing is written at these paths.
    for (const char* name : {"Pad", "Bass"}) {
        Ondrel::JuceOndrelLib::PresetResultRow record;
        record.identity.name = name;
        record.identity.bank = "Factory Bank";
        record.filePath = bench.Resources().Path() + name + ".orvexpreset";
        model.ResultRows().push_back(record);
    }
    RowsOnlyPresetList list("PRL Body", SResultListInfos{});
    // The constructor passed a null model. The model is declared before the list, so it is still
    // alive when the list is destroyed.
    list.Controller().mModel = &model;
    list.Fill({{"Pad"}, {"Bass"}});
    SignalJournal signals;
    signals.Watch<>(list, "StartDraggingPreset");
    signals.Watch<int>(list, "StartDraggingPresetList");
    juce::DragAndDropContainer container;
    const juce::Image image(juce::Image::ARGB, 4, 4, true);

    // Set directly in place of a mouse gesture; StartDrag takes the rows to announce from here.
    list.mDragRows = {0, 1};
    list.StartDrag(container, image, {0, 0});
    // With two rows only the list signal comes, carrying the count; "StartDraggingPreset" is kept
    // for a single preset.
    EXPECT_EQ(signals.Take(), (Strings{"StartDraggingPresetList(2)"}));
    // The path is that of the first dragged row, also when several are dragged.
    EXPECT_EQ(list.GetDraggedPresetPath(), bench.Resources().Path() + "Pad.orvexpreset");
    {
        LogLines log;
        EXPECT_TRUE(list.GetDraggedPresets().empty());
        Strings internal;
        // Lines of other categories are skipped, so unrelated logging cannot change the count.
        for (const auto& line : log.Lines())
            if (line.category == "internal")
                internal.push_back(line.message);
        // One message per unreadable preset: a failed read leaves that preset out and the next one
        // is still tried. Fatal, since internal[0] is read next.
        ASSERT_EQ(internal.size(), 2u) << log.Dump();
        EXPECT_NE(internal[0].find("Preset " + bench.Resources().Path() + "Pad.orvexpreset could not be read"),
                  std::string::npos);
    }
    list.mDragRows = {1};
    list.StartDrag(container, image, {0, 0});
    // A single row emits both signals, the list signal first.
    EXPECT_EQ(signals.Take(), (Strings{"StartDraggingPresetList(1)", "StartDraggingPreset()"}));
    EXPECT_EQ(list.GetNumDraggedPresets(), 1);
    EXPECT_EQ(list.GetDragDescription(), "ROW_PRESET_DRAG");
}

TEST(PresetsResultList, TheReleaseEndingADragSignalsTheDropAndTheDragEndLater)
{
    PresetListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    bench.signals.Watch<>(*bench.list, "PresetDropped");
    bench.list->SetSelection({0}, false);
    int ended = 0;
    // Counts its calls, to show that the callback runs once and not during the release itself.
    bench.list->mDragEndedCallback = [&ended] { ++ended; };
    // Stands in for a real drag; this flag is what turns the next release into a drop.
    bench.list->mDragStarted = true;
    // Row 2 lies under the pointer, so an ordinary release here would move the selection from row
    // 0 to row 2.
    bench.list->mouseUp(MouseAtTime(*bench.list, 150, bench.list->GetRowHeight() * 2 + 1, 1000));
    EXPECT_EQ(bench.signals.Take(), (Strings{"PresetDropped()"}));
    EXPECT_FALSE(bench.list->mDragStarted);
    EXPECT_EQ(bench.list->GetSelection(), (std::vector<int>{0})); // the release selects nothing
    // Still 0 after mouseUp has returned: the callback is left to the message loop.
    EXPECT_EQ(ended, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // No message loop runs in the test, so messages are dispatched by hand, with a pause of 1 ms
    // when none is waiting. The deadline turns a callback that never comes into a failed test
    // instead of a hang.
    while (ended == 0 && std::chrono::steady_clock::now() < deadline)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(ended, 1);
    // The callback is cleared once it has run, so it has to be set again for another drag.
    EXPECT_FALSE(bench.list->mDragEndedCallback);

    // A plain release is no drop.
    bench.list->mouseUp(MouseAtTime(*bench.list, 150, bench.list->GetRowHeight() * 2 + 1, 3000));
    EXPECT_TRUE(bench.signals.Take().empty());
    EXPECT_EQ(bench.list->GetSelection(), (std::vector<int>{2}));
}

TEST(PresetsResultList, RecommendationsOpenFromTheRightEdgeOfASelectedRow)
{
    PresetListBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    bench.signals.Watch<>(*bench.list, "OpenRecommendation");
    // Forty rows make the content much taller than the view, so the view has room to scroll row 20
    // up to its top.
    std::vector<SBrowserRow> rows(40, SBrowserRow{"Row"});
    bench.list->Fill(rows);
    bench.signals.Take();
    const int rowHeight = bench.list->GetRowHeight();
    // Two pixels inside the right edge, where the recommendation click is looked for.
    const int edge = bench.list->getWidth() - 2;

    // Off (this product): the right edge is an ordinary click.
    EXPECT_FALSE(bench.list->AreRecommendationsEnabled());
    // The row is selected beforehand, so the missing signal below is due to the switch being off
    // and not to an unselected row.
    bench.list->SetSelection({3}, false);
    bench.list->mouseUp(MouseAtTime(*bench.list, edge, rowHeight * 3 + 1, 1000));
    EXPECT_TRUE(bench.signals.Take().empty());

    bench.list->SetRecommendationsEnabled(true);
    // An unselected row gets selected; the selected one opens its recommendation.
    bench.list->mouseUp(MouseAtTime(*bench.list, edge, rowHeight * 20 + 1, 3000));
    EXPECT_EQ(bench.list->GetSelection(), (std::vector<int>{20}));
    EXPECT_TRUE(bench.signals.Take().empty());
    // The same spot as before, but the row is selected now. The later time stamp keeps this from
    // being the second half of a double click.
    bench.list->mouseUp(MouseAtTime(*bench.list, edge, rowHeight * 20 + 1, 5000));
    EXPECT_EQ(bench.signals.Take(), (Strings{"OpenRecommendation()"}));
    ASSERT_NE(bench.list->GetView(), nullptr);
    // Opening also scrolls the view until the top of row 20 is at its upper edge.
    EXPECT_EQ(bench.list->GetView()->GetViewport().getViewPositionY(), 20 * rowHeight);

    // Through the slot; nothing while a drag from the list goes on.
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo slot;
    ASSERT_TRUE(bench.list->GetSlot("OpenRecommendation", slot));
    // The slot's value holds a std::function of exactly this type; it is copied out so that it can
    // be called twice.
    const auto open = *slot.value.Get<std::function<void()>>();
    // The drag check belongs to the slot as well as to the mouse: the call is dropped, not put off
    // until the drag ends.
    bench.list->mDragStarted = true;
    open();
    EXPECT_TRUE(bench.signals.Take().empty());
    bench.list->mDragStarted = false;
    open();
    EXPECT_EQ(bench.signals.Take(), (Strings{"OpenRecommendation()"}));
}

} // namespace
