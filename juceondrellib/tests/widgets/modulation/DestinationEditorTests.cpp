// The destination editor under a modulation source: its groups and group
// definitions, rows filled from slots or from a matrix, placement, the
// sidechain colours, its signals and slots, its declaration errors; and the
// drag target that notices a source held over it.
#include "LogLines.h"
#include "ModulationTestSupport.h"

#include "widgets/buttons/ButtonControlled.h"
#include "DeclarativeUI/component/SmartComponentMouseGroup.h"
#include "widgets/modulation/DestinationEditorWithMatrix.h"
#include "widgets/modulation/DestinationEditorWithSlots.h"
#include "widgets/modulation/ModulationDragTargetT.h"
#include "widgets/modulation/ModulationDragSourceDisplay.h"
#include "widgets/modulation/SourceEditorWithMatrix.h"
#include "widgets/lists/ZoomableComponent.h"
#include "DeclarativeUI/attributes/AttributeValue.h"
#include "widgets/sliders/views/SoftBar.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

struct TestOwner : IModulationEditor::OwnerComp {
    bool IsMouseOverGroup() const override { return true; }
    int GetIndex() const override { return index; }
    juce::Rectangle<int> GetOwnerArea() const override { return {}; }
    juce::Component* GetComponent() override { return &component; }
    int index = 1;
    juce::Component component;
};

// Groups "E Dest <c>" for the given numbers, each with Text and Amount (and
// OffOn and sidechain controls when asked).
std::string Groups(const std::vector<int>& numbers, bool sidechain = false)
{
    // The label, slider and button titles repeat the container's prefix, such as "E Dest 2
    // Amount". The editor finds the parts of a group by these titles, so the prefix must match the
    // editor's own title E.
    std::string xml;
    for (const int c : numbers) {
        const std::string p = "E Dest " + std::to_string(c) + " ";
        // Containers are stacked by number, 40 pixels apart: group 3 starts at y = 80. A number
        // left out leaves its place empty.
        xml += "<smartcomponent title='" + p + "Container' x='0' y='" + std::to_string(40 * (c - 1)) +
               "' w='200' h='40'><label title='" + p + "Text' x='0' y='0' w='60' h='20'/><softbar title='" + p +
               "Amount' x='60' y='0' w='60' h='20' param='P1'/><buttoncontrolled title='" + p +
               "OffOn' x='120' y='0' w='20' h='20' param='P2'/>";
        if (sidechain)
            xml += "<buttoncontrolled title='" + p + "Sidechain Source' x='140' y='0' w='20' h='20' param='P3'/>"
                   "<softbar title='" + p + "Sidechain Amount' x='160' y='0' w='30' h='20' param='P1'/>"
                   "<smartcomponent title='" + p + "Sidechain Amount Border' x='160' y='20' w='30' h='10'/>";
        xml += "</smartcomponent>";
    }
    return xml;
}

// Slots with activation parameters: S = 3, D = 2, "src<k>-activated" 100 + k,
// amounts 200/210, sources 300/310, activations 400/410 (slot h adds h).
std::string SlotParameters()
{
    // Only the first parameter of each run is declared. The tests then use the ids that follow
    // from it, such as 201 for the amount of slot 1 of destination 0.
    std::string xml;
    for (int k = 0; k < 3; ++k)
        xml += "<multiple_params param='P" + std::to_string(100 + k) + "' title='src" + std::to_string(k) +
               "-activated'/>";
    for (int d = 0; d < 2; ++d) {
        const std::string n = std::to_string(d);
        xml += "<multiple_params param='P" + std::to_string(200 + 10 * d) + "' title='dest" + n + "-amount-first'/>" +
               "<multiple_params param='P" + std::to_string(300 + 10 * d) + "' title='dest" + n + "-src-first'/>" +
               "<multiple_params param='P" + std::to_string(400 + 10 * d) + "' title='dest" + n +
               "-activated-first'/>";
    }
    return xml;
}

