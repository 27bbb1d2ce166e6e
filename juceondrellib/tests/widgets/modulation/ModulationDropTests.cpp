// Dropping a modulation source on a destination: the assignment written as
// the drag enters, taken back when it leaves and kept by a drop, through the
// matrix and the slots source editors; the destination's registration, its
// modulation displays, its hover reports and its declaration errors.
#include "LogLines.h"
#include "ModulationTestSupport.h"

#include "widgets/modulation/DraggableModulationContainer.h"
#include "widgets/modulation/ModulationDragDestComponent.h"
#include "widgets/modulation/ModulationDragSource.h"
#include "widgets/modulation/SidechainDropZone.h"
#include "widgets/modulation/SourceEditorWithMatrix.h"
#include "widgets/modulation/SourceEditorWithSlots.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/core/Sliders.h"
#include "widgets/sliders/features/WithModulationDisplay.h"
#include "widgets/sliders/views/SoftKnob.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

// ARGB colours in source order: 0 red, 1 green, 2 blue, 3 yellow. The dragged source has index 2,
// so its previews are expected in blue.
const std::string kColours = "ffff0000,ff00ff00,ff0000ff,ffffff00";
// The first cell of the amount matrix. The others follow from it as 1000 + source + 4 *
// destination, with four sources: source 2 on destination 1 is 1000 + 2 + 4 = 1006.
const std::string kMatrix = "<multiple_params param='P1000' title='first-amount'/>";

// Four amount knobs, with a sidechain knob under each when asked (the drag preview needs them).
std::string Knobs(bool sidechains)
{
    // The editor finds its knobs by title, its own title "E" followed by the role and a number
    // counted from 1. P1 is just a parameter to bind them to at first.
    std::string knobs;
    for (int k = 1; k <= 4; ++k) {
        knobs += "<softknob title='E Amount " + std::to_string(k) + "' x='0' y='0' w='40' h='40' param='P1'/>";
        if (sidechains)
            knobs += "<softknob title='E Sidechain " + std::to_string(k) + "' x='0' y='0' w='20' h='20' param='P1'/>";
    }
    return knobs;
}

