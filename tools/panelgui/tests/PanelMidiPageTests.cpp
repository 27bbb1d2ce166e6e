// The MIDI page as a new user tries it, every click a real one through the
// window (X test events): the header's MIDI toggle opens it,
// learn is switched on, a knob is clicked and a controller arrives through the
// host's MIDI path; the list shows the assignment, the knob its controller, the
// name display the unsaved mark; the configuration is saved under a name and
// goes with the host state, which brings it back in a new instance. Snapshots of the open page are written beside the
// test program.
#include "Midi/MidiAssignmentResultList.h"
#include "Midi/MidiAssignementCC.h"
#include "Midi/MidiAssignementChannel.h"
#include "Midi/MidiMinMaxSlider.h"
#include "Midi/OndrelToolbarMidiConfig.h"
#include "MidiLearn/MidiAssignable.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/buttons/Button.h"
#include "widgets/textboxes/TextBox.h"

#include "PanelEditorFixture.h"

#include <pluginterfaces/base/ibstream.h>
#include <public.sdk/source/common/memorystream.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "BuildTreePath.h"

using namespace PanelTest;
using Ondrel::JuceOndrelLib::MidiAssignmentResultList;
using Ondrel::JuceOndrelLib::OndrelToolbarMidiConfig;
using Ondrel::JuceOndrelLib::PopupMenuRunner;
using Ondrel::JuceOndrelLib::TextBox;

namespace {

// The Return key as the window hands it to the focused component.
void PressReturn(juce::Component& window)
{
    juce::ComponentPeer* peer = window.getPeer();
    ASSERT_NE(peer, nullptr);
    peer->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
}

// The items of a menu's section, by its header: text and tick.
std::vector<std::pair<std::string, bool>> SectionItems(const juce::PopupMenu& menu, const std::string& header)
{
    std::vector<std::pair<std::string, bool>> items;
    bool inside = false;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSectionHeader)
            inside = item.text.toStdString() == header;
        else if (inside && !item.isSeparator)
            items.emplace_back(item.text.toStdString(), item.isTicked);
    }
    return items;
}

// The parameter table's display names by parameter name (its "name" and "display_name" cells).
std::map<std::string, std::string> DisplayNames()
{
    const std::filesystem::path table =
        std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_PANEL_LAYOUT)).parent_path().parent_path() / "params" /
        "orvex_parameters.tsv";
    std::map<std::string, std::string> names;
    std::istringstream rows(ReadFile(table.string()));
    for (std::string line; std::getline(rows, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() > 4 && cells[0] == "param")
            names[cells[3]] = cells[4];
    }
    return names;
}

} // namespace

TEST_F(PanelEditor, TheAssignmentListNamesEachFactoryRowByItsDisplayName)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    AcknowledgeNotices();
    ASSERT_TRUE(ClickThroughPeer(Widget<SmartComponent>("MIDI Page Toggle")));
    ASSERT_TRUE(PumpUntil([&] { return Widget<SmartComponent>("MIDI Page Content").isVisible(); }));
    auto& list = Widget<MidiAssignmentResultList>("Midi List");
    const std::map<std::string, std::string> displayNames = DisplayNames();
    ASSERT_GT(list.GetRowCount(), 3) << "the factory configuration's rows";
    int checked = 0;
    for (int row = 0; row < list.GetRowCount(); ++row) {
        const auto& record = list.Records()[static_cast<std::size_t>(row)];
        if (record.controller == nullptr)
            continue;
        const std::string name = mController->GetParamName(record.controller->GetBoundParamId());
        const auto found = displayNames.find(name);
        ASSERT_NE(found, displayNames.end()) << name;
        EXPECT_EQ(list.GetCellText(row, 2), found->second) << "row " << row << ", " << name;
        ++checked;
    }
    EXPECT_EQ(checked, list.GetRowCount());
    Pump(30);
    WriteSnapshot(*mController->GetViewComponent(), "midi-page-names.png");
    Close(view);
}