class DestinationEditorTest : public ::testing::Test {
protected:
    DestinationEditorTest() { Fresh(); }
    // A new bench (a build's component names stay taken): slot selectors of four items.
    ModulationBench& Fresh()
    {
        mHolder = std::make_unique<ModulationBench>();
        // Three destinations with two slots each, the most a test here uses. Item 0 stands for no
        // source, so item 1 is source 0 and item 2 is source 1.
        for (int id : {300, 301, 310, 311, 320, 321})
            mHolder->MakeSelector(id, 4);
        return *mHolder;
    }
    template <class Editor>
    Editor& Build(const std::string& tag, const std::string& attributes, const std::string& children)
    {
        // This replaces the bench, so references taken from an earlier Build must not be used
        // after the next one, and parameter values have to be set after Build.
        Fresh();
        const std::string xml = "<" + tag + " title='E' x='0' y='0' w='300' h='200' " + attributes + ">" + children +
                                "</" + tag + ">";
        // GoogleTest's fatal assertions need a function returning void, so a failed build is
        // reported by an exception, which fails the test with the bench's message.
        if (!Bench().Build(xml))
            throw std::runtime_error(Bench().Error());
        auto& editor = Bench().Get<Editor>("E");
        // Hidden first, so that a visible editor later proves that the refresh has shown it.
        editor.setVisible(false);
        return editor;
    }
    // Opens the editor for source under an owner at area.
    static void Open(DestinationEditorBase& editor, int source, juce::Rectangle<int> area = {20, 30, 40, 40})
    {
        // Owner index and area have to be in place before RefreshView, which picks the rows and
        // the position from them.
        IModulationEditor& base = editor;
        base.mOwnerIndex = source;
        base.mOwnerArea = area;
        editor.RefreshView();
    }

    ModulationBench& Bench() { return *mHolder; }
    std::unique_ptr<ModulationBench> mHolder;
};