// A source "S" of index 2 in a container at the top left, a source editor
// "E" (four sources, three destinations) and destinations built directly.
class ModulationDropTest : public ::testing::Test {
protected:
    // Puts the container and the editor side by side as two root elements, the container first.
    // The parameters and knobs go inside the editor tag, as its children.
    void Build(const std::string& editorTag, const std::string& editorAttributes, const std::string& parameters,
               bool sidechains = false)
    {
        const std::string xml =
            "<draggable_modulation_container title='C' x='0' y='0' w='100' h='40'>"
            "<modulation_drag_source title='S' x='0' y='0' w='40' h='40' source-index='2'/>"
            "</draggable_modulation_container><" +
            editorTag + " title='E' x='0' y='0' w='300' h='300' nb-src='4' nb-dest='3' src-colors='" + kColours + "' " +
            editorAttributes + ">" + parameters + Knobs(sidechains) + "</" + editorTag + ">";
        // Selectors that the parameters refer to must have been made on the bench before this
        // call, as the helpers below do.
        ASSERT_TRUE(mBench.Build(xml)) << mBench.Error();
        mSource = &mBench.Get<ModulationDragSource>("S");
        mEditor = &mBench.Get<SourceEditorBase>("E");
        // Starts hidden, so that a later isVisible() shows that a drag or a timer opened the
        // editor.
        mEditor->setVisible(false);
    }
    // A destination of the editor at (x, 200) holding a modulation knob (feedback attributes optional).
    ModulationDragDestComponent& AddDestination(const std::string& attributes, int x = 100,
                                                const std::string& sliderAttributes = "")
    {
        // The document is stored in the fixture and not in a local variable, so the nodes passed
        // on here stay valid as long as the destination and its slider exist.
        mXmls.push_back(std::make_unique<MutableXml>("<modulation_drag_dest " + attributes + "/>"));
        auto destination = ModulationDragDestComponent::Create(mXmls.back()->Root(), "D" + std::to_string(x),
                                                               mBench.Shared());
        mXmls.push_back(std::make_unique<MutableXml>(
            "<slider view='softknob' type='modulation' param='P1' " + sliderAttributes +
            "><multiple_params param='P1' title='main'/><multiple_params param='P3' title='mod-amount'/></slider>"));
        auto slider = Sliders::CreateSliderFromXml(mXmls.back()->Root(), "K", nullptr, mBench.Shared());
        slider->setBounds(0, 0, 40, 40);
        // Two separate links are made: addAndMakeVisible() puts the slider in the drawing tree,
        // and AddSmartChild() hands over its ownership. The first has to come before the move
        // empties the pointer.
        destination->addAndMakeVisible(*slider);
        destination->AddSmartChild(std::move(slider));
        destination->setBounds(x, 200, 40, 40);
        mBench.Root().addAndMakeVisible(*destination);
        // Looks up the editor by the name in source-editor-name and registers the destination with
        // it, so Build() must have run and the slider must already be in place.
        destination->InitAfterAllGUILoaded(mBench.Shared());
        mDestinations.push_back(std::move(destination));
        // The reference stays valid when more destinations are added: the vector may move its
        // pointers, but not the objects they own.
        return *mDestinations.back();
    }
    // The source pressed and dragged for 150 ms, now at point (in the root).
    void DragTo(juce::Point<int> point)
    {
        // A drag in progress is simply moved on. Otherwise a press, a small move and the timer
        // callback bring the source into the dragging state first.
        if (!mSource->IsDragging()) {
            mSource->mouseDown(MouseAt(*mSource));
            mSource->mouseDrag(MouseAt(*mSource, juce::ModifierKeys::leftButtonModifier, 3.0f, 1.0f));
            mSource->timerCallback(ModulationDragSource::kDragTimer);
        }
        // The event position is local to the source and may lie far outside it. The move enters no
        // target by itself, so the tests call itemDragEnter() and itemDragExit() on their own.
        const auto local = mSource->getLocalPoint(&mBench.Root(), point).toFloat();
        mSource->mouseDrag(MouseAt(*mSource, juce::ModifierKeys::leftButtonModifier, local.x, local.y));
    }
    juce::DragAndDropTarget::SourceDetails Dragged() { return DragOf(*mSource); }
    // The matrix editor with sidechain sources (selectors of five items from 1020), amounts (1040) and
    // activations (1060), its sidechain knobs when asked.
    void BuildMatrixWithSidechains(bool knobs)
    {
        // Twelve cells are four sources times three destinations. A selector of five items has
        // "none" at 0 and source s at (s + 1) / 4, so source 2 is stored as 0.75.
        for (int cell = 0; cell < 12; ++cell)
            mBench.MakeSelector(1020 + cell, 5);
        Build("source-editor-with-matrix", "",
              kMatrix + "<multiple_params param='P1020' title='first-sidechain'/><multiple_params param='P1040' "
                        "title='first-sidechain-amount'/><multiple_params param='P1060' "
                        "title='first-sidechain-activated'/>",
              knobs);
    }
    // Two slots over three destinations, no activation: amounts 200/210/220, sources 300/310/320 (five items).
    std::string TwoSlotsOverThreeDestinations()
    {
        // Ids step by 10 per destination and by 1 per slot. Slot 1 of destination 1 therefore has
        // its amount in 211 and its source in 311.
        for (int id : {300, 301, 310, 311, 320, 321})
            mBench.MakeSelector(id, 5);
        return "<multiple_params param='P200' title='dest0-amount-first'/><multiple_params param='P300' "
               "title='dest0-src-first'/><multiple_params param='P210' title='dest1-amount-first'/><multiple_params "
               "param='P310' title='dest1-src-first'/><multiple_params param='P220' title='dest2-amount-first'/>"
               "<multiple_params param='P320' title='dest2-src-first'/>";
    }
    // The root refers to the destinations without owning them. They are detached here, before
    // mDestinations deletes them.
    void TearDown() override
    {
        for (auto& destination : mDestinations)
            mBench.Root().removeChildComponent(destination.get());
    }

    ModulationBench mBench;
    ModulationDragSource* mSource = nullptr;
    SourceEditorBase* mEditor = nullptr;
    // Declared before mDestinations and so destroyed after it: the documents outlive the
    // components made from their nodes.
    std::vector<std::unique_ptr<MutableXml>> mXmls;
    std::vector<std::unique_ptr<ModulationDragDestComponent>> mDestinations;
};


