// The source editor over a modulation destination (the matrix editor with
// knobs "E Amount 1" ... "E Amount 8"): rows of knobs with the last one
// centred, sidechain room, the editor beside or above its destination,
// colours of pending and inactive assignments, tooltips, its signals and
// its declaration errors.
#include "ModulationTestSupport.h"
#include "PaintProbe.h"

#include "widgets/modulation/SidechainDropZone.h"
#include "widgets/modulation/SourceEditorWithMatrix.h"
#include "widgets/sliders/views/SoftKnob.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::SoftKnob;
using Ondrel::JuceOndrelLib::SourceEditorWithMatrix;

// Eight sources over three destinations: amounts from 1000, sidechain
// sources from 1030, sidechain amounts from 1060 (cell = first + s + 8 d).
constexpr int kSources = 8;
// Each block takes 8 x 3 = 24 ids (1000 to 1023, 1030 to 1053, 1060 to 1083), so the blocks do not
// overlap and fit in the bench's 1200 parameters.
constexpr int kAmount = 1000;
constexpr int kSidechain = 1030;
constexpr int kSidechainAmount = 1060;
// One colour per source, as the editor refuses a list of another length. All eight differ, so a
// knob's colour tells which source it shows.
const std::string kColours = "ff800000,ff008000,ff000080,ff808000,ff800080,ff008080,ff404040,ffc0c0c0";

// Always reports the mouse as over its group, which keeps the editor open when the close timer
// fires. Its own area is empty, as Open writes the area into the editor directly.
struct TestOwner : Ondrel::JuceOndrelLib::IModulationEditor::OwnerComp {
    bool IsMouseOverGroup() const override { return true; }
    int GetIndex() const override { return 1; }
    juce::Rectangle<int> GetOwnerArea() const override { return {}; }
    juce::Component* GetComponent() override { return &component; }
    juce::Component component;
};

class SourceEditorTest : public ::testing::Test {
protected:
    // knob-size 40, space 4, margin 6, background margin 5, four knobs per row.
    SourceEditorWithMatrix& Build(const std::string& attributes = "", bool sidechains = false, bool background = true)
    {
        std::string knobs;
        // P1 to P8 are only initial bindings: once the editor is refreshed, a shown knob is bound
        // to the amount cell of its assignment.
        for (int k = 1; k <= 8; ++k) {
            const std::string n = std::to_string(k);
            knobs += "<softknob title='E Amount " + n + "' x='0' y='0' w='40' h='40' param='P" + n +
                     "' show-standard-tooltip='own @'/>";
            if (sidechains)
                knobs += "<softknob title='E Sidechain " + n + "' x='0' y='0' w='20' h='20' param='P" + n + "'/>";
        }
        // With a background the knobs become its children, so their positions are relative to it
        // and not to the editor.
        if (background)
            knobs = "<smartcomponent title='E Background' x='0' y='0' w='300' h='300'>" + knobs + "</smartcomponent>";
        const std::string xml =
            "<source-editor-with-matrix title='E' x='0' y='0' w='300' h='300' nb-src='8' nb-dest='3' knob-size='40' "
            "sidechain-knob-size='20' space-between-knobs='4' margin='6' bg-margin='5' src-colors='" +
            kColours + "' " + attributes +
            "><multiple_params param='P1000' title='first-amount'/><multiple_params param='P1030' "
            "title='first-sidechain'/><multiple_params param='P1060' title='first-sidechain-amount'/>" +
            knobs + "</source-editor-with-matrix>";
        // A fresh build: the sidechain source selectors hold twelve items at item 0.
        mBenchHolder = std::make_unique<ModulationBench>();
        // Covers all 24 cells of the sidechain block. Item 0 stands for no sidechain, so a new
        // build starts without one.
        for (int cell = 0; cell < kSources * 3; ++cell)
            mBench().MakeSelector(kSidechain + cell, 12);
        if (!mBench().Build(xml))
            throw std::runtime_error(mBench().Error());
        auto& editor = mBench().Get<SourceEditorWithMatrix>("E");
        // Starts hidden, so that a visible editor after Open is the result of the refresh.
        editor.setVisible(false);
        return editor;
    }
    // An amount of 0.5 means no modulation, so 0.7 makes the assignment exist. Assign(4, 1) writes
    // parameter 1000 + 4 + 8 = 1012. Call it after Build, which replaces the bench and its values.
    void Assign(int source, int destination) { mBench().Param(kAmount + source + kSources * destination).value = 0.7f; }
    void Sidechain(int source, int destination, int sidechainSource)
    {
        const int cell = source + kSources * destination;
        // Item 0 is "none", so source n is item n + 1, and the extra 0.5 aims at the middle of the
        // item so that rounding cannot shift it. For source 3: 4.5 / 12 = 0.375, and 0.375 x 12 =
        // 4.5 gives item 4.
        mBench().Param(kSidechain + cell).value = (static_cast<float>(sidechainSource) + 1.5f) / 12.0f;
        mBench().Param(kSidechainAmount + cell).value = 0.8f;
    }
    // The editor opened for destination 1 over area (in its parent).
    void Open(SourceEditorWithMatrix& editor, juce::Rectangle<int> area = {150, 20, 40, 40})
    {
        Ondrel::JuceOndrelLib::SourceEditorBase& base = editor; // the binding has an owner too
        // Owner, index and area are set before the refresh because it reads them for the cells to
        // show and the place to take. Index 1 matches the destination used by the Assign calls of
        // the tests.
        base.mOwner = &mOwner;
        base.mOwnerIndex = 1;
        base.mOwnerArea = area;
        base.RefreshView();
    }
    // The index counts shown assignments, not sources: with sources 0 and 2 assigned, knob 1
    // belongs to source 2. An index past the list throws.
    static SoftKnob& Knob(SourceEditorWithMatrix& editor, std::size_t i) { return *editor.GetAmountKnobs().at(i); }