TEST_F(DestinationEditorTest, SlotsRowsBoundToTheUsedSlots)
{
    auto& editor = Build<DestinationEditorWithSlots>(
        "destination-editor-with-slots", "nb-src='3' nb-dest='2' src-limit='2' dest-names='Cutoff,Reso'",
        SlotParameters() + Groups({1, 2, 3, 5}) + "<buttoncontrolled title='E OffOn' x='0' y='180' w='20' h='20' "
                                                  "param='P2'/>");
    ASSERT_EQ(editor.GetGroups().size(), 3u) << "loading stops at the missing group 4";
    // Source 1 in slot 1 of destination 0 (amount 0.7) and in slot 0 of destination 1 at amount 0.5.
    Bench().Param(301).value = 0.5f; // item 2: source 1
    Bench().Param(201).value = 0.7f;
    Bench().Param(310).value = 0.5f;
    const auto rows = editor.GetSourceAssignments(1);
    // Destination 1 also has source 1 in a slot, but its amount is at 0.5, the centre that counts
    // as no modulation, so it gives no row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].destinationIndex, 0);
    // Amount and activation are both the first id plus the slot: 200 + 1 and 400 + 1.
    EXPECT_EQ(rows[0].amountParamId, 201);
    EXPECT_EQ(rows[0].onOffParamId, 401);
    EXPECT_EQ(rows[0].destinationName, "Cutoff");
    EXPECT_EQ(rows[0].sidechainSourceParamId, -1);
    EXPECT_EQ(editor.GetSourceOnOffParamId(1), 101);
    // With three sources the valid indexes are 0 to 2, and one outside that range gives -1 instead
    // of an id.
    EXPECT_EQ(editor.GetSourceOnOffParamId(3), -1);

    Open(editor, 1);
    ASSERT_TRUE(editor.isVisible());
    const DestinationGroup& first = editor.GetGroups()[0];
    // Rows fill the groups from the first one on, whatever the destination's index. Groups without
    // a row are hidden, as the two checks further down show.
    EXPECT_EQ(first.text->GetText(), "Cutoff");
    EXPECT_EQ(first.amount->GetParamIdFromIdx(0), 201u);
    EXPECT_EQ(first.onOff->GetParamIdFromIdx(0), 401u);
    EXPECT_TRUE(first.container->isVisible());
    EXPECT_FALSE(editor.GetGroups()[1].container->isVisible());
    EXPECT_FALSE(editor.GetGroups()[2].container->isVisible());
    // The editor's own button is bound to the activation of the source shown, 100 + 1, and not to
    // that of a slot.
    EXPECT_EQ(Bench().Get<ButtonControlled>("E OffOn").GetParamIdFromIdx(0), 101u);
    // The owner's area is 20, 30, 40, 40, so x stays 20 and y is 30 + 40 = 70.
    EXPECT_EQ(editor.getPosition(), juce::Point<int>(20, 70)) << "just below the source";

    // A source with no assignment closes the editor.
    Open(editor, 2);
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(DestinationEditorTest, ARefreshFitsTheZoomableViewsToTheirContent)
{
    // The groups inside a panel of 160 pixels shown through a view of 150 that may grow to 100 at most.
    auto& editor = Build<DestinationEditorWithSlots>(
        "destination-editor-with-slots", "nb-src='3' nb-dest='2' src-limit='2' dest-names='Cutoff,Reso'",
        SlotParameters() + "<zoomablecomponent title='E View' x='0' y='0' w='200' h='150' attached_comp='E Panel' "
                           "max-height='100'><smartcomponent title='E Panel' x='0' y='0' w='200' h='160' "
                           "check-bounds='false'>" +
            Groups({1, 2, 3}) + "</smartcomponent></zoomablecomponent>");
    ASSERT_EQ(editor.GetGroups().size(), 3u) << "groups found inside the view";
    auto& view = Bench().Get<ZoomableComponent>("E View");
    // Adapting switched on at run time (through the attribute map): nothing fits the view until it is refreshed.
    view.GetAttributesMap().GetEntry("adapt-to-children-height").setter(view, AttributeValue(true));
    EXPECT_EQ(view.getHeight(), 150);
    Bench().Param(301).value = 0.5f; // source 1 in slot 1 of destination 0
    Bench().Param(201).value = 0.7f;
    Open(editor, 1);
    ASSERT_TRUE(editor.isVisible());
    // The panel asks for 160 and the maximum is 100, so the smaller one wins.
    EXPECT_EQ(view.getHeight(), 100) << "the panel's height, bounded by the view's maximum";
}

TEST_F(DestinationEditorTest, SlotsNamesAndNoActivation)
{
    // No activation titles are declared here, so slots and sources must both report -1 as their
    // on/off parameter.
    const std::string parameters =
        "<multiple_params param='P200' title='dest0-amount-first'/><multiple_params param='P300' "
        "title='dest0-src-first'/><multiple_params param='P210' title='dest1-amount-first'/><multiple_params "
        "param='P310' title='dest1-src-first'/><multiple_params param='P220' title='dest2-amount-first'/>"
        "<multiple_params param='P320' title='dest2-src-first'/>";
    auto& editor = Build<DestinationEditorWithSlots>("destination-editor-with-slots",
                                                     "nb-src='3' nb-dest='3' src-limit='2' dest-names='A,B,C'",
                                                     parameters + Groups({1}));
    // Shortened only after the build, because a build with fewer names than destinations is
    // refused. Destination 2 is then left without a name.
    editor.destinationNames = {"A", "B"};
    // 0.25 selects item 1 of four.
    Bench().Param(320).value = 0.25f; // source 0 on destination 2
    Bench().Param(220).value = 0.9f;
    const auto rows = editor.GetSourceAssignments(0);
    ASSERT_EQ(rows.size(), 1u);
    // The fallback name uses the destination's index, which counts from 0.
    EXPECT_EQ(rows[0].destinationName, "Dest 2");
    EXPECT_EQ(rows[0].onOffParamId, -1);
    EXPECT_EQ(editor.GetSourceOnOffParamId(0), -1);
}

TEST_F(DestinationEditorTest, RowsBeyondTheGroupsAreDroppedAndThePlaceStaysInside)
{
    std::string parameters = "<multiple_params param='P1000' title='first-amount'/>";
    auto& editor = Build<DestinationEditorWithMatrix>(
        "destination-editor-with-matrix", "nb-src='2' nb-dest='6' dest-names='a,b,c,d,e,f' offset-x-from-source='-10'",
        parameters + Groups({1, 2, 3, 4}));
    // The matrix amounts lie at first id + source + number of sources x destination. With two
    // sources, source 1 on destination 3 has 1000 + 1 + 2 x 3 = 1007. Five destinations get an
    // amount here, but there are only four groups.
    for (int d = 0; d < 5; ++d)
        Bench().Param(1000 + 1 + 2 * d).value = 0.7f;
    Open(editor, 1, {380, 30, 20, 20});
    ASSERT_EQ(editor.GetCurrentAssignments().size(), 4u) << "the fifth is dropped";
    EXPECT_EQ(editor.GetCurrentAssignments()[3].destinationName, "d");
    // The offset would put the editor at 380 - 10 = 370. It is 300 wide in a parent of 400, so 100
    // is the furthest right it can stand.
    EXPECT_EQ(editor.getX(), 400 - 300) << "kept inside its parent";
    // Back to the centre for destinations 1 to 4. Destination 0 keeps its 0.7 and destination 3 is
    // raised again below, so two rows remain and the other two groups must be hidden.
    for (int d = 1; d < 5; ++d)
        Bench().Param(1000 + 1 + 2 * d).value = 0.5f;
    Bench().Param(1000 + 1 + 2 * 3).value = 0.6f;
    Open(editor, 1, {5, 30, 20, 20});
    EXPECT_EQ(editor.GetCurrentAssignments().size(), 2u);
    EXPECT_FALSE(editor.GetGroups()[2].container->isVisible());
    EXPECT_FALSE(editor.GetGroups()[3].container->isVisible());
    // 5 - 10 would be -5.
    EXPECT_EQ(editor.getX(), 0) << "a negative x becomes 0";
}

TEST_F(DestinationEditorTest, MatrixHidingAndNames)
{
    const std::string parameters =
        "<multiple_params param='P1000' title='first-amount'/><multiple_params param='P1100' title='first-activated'/>";
    auto& editor = Build<DestinationEditorWithMatrix>("destination-editor-with-matrix",
                                                      "nb-src='2' nb-dest='3' dest-names='a,b,c' allow-hiding-dests='1'",
                                                      parameters + Groups({1, 2, 3}));
    for (int d = 0; d < 3; ++d)
        Bench().Param(1000 + 2 * d).value = 0.7f;
    Bench().Param(1000 + 4).value = 0.5f; // destination 2 without amount
    Bench().Param(1100 + 4).value = 1.0f; // ... though switched on
    // Asks the editor again on each call, so the same lambda shows the effect of every HideDest
    // below.
    auto listed = [&editor] {
        std::vector<int> destinations;
        for (const auto& row : editor.GetSourceAssignments(0))
            destinations.push_back(row.destinationIndex);
        return destinations;
    };
    // The amount alone decides: destination 2 is switched on but stays at the centre, so it isn't
    // listed.
    EXPECT_EQ(listed(), (std::vector<int>{0, 1}));
    // Activations are laid out like the amounts: 1100 + 0 + 2 x 1 = 1102.
    EXPECT_EQ(editor.GetSourceAssignments(0)[1].onOffParamId, 1102);
    // The first argument is the destination, the second 1 to hide it and 0 to show it again. An
    // index beyond the destinations is ignored.
    CallSlot<void(int, int)>(editor, "HideDest", 1, 1);
    EXPECT_EQ(listed(), (std::vector<int>{0}));
    CallSlot<void(int, int)>(editor, "HideDest", 1, 0);
    CallSlot<void(int, int)>(editor, "HideDest", 7, 1); // no such destination
    EXPECT_EQ(listed(), (std::vector<int>{0, 1}));
    // The matrix has a switch for each pair of source and destination but none for a source as a
    // whole.
    EXPECT_EQ(editor.GetSourceOnOffParamId(0), -1);

    // This build ends the life of the first bench, so neither editor nor listed may be used from
    // here on.
    auto& plain = Build<DestinationEditorWithMatrix>("destination-editor-with-matrix",
                                                     "nb-src='2' nb-dest='3' dest-names='a,b,c'",
                                                     "<multiple_params param='P1000' title='first-amount'/>" +
                                                         Groups({1}));
    // The slot exists only if allow-hiding-dests asks for it.
    EXPECT_FALSE(plain.HasSlot("HideDest"));
    Bench().Param(1000).value = 0.7f;
    EXPECT_EQ(plain.GetSourceAssignments(0).at(0).onOffParamId, -1);
}

TEST_F(DestinationEditorTest, GroupDefinitions)
{
    auto& editor = Build<DestinationEditorWithMatrix>(
        "destination-editor-with-matrix", "nb-src='3' nb-dest='8' dest-names='a,b,c,d,e,f,g,h'",
        "<multiple_params param='P1000' title='first-amount'/>"
        "<content><dest-group name='Ranges' dest-from='2' dest-to='5' dest-from2='7' dest-to2='7' dest-from3='0' "
        "dest-to3='1'/><dest-group id='7' name='Seven' dests='0,1'/><dest-group name='Eight' dests='6' "
        "parent='7'/></content>" +
            Groups({1}));
    using Ids = std::set<uint8_t>;
    // Only destinations with a group have an entry, so 7 has none here. The group with a parent
    // puts its destination into both: 6 is in 8 and in its parent 7.
    const std::map<int, Ids> expected{{0, Ids{7}}, {1, Ids{7}}, {2, Ids{0}}, {3, Ids{0}},
                                      {4, Ids{0}}, {5, Ids{0}}, {6, Ids{7, 8}}};
    EXPECT_EQ(editor.GetGroupsOfDestinations(), expected);
    // A group without an id gets the next one: the first starts at 0, and the one after the
    // explicit 7 gets 8.
    EXPECT_EQ(editor.GetGroupNames(), (std::map<uint8_t, std::string>{{0, "Ranges"}, {7, "Seven"}, {8, "Eight"}}));
}

TEST_F(DestinationEditorTest, SignalsOfShowingHidingAndHovering)
{
    auto& editor = Build<DestinationEditorWithMatrix>(
        "destination-editor-with-matrix", "nb-src='2' nb-dest='3' dest-names='a,b,c'",
        "<multiple_params param='P1000' title='first-amount'/><content><dest-group name='G0' dests='1'/>"
        "<dest-group name='G1' dests='1,2'/></content>" +
            Groups({1, 2}));
    // The signals have to be watched before the editor opens, or those of the first refresh would
    // be lost. Each Take returns what has come in since the one before, in order of arrival.
    SignalJournal journal;
    for (const char* name : {"AmountIsHovered", "DestIsEdited", "GrouptIsEdited", "DestSwitchModId"})
        journal.Watch<int, int>(editor, name);
    // Source 1 on destination 1 is 1000 + 1 + 2 x 1 = 1003, the id that DestSwitchModId carries.
    Bench().Param(1000 + 1 + 2).value = 0.7f; // source 1 on destination 1
    Open(editor, 1);
    // In the DestIsEdited, GrouptIsEdited and AmountIsHovered signals the first number is on or
    // off and the second the destination or group. Destination 1 belongs to both groups, so both
    // are reported.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"DestIsEdited(1,1)", "DestSwitchModId(1003,1)",
                                                        "GrouptIsEdited(1,0)", "GrouptIsEdited(1,1)",
                                                        "AmountIsHovered(0,1)"}));
    SoftBar& amount = *editor.GetGroups()[0].amount;
    editor.onSmartComponentMouseEnter(&amount, MouseAt(amount));
    // Entering a slider first turns every group off and then turns on those of the destination
    // under the mouse, so a listener never keeps groups of an earlier one lit.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"GrouptIsEdited(0,0)", "GrouptIsEdited(0,1)",
                                                        "AmountIsHovered(1,1)", "GrouptIsEdited(1,0)",
                                                        "GrouptIsEdited(1,1)"}));
    editor.setVisible(false);
    // Hiding clears all three destinations, not just the one that had a row, and ends the hover.
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"DestIsEdited(0,0)", "DestIsEdited(0,1)", "DestIsEdited(0,2)",
                                        "GrouptIsEdited(0,0)", "GrouptIsEdited(0,1)", "AmountIsHovered(0,1)"}));

    LogLines log({"gui"});
    // Three names have indexes 0 to 2, so 3 is the first invalid one. The names must stay as they
    // are and the slot must log an error.
    CallSlot<void(const std::string&, int)>(editor, "SetDestName", std::string("Drive"), 3);
    EXPECT_EQ(editor.destinationNames, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().message.find("[DestinationEditorBase] Slot SetDestNameused with an invalid index 3"),
              std::string::npos);
    EXPECT_EQ(log.Lines().back().level, "error");
    CallSlot<void(const std::string&, int)>(editor, "SetDestName", std::string("Drive"), 2);
    EXPECT_EQ(editor.destinationNames[2], "Drive");
}