TEST_F(ModulationDropTest, MatrixAssignmentWrittenOnEnterTakenBackOnExitKeptOnDrop)
{
    Build("source-editor-with-matrix", "", kMatrix);
    auto& destination = AddDestination("source-editor-name='E' dest-index='1'");
    WithModulationDisplay* display = destination.GetModulationDisplays().at(0);
    mBench.TakeWrites();

    // The destination covers x 100 to 140 and y 200 to 240, so (110, 210) is a point over it.
    DragTo({110, 210});
    destination.itemDragEnter(Dragged());
    // Entering already writes the assignment, so the user hears and sees it before dropping. 0.625
    // is the starting amount; 0.5 means no modulation, which is why leaving writes 0.5.
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::string>{"1006=0.625"}));
    EXPECT_FLOAT_EQ(mBench.Value(1006), 0.625f);
    EXPECT_TRUE(mEditor->isVisible());
    // The pending id is what makes the write reversible: leaving resets this parameter, and a drop
    // forgets the id so that the value stays.
    EXPECT_EQ(mEditor->mPendingAssignment, 1006);
    EXPECT_EQ(mEditor->mOwner, &destination);
    EXPECT_EQ(mEditor->mOwnerIndex, 1);

    // The editor spans x 0 to 300, and x = 300 is the first column outside it. That is why the
    // exit closes the editor here.
    DragTo({300, 10}); // away from the destination and the editor
    destination.itemDragExit(Dragged());
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::string>{"1006=0.5"}));
    EXPECT_FALSE(mEditor->isVisible());
    EXPECT_FALSE(mEditor->mPendingAssignment);

    DragTo({110, 210});
    destination.itemDragEnter(Dragged());
    // Shows the pending amount on the destination's own knob, in the colour of source 2. The drop
    // has to remove this preview again.
    mEditor->ShowOwnerModulationDisplays(mEditor->mDisplayed.at(0));
    EXPECT_TRUE(display->IsModulationActive());
    EXPECT_EQ(display->mModColour, juce::Colour(0xff0000ffu));
    destination.itemDropped(Dragged());
    mSource->mouseUp(MouseAt(*mSource));
    // One write in the list covers the enter, the drop and the release together: neither the drop
    // nor the mouseUp() writes the parameter again.
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::string>{"1006=0.625"}));
    EXPECT_FLOAT_EQ(mBench.Value(1006), 0.625f);
    EXPECT_FALSE(mEditor->mDragOverDestination);
    EXPECT_FALSE(mEditor->mPendingAssignment);
    EXPECT_FALSE(display->IsModulationActive());
    EXPECT_TRUE(mEditor->isVisible());

    // The same source again: already assigned here, nothing is written; the editor is refreshed.
    DragTo({110, 210});
    destination.itemDragEnter(Dragged());
    EXPECT_TRUE(mBench.TakeWrites().empty());
    EXPECT_EQ(mEditor->mDisplayed.size(), 1u);
}

TEST_F(ModulationDropTest, DragMovingIntoTheEditorKeepsItOpen)
{
    Build("source-editor-with-matrix", "", kMatrix, true);
    auto& destination = AddDestination("source-editor-name='E' dest-index='1'");
    // Cell 1004 is source 0 on destination 1. Any amount other than 0.5 makes it an existing
    // assignment, so the editor lists two entries once source 2 is dragged in.
    mBench.Param(1000 + 0 + 4).value = 0.7f; // source 0 is already on destination 1
    DragTo({110, 210});
    destination.itemDragEnter(Dragged());
    ASSERT_TRUE(mEditor->isVisible());
    ASSERT_EQ(mEditor->mDisplayed.size(), 2u);
    const auto& knobs = mEditor->GetAmountKnobs();
    const auto& zones = mEditor->GetDropZones();
    // A zone offers to add a sidechain to an amount, which makes sense for one that is settled.
    // The pending assignment could still be taken back, so its knob gets none.
    EXPECT_TRUE(zones[0]->isVisible()) << "a zone under the assignment already made";
    EXPECT_FALSE(zones[1]->isVisible()) << "none under the pending one";
    const juce::Point<int> firstKnob = knobs[0]->getPosition();

    // The centre of the editor is (150, 150). The exit looks at where the drag is now, so the move
    // must come before itemDragExit().
    DragTo(mEditor->getBounds().getCentre());
    mBench.TakeWrites();
    destination.itemDragExit(Dragged());
    // Two things come apart here: the pending assignment is undone as on any exit, but the editor
    // stays open because the drag is over it.
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::string>{"1006=0.5"}));
    EXPECT_TRUE(mEditor->isVisible()) << "the drag went on into the editor";
    EXPECT_TRUE(mEditor->mDragOverEditor);
    // The preview keeps the knobs where they were and offers the drop zone.
    EXPECT_EQ(knobs[0]->getPosition(), firstKnob);
    // The second knob belonged to the assignment that was just taken back. It is hidden, while the
    // first keeps its place so that the drop zone does not move under the pointer.
    EXPECT_FALSE(knobs[1]->isVisible());
    EXPECT_TRUE(zones[0]->isVisible());
    EXPECT_EQ(zones[0]->mSourceIndex, 0);

    // Out of the editor, elsewhere: it closes.
    DragTo({300, 10});
    // Once the drag is in the editor, its own itemDragExit() decides about closing. At (300, 10)
    // the drag is over neither the editor nor the destination.
    mEditor->itemDragExit(Dragged());
    EXPECT_FALSE(mEditor->isVisible());
    EXPECT_FALSE(mEditor->mDragOverEditor);
}