    ModulationBench& mBench() { return *mBenchHolder; }

    // Made up front for tests that build their own XML on it. Build puts a new bench here, so
    // references to an earlier editor or its parameters must not be used after another Build.
    std::unique_ptr<ModulationBench> mBenchHolder = std::make_unique<ModulationBench>();
    TestOwner mOwner;
};

TEST_F(SourceEditorTest, RowsWithTheLastOneCentred)
{
    auto& editor = Build();
    for (int s = 0; s < 5; ++s)
        Assign(s, 1);
    Open(editor);
    ASSERT_TRUE(editor.isVisible());
    // Columns at margin + space + c x (knob + space) = 10 + 44 c; rows 44 apart.
    const std::vector<juce::Point<int>> expected{{10, 10}, {54, 10}, {98, 10}, {142, 10}, {76, 54}};
    // Sources 0 to 4 are all assigned, so knob i shows source i, bound to cell 1000 + 8 + i of
    // destination 1. The fifth knob sits at 10 + 1.5 x 44 = 76, the middle of a four-column row.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Knob(editor, i).getPosition(), expected[i]) << i;
        EXPECT_EQ(Knob(editor, i).GetParamIdFromIdx(0), static_cast<unsigned>(kAmount + 8 + static_cast<int>(i)));
        EXPECT_TRUE(Knob(editor, i).isVisible());
    }
    // The fifth knob's centre lies midway between the centres of columns 1 and 2.
    EXPECT_EQ(Knob(editor, 4).getBounds().getCentreX(), (Knob(editor, 1).getBounds().getCentreX() +
                                                          Knob(editor, 2).getBounds().getCentreX()) / 2);
    EXPECT_FALSE(Knob(editor, 5).isVisible());
    // Width: 4 knobs x 40 + 5 spaces x 4 + 2 margins x 6 = 192. Height for two rows: 80 + 3 x 4 +
    // 12 = 104. The editor adds the background margin of 5 on both sides, giving 202 by 114.
    EXPECT_EQ(editor.GetBackground()->getBounds(), juce::Rectangle<int>(5, 5, 192, 104));
    EXPECT_EQ(editor.getBounds().getWidth(), 202);
    EXPECT_EQ(editor.getBounds().getHeight(), 114);

    // Two assignments: two knob columns wide, both in row 0.
    for (int s = 2; s < 5; ++s)
        mBench().Param(kAmount + s + kSources).value = 0.5f;
    // Writing 0.5 back removed three assignments, but only a refresh lays the remaining two out
    // again. The owner data from Open is still in place.
    editor.RefreshView();
    EXPECT_EQ(Knob(editor, 0).getPosition(), juce::Point<int>(10, 10));
    EXPECT_EQ(Knob(editor, 1).getPosition(), juce::Point<int>(54, 10));
    // The width follows the knobs in use, not the limit of four per row: three spaces, two margins
    // and two knobs make 104.
    EXPECT_EQ(editor.GetBackground()->getWidth(), 3 * 4 + 12 + 80);
    EXPECT_FALSE(Knob(editor, 2).isVisible());
}