TEST_F(DestinationEditorTest, SidechainColoursFollowTheSelector)
{
    // Five items: none and the four sources that SE declares.
    Fresh().MakeSelector(3, 5);
    ASSERT_TRUE(Bench().Build("<destination-editor-with-matrix title='E' x='0' y='0' w='300' h='200' nb-src='2' "
                             "nb-dest='3' dest-names='a,b,c' source-editor-name='SE'><multiple_params param='P1000' "
                             "title='first-amount'/>" +
                             Groups({1}, true) +
                             "</destination-editor-with-matrix><source-editor-with-matrix title='SE' x='0' y='0' "
                             "w='10' h='10' nb-src='4' nb-dest='3' src-colors='ffff0000,ff00ff00,ff0000ff,ffffff00'>"
                             "<multiple_params param='P1000' title='first-amount'/></source-editor-with-matrix>"))
        << Bench().Error();
    auto& linked = Bench().Get<DestinationEditorWithMatrix>("E");
    // SE is declared after this editor, so the link by name can't depend on the order of the two
    // elements.
    ASSERT_NE(linked.GetLinkedSourceEditor(), nullptr);
    // Source 0 on destination 1: 1000 + 0 + 2 x 1. It gives the first group a row.
    Bench().Param(1000 + 2).value = 0.7f;
    Open(linked, 0);
    const DestinationGroup& group = linked.GetGroups()[0];
    EXPECT_FALSE(group.sidechainAmount->isVisible()) << "these editors have no sidechain parameter";
    auto& selector = Bench().Get<ButtonControlled>("E Dest 1 Sidechain Source");
    // Bound by hand, because a matrix declares no sidechain parameter and the refresh has left the
    // selector without one.
    selector.SetParamIdForIndex(0, 3, true);
    Bench().Param(3).value = 0.45f; // 5 values: k = 2, source 1
    // Changing the parameter's value is not enough in this test: the mouse handlers are what make
    // the editor read the selector again. The double click is tried here and the drag further
    // down.
    linked.onSmartComponentDoubleClicked(&selector, MouseAt(selector));
    EXPECT_TRUE(group.sidechainAmount->isVisible());
    EXPECT_TRUE(group.sidechainAmountBorder->isVisible());
    // Source 1 takes the second entry of src-colors, ff00ff00, and slider background and border
    // must agree on it.
    EXPECT_EQ(group.sidechainAmount->Background().GetColour(), juce::Colour(0xff00ff00u));
    EXPECT_EQ(group.sidechainAmountBorder->Border().GetColour(), juce::Colour(0xff00ff00u));
    // The first item means no source, so slider and border disappear.
    Bench().Param(3).value = 0.0f;
    linked.onSmartComponentMouseDrag(&selector, MouseAt(selector));
    EXPECT_FALSE(group.sidechainAmount->isVisible());
    EXPECT_FALSE(group.sidechainAmountBorder->isVisible());
    EXPECT_EQ(group.sidechainAmount->Background().GetColour(), juce::Colour(0xff00ff00u)) << "colours stay";
}