TEST_F(ModulationDropTest, SlotsTakeTheFirstFreeSlot)
{
    const std::string slots = TwoSlotsOverThreeDestinations();
    Build("source-editor-with-slots", "src-limit='2'", slots, true);
    auto& editor = dynamic_cast<SourceEditorWithSlots&>(*mEditor);
    // Parameters are laid out slot by slot, with an amount and a source per destination. The
    // position is slot * 6 + destination * 2, which gives 2 for slot 0 and 8 for slot 1 of
    // destination 1; the source follows at 9.
    EXPECT_EQ(editor.AmountPosition(0, 1), 2u);
    EXPECT_EQ(editor.AmountPosition(1, 1), 8u);
    auto& destination = AddDestination("source-editor-name='E' dest-index='1'");
    // Slot 0 of destination 1 holds source 0.
    mBench.Param(310).value = 0.25f;
    mBench.Param(210).value = 0.8f;
    mBench.TakeWrites();

    DragTo({110, 210});
    destination.itemDragEnter(Dragged());
    // Slot 0 is taken, so slot 1 is used. The source goes first, (2 + 1) / 4 = 0.75, then the
    // amount, so no amount is ever applied to the wrong source.
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::string>{"311=0.75", "211=0.625"}));
    EXPECT_EQ(editor.mParamIds[9], 311u);
    ASSERT_EQ(editor.mDisplayed.size(), 2u);
    EXPECT_EQ(editor.mDisplayed[1].sourceIndex, 2);
    DragTo({300, 10});
    destination.itemDragExit(Dragged());
    // Undone in the reverse order: the amount is neutral before the source is cleared.
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::string>{"211=0.5", "311=0"}));

    // A slot with a source but no amount is free (and not listed): it is reused.
    mBench.Param(210).value = 0.5f;
    EXPECT_TRUE(editor.GetDestinationAssignments(1).empty());
    DragTo({110, 210});
    destination.itemDragEnter(Dragged());
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::string>{"310=0.75", "210=0.625"}));
    destination.itemDropped(Dragged());

    // No free slot: nothing is written, the editor still shows the destination.
    mBench.Param(310).value = 1.0f; // slot 0 holds source 3
    mBench.Param(311).value = 0.25f; // slot 1 holds source 0
    mBench.Param(211).value = 0.3f;
    mEditor->setVisible(false);
    mBench.TakeWrites();
    destination.itemDragEnter(Dragged());
    // With both slots in use, entering changes no parameter and sets no pending assignment, so a
    // later exit has nothing to undo.
    EXPECT_TRUE(mBench.TakeWrites().empty());
    EXPECT_TRUE(mEditor->isVisible());
    EXPECT_EQ(mEditor->mDisplayed.size(), 2u);
    EXPECT_FALSE(mEditor->mPendingAssignment);
}

TEST_F(ModulationDropTest, SlotsWithActivationParametersAndNoSources)
{
    std::string parameters;
    for (int k = 0; k < 4; ++k)
        parameters += "<multiple_params param='P" + std::to_string(100 + k) + "' title='src" + std::to_string(k) +
                      "-activated'/>";
    // Amounts start at 200, sources at 300 and activations at 400, each with a step of 10 per
    // destination. The first letter tells "src" from the other two once "amount" is ruled out.
    for (int d = 0; d < 3; ++d)
        for (const char* member : {"amount", "src", "activated"})
            parameters += "<multiple_params param='P" +
                          std::to_string((std::string(member) == "amount" ? 200 : member[0] == 's' ? 300 : 400) +
                                         10 * d) +
                          "' title='dest" + std::to_string(d) + "-" + member + "-first'/>";
    Build("source-editor-with-slots", "src-limit='2'", parameters);
    auto& editor = dynamic_cast<SourceEditorWithSlots&>(*mEditor);
    EXPECT_TRUE(editor.HasActivationParameters());
    // Four source activations come first, then three parameters per destination in a slot: 4 +
    // slot * 9 + destination * 3. Destination 1 is at 7 in slot 0 and at 16 in slot 1.
    EXPECT_EQ(editor.AmountPosition(0, 1), 7u);
    EXPECT_EQ(editor.AmountPosition(1, 1), 16u);

    // Without sources a source selector is written as 0.
    ASSERT_TRUE(mBench.Build("<source-editor-with-slots title='Z' x='0' y='0' w='10' h='10' nb-src='0' nb-dest='1' "
                             "src-limit='1'><multiple_params param='P200' title='dest0-amount-first'/>"
                             "<multiple_params param='P300' title='dest0-src-first'/></source-editor-with-slots>"))
        << mBench.Error();
    mBench.TakeWrites();
    // With no sources the usual (source + 1) / count would divide by zero, so the selector gets 0.
    // The amount is still written, and its id is the one returned.
    const auto made = mBench.Get<SourceEditorWithSlots>("Z").AssignSource(0, 0);
    EXPECT_TRUE(made.done);
    EXPECT_EQ(made.paramId, 200);
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::string>{"300=0", "200=0.625"}));
    EXPECT_FALSE(mBench.Get<SourceEditorWithSlots>("Z").AssignSource(0, 1).done) << "no destination 1";
}