TEST_F(SourceEditorTest, SidechainRowsMoveTheRowsBelowAndAddHeight)
{
    struct Case {
        const char* what;
        int sidechainOn;      // the assignment with a sidechain (-1: none)
        bool dragOver;        // a source is being dragged onto the destination
        int secondRowY;
        int backgroundHeight; // 104 without sidechain room
    };
    // A row holding a sidechain grows by the 20 of its small knob. In the first row this moves row
    // two from 54 to 74; in the last row it only adds height. While dragging, both rows get the
    // room: 104 + 2 x 20 = 144.
    const Case cases[] = {
        {"no sidechain", -1, false, 54, 104},
        {"sidechain in the first row", 0, false, 74, 124},
        {"sidechain in the last row", 4, false, 54, 124},
        {"dragging onto the destination", -1, true, 74, 144},
    };
    auto& editor = Build("", true);
    ASSERT_TRUE(editor.AreKnobListsConsistent());
    for (const Case& c : cases) {
        // The editor and bench are shared by all cases, so the selectors go back to item 0 first;
        // otherwise a sidechain from the previous case would remain.
        for (int s = 0; s < 5; ++s) {
            Assign(s, 1);
            mBench().Param(kSidechain + s + kSources).value = 0.0f;
        }
        if (c.sidechainOn >= 0)
            Sidechain(c.sidechainOn, 1, 3);
        // Set before Open, because the refresh decides there whether rows need room for drop
        // zones.
        editor.mDragOverDestination = c.dragOver;
        Open(editor);
        EXPECT_EQ(Knob(editor, 4).getY(), c.secondRowY) << c.what;
        EXPECT_EQ(editor.GetBackground()->getHeight(), c.backgroundHeight) << c.what;
        if (c.sidechainOn >= 0) {
            // The same index serves both lists: a sidechain knob has the position of its amount
            // knob.
            const auto& sidechain = *editor.GetSidechainKnobs()[static_cast<std::size_t>(c.sidechainOn)];
            EXPECT_TRUE(sidechain.isVisible()) << c.what;
            // Directly below the amount knob and centred under it: the left inset is (40 - 20) / 2
            // = 10. For the knob at (10, 10) this gives (20, 50) with a size of 20 by 20.
            EXPECT_EQ(sidechain.getBounds(), Knob(editor, static_cast<std::size_t>(c.sidechainOn))
                                                 .getBounds()
                                                 .withTrimmedTop(40)
                                                 .withHeight(20)
                                                 .withTrimmedLeft(10)
                                                 .withWidth(20))
                << c.what;
        }
        // A drop zone shows only during a drag and only where no sidechain is assigned yet; in
        // this table that is the last case alone.
        EXPECT_EQ(editor.GetDropZones()[0]->isVisible(), c.dragOver && c.sidechainOn != 0) << c.what;
    }
}