TEST_F(DestinationEditorTest, DeclarationErrors)
{
    struct Case {
        std::string attributes;
        std::string children;
        std::string error;
    };
    const std::string amount = "<multiple_params param='P1000' title='first-amount'/>";
    // The editor has four destinations. The cases give too few names, too many names, a dest-names
    // parameter with the wrong number of items, and a group without its Amount slider.
    const Case cases[] = {
        {"dest-names='a,b'", amount + Groups({1}),
         "[DestinationEditorBase] dest-names: Must declare 4 destination names. Only 2 destination names are "
         "declared"},
        {"dest-names='a,b,c,d,e'", amount + Groups({1}),
         "[DestinationEditorBase] wrong number of destination names defined 5 (param) vs 4 (gui attribute)"},
        {"", amount + "<multiple_params param='P5' title='dest-names'/>" + Groups({1}),
         "[DestinationEditorBase] wrong number of destination names defined 3 (param) vs 4 (gui attribute)"},
        {"dest-names='a,b,c,d'",
         amount + "<smartcomponent title='E Dest 1 Container' x='0' y='0' w='100' h='40'><label title='E Dest 1 "
                  "Text' x='0' y='0' w='60' h='20'/></smartcomponent>",
         "[DestinationEditorBase] must define a Text component and an Amount Slider"},
    };
    for (const Case& c : cases) {
        // Parameter 5 has its three items in every case, but only the case that titles it
        // dest-names uses them. They must be set before the build, which does the counting.
        Fresh().Param(5).items = {"x", "y", "z"};
        EXPECT_FALSE(Bench().Build("<destination-editor-with-matrix title='E' x='0' y='0' w='300' h='200' nb-src='2' "
                                  "nb-dest='4' " +
                                  c.attributes + ">" + c.children + "</destination-editor-with-matrix>"));
        // The whole message is compared, so a change of wording in the editor has to be repeated
        // here.
        EXPECT_EQ(Bench().Error(), c.error) << c.attributes;
    }
}