TEST_F(ModulationDropTest, DestinationsRegisterAndPointTheirFeedback)
{
    Build("source-editor-with-matrix", "", kMatrix);
    // Two destinations share index 2, so the editor keeps a list per index, in order of
    // registration. A destination without dest-index counts as index 0.
    auto& first = AddDestination("source-editor-name='E' dest-index='2'", 100);
    AddDestination("source-editor-name='E' dest-index='2'", 150);
    auto& noIndex = AddDestination("source-editor-name='E'", 200);
    auto& feedback = AddDestination("source-editor-name='E' dest-index='3'", 250,
                                    "use-dest-index-as-feedback-offset='1' feedback-data-offset='8' "
                                    "feedback-data-size='4'");
    EXPECT_EQ(noIndex.GetIndex(), 0);
    EXPECT_EQ(first.GetSourceEditor(), mEditor);
    ASSERT_EQ(mEditor->mDestinationsByIndex[2].size(), 2u);
    EXPECT_EQ(mEditor->mDestinationsByIndex[2][0], &first);
    EXPECT_EQ(mEditor->mDestinationsByIndex[0].size(), 1u);
    // The offset is feedback-data-offset plus index times feedback-data-size: 8 + 3 * 4 = 20.
    // Without the attribute that asks for it, the offset remains 0.
    EXPECT_EQ(feedback.GetModulationDisplays().at(0)->mCurrentDataOffset, 20u);
    EXPECT_EQ(first.GetModulationDisplays().at(0)->mCurrentDataOffset, 0u);

    // Both destinations of an index show an amount, and are reset together.
    mEditor->ShowModulationOnDestination(2, 1, 1005);
    for (auto* registered : mEditor->mDestinationsByIndex[2]) {
        WithModulationDisplay& display = *registered->GetModulationDisplays().at(0);
        EXPECT_TRUE(display.IsModulationActive());
        EXPECT_EQ(display.GetSlider().GetParamIdFromIdx(display.mAmountParamIndex), 1005u);
        EXPECT_EQ(display.mModColour, juce::Colour(0xff00ff00u));
    }
    mEditor->ResetModulationOnDestination(2);
    EXPECT_FALSE(first.GetModulationDisplays().at(0)->IsModulationActive());

    // The owner area is in the editor's parent's coordinates.
    EXPECT_EQ(first.GetOwnerArea(), juce::Rectangle<int>(100, 200, 40, 40));
}

