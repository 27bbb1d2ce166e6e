// The MIDI assignment list: rows built from the store, learn targets and
// placeholder rows, deferred rebuilds, keys, the row and parameter menus,
// and the build errors of the list and its header.
#include "BuildPassTestSupport.h"
#include "ButtonTestSupport.h"
#include "ComboboxTestSupport.h"
#include "GuiTestSupport.h"
#include "LogLines.h"
#include "Midi/MidiAssignementCC.h"
#include "Midi/MidiAssignementChannel.h"
#include "Midi/MidiAssignmentResultList.h"
#include "Midi/MidiAssignmentResultListHeader.h"
#include "Midi/MidiListTestSupport.h"
#include "Midi/MidiMinMaxSlider.h"
#include "Midi/MidiTestSupport.h"
#include "PaintProbe.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "ResultListTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MidiTest::LearnStore;
using Ondrel::JuceOndrelLib::MidiAssignementCC;
using Ondrel::JuceOndrelLib::MidiAssignmentResultList;
using Ondrel::JuceOndrelLib::MidiAssignmentResultListHeader;
using OrvexTest::FakeParameter;
using OrvexTest::MenuRecorder;

// Part 0's parameters in the preset manager's order.
class PartPresets : public Ondrel::IPresetManager {
public:
    PartPresets() : IPresetManager(std::make_unique<Ondrel::PresetLoader>()) {}
    std::vector<unsigned> GetPresetParamIds(int part) override
    {
        // Parts other than 0 have no parameters.
        return part == 0 ? ids : std::vector<unsigned>{};
    }
    std::vector<unsigned> ids;
};

// A base class rather than members of the bench: bases are built in the order they are listed and
// before members, so the store and presets exist when FakeBuilder receives their addresses, and
// they outlive it on destruction.
struct StoreHolder {
    LearnStore store;
    PartPresets presets;
};

// Begins with a space because it is pasted behind other attributes. The build error test cuts out
// the text "slider-margin='4'", so that spelling has to stay in step with it.
inline const std::string kMidiListStyle =
    " slider-margin='4' slider-empty-color='ff000000' slider-fill-color='ff00ff00' slider-border-color='ff808080'"
    " slider-text-color='ffffffff' slider-background-transparency='0.5' slider-border-thickness='1' text-color='ffd0d0d0'";

// A list (and its header and the assign button) built from GUI XML over the learn store; ten parameters 0..9.
class MidiListBench : private StoreHolder, private OrvexTest::RootHolder, public OrvexTest::FakeBuilder {
public:
    // `extra` is pasted into the list's tag and needs a leading space. `button` is the element
    // name of the assign button: another name gives a component of the wrong type, and an empty
    // one leaves the component out.
    explicit MidiListBench(const std::string& extra = {}, const std::string& button = "button")
        : RootHolder(400, 300), FakeBuilder(&presets, mRoot.get(), 0, &store)
    {
        for (int id = 0; id < 10; ++id) {
            FakeParameter parameter = MidiTest::HertzParameter("Param " + std::to_string(id));
            // Parameter 3 cannot be assigned, so the parameter menu has to leave it out.
            parameter.midiAssignable = id != 3;
            mParameters.push_back(parameter);
        }
        // The menu follows this order and not the ids: without 3 it offers 2, 0, 1.
        presets.ids = {2, 0, 3, 1};
        // Kept as a member and not built here, so a test can still edit the XML before it calls
        // Build.
        xml = "<midiassignmentresultlistheader title='Header' x='0' y='0' w='300' h='20'" + OrvexTest::kListStyle +
              "/><zoomablecomponent title='View' x='0' y='20' w='300' h='100' attached_comp='Midi List'"
              " zooming='false'><midiassignmentresultlist title='Midi List' x='0' y='0' w='300' h='100'" +
              OrvexTest::kListStyle + kMidiListStyle + extra + "/></zoomablecomponent>" +
              (button.empty() ? std::string() : "<" + button + " title='Midi Assign From List' x='310' y='0' w='40' h='20'/>");
    }
    // Sets `list` after a successful build. A component of another type under that title leaves it
    // null and also counts as a failure.
    bool Build()
    {
        const std::string path = resources.Write("gui.xml", OrvexTest::GuiFile("<components x='0' y='0'>" + xml + "</components>"));
        built = BuildUI(path, "", "", false, nullptr);
        if (built)
            list = dynamic_cast<MidiAssignmentResultList*>(Shared().mComponents.at("Midi List"));
        return built && list != nullptr;
    }
    std::string Error() const { return GetLastError(); }
    // The texts of columns 0..2 of every row, "ch|cc|name".
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < list->GetRowCount(); ++row)
            rows.push_back(list->GetCellText(row, 0) + "|" + list->GetCellText(row, 1) + "|" +
                           list->GetCellText(row, 2));
        return rows;
    }
    std::vector<int> Selection() const { return list->GetSelection(); }
    void RightClick(int row)
    {
        // Aims at the middle of the row, in the list's own coordinates.
        const int y = row * list->GetRowHeight() + list->GetRowHeight() / 2;
        // The click counter is shared with Click, so the times keep rising by 1000 whichever
        // button is used: 101000, 102000 and so on.
        list->mouseUp(OrvexTest::MouseAtTime(*list, 10, y, 100000 + 1000 * ++clicks,
                                             juce::ModifierKeys::rightButtonModifier));
    }
    void Click(int row, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const int y = row * list->GetRowHeight() + list->GetRowHeight() / 2;
        list->mouseUp(OrvexTest::MouseAtTime(*list, 10, y, 100000 + 1000 * ++clicks, mods));
    }
    bool Key(int code, juce::ModifierKeys mods = {}) { return list->keyPressed(juce::KeyPress(code, mods, 0)); }
    const Ondrel::JuceOndrelLib::MidiAssignmentRow& Row(int index) const
    {
        // The index is not checked here: it must be at least 0 and below the row count.
        return list->Records()[static_cast<std::size_t>(index)];
    }

    using StoreHolder::presets;
    using StoreHolder::store;
    ResourceFolderFixture resources;
    std::string xml;
    bool built = false;
    // Null until Build succeeds. The row, click and key helpers use it unchecked, so they need a
    // successful Build first.
    MidiAssignmentResultList* list = nullptr;
    int clicks = 0;
};

class MidiListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list has to exist before the change notice below, because its rows come from
        // reacting to that notice.
        ASSERT_TRUE(bench.Build()) << bench.Error();
        // The triples are controller, channel, parameter, and they are not in row order.
        bench.store.Assign({{7, 2, 5}, {3, 0, 1}, {1, 0, 2}, {9, 0, 4}});
        bench.store.NotifyConfigChanged();
        bench.store.calls.clear();
    }
    MidiListBench bench;
    MenuRecorder menus;
};

TEST_F(MidiListTest, RowsGoByChannelThenControllerWithTheirCells)
{
    // Channel index 0 comes first with controllers 1, 3 and 9, then index 2 with controller 7;
    // channels are shown one higher. The middle column is empty because the number sits in the
    // row's controller cell, as checked below.
    EXPECT_EQ(bench.Rows(), (std::vector<std::string>{"1||Param 2", "1||Param 1", "1||Param 4", "3||Param 5"}));
    const auto& row = bench.Row(3);
    EXPECT_EQ(row.channelCell->getName(), "Channel_Selector_5");
    EXPECT_EQ(row.ccCell->getName(), "CC_Selector_5");
    EXPECT_EQ(row.minCell->getName(), "Param_5_Min_Slider");
    EXPECT_EQ(row.maxCell->getName(), "Param_5_Max_Slider");
    EXPECT_EQ(row.ccCell->GetEditor().getText(), "7");
    EXPECT_EQ(row.ccCell->getParentComponent(), bench.list);

    auto& header = dynamic_cast<MidiAssignmentResultListHeader&>(*bench.Shared().mComponents.at("Header"));
    std::vector<std::string> titles;
    std::vector<float> widths;
    for (const auto& column : header.GetColumns()) {
        titles.push_back(column.text);
        widths.push_back(column.widthRatio);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Ch", "CC", "Control", "Min", "Max"}));
    EXPECT_EQ(widths, (std::vector<float>{0.10f, 0.15f, 0.35f, 0.20f, 0.20f}));
    // A row past the end gives an empty text, whereas a column past the end throws.
    EXPECT_EQ(bench.list->GetCellText(9, 0), "");
    EXPECT_THROW(
        {
            try {
                bench.list->GetCellText(0, 5);
            } catch (const Ondrel::CException& e) {
                EXPECT_NE(std::string(e.what()).find("Out of bound column index in MidiAssignmentResultList"),
                          std::string::npos);
                // Thrown again so that the surrounding EXPECT_THROW sees the exception after its
                // message was checked.
                throw;
            }
        },
        Ondrel::CException);
}

TEST_F(MidiListTest, LearningAddsOnePlaceholderAndAKnownTargetSelectsItsRow)
{
    // Parameter 8 has no assignment, so a row without cells is added at the end and selected.
    bench.store.SelectParamForMidiLearn(8, false);
    ASSERT_EQ(bench.list->GetRowCount(), 5);
    EXPECT_EQ(bench.Rows().back(), "-|-|Param 8");
    EXPECT_EQ(bench.Row(4).minCell, nullptr);
    EXPECT_EQ(bench.Row(4).ccCell, nullptr);
    EXPECT_EQ(bench.Selection(), std::vector<int>{4});

    // Parameter 4 already has row 2, which is selected in place of a new placeholder.
    bench.store.SelectParamForMidiLearn(4, false);
    EXPECT_EQ(bench.list->GetRowCount(), 4) << "another target drops the placeholder";
    EXPECT_EQ(bench.Selection(), std::vector<int>{2});
}

TEST_F(MidiListTest, ALearnTargetWithARowScrollsItIntoView)
{
    // Channel index 5 sorts behind the four existing rows, so parameter 9, on controller 4, gets
    // the last row, 7.
    bench.store.Assign({{1, 5, 6}, {2, 5, 7}, {3, 5, 8}, {4, 5, 9}});
    bench.store.NotifyConfigChanged();
    auto& viewport = dynamic_cast<Ondrel::JuceOndrelLib::ZoomableComponent&>(*bench.Shared().mComponents.at("View"))
                         .GetViewport();
    ASSERT_EQ(bench.list->GetRowCount(), 8);
    EXPECT_EQ(viewport.getViewPositionY(), 0);
    bench.store.SelectParamForMidiLearn(9, false);
    EXPECT_EQ(bench.Selection(), std::vector<int>{7});
    EXPECT_EQ(bench.list->GetRowCount(), 8) << "no placeholder for a parameter with a row";
    EXPECT_GT(viewport.getViewPositionY(), 0);
    // The top of row 7 relative to the visible area; it must not be negative, and the row's lower
    // edge may touch the end of the view but not pass it.
    const int rowTop = 7 * bench.list->GetRowHeight() - viewport.getViewPositionY();
    EXPECT_GE(rowTop, 0);
    EXPECT_LT(rowTop + bench.list->GetRowHeight(), viewport.getViewHeight() + 1);
}

TEST_F(MidiListTest, CommittingANumberKeepsTheBusyCellAndRebuildsTheRowLater)
{
    // Kept as a plain pointer to compare identities: the cell is still running its own commit when
    // the store reports the change, so the list must not destroy it there.
    MidiAssignementCC* cell = bench.Row(0).ccCell.get();
    cell->GetEditor().setText("12", false);
    cell->textEditorReturnKeyPressed(cell->GetEditor());
    EXPECT_EQ(bench.Row(0).ccCell.get(), cell) << "the busy cell survives the removal";
    EXPECT_TRUE(bench.list->HasPendingRebuild());
    // In between, the row has lost controller 1 and shows dashes; its new assignment appears with
    // the delayed rebuild.
    EXPECT_EQ(bench.Rows()[0], "-|-|Param 2");
    // Calls the timer by hand, so the test needs neither a message loop nor a wait.
    bench.list->timerCallback(MidiAssignmentResultList::kRebuildTimer);
    EXPECT_FALSE(bench.list->HasPendingRebuild());
    EXPECT_EQ(bench.Rows()[0], "1||Param 2");
    // The row stays where the user edited it. By sort order, controller 12 would come behind 3 and
    // 9.
    EXPECT_EQ(bench.Row(0).ccNumber, 12);
    EXPECT_EQ(bench.Row(0).ccCell->GetEditor().getText(), "12");
}

TEST_F(MidiListTest, ARemovalKeepsTheRowUntilTheListIsHidden)
{
    // Switched on so that the end of the test can show that hiding the list ends learning and
    // clears the target.
    bench.store.learnActive = true;
    // Controller -1 takes parameter 4 off its controller. The row stays as a line of dashes
    // without cells.
    bench.store.SetMIDICCAssigned(4, -1, -1, false, true);
    EXPECT_EQ(bench.Rows()[2], "-|-|Param 4");
    EXPECT_EQ(bench.Row(2).channelCell, nullptr);
    bench.list->setVisible(false);
    EXPECT_EQ(bench.Rows(), (std::vector<std::string>{"1||Param 2", "1||Param 1", "3||Param 5"}));
    EXPECT_FALSE(bench.store.learnActive);
    EXPECT_EQ(bench.store.learnTarget, static_cast<uint32_t>(-1));
}

TEST_F(MidiListTest, KeysSelectAllClearAndDeleteHighestFirst)
{
    // In JUCE this is Ctrl on Windows and Linux and Cmd on macOS.
    const auto ctrl = juce::ModifierKeys::commandModifier;
    EXPECT_TRUE(bench.Key('a', ctrl));
    EXPECT_EQ(bench.Selection(), (std::vector<int>{0, 1, 2, 3}));
    // With all rows already selected, the same key clears the selection; upper and lower case act
    // alike.
    EXPECT_TRUE(bench.Key('A', ctrl));
    EXPECT_TRUE(bench.Selection().empty());
    bench.Key('a', ctrl);
    bench.Key(juce::KeyPress::escapeKey);
    EXPECT_TRUE(bench.Selection().empty());

    // On channel index 3 these two become rows 4 and 5, behind the four of the set-up.
    bench.store.Assign({{20, 3, 6}, {21, 3, 7}});
    bench.store.NotifyConfigChanged();
    bench.store.calls.clear();
    bench.Click(1);
    bench.Click(4, juce::ModifierKeys::commandModifier);
    ASSERT_EQ(bench.Selection(), (std::vector<int>{1, 4}));
    EXPECT_TRUE(bench.Key(juce::KeyPress::deleteKey));
    // Row 4 (parameter 6) goes before row 1 (parameter 1). In the other order, removing row 1
    // would shift row 4 to 3 and the next deletion would hit the wrong row.
    EXPECT_EQ(bench.store.calls, (std::vector<std::string>{"assign 6 -1 3 host", "assign 1 -1 0 host"}));
    // Rows deleted by key vanish at once and leave no line of dashes.
    EXPECT_EQ(bench.Rows(), (std::vector<std::string>{"1||Param 2", "1||Param 4", "3||Param 5", "4||Param 7"}));
}

TEST_F(MidiListTest, RowMenuSetsTheSelectionRelative)
{
    LogLines log;
    bench.Key('a', juce::ModifierKeys::commandModifier);
    // Leaves rows 0 to 2 selected, that is controllers 1, 3 and 9. The right click on row 1 falls
    // inside the selection, so it applies to all three, and row 3 has to stay absolute.
    bench.list->RemoveFromSelection(3);
    menus.Answer(2);
    bench.RightClick(1);
    EXPECT_EQ(menus.Last(), (std::vector<std::string>{"1:Absolute tick", "2:Relative", "3:Delete"}));
    for (const auto& [cc, channel] : std::vector<std::pair<int, int>>{{1, 0}, {3, 0}, {9, 0}})
        EXPECT_EQ(bench.store.Entry(cc, channel)->isRelative, 1) << cc;
    EXPECT_EQ(bench.store.Entry(7, 2)->isRelative, 0);
    EXPECT_TRUE(MidiTest::HasLine(log, "gui", CLog::kInfo, "Right-Click - Set Absolute/Relative"));

    menus.Answer(1);
    bench.RightClick(3);
    EXPECT_EQ(bench.Selection(), std::vector<int>{3}) << "an unselected row is taken alone";
    // "Change Parameter" is offered for a single row; the menu for three rows above had no such
    // item.
    EXPECT_EQ(menus.Last().size(), 4u);
    EXPECT_EQ(menus.Last()[3], "4:Change Parameter");
    menus.Answer(0);
    bench.RightClick(0);
    EXPECT_EQ(bench.store.Entry(1, 0)->isRelative, 1) << "a dismissed menu changes nothing";
}

TEST_F(MidiListTest, ChangeParameterDropsTheOtherRowOfThatParameter)
{
    // Two menus open one after the other, so two answers are queued: item 4 of the row menu is
    // "Change Parameter".
    menus.Answer(4);
    menus.Answer(3); // the parameter menu: item 3 is parameter 1 (3 is not assignable)
    bench.RightClick(0);
    EXPECT_EQ(menus.Last(), (std::vector<std::string>{"1:Osc Param 2", "2:Osc Param 0", "3:Osc Param 1"}));
    bench.list->timerCallback(MidiAssignmentResultList::kRebuildTimer);
    // Row 0 was controller 1 with parameter 2. The controller now drives parameter 1, which in
    // turn has lost its former controller 3.
    EXPECT_EQ(bench.store.ParamAt(1, 0), 1);
    EXPECT_EQ(bench.store.ParamAt(3, 0), -1);
    // Parameter 1's own row is erased; the clicked row, left without controller, stays until the list is hidden.
    EXPECT_EQ(bench.Rows(), (std::vector<std::string>{"-|-|Param 2", "1||Param 4", "3||Param 5", "1||Param 1"}));
    // The changed assignment gets a new row at the end, and the selection follows it there.
    EXPECT_EQ(bench.Selection(), std::vector<int>{3});
}

TEST_F(MidiListTest, AssignButtonMenuChoosesTheLearnTarget)
{
    auto& button = dynamic_cast<Ondrel::JuceOndrelLib::Button&>(*bench.Shared().mComponents.at("Midi Assign From List"));
    // The second entry of the order 2, 0, 3, 1 is parameter 0.
    menus.Answer(2);
    OrvexTest::Click(button);
    EXPECT_EQ(bench.store.learnTarget, 0u);
    // Dismissing the menu keeps the target chosen before instead of clearing it.
    menus.Answer(0);
    OrvexTest::Click(button);
    EXPECT_EQ(bench.store.learnTarget, 0u);
}

TEST_F(MidiListTest, RowsPaintTheirTextsAndCells)
{
    // 0.25 * 127 = 31.75 is stored as step 32, and 20 + 80 * 32 / 127 gives the 40.2 Hz expected
    // at the end.
    bench.store.SetControllerRange(3, 0, false, 0.25f, 0.75f);
    bench.Click(1);
    auto& view = *bench.Shared().mComponents.at("View");
    OrvexTest::PaintProbe probe(view.getWidth(), view.getHeight(), juce::Colours::black, "list");
    probe.PaintComponent(view);
    probe.Save();
    // The selected row's band and the white texts of the range cells.
    EXPECT_GT(probe.Count([](juce::Colour c) { return OrvexTest::NearColour(c, juce::Colour(0xff2060a0u), 8); }), 100);
    EXPECT_GT(probe.Count([](juce::Colour c) { return c.getBrightness() > 0.9f; }), 50);
    EXPECT_EQ(bench.Row(1).minCell->GetText(), "40.2 Hz"); // 32/127
}

TEST(MidiListControllerEdit, OnlyEditableEntriesAndNoDeletion)
{
    MidiListBench bench(" controller-edit-mode='true'");
    ASSERT_TRUE(bench.Build()) << bench.Error();
    // Both assignments are stored, but just controller 2 is made editable, so the list shows a
    // single row, that of parameter 3.
    bench.store.Assign({{1, 0, 2}, {2, 0, 3}}, true);
    bench.store.SetControllerEditable(true, 2, 0, true);
    bench.store.NotifyConfigChanged();
    ASSERT_EQ(bench.Rows(), std::vector<std::string>{"1||Param 3"});
    EXPECT_FALSE(bench.Row(0).channelCell->isEnabled());
    EXPECT_FALSE(bench.Row(0).ccCell->isEnabled());
    MenuRecorder menus;
    bench.Click(0);
    bench.RightClick(0);
    // The recorder marks a disabled item with "off": the entry is there but cannot be chosen.
    EXPECT_EQ(menus.Last()[2], "3:Delete off");
    // The key counts as handled although nothing is deleted, and both the row and its assignment
    // stay.
    EXPECT_TRUE(bench.Key(juce::KeyPress::backspaceKey));
    EXPECT_EQ(bench.list->GetRowCount(), 1);
    EXPECT_EQ(bench.store.ParamAt(2, 0, true), 3);
}

TEST(MidiListErrors, BuildErrors)
{
    {
        // Without the assign button the build has to fail and name the missing component.
        MidiListBench bench({}, "");
        EXPECT_FALSE(bench.Build());
        EXPECT_NE(bench.Error().find("Midi Assign From List"), std::string::npos) << bench.Error();
    }
    {
        MidiListBench bench({}, "smartcomponent");
        EXPECT_FALSE(bench.Build());
        EXPECT_NE(bench.Error().find("Mandatory component Midi Assign From List has wrong type."), std::string::npos)
            << bench.Error();
    }
    {
        MidiListBench bench;
        const std::string margin = "slider-margin='4'";
        // Takes a required attribute out of the list's tag before the build.
        bench.xml.erase(bench.xml.find(margin), margin.size());
        EXPECT_FALSE(bench.Build());
        EXPECT_NE(bench.Error().find("Attribute (slider-margin) required not defined"), std::string::npos)
            << bench.Error();
    }
}

} // namespace