TEST_F(PanelEditor, TheMidiPageLearnsAControllerAndSavesTheConfigurationWithTheState)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    DeclineTour();
    auto& page = Widget<SmartComponent>("MIDI Page Content");
    EXPECT_FALSE(page.isVisible()) << "closed until the header's toggle opens it";
    RealClick(Widget<SmartComponent>("MIDI Page Toggle"));
    ASSERT_TRUE(PumpUntil([&] { return page.isVisible(); }));

    RealClick(Widget<SmartComponent>("MIDI Learn"));
    ASSERT_TRUE(PumpUntil([&] { return mController->IsMidiLearnActive(); }));

    const uint32_t cutoff = IdOf("COARSE_TUNE_FILTER");
    auto& knob = Widget<SmartComponent>("COARSE_TUNE_FILTER");
    auto& knobBinding = dynamic_cast<IViewControlled&>(knob);
    RealClick(knob);
    ASSERT_TRUE(PumpUntil([&] { return mController->GetParamSelectedForMidiLearn() == cutoff; }));
    EXPECT_TRUE(knobBinding.GetMidiAssignable(cutoff).IsLearnTargetSelected()) << "the outline";

    // Controller 20 on the first channel, through the host's MIDI mapping.
    Steinberg::Vst::ParamID helper = 0;
    ASSERT_EQ(mController->getMidiControllerAssignment(0, 0, 20, helper), Steinberg::kResultOk);
    mController->setParamNormalized(helper, 0.5);
    EXPECT_EQ(mController->GetParamForController(20, 0, false), cutoff);
    auto& list = Widget<MidiAssignmentResultList>("Midi List");
    // The factory configuration's own rows stay (the cutoff keeps its controller 74 there); the new row joins them.
    auto cutoffRow = [&]() -> int {
        for (int row = 0; row < list.GetRowCount(); ++row)
            if (list.GetCellText(row, 2) == mController->GetParamDescriptor(cutoff).mDisplayName &&
                list.Records()[row].ccCell != nullptr &&
                list.Records()[row].ccCell->GetEditor().getText() == "20")
                return row;
        return -1;
    };
    ASSERT_TRUE(PumpUntil([&] { return cutoffRow() >= 0; }, 5000));
    const int row = cutoffRow();
    EXPECT_EQ(list.GetCellText(row, 0), "1");
    EXPECT_EQ(list.Records()[row].ccCell->GetEditor().getText().toStdString(), "20");
    EXPECT_EQ(knobBinding.GetMidiAssignable(cutoff).GetAssignedController(), 20);
    EXPECT_EQ(knobBinding.GetMidiAssignable(cutoff).GetAssignedChannel(), 0);
    // The knob's tint tells it has a controller now.
    EXPECT_EQ(knobBinding.GetMidiAssignable(cutoff).GetOverlayColour().getARGB(),
              Ondrel::JuceOndrelLib::MidiAssignable::kSelectedFill);
    // The new row's range is the cutoff's whole range, in its own units.
    ASSERT_NE(list.Records()[row].minCell, nullptr);
    ASSERT_NE(list.Records()[row].maxCell, nullptr);
    EXPECT_EQ(list.Records()[row].minCell->GetText(), "10.0 Hz");
    EXPECT_EQ(list.Records()[row].maxCell->GetText(), "20000 Hz");
    const std::string shown = Widget<SmartComponent>("Toolbar_MidiConfig_ConfigName").GetText();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), '*');
    Pump(30);
    WriteSnapshot(*mController->GetViewComponent(), "midi-page-learned.png");

    // "Save Current Config As... " under a name of the user's.
    int menuChoice = OndrelToolbarMidiConfig::kSaveAs;
    std::vector<std::pair<std::string, bool>> userConfigs;
    PopupMenuRunner::ScopedShower menus([&](const juce::PopupMenu& menu, const juce::PopupMenu::Options&,
                                            PopupMenuRunner::Callback done) {
        userConfigs = SectionItems(menu, "User");
        done(menuChoice);
    });
    auto& toolbar = Widget<OndrelToolbarMidiConfig>("Toolbar MidiConfig");
    RealClick(*toolbar.GetMenuButton());
    ASSERT_TRUE(PumpUntil([&] { return toolbar.GetSavePopup()->isVisible(); }));
    Pump(30);
    WriteSnapshot(*mController->GetViewComponent(), "midi-page-save.png");
    RealClick(*toolbar.GetNameEditor());
    ASSERT_TRUE(PumpUntil([&] { return toolbar.GetNameEditor()->GetEditor().hasKeyboardFocus(true); }));
    toolbar.GetNameEditor()->GetEditor().setText("My Setup", false);
    PressReturn(*view);
    EXPECT_TRUE(PumpUntil([&] { return !toolbar.GetSavePopup()->isVisible(); }));
    EXPECT_TRUE(mController->ConfigExists({"My Setup", false}));
    EXPECT_EQ(mController->GetCurrentMidiConfigName(), "My Setup");
    EXPECT_EQ(Widget<SmartComponent>("Toolbar_MidiConfig_ConfigName").GetText(), "My Setup");
    EXPECT_NE(ReadFile(mController->GetUserMidiConfigPath()).find("My Setup"), std::string::npos);

    // The host state carries the current configuration.
    Steinberg::MemoryStream state;
    ASSERT_EQ(mController->getState(&state), Steinberg::kResultOk);
    const std::string bytes(state.getData(), static_cast<std::size_t>(state.getSize()));
    EXPECT_NE(bytes.find("My Setup"), std::string::npos);

    // The toggle closes the page again.
    RealClick(Widget<SmartComponent>("MIDI Page Toggle"));
    EXPECT_TRUE(PumpUntil([&] { return !page.isVisible(); }));
    Close(view);

    // The plug-in closed and opened again: a new instance given the host state.
    ReopenWithState(bytes);
    EXPECT_EQ(mController->GetCurrentMidiConfigName(), "My Setup");
    EXPECT_EQ(mController->GetParamForController(20, 0, false), cutoff);
    view = Open();
    ASSERT_NE(view, nullptr);
    DeclineTour();
    EXPECT_EQ(Widget<SmartComponent>("Toolbar_MidiConfig_ConfigName").GetText(), "My Setup");
    menuChoice = 0; // the menu is only looked at
    userConfigs.clear();
    auto& reopened = Widget<OndrelToolbarMidiConfig>("Toolbar MidiConfig");
    RealClick(Widget<SmartComponent>("MIDI Page Toggle"));
    ASSERT_TRUE(PumpUntil([&] { return Widget<SmartComponent>("MIDI Page Content").isVisible(); }));
    RealClick(*reopened.GetMenuButton());
    ASSERT_TRUE(PumpUntil([&] { return !userConfigs.empty(); }));
    const std::vector<std::pair<std::string, bool>> expected{{"My Setup", true}};
    EXPECT_EQ(userConfigs, expected) << "listed under User, ticked as the current one";
    Close(view);
}