TEST_F(ModulationDropTest, MatrixRolesAndSelection)
{
    // Both selectors count "none" as item 0: five items for four sources, four items for three
    // destinations.
    mBench.MakeSelector(1080, 5);
    mBench.MakeSelector(1081, 4);
    for (int cell = 0; cell < 12; ++cell)
        mBench.MakeSelector(1020 + cell, 5);
    Build("source-editor-with-matrix", "nb-dest='7'",
          kMatrix + "<multiple_params param='P1020' title='first-sidechain'/><multiple_params param='P1040' "
                    "title='first-sidechain-amount'/><multiple_params param='P1080' title='current-mod-src'/>"
                    "<multiple_params param='P1081' title='current-mod-dest'/>");
    auto& editor = dynamic_cast<SourceEditorWithMatrix&>(*mEditor);
    EXPECT_EQ(editor.nbDest, 3u) << "the item count of current-mod-dest less one";

    // A sidechain is listed only with a source and an amount other than 0.5.
    mBench.Param(1000 + 1 + 4).value = 0.7f;
    mBench.Param(1020 + 1 + 4).value = 0.75f; // sidechain source 2
    EXPECT_FALSE(editor.GetDestinationAssignments(1).at(0).hasSidechain);
    mBench.Param(1040 + 1 + 4).value = 0.9f;
    // Read again after the change, as the earlier result is a snapshot. The selector value 0.75 is
    // decoded back into source 2, and roles without a parameter come out as -1 or as an empty
    // optional.
    const auto assignment = editor.GetDestinationAssignments(1).at(0);
    EXPECT_TRUE(assignment.hasSidechain);
    EXPECT_EQ(assignment.sidechainSourceIndex, 2);
    EXPECT_EQ(assignment.sidechainAmountParamId, 1045);
    EXPECT_EQ(assignment.secondParamId, -1);
    EXPECT_FALSE(assignment.sidechainSecondParamId);

    // Selecting a source elsewhere closes the editor and stops its rebuilds until both are 0.
    editor.mOwnerIndex = 1;
    editor.RefreshView();
    ASSERT_TRUE(editor.isVisible());
    // Item 1 of five, which is the first source. Any selection other than 0 suspends the editor,
    // and refreshes then leave it hidden.
    mBench.Param(1080).value = 0.25f;
    editor.UpdateViewFromModel(1080);
    EXPECT_FALSE(editor.isVisible());
    editor.RefreshView();
    EXPECT_FALSE(editor.isVisible());
    mBench.Param(1080).value = 0.0f;
    // The source selection is back at 0 but a destination is still selected, so the suspension
    // holds. It ends when the update after the second reset finds both at 0.
    mBench.Param(1081).value = 0.5f;
    editor.UpdateViewFromModel(1080);
    EXPECT_TRUE(editor.mSuspendedBySelection);
    mBench.Param(1081).value = 0.0f;
    editor.UpdateViewFromModel(1081);
    EXPECT_FALSE(editor.mSuspendedBySelection);
    EXPECT_FALSE(editor.isVisible()) << "unchanged until opened again";
    editor.RefreshView();
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(ModulationDropTest, MatrixCellsOutOfRangeAreNeverTouched)
{
    LogLines log({"param"});
    Build("source-editor-with-matrix", "", kMatrix);
    auto& editor = dynamic_cast<SourceEditorWithMatrix&>(*mEditor);
    // Cuts off whatever precedes the class name in a message, so the comparison does not depend on
    // the prefix of the log line.
    const auto paramLines = [&log] {
        std::vector<std::string> messages;
        for (const auto& line : log.Lines())
            if (line.category == "param")
                messages.push_back(line.message.substr(line.message.find("SourceEditorWithMatrix")));
        return messages;
    };
    EXPECT_EQ(editor.Cell(SourceEditorWithMatrix::kFirstAmount, 2, 1), 1006);
    // The build gave no activation parameter, so there is no first id to count from. The result is
    // -1 with nothing logged, unlike an index out of range.
    EXPECT_EQ(editor.Cell(SourceEditorWithMatrix::kFirstActivated, 2, 1), -1);
    EXPECT_TRUE(paramLines().empty()) << "a role without parameter is silent";
    mBench.TakeWrites();
    // Valid sources are 0 to 3 and valid destinations 0 to 2. Source 4 and destination 3 are the
    // first values beyond them; without the check, 1000 + 4 + 4 would land on source 0 of
    // destination 2.
    EXPECT_FALSE(editor.AssignSource(4, 1).done);
    EXPECT_FALSE(editor.AssignSource(1, 3).done);
    EXPECT_FALSE(editor.AssignSidechain(1, 1, 2, std::nullopt).done) << "no sidechain roles";
    // The id -1 is what a role without a parameter yields, so removing it must be harmless.
    // Neither this call nor the next one writes or logs.
    editor.RemoveAssignment(-1);
    editor.ClearUnusedSidechain(1, 1, std::nullopt);
    EXPECT_TRUE(mBench.TakeWrites().empty());
    EXPECT_EQ(paramLines(), (std::vector<std::string>{"SourceEditorWithMatrix: out of range src index.",
                                                      "SourceEditorWithMatrix: out of range dest index."}));

    // The amount matrix is the one role this editor cannot do without: with no parameters at all,
    // the build fails and the error starts with the editor's title.
    EXPECT_FALSE(mBench.Build("<source-editor-with-matrix title='M' x='0' y='0' w='10' h='10' nb-src='4' "
                              "nb-dest='3' src-colors='" +
                              kColours + "'/>"));
    EXPECT_EQ(mBench.Error(), "M: Missing required parameter .");
}

TEST_F(ModulationDropTest, MatrixSidechainWritesAndClears)
{
    BuildMatrixWithSidechains(false);
    auto& editor = dynamic_cast<SourceEditorWithMatrix&>(*mEditor);
    mBench.TakeWrites();
    // Source 1 on destination 1 gets source 2 as its sidechain. The id returned is that of the
    // sidechain source, 1020 + 1 + 4 = 1025, since clearing that cell undoes the sidechain.
    const auto made = editor.AssignSidechain(1, 1, 2, std::nullopt);
    EXPECT_TRUE(made.done);
    EXPECT_EQ(made.paramId, 1025);
    // The two values of 0.75 are unrelated: in 1045 it is the starting sidechain amount, in 1025
    // it is source 2 as (2 + 1) / 4. The activation in 1065 is switched on last.
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::string>{"1045=0.75", "1025=0.75", "1065=1"}));
    // The assignment itself has no amount: its sidechain is cleared.
    editor.ClearUnusedSidechain(1, 1, std::nullopt);
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::string>{"1025=0"}));
    // Now the assignment has an amount, so the neutral sidechain amount in 1045 is the one reason
    // left to clear the source.
    mBench.Param(1000 + 1 + 4).value = 0.7f;
    mBench.Param(1025).value = 0.75f;
    mBench.Param(1045).value = 0.5f;
    editor.ClearUnusedSidechain(1, 1, std::nullopt);
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::string>{"1025=0"})) << "a sidechain without amount";
    // With both amounts away from 0.5 the sidechain is in use, and clearing must leave it alone.
    mBench.Param(1025).value = 0.75f;
    mBench.Param(1045).value = 0.9f;
    editor.ClearUnusedSidechain(1, 1, std::nullopt);
    EXPECT_TRUE(mBench.TakeWrites().empty());
}

