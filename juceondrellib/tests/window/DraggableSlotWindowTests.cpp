// A processing-order slot dragged over another in a real window on a virtual
// display: the X server's press, moves in small steps and release, with
// JUCE's own drag-and-drop in between. The chain's order changes as the
// dragged slot passes the others and the release names its new place.
#include "SlotBench.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "widgets/panel/DraggableSlot.h"
#include "widgets/panel/DraggableSlotContainer.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DraggableSlot;
using Ondrel::JuceOndrelLib::DraggableSlotContainer;

class DraggableSlotWindow : public ::testing::Test {
protected:
    DraggableSlotWindow()
    {
        mBench.mParameters.push_back(SlotBench::Data("Order", {0, 1, 2, 3}));
        std::string slots;
        const char* colours[] = {"ffd04040", "ff40d040", "ff4040d0", "ffd0d040"};
        for (int i = 0; i < 4; ++i)
            slots += std::string("<draggable_slot title='") + static_cast<char>('A' + i) +
                     "' x='0' y='0' w='50' h='40' bg-color='" + colours[i] + "' slot-index='" + std::to_string(i) +
                     "'/>";
        mBuilt = mBench.Build("<draggable_slot_container title='chain' x='20' y='20' w='400' h='40' nb-slots='4'>" +
                              SlotBench::ParamList({"Order"}) + slots + "</draggable_slot_container>");
        if (!mBuilt)
            return;
        mJournal.Watch<int>(Chain(), "DraggableItemIndexChanged");
        mBench.Root().addToDesktop(0);
        mBench.Root().setVisible(true);
        PumpMessagesUntil([this] { return mBench.Root().isShowing(); }, 5000);
    }
    ~DraggableSlotWindow() override { mBench.Root().removeFromDesktop(); }

    DraggableSlotContainer& Chain() { return mBench.Get<DraggableSlotContainer>("chain"); }
    DraggableSlot& Slot(char place) { return mBench.Get<DraggableSlot>(std::string(1, place)); }
    // The centre of a slot in the chain's coordinates (the chain itself never moves).
    juce::Point<int> CentreOf(char place) { return Slot(place).getBounds().getCentre(); }
    std::string Shown()
    {
        std::string names;
        for (const DraggableSlot* slot : Chain().GetSlots())
            names += slot->getName().toStdString();
        return names;
    }

    SlotBench mBench;
    bool mBuilt = false;
    SignalJournal mJournal;
};

TEST_F(DraggableSlotWindow, PressGlideAndReleaseMoveASlotToItsNewPlace)
{
    ASSERT_TRUE(mBuilt) << mBench.Error();
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    DraggableSlotContainer& chain = Chain();
    ASSERT_EQ(Shown(), "ABCD");
    ASSERT_LT(CentreOf('A').x, CentreOf('B').x) << "the slots are laid out in a row";

    ASSERT_TRUE(pointer.MoveTo(chain, CentreOf('A')));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.GlideTo(chain, CentreOf('A') + juce::Point<int>(8, 0), 4));
    ASSERT_TRUE(PumpMessagesUntil([&] { return chain.isDragAndDropActive(); }, 5000)) << "JUCE runs the drag";
    EXPECT_FALSE(Slot('A').isVisible()) << "the dragged slot shows only as the drag image";

    // The hidden slot leaves the row, so the others close up: the glide passes B on its way to C.
    ASSERT_TRUE(PumpMessagesUntil([&] { return Slot('B').getX() < CentreOf('A').x; }, 5000));
    ASSERT_TRUE(pointer.GlideTo(chain, CentreOf('C')));
    ASSERT_TRUE(PumpMessagesUntil([&] { return Shown() == "BCAD"; }, 5000)) << Shown();
    EXPECT_TRUE(mJournal.Take().empty()) << "the place is told at the release";
    ASSERT_FALSE(mBench.Calls().data.empty());
    EXPECT_EQ(mBench.Calls().data.back().second, (std::vector<char>{1, 2, 0, 3})) << "the order parameter follows";

    ASSERT_TRUE(pointer.Button(false));
    ASSERT_TRUE(PumpMessagesUntil([&] { return !chain.isDragAndDropActive(); }, 5000));
    XPointer::Settle(100);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"DraggableItemIndexChanged(2)"}));
    EXPECT_TRUE(Slot('A').isVisible());
    EXPECT_EQ(Shown(), "BCAD");
    EXPECT_LT(Slot('B').getX(), Slot('C').getX());
    EXPECT_LT(Slot('C').getX(), Slot('A').getX()) << "A laid out in its new place";
    EXPECT_LT(Slot('A').getX(), Slot('D').getX());
}

} // namespace