// Each of the page's controls answers a real click: learn on and off, the configuration menu, the
// parameter menu of "Assign", a row of the list, a row's channel cell and its range cell dragged.
TEST_F(PanelEditor, EveryControlOfTheMidiPageAnswersARealClick)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    DeclineTour();
    std::vector<juce::PopupMenu> menus;
    int answer = 0;
    PopupMenuRunner::ScopedShower shower(
        [&](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, PopupMenuRunner::Callback done) {
            menus.push_back(menu);
            done(answer);
        });
    RealClick(Widget<SmartComponent>("MIDI Page Toggle"));
    ASSERT_TRUE(PumpUntil([&] { return Widget<SmartComponent>("MIDI Page Content").isVisible(); }));

    RealClick(Widget<SmartComponent>("MIDI Learn"));
    EXPECT_TRUE(PumpUntil([&] { return mController->IsMidiLearnActive(); })) << "learn on";
    RealClick(Widget<SmartComponent>("MIDI Learn"));
    EXPECT_TRUE(PumpUntil([&] { return !mController->IsMidiLearnActive(); })) << "learn off";

    // "Configs" and "Assign" open their menus (dismissed here).
    RealClick(*Widget<OndrelToolbarMidiConfig>("Toolbar MidiConfig").GetMenuButton());
    ASSERT_TRUE(PumpUntil([&] { return menus.size() == 1; })) << "the configuration menu";
    EXPECT_FALSE(SectionItems(menus.back(), "Factory").empty());
    RealClick(Widget<SmartComponent>("Midi Assign From List"));
    ASSERT_TRUE(PumpUntil([&] { return menus.size() == 2; })) << "the parameter menu";
    EXPECT_GT(menus.back().getNumItems(), 0);

    // The factory configuration's rows: a click selects one.
    auto& list = Widget<MidiAssignmentResultList>("Midi List");
    ASSERT_GE(list.GetRowCount(), 2);
    const int height = list.GetRowHeight();
    RealClick(list, juce::Point<int>(list.getWidth() / 2, height + height / 2));
    EXPECT_TRUE(PumpUntil([&] { return list.IsRowSelected(1); })) << "row 1 selected";

    // The first row's channel cell: its menu of the 16 channels; channel 2 chosen moves the row.
    const std::string control = list.GetCellText(0, 2);
    ASSERT_NE(list.Records()[0].channelCell, nullptr);
    answer = 2;
    RealClick(*list.Records()[0].channelCell);
    ASSERT_TRUE(PumpUntil([&] { return menus.size() == 3; })) << "the channel menu";
    EXPECT_EQ(menus.back().getNumItems(), 16);
    answer = 0;
    const auto rowOf = [&] {
        for (int row = 0; row < list.GetRowCount(); ++row)
            if (list.GetCellText(row, 2) == control)
                return row;
        return -1;
    };
    ASSERT_TRUE(PumpUntil([&] { return rowOf() >= 0 && list.GetCellText(rowOf(), 0) == "2"; }))
        << control << " on channel 2";

    // Its maximum cell dragged down by 50 pixels: the range's upper limit follows (the list may build
    // the row again from the store's notification, so the cell is looked up afresh).
    const auto maxCell = [&]() -> Ondrel::JuceOndrelLib::MidiMinMaxSlider* {
        const int row = rowOf();
        return row < 0 ? nullptr : list.Records()[static_cast<std::size_t>(row)].maxCell.get();
    };
    ASSERT_NE(maxCell(), nullptr);
    const float before = maxCell()->GetValue();
    const juce::Point<int> centre = Root().getLocalPoint(maxCell(), maxCell()->getLocalBounds().getCentre());
    OrvexTest::XPointer& pointer = Pointer();
    ASSERT_TRUE(pointer.MoveTo(Root(), centre));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.GlideTo(Root(), centre.translated(0, 50)));
    ASSERT_TRUE(pointer.Button(false));
    ASSERT_NE(maxCell(), nullptr);
    EXPECT_NEAR(maxCell()->GetValue(), before - 0.5f, 0.02f) << "dragged down";
    WriteSnapshot(*mController->GetViewComponent(), "midi-page-clicked.png");
    Close(view);
}
