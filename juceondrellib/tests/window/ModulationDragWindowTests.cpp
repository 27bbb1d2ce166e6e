// A modulation source dragged onto a destination in a real window on a
// virtual display: the press, release and moves are the X server's, the
// pointer glides in steps. The drag starts 150 ms into the gesture, the
// matrix cell is written as the drag enters the destination and the drop
// keeps it.
#include "widgets/modulation/ModulationTestSupport.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "widgets/modulation/DraggableModulationContainer.h"
#include "widgets/modulation/ModulationDragDestComponent.h"
#include "widgets/modulation/ModulationDragSource.h"
#include "widgets/modulation/SourceEditorWithMatrix.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

// Builds a bench holding one modulation source and a matrix editor, adds a destination made apart
// from the bench's markup, and puts the root on the desktop so that X pointer events can reach all
// of them.
class ModulationDragWindow : public ::testing::Test {
protected:
    // A fatal gtest assertion cannot be used in a constructor, so a failed build only leaves
    // mBuilt false and mDestination null; the test asserts mBuilt before it touches anything else.
    ModulationDragWindow()
    {
        std::string knobs;
        // Four knobs, "E Amount 1" to "E Amount 4", as many as the editor's nb-src.
        for (int k = 1; k <= 4; ++k)
            knobs += "<softknob title='E Amount " + std::to_string(k) + "' x='0' y='0' w='40' h='40' param='P1'/>";
        mBuilt = mBench.Build(
            "<draggable_modulation_container title='C' x='0' y='0' w='400' h='60'>"
            "<modulation_drag_source title='S' x='10' y='10' w='40' h='40' source-index='2' bg-color='ff336699'>"
            "<modulation_drag_source_display title='SD' x='0' y='0' w='40' h='40'/></modulation_drag_source>"
            "</draggable_modulation_container>"
            "<source-editor-with-matrix title='E' x='0' y='0' w='300' h='300' nb-src='4' nb-dest='3' "
            "src-colors='ffff0000,ff00ff00,ff0000ff,ffffff00'><multiple_params param='P1000' title='first-amount'/>" +
            knobs + "</source-editor-with-matrix>");
        if (!mBuilt)
            return;
        mXml = std::make_unique<MutableXml>("<modulation_drag_dest source-editor-name='E' dest-index='1'/>");
        mDestination = ModulationDragDestComponent::Create(mXml->Root(), "D", mBench.Shared());
        mDestination->setBounds(200, 150, 60, 60);
        // The container is the drag container, so the destination lives inside it too.
        auto& container = mBench.Get<DUI::SmartComponent>("C");
        // The markup's height of 60 would leave the destination outside its parent, where JUCE's
        // hit testing cannot find it: it spans y 150 to 210.
        container.setSize(400, 300);
        container.addAndMakeVisible(*mDestination);
        mDestination->InitAfterAllGUILoaded(mBench.Shared());
        // Hidden up front, so that finding it visible during the drag shows that the drag brought
        // it up.
        mBench.Get<SourceEditorBase>("E").setVisible(false);
        mBench.Root().addToDesktop(0);
        mBench.Root().setVisible(true);
        PumpMessagesUntil([this] { return mBench.Root().isShowing(); }, 5000);
    }
    // The container holds the destination as a child without owning it, so it is detached while
    // both still exist. After a failed build there is none to detach.
    ~ModulationDragWindow() override
    {
        if (mDestination != nullptr && mDestination->getParentComponent() != nullptr)
            mDestination->getParentComponent()->removeChildComponent(mDestination.get());
        mBench.Root().removeFromDesktop();
    }
    ModulationBench mBench;
    bool mBuilt = false;
    // Declared before mDestination, so the element outlives the component created from it.
    std::unique_ptr<MutableXml> mXml;
    std::unique_ptr<ModulationDragDestComponent> mDestination;
};

TEST_F(ModulationDragWindow, DraggedOntoADestinationAndDropped)
{
    ASSERT_TRUE(mBuilt) << mBench.Error();
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    auto& source = mBench.Get<ModulationDragSource>("S");
    auto& editor = mBench.Get<SourceEditorBase>("E");
    ASSERT_TRUE(pointer.MoveTo(source, {20, 20}));
    ASSERT_TRUE(pointer.Button(true));
    // Four pixels right and two down stay inside the 40 by 40 source, so the drag begins before
    // any destination is reached.
    ASSERT_TRUE(pointer.GlideTo(source, {24, 22}));
    ASSERT_TRUE(PumpMessagesUntil([&] { return source.IsDragging(); }, 5000));
    EXPECT_TRUE(mBench.Get<DraggableModulationContainer>("C").isDragAndDropActive()) << "the container's drag runs";

    ASSERT_TRUE(pointer.GlideTo(*mDestination, {30, 30}));
    // The button is still down here, so the value comes from entering the destination and not from
    // the drop. Parameter 1006 lies six past P1000, the editor's first-amount.
    ASSERT_TRUE(PumpMessagesUntil([&] { return mBench.Value(1006) == 0.625f; }, 5000));
    EXPECT_TRUE(editor.mDragOverDestination);
    EXPECT_TRUE(editor.isVisible());

    ASSERT_TRUE(pointer.Button(false));
    ASSERT_TRUE(PumpMessagesUntil([&] { return !editor.mDragOverDestination && !source.IsDragging(); }, 5000));
    // The value is read again after a pause, so that an undo arriving just after the drag's end
    // would be noticed.
    XPointer::Settle(100);
    EXPECT_FLOAT_EQ(mBench.Value(1006), 0.625f) << "the drop keeps the assignment";
    EXPECT_FALSE(editor.mPendingAssignment);
    // Fatal, because the next line indexes the first element; its 2 is the source-index given in
    // the markup.
    ASSERT_EQ(editor.mDisplayed.size(), 1u);
    EXPECT_EQ(editor.mDisplayed[0].sourceIndex, 2);
}

} // namespace