class DragTargetTest : public ::testing::Test {
protected:
    DUI::SmartComponent& Build(const std::string& attributes)
    {
        mBench = std::make_unique<ModulationBench>(10);
        if (!mBench->Build("<modulation-drag-target title='T' x='0' y='0' w='40' h='40' " + attributes + "/>"))
            throw std::runtime_error(mBench->Error());
        auto& target = mBench->Get<DUI::SmartComponent>("T");
        // The journal outlives a rebuild, so each new target has to be watched afresh.
        mJournal.Watch<>(target, "IsDraggedOverByASource");
        return target;
    }
    // Members are destroyed in reverse order, so the bench, declared first, goes last and the
    // target outlives the journal that watches it.
    std::unique_ptr<ModulationBench> mBench;
    SignalJournal mJournal;
    ModulationDragSourceDisplay mSource{"source"};
};

TEST_F(DragTargetTest, ViewsAndErrors)
{
    // With no view attribute the target is a Button.
    EXPECT_NE(dynamic_cast<ModulationDragTargetT<Button>*>(&Build("")), nullptr);
    auto& button = mBench->Get<Button>("T");
    Click(button);
    EXPECT_TRUE(button.GetToggleState()) << "a toggle button";
    EXPECT_NE(dynamic_cast<ModulationDragTargetT<DUI::SmartComponent>*>(&Build("view='smartcomponent'")), nullptr);
    // Built directly, because the fixture's Build would throw on the error that is expected here.
    // View names are case-sensitive: smartcomponent is known, SmartComponent is not.
    mBench = std::make_unique<ModulationBench>(10);
    EXPECT_FALSE(mBench->Build("<modulation-drag-target title='T' x='0' y='0' w='40' h='40' view='SmartComponent'/>"));
    EXPECT_EQ(mBench->Error(), "[ModulationDragTarget] Unsupported view: SmartComponent. You might need to implement it "
                              "in ModulationDragTarget file first.");
}