TEST_F(ModulationDropTest, UnknownEditorOnlyReportsHovering)
{
    Build("source-editor-with-matrix", "", kMatrix);
    LogLines log({"gui"});
    // A name that is not in the map gives a warning and a null editor instead of an exception. The
    // destination stays usable for hover reports.
    auto& destination = AddDestination("source-editor-name='Nowhere' dest-index='1'");
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().message.find("[ModulationDragDest] Source Editor Component not found in the map"),
              std::string::npos);
    EXPECT_EQ(log.Lines().back().level, "warning");
    EXPECT_EQ(destination.GetSourceEditor(), nullptr);
    SignalJournal journal;
    journal.Watch<int>(destination, "MouseIsOverGroup");
    destination.MouseEnteredGroup(MouseAt(destination));
    EXPECT_TRUE(destination.IsMouseOverGroup());
    destination.MouseExitedGroup(MouseAt(destination));
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"MouseIsOverGroup(1)", "MouseIsOverGroup(0)"}));
    mBench.TakeWrites();
    DragTo({110, 210});
    // Interest depends on what is dragged and not on having an editor, so the enter and drop
    // handlers must cope with a null one.
    EXPECT_TRUE(destination.isInterestedInDragSource(Dragged()));
    destination.itemDragEnter(Dragged());
    destination.itemDropped(Dragged());
    EXPECT_TRUE(mBench.TakeWrites().empty());
    EXPECT_FALSE(mEditor->isVisible());

    // A known editor opens 50 ms after the pointer entered.
    auto& known = AddDestination("source-editor-name='E' dest-index='1'", 200);
    // Source 2 is put on destination 1, so the editor has an assignment to show when its timer
    // opens it.
    mBench.Param(1000 + 2 + 4).value = 0.7f;
    known.MouseEnteredGroup(MouseAt(known));
    // The owner is set as soon as the pointer enters, while the editor itself waits for the open
    // timer.
    EXPECT_EQ(mEditor->mOwner, &known);
    ASSERT_TRUE(mEditor->isTimerRunning(IModulationEditor::kOpenTimer));
    mEditor->timerCallback(IModulationEditor::kOpenTimer);
    EXPECT_TRUE(mEditor->isVisible());
    known.MouseExitedGroup(MouseAt(known));
    ASSERT_TRUE(mEditor->isTimerRunning(IModulationEditor::kCloseTimer));
    mEditor->timerCallback(IModulationEditor::kCloseTimer);
    EXPECT_FALSE(mEditor->isVisible());

    juce::Component plain;
    EXPECT_FALSE(known.isInterestedInDragSource(DragOf(plain)));
    MutableXml noName("<modulation_drag_dest dest-index='1'/>");
    EXPECT_EQ(CExceptionMessage([&] { ModulationDragDestComponent::Create(noName.Root(), "D", mBench.Shared()); }),
              "Attribute (source-editor-name) required not defined");
    // The smallest concrete destination: it adds the one override needed and reuses the base
    // constructor, so a null owner can be passed straight to it.
    struct Bare : ModulationDragDest {
        using ModulationDragDest::ModulationDragDest;
        juce::Component* GetComponent() override { return nullptr; }
    };
    MutableXml named("<modulation_drag_dest source-editor-name='E'/>");
    EXPECT_EQ(CExceptionMessage([&] { Bare(nullptr, named.Root(), mBench.Shared()); }),
              "[ModulationDragDest] The owner is not allowed to be null");
}

} // namespace