TEST_F(SourceEditorTest, PlacedBesideTheOwnerWithinTheParent)
{
    struct Case {
        const char* what;
        juce::Rectangle<int> owner;
        bool background;
        juce::Rectangle<int> expected;
    };
    // One knob: content 2 x 6 + 2 x 4 + 40 = 60 square; 70 with the background margin.
    const Case cases[] = {
        {"below, centred", {150, 20, 40, 40}, true, {135, 54, 70, 70}},
        {"near the bottom: above, one pixel over the top edge", {150, 250, 40, 40}, true, {135, 181, 70, 70}},
        {"near the left edge", {0, 20, 40, 40}, true, {0, 54, 70, 70}},
        {"near the right edge", {380, 20, 20, 40}, true, {330, 54, 70, 70}},
        {"without background the margin is 0", {150, 20, 40, 40}, false, {140, 59, 60, 60}},
    };
    // Below: x = 170 - 35 = 135, y = 60 - 5 - 1 = 54, so the visible background overlaps the owner
    // by one pixel. At the bottom, 284 + 70 would pass 300, so it goes above: 250 - 70 + 1 = 181.
    // At the sides x is held between 0 and 400 - 70 = 330.
    for (const Case& c : cases) {
        auto& editor = Build("", false, c.background);
        // The expected places depend on the parent's size, so a different height should stop the
        // test here and not show up as a wrong position.
        ASSERT_EQ(editor.getParentComponent()->getHeight(), 300);
        Assign(0, 1);
        Open(editor, c.owner);
        EXPECT_EQ(editor.getBounds(), c.expected) << c.what;
        // The same point in both cases, but in different parents: the background if there is one,
        // otherwise the editor itself.
        EXPECT_EQ(Knob(editor, 0).getPosition(), juce::Point<int>(10, 10)) << c.what;
        EXPECT_EQ(Knob(editor, 0).getParentComponent(), c.background ? static_cast<juce::Component*>(editor.GetBackground())
                                                                    : static_cast<juce::Component*>(&editor));
    }
}

TEST_F(SourceEditorTest, ColoursAndTooltips)
{
    auto& editor = Build("src-tooltips='LFO 1,LFO 2,LFO 3,LFO 4,Env 1,Env 2,Env 3,Env 4'", true);
    Assign(0, 1);
    Assign(2, 1);
    Sidechain(2, 1, 9); // a source outside the colour list
    Open(editor);
    // Sources 0 and 2 are assigned, so knob 1 takes the third colour, ff000080, and not the
    // second. Background and border both carry the source colour.
    EXPECT_EQ(Knob(editor, 0).Background().GetColour(), juce::Colour(0xff800000u));
    EXPECT_EQ(Knob(editor, 1).Border().GetColour(), juce::Colour(0xff000080u));
    // Source 9 has no entry among the eight colours and gets the fallback ff0000ff.
    EXPECT_EQ(editor.mDisplayed[1].sidechainColour, juce::Colour(0xff0000ffu));
    EXPECT_EQ(editor.GetSidechainKnobs()[1]->Background().GetColour(), juce::Colour(0xff0000ffu));
    // The source's text replaces the 'own @' template declared on the knob. The @ stays in the
    // template.
    EXPECT_EQ(Knob(editor, 0).mTooltipTemplate, "LFO 1: @");
    EXPECT_EQ(Knob(editor, 1).mTooltipTemplate, "LFO 3: @");
    // Without a text for the source only the suffix remains, including its leading space.
    EXPECT_EQ(editor.GetSidechainKnobs()[1]->mTooltipTemplate, " SC: @") << "source 9 has no tooltip";
    Sidechain(2, 1, 3);
    editor.RefreshView();
    EXPECT_EQ(editor.GetSidechainKnobs()[1]->mTooltipTemplate, "LFO 4 SC: @");

    // A pending assignment dims every other knob.
    editor.mPendingAssignment = kAmount + 2 + kSources;
    editor.RefreshView();
    // Dimming changes the alpha alone, from ff to 33 (a fifth), in background and border alike.
    // The pending cell is 1000 + 2 + 8 = 1010, so knob 1 keeps its full colour.
    EXPECT_EQ(Knob(editor, 0).Background().GetColour(), juce::Colour(0x33800000u));
    EXPECT_EQ(Knob(editor, 0).Border().GetColour(), juce::Colour(0x33800000u));
    EXPECT_EQ(Knob(editor, 1).Background().GetColour(), juce::Colour(0xff000080u));
    EXPECT_TRUE(editor.mDisplayed[1].pending);

    // This replaces the bench, so the assignment has to be made again and the earlier editor
    // reference must not be used from here on.
    auto& plain = Build();
    Assign(0, 1);
    Open(plain);
    EXPECT_EQ(Knob(plain, 0).mTooltipTemplate, "own @") << "without src-tooltips a knob keeps its own";
}