TEST_F(DragTargetTest, SignalAfterTheDelay)
{
    // A cast to a reference throws if the view is of another type, so the test can't go on with
    // the wrong target.
    auto& target = dynamic_cast<ModulationDragTargetT<DUI::SmartComponentMouseGroup>&>(
        Build("view='smartcomponentmousegroup'"));
    EXPECT_EQ(target.GetDelay(), 300);
    juce::Component plain;
    EXPECT_FALSE(target.isInterestedInDragSource(DragOf(plain)));
    EXPECT_TRUE(target.isInterestedInDragSource(DragOf(mSource)));
    // Called directly, past the interest check above, to show that entering by itself also ignores
    // a component that isn't a modulation source.
    target.itemDragEnter(DragOf(plain));
    EXPECT_FALSE(target.isTimerRunning());
    target.itemDragEnter(DragOf(mSource));
    EXPECT_EQ(target.getTimerInterval(), 300);
    target.itemDragExit(DragOf(mSource)); // left early
    // Leaving before the delay is over cancels the count, so passing over the target sends
    // nothing.
    EXPECT_FALSE(target.isTimerRunning());
    EXPECT_TRUE(mJournal.Take().empty());
    target.itemDragEnter(DragOf(mSource));
    target.itemDropped(DragOf(mSource)); // a drop does not stop the count
    EXPECT_TRUE(target.isTimerRunning());
    // Called by hand in place of waiting 300 ms. One callback sends one signal and stops the
    // timer, so holding the source longer does not repeat it.
    target.timerCallback();
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"IsDraggedOverByASource()"}));
    EXPECT_FALSE(target.isTimerRunning());
}

TEST_F(DragTargetTest, NoDelayEmitsAtOnce)
{
    auto& target = dynamic_cast<ModulationDragTargetT<Button>&>(Build("timer-delay='0'"));
    // A delay of 0 needs its own path, since JUCE runs a timer at 1 ms or more: the signal leaves
    // from within itemDragEnter and no timer is started.
    target.itemDragEnter(DragOf(mSource));
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"IsDraggedOverByASource()"}));
    EXPECT_FALSE(target.isTimerRunning());
}

} // namespace