namespace {

// Sidechain drop zones: under the knobs of the amounts made without a sidechain while a source is dragged in.
class SidechainZoneTest : public ModulationDropTest {
protected:
    // Source 0 already modulates destination 1; source 2 is dragged onto the destination, then into the editor.
    SidechainDropZone& DragIntoTheEditor()
    {
        auto& destination = AddDestination("source-editor-name='E' dest-index='1'");
        DragTo({110, 210});
        destination.itemDragEnter(Dragged());
        DragTo(mEditor->getBounds().getCentre());
        // Must follow the move into the editor: with the drag still elsewhere, this exit would
        // close the editor and there would be no zone to return.
        destination.itemDragExit(Dragged());
        mBench.TakeWrites();
        SidechainDropZone& zone = *mEditor->GetDropZones().at(0);
        EXPECT_TRUE(zone.isVisible());
        EXPECT_EQ(zone.mSourceIndex, 0);
        return zone;
    }
    // The circle's background colour is where a zone shows its preview, so comparing it tells a
    // resting zone from one under a drag.
    static juce::Colour Fill(const SidechainDropZone& zone) { return zone.GetCircle().Background().GetColour(); }
};

TEST_F(SidechainZoneTest, CircleAtTheBottomCentreScaled)
{
    struct Scaled : SidechainDropZone {
        using SidechainDropZone::SidechainDropZone;
        float GetScale() const override { return 1.5f; }
    };
    Scaled zone("Z", nullptr, 30, juce::Colour(0xff2b2b2bu), nullptr);
    zone.setBounds(0, 0, 90, 135);
    zone.setVisible(true);
    const auto& circle = zone.GetCircle();
    // The diameter is 30 * 1.5 = 45. Centred in a width of 90 it starts at 22.5, cut to 22, and it
    // touches the bottom at 135 - 45 = 90. The corner radius is half the diameter, which makes the
    // shape round.
    EXPECT_EQ(circle.getBounds(), juce::Rectangle<int>(22, 90, 45, 45));
    EXPECT_FLOAT_EQ(circle.Border().GetThickness(), 2.25f);
    EXPECT_FLOAT_EQ(circle.GetCornerRadius(), 22.5f);
    EXPECT_TRUE(circle.IsBorderShown());
    EXPECT_EQ(circle.Background().GetColour(), juce::Colour(0xff2b2b2bu));
}

TEST_F(SidechainZoneTest, MatrixSidechainAssignedOverTheZoneUndoneOnLeavingKeptByADrop)
{
    BuildMatrixWithSidechains(true);
    mBench.Param(1000 + 0 + 4).value = 0.7f;
    SidechainDropZone& zone = DragIntoTheEditor();
    // Remembered before the drag enters, to check that leaving restores the colour exactly.
    const juce::Colour resting = Fill(zone);

    // Source 2 over the zone of source 0's amount: amount 0.75, source (2 + 1) / 4, activation on; its colour half seen.
    zone.itemDragEnter(Dragged());
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::string>{"1044=0.75", "1024=0.75", "1064=1"}));
    EXPECT_EQ(Fill(zone), juce::Colour(0x800000ffu));
    zone.itemDragExit(Dragged());
    // Leaving resets the sidechain source alone. The amount in 1044 keeps its 0.75, which has no
    // effect on the list because a sidechain without a source does not count.
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::string>{"1024=0"}));
    EXPECT_EQ(Fill(zone), resting);

    zone.itemDragEnter(Dragged());
    mBench.TakeWrites();
    // The drop writes nothing, hides the zones, ends the drag state and rebuilds the displayed
    // list, so the new sidechain appears in the first entry.
    zone.itemDropped(Dragged());
    EXPECT_TRUE(mBench.TakeWrites().empty()) << "the drop keeps what entering wrote";
    EXPECT_FLOAT_EQ(mBench.Value(1024), 0.75f);
    EXPECT_FALSE(zone.isVisible()) << "the zones go with the drop";
    EXPECT_FALSE(mEditor->mDragOverDestination);
    ASSERT_FALSE(mEditor->mDisplayed.empty());
    EXPECT_TRUE(mEditor->mDisplayed[0].hasSidechain) << "the editor shows the new sidechain";
    EXPECT_EQ(mEditor->mDisplayed[0].sidechainSourceIndex, 2);

    // That amount has its sidechain now: only the colour preview, and leaving clears nothing.
    zone.itemDragEnter(Dragged());
    EXPECT_TRUE(mBench.TakeWrites().empty());
    EXPECT_EQ(Fill(zone), juce::Colour(0x800000ffu));
    zone.itemDragExit(Dragged());
    EXPECT_TRUE(mBench.TakeWrites().empty());
    EXPECT_FLOAT_EQ(mBench.Value(1024), 0.75f);
}

TEST_F(SidechainZoneTest, SlotsEditorAssignsNoSidechainAndAZoneWithoutOwnerIgnoresDrags)
{
    const std::string slots = TwoSlotsOverThreeDestinations();
    Build("source-editor-with-slots", "src-limit='2'", slots, true);
    mBench.Param(310).value = 0.25f; // slot 0 of destination 1 holds source 0
    mBench.Param(210).value = 0.8f;
    SidechainDropZone& zone = DragIntoTheEditor();
    zone.itemDragEnter(Dragged());
    EXPECT_TRUE(mBench.TakeWrites().empty());
    // The slots editor has no sidechain to assign, so nothing becomes pending. The drop still
    // hides the zone and refreshes the list, as it does with the matrix.
    EXPECT_FALSE(mEditor->mPendingSidechain);
    zone.itemDropped(Dragged());
    EXPECT_TRUE(mBench.TakeWrites().empty());
    EXPECT_FALSE(zone.isVisible());
    EXPECT_FALSE(mEditor->mDisplayed.empty()) << "refreshed";

    const std::vector<juce::Colour> colours{juce::Colours::red, juce::Colours::green, juce::Colours::blue};
    // The owner is null, while colours are supplied, so the unchanged fill comes from having no
    // owner and not from lacking a colour for source 2. The vector is passed by address and must
    // outlive the zone.
    SidechainDropZone orphan("Z", nullptr, 30, juce::Colour(0xff2b2b2bu), &colours);
    orphan.setBounds(0, 0, 40, 60);
    orphan.setVisible(true);
    // A zone accepts the drag by its kind, even without an owner. The enter, exit and drop calls
    // that follow must then do nothing.
    EXPECT_TRUE(orphan.isInterestedInDragSource(Dragged()));
    orphan.itemDragEnter(Dragged());
    EXPECT_EQ(Fill(orphan), juce::Colour(0xff2b2b2bu)) << "no preview either";
    orphan.itemDragExit(Dragged());
    orphan.itemDropped(Dragged());
    EXPECT_TRUE(mBench.TakeWrites().empty());
}

} // namespace