TEST_F(SourceEditorTest, InactiveAssignmentsAreDimmed)
{
    // The matrix editor with an activation block: source 1 switched off.
    ASSERT_TRUE(mBench().Build(
        "<source-editor-with-matrix title='A' x='0' y='0' w='300' h='300' nb-src='8' nb-dest='3' src-colors='" +
        kColours +
        "'><multiple_params param='P1000' title='first-amount'/><multiple_params param='P1100' "
        "title='first-activated'/><softknob title='A Amount 1' x='0' y='0' w='40' h='40' param='P1'/>"
        "<softknob title='A Amount 2' x='0' y='0' w='40' h='40' param='P1'/></source-editor-with-matrix>"))
        << mBench().Error();
    auto& activated = mBench().Get<SourceEditorWithMatrix>("A");
    Assign(0, 1);
    Assign(1, 1);
    // Activation cells follow the same arithmetic as amounts: 1100 + 0 + 8 = 1108 is on and 1109
    // is off. Both amounts are assigned, so activation is the only difference between the two
    // knobs.
    mBench().Param(1100 + 0 + kSources).value = 1.0f;
    mBench().Param(1100 + 1 + kSources).value = 0.0f;
    Open(activated);
    EXPECT_EQ(activated.GetAmountKnobs()[0]->Background().GetColour(), juce::Colour(0xff800000u));
    // An inactive assignment keeps its knob and is dimmed to alpha 33, as the others are during a
    // pending assignment.
    EXPECT_EQ(activated.GetAmountKnobs()[1]->Background().GetColour(), juce::Colour(0x33008000u));
    // The displayed entry carries the id of its activation cell, here 1109, next to the amount.
    EXPECT_EQ(activated.mDisplayed[1].secondParamId, 1100 + 1 + kSources);
}

TEST_F(SourceEditorTest, SignalsOfShowingHidingAndHovering)
{
    auto& editor = Build();
    // Watches are set before Open, since showing the editor already sends signals. Take also
    // empties the journal, so a later check sees only what came after the previous one.
    SignalJournal journal;
    journal.Watch<int, int>(editor, "SrcIsEdited");
    journal.Watch<int, int>(editor, "SrcAssignedToCurrentDst");
    journal.Watch<int>(editor, "OneAmountIsHovered");
    journal.Watch<int, int>(editor, "EditedModAmountId");
    journal.Watch<int, int>(editor, "EditedModAmountDestId");
    journal.Watch<int>(editor, "EditedModAmountSrc");
    Assign(1, 1);
    Assign(6, 1);
    Open(editor);
    // Showing reports all eight sources in order, not just the assigned ones. The first argument
    // is the flag, the second the source; 1 and 6 are assigned to destination 1.
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"SrcIsEdited(0,0)", "SrcIsEdited(1,1)", "SrcIsEdited(0,2)", "SrcIsEdited(0,3)",
                                        "SrcIsEdited(0,4)", "SrcIsEdited(0,5)", "SrcIsEdited(1,6)",
                                        "SrcIsEdited(0,7)"}));

    // Entering the editor before any knob was hovered: source 0 counts as hovered 100 ms later.
    editor.MouseEnteredGroup(MouseAt(editor));
    EXPECT_TRUE(editor.isTimerRunning(SourceEditorWithMatrix::kEnteredTimer));
    EXPECT_EQ(journal.Take().size(), 8u) << "entering opens (shows) the editor again";
    // Called by hand, since the test does not wait for the timer to elapse.
    editor.timerCallback(SourceEditorWithMatrix::kEnteredTimer);
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"SrcAssignedToCurrentDst(1,0)", "SrcAssignedToCurrentDst(0,1)",
                                        "SrcAssignedToCurrentDst(0,2)", "SrcAssignedToCurrentDst(0,3)",
                                        "SrcAssignedToCurrentDst(0,4)", "SrcAssignedToCurrentDst(0,5)",
                                        "SrcAssignedToCurrentDst(0,6)", "SrcAssignedToCurrentDst(0,7)",
                                        "OneAmountIsHovered(1)"}));

    // Hovering the second knob (source 6), then leaving it.
    editor.onSmartComponentMouseEnter(&Knob(editor, 1), MouseAt(Knob(editor, 1)));
    auto hovered = journal.Take();
    // Eight SrcAssignedToCurrentDst signals, one per source, then four about the hovered amount.
    // Its id is 1000 + 6 + 8 = 1014.
    ASSERT_EQ(hovered.size(), 12u);
    EXPECT_EQ(hovered[6], "SrcAssignedToCurrentDst(1,6)");
    EXPECT_EQ(hovered[0], "SrcAssignedToCurrentDst(0,0)");
    EXPECT_EQ(std::vector<std::string>(hovered.begin() + 8, hovered.end()),
              (std::vector<std::string>{"OneAmountIsHovered(1)", "EditedModAmountId(1014,1)",
                                        "EditedModAmountDestId(1,1)", "EditedModAmountSrc(6)"}));
    EXPECT_TRUE(editor.isTimerRunning(SourceEditorWithMatrix::kKnobHoverTimer));
    editor.onSmartComponentMouseExit(&Knob(editor, 1), MouseAt(Knob(editor, 1)));
    // Leaving a knob sends a single signal: the first argument falls from 1 to 0 and the
    // destination stays 1. The hover timer runs only between entering and leaving.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"EditedModAmountDestId(0,1)"}));
    EXPECT_FALSE(editor.isTimerRunning(SourceEditorWithMatrix::kKnobHoverTimer));

    // The point lies outside the editor, so this is a real exit and not a move onto one of its
    // knobs.
    editor.MouseExitedGroup(MouseAt(editor, {}, 500.0f, 500.0f));
    EXPECT_TRUE(editor.isTimerRunning(SourceEditorWithMatrix::kExitedTimer));
    editor.timerCallback(SourceEditorWithMatrix::kCloseTimer); // the owner is still hovered: stays open
    editor.timerCallback(SourceEditorWithMatrix::kExitedTimer);
    editor.setVisible(false);
    const auto left = journal.Take();
    // The journal was not emptied since the exit, so this covers everything up to hiding: one end
    // of hovering and eight sources reported as no longer edited.
    ASSERT_EQ(left.size(), 9u);
    EXPECT_EQ(left[0], "OneAmountIsHovered(0)");
    for (int s = 0; s < kSources; ++s)
        EXPECT_EQ(left[static_cast<std::size_t>(s + 1)], "SrcIsEdited(0," + std::to_string(s) + ")");
}

TEST_F(SourceEditorTest, MoreAssignmentsThanKnobsShowOnlyTheKnobs)
{
    ASSERT_TRUE(mBench().Build(
        "<source-editor-with-matrix title='F' x='0' y='0' w='300' h='300' nb-src='8' nb-dest='3' src-colors='" +
        kColours +
        "'><multiple_params param='P1000' title='first-amount'/><softknob title='F Amount 1' x='0' y='0' w='40' "
        "h='40' param='P1'/><softknob title='F Amount 2' x='0' y='0' w='40' h='40' param='P1'/>"
        "</source-editor-with-matrix>"))
        << mBench().Error();
    auto& editor = mBench().Get<SourceEditorWithMatrix>("F");
    // Six assignments meet two knobs. The list of displayed entries is cut to the number of knobs,
    // keeping sources 0 and 1, so entry and knob indices always match.
    for (int s = 0; s < 6; ++s)
        Assign(s, 1);
    Open(editor);
    ASSERT_EQ(editor.mDisplayed.size(), 2u);
    EXPECT_EQ(editor.mDisplayed[1].sourceIndex, 1);
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(SourceEditorTest, DeclarationErrors)
{
    struct Case {
        const char* attributes;
        const char* error;
    };
    // With nb-src at 4: two colours are too few, two tooltips are too few, and index 7 is outside
    // 0 to 3. The later cases declare four colours so that the colour check passes and the check
    // under test is reached.
    const Case cases[] = {
        {"src-colors='ff000000,ff000000'",
         "[SourceEditorBase] must define a color for each source through the attribute src-colors"},
        {"src-colors='ff000000,ff000000,ff000000,ff000000' src-tooltips='a,b'",
         "[SourceEditorBase] if defined, src-tooltips must declare a tooltip text for each source"},
        {"src-colors='ff000000,ff000000,ff000000,ff000000' src-bipolar='1,7'",
         "[SourceEditorBase] source index 7 out of range"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(mBench().Build(std::string("<source-editor-with-matrix title='E' x='0' y='0' w='300' h='300' "
                                              "nb-src='4' nb-dest='3' ") +
                                  c.attributes + "><multiple_params param='P1000' title='first-amount'/>"
                                                 "</source-editor-with-matrix>"));
        EXPECT_EQ(mBench().Error(), c.error);
    }
    // A valid declaration on the same bench, which shows that the failed builds before it do not
    // prevent a later one. Knobs are not required for building.
    ASSERT_TRUE(mBench().Build("<source-editor-with-matrix title='E' x='0' y='0' w='300' h='300' nb-src='4' nb-dest='3' "
                             "src-colors='ff000000,ff000000,ff000000,ff000000' src-bipolar='1,3' src-displayed='3,1' "
                             "max-knob-per-row='2'><multiple_params param='P1000' title='first-amount'/>"
                             "</source-editor-with-matrix>"))
        << mBench().Error();
    auto& editor = mBench().Get<SourceEditorWithMatrix>("E");
    // The listed indices 1 and 3 become flags, one per source.
    EXPECT_EQ(editor.bipolarSources, (std::vector<bool>{false, true, false, true}));
    // Here the order of the list is kept, 3 before 1, and not sorted by source.
    EXPECT_EQ(editor.displayedSources, (std::vector<uint8_t>{3, 1}));
    EXPECT_EQ(editor.maxKnobsPerRow, 2);
    // Neither the knob size nor the zone colour is declared in this XML, so these two are the
    // defaults.
    EXPECT_EQ(editor.knobSize, 60);
    EXPECT_EQ(editor.sidechainZoneBackgroundColour, juce::Colour(0xff2b2b2bu));
}

} // namespace

namespace {

TEST_F(SourceEditorTest, PaintedWithSourceColoursAndDropZones)
{
    auto& editor = Build("sidechain-zone-bg-color='ff2b2b2b'", true);
    // A dark colour away from the source colours and at least 19 per channel from the zone's
    // 2b2b2b, so the tolerance of 8 used below cannot mistake background for either.
    editor.GetBackground()->Background().SetColour(juce::Colour(0xff101418u));
    for (int s = 0; s < 5; ++s)
        Assign(s, 1);
    Sidechain(1, 1, 4);
    // Has to precede Open: the refresh shows the drop zones and makes the room for them.
    editor.mDragOverDestination = true;
    editor.mDraggedSource = 3;
    Open(editor);
    // Created after Open because the layout determines the editor's size. The canvas starts white,
    // which is none of the colours searched for.
    PaintProbe probe(editor.getWidth(), editor.getHeight(), juce::Colours::white);
    probe.PaintComponent(editor);
    // Each knob's ring in its source's colour; the drop zones' circles under the knobs without sidechain.
    for (std::size_t i = 0; i < 5; ++i) {
        const juce::Colour colour = editor.mDisplayed[i].sourceColour;
        // Knob bounds are relative to the background, while the probe uses the editor's
        // coordinates, so the background's offset of 5 is added.
        const juce::Rectangle<int> knob =
            Knob(editor, i).getBounds() + editor.GetBackground()->getPosition();
        // Counts near matches over the knob's 40 x 40 area. Asking for more than 20 pixels leaves
        // the exact shape and smoothed edges open, yet a few stray pixels do not pass.
        int found = 0;
        for (int y = knob.getY(); y < knob.getBottom(); ++y)
            for (int x = knob.getX(); x < knob.getRight(); ++x)
                found += NearColour(probe.At(x, y), colour, 8) ? 1 : 0;
        EXPECT_GT(found, 20) << i;
    }
    const auto& zone = *editor.GetDropZones()[0];
    // Three nested coordinate systems: the circle within its zone, the zone within the background,
    // the background within the editor. Leaving one offset out would probe the wrong pixel.
    const juce::Point<int> circle = zone.GetCircle().getBounds().getCentre() + zone.getPosition() +
                                    editor.GetBackground()->getPosition();
    EXPECT_TRUE(NearColour(probe.At(circle.x, circle.y), juce::Colour(0xff2b2b2bu), 8))
        << probe.At(circle.x, circle.y).toDisplayString(true);
    // Source 1 was given a sidechain above, so even during a drag its small knob is shown in place
    // of the zone.
    EXPECT_FALSE(editor.GetDropZones()[1]->isVisible()) << "that amount has its sidechain";
    EXPECT_TRUE(editor.GetSidechainKnobs()[1]->isVisible());
}

} // namespace
