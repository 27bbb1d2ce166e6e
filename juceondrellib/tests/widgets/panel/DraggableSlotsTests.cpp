// Draggable processing-order slots: the order parameter arranging the
// slots, its repair, reordering by dragging, position parameters, drag
// handles, the drag image and the reading errors.
#include "PaintProbe.h"
#include "SlotBench.h"

#include "widgets/panel/DraggableSlot.h"
#include "widgets/panel/DraggableSlotContainer.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DraggableSlot;
using Ondrel::JuceOndrelLib::DraggableSlotContainer;
using Bytes = std::vector<char>;

// Gives a slot's title from its index, so a letter minus 'A' is the index again. There are eight
// letters here and eight colours in Slots, so n must not exceed 8.
const char* const kPlaces = "ABCDEFGH";

// n slots "A", "B", ... with slot indexes 0, 1, ..., each a coloured 50 x 40 box.
std::string Slots(int n, const std::string& extra = {})
{
    const char* colours[] = {"ffd04040", "ff40d040", "ff4040d0", "ffd0d040", "ff40d0d0", "ffd040d0", "ff808080",
                             "ffffffff"};
    std::string xml;
    // Each slot is declared at x 0, so the distinct places that Shown checks come from the
    // container. The extra attributes go to the first slot only.
    for (int i = 0; i < n; ++i)
        xml += std::string("<draggable_slot title='") + kPlaces[i] + "' x='0' y='0' w='50' h='40' bg-color='" +
               colours[i] + "' slot-index='" + std::to_string(i) + "'" + (i == 0 ? extra : std::string()) + "/>";
    return xml;
}

class DraggableSlotsTest : public ::testing::Test {
protected:
    // "Order" (a data parameter of size bytes) and, with positions, one discrete "Pos<i>" of n items per slot.
    DraggableSlotContainer& Build(int n, bool positions, const std::string& more = {}, std::size_t size = 0)
    {
        // The journal disconnects before the widgets go; a bench's resource folder goes before the next one is set.
        mJournal = std::make_unique<SignalJournal>();
        mBench.reset();
        mBench = std::make_unique<SlotBench>();
        // Order gets id 0. Its bytes start at zero, which with several slots names slot 0 again
        // and again and so is no valid order.
        mBench->mParameters.push_back(SlotBench::Data("Order", Bytes(size == 0 ? static_cast<std::size_t>(n) : size, 0)));
        std::vector<std::string> listed{"Order"};
        // The positions get the ids 1 to n, and each has n items, one per place.
        for (int i = 0; positions && i < n; ++i) {
            listed.push_back("Pos" + std::to_string(i));
            mBench->mParameters.push_back(SlotBench::Discrete(listed.back(), n));
        }
        // The added elements go in before the closing tag, so they may be more slots, or may even
        // close this container and open a second one.
        if (!mBench->Build("<draggable_slot_container title='chain' x='0' y='0' w='400' h='40' nb-slots='" +
                          std::to_string(n) + "'>" + SlotBench::ParamList(listed) + Slots(n) + more +
                          "</draggable_slot_container>"))
            throw std::runtime_error(mBench->Error());
        DraggableSlotContainer& chain = mBench->Get<DraggableSlotContainer>("chain");
        // Watched only after the build, so signals sent during it do not reach the journal.
        mJournal->Watch<int>(chain, "DraggableItemIndexChanged");
        return chain;
    }
    DraggableSlot& Slot(char place) { return mBench->Get<DraggableSlot>(std::string(1, place)); }
    // The order parameter changed by the host.
    static void SetOrder(DraggableSlotContainer& chain, Bytes bytes)
    {
        // The value changes first and the update for its id follows, since that update makes the
        // container read the order. The cast to a reference throws if the controller is not the
        // fake one.
        dynamic_cast<FakeController&>(chain.GetParameterControllerAt(0)).SetDataFromHost(std::move(bytes));
        chain.UpdateViewFromModel(chain.GetEntries()[0].paramId);
    }
    // The slots' names in display order, checked against their x positions.
    static std::string Shown(const DraggableSlotContainer& chain)
    {
        std::string names;
        // Starts left of 0 so that a first slot at 0 passes. A hidden slot is not judged itself,
        // but its x still bounds the next one.
        int x = -1;
        for (const DraggableSlot* slot : chain.GetSlots()) {
            names += slot->getName().toStdString();
            if (slot->isVisible() && slot->getX() <= x)
                names += "(misplaced)";
            x = slot->getX();
        }
        return names;
    }
    // A drag of dragged over target, with its start and end.
    void Drag(DraggableSlotContainer& chain, DraggableSlot& dragged, DraggableSlot& target)
    {
        // Runs by hand the steps JUCE takes in a drag, including the question of interest it asks
        // before it sends itemDragEnter. The closing call is needed to show the dragged slot
        // again.
        const juce::DragAndDropTarget::SourceDetails details({}, &dragged, {5, 5});
        chain.dragOperationStarted(details);
        if (target.isInterestedInDragSource(details))
            target.itemDragEnter(details);
        chain.dragOperationEnded(details);
    }

    std::unique_ptr<SignalJournal> mJournal;
    std::unique_ptr<SlotBench> mBench;
};

TEST_F(DraggableSlotsTest, OrderParameterArrangesTheSlotsAndSetsTheirPositions)
{
    // The zero bytes of the new parameter name slot 0 three times, and the container still ends up
    // with each slot once, in index order.
    DraggableSlotContainer& chain = Build(3, true);
    EXPECT_EQ(Shown(chain), "ABC");
    EXPECT_EQ(chain.GetOrder(), (std::vector<uint8_t>{0, 1, 2}));
    mBench->Calls().values.clear();
    // A byte names the slot at its place: C first, then A, then B. The position parameters hold
    // the reverse, the place of each slot.
    SetOrder(chain, {2, 0, 1});
    EXPECT_EQ(Shown(chain), "CAB");
    EXPECT_TRUE(mBench->Calls().data.empty()) << "a valid order is not written back";
    std::map<int, float> positions;
    for (const auto& write : mBench->Calls().values) {
        EXPECT_FALSE(write.notify);
        positions[write.id] = write.value;
    }
    // Place p of three is the value p / 2: slot 0 is second and gets 0.5, slot 1 is last and gets
    // 1, slot 2 is first and gets 0. The ids are one above the slot index.
    EXPECT_EQ(positions, (std::map<int, float>{{1, 0.5f}, {2, 1.0f}, {3, 0.0f}})) << "slot 0, 1, 2";
    // Id 2 is the position of slot 1; an update for it must not rearrange the slots.
    chain.UpdateViewFromModel(2);
    EXPECT_EQ(Shown(chain), "CAB") << "another parameter";
}

TEST_F(DraggableSlotsTest, InvalidOrShortOrdersNeverLoseASlot)
{
    struct Case {
        Bytes order;
        const char* shown;
        Bytes written; // empty: nothing written
    };
    // A duplicate or a byte out of range rejects the entire order: the display stays BCA and the
    // plain order 0, 1, 2 is written to the parameter. A short order with valid bytes is taken
    // without a write: {0} puts A first, and B and C follow in their present turn.
    const Case cases[] = {
        {{0, 0, 1}, "BCA", {0, 1, 2}},
        {{0, 3, 1}, "BCA", {0, 1, 2}},
        {{2}, "BCA", {0, 1, 2}}, // a byte must be below the order's length
        {{0}, "ABC", {}},        // unnamed slots keep their turn after the named one
        {{}, "BCA", {}},   // nothing named: as it was
        {{1, 0}, "BAC", {}},
    };
    for (const Case& c : cases) {
        DraggableSlotContainer& chain = Build(3, false);
        // Not the index order, so that a display left alone, BCA, can be told from one put back to
        // ABC.
        SetOrder(chain, {1, 2, 0});
        mBench->Calls().data.clear();
        SetOrder(chain, c.order);
        EXPECT_EQ(Shown(chain), c.shown) << c.order.size();
        EXPECT_EQ(chain.GetOrder().size(), 3u) << "one byte per slot";
        if (c.written.empty()) {
            EXPECT_TRUE(mBench->Calls().data.empty());
        } else {
            ASSERT_EQ(mBench->Calls().data.size(), 1u);
            EXPECT_EQ(mBench->Calls().data[0].second, c.written);
        }
    }
}

TEST_F(DraggableSlotsTest, DraggingOverASlotTakesItsPlace)
{
    struct Case {
        char dragged, target;
        const char* shown;
        int place;
    };
    // The dragged slot leaves its place and goes in at the index the target had, while those
    // between shift by one. A over C: BCD without A, then A at index 2 gives BCAD. D over B: ABC
    // without D, then D at index 1 gives ADBC.
    const Case cases[] = {
        {'A', 'C', "BCAD", 2}, {'D', 'B', "ADBC", 1}, {'D', 'A', "DABC", 0},
        {'A', 'D', "BCDA", 3}, {'B', 'B', "ABCD", 1},
    };
    DraggableSlotContainer& chain = Build(4, true);
    for (const Case& c : cases) {
        // The chain is built once for the whole table, so each case has to put back the index
        // order.
        SetOrder(chain, {0, 1, 2, 3});
        mBench->Calls().data.clear();
        mBench->Calls().values.clear();
        Drag(chain, Slot(c.dragged), Slot(c.target));
        EXPECT_EQ(Shown(chain), c.shown) << c.dragged << " over " << c.target;
        EXPECT_EQ(mJournal->Take(), (std::vector<std::string>{"DraggableItemIndexChanged(" + std::to_string(c.place) + ")"}));
        EXPECT_TRUE(Slot(c.dragged).isVisible()) << "shown again";
        // Over itself a slot changes nothing and no order is written, yet the signal checked above
        // still came, with its own place 1.
        if (c.dragged == c.target) {
            EXPECT_TRUE(mBench->Calls().data.empty());
            continue;
        }
        Bytes expected;
        // Turns the letters into slot indexes: BCAD becomes {1, 2, 0, 3}.
        for (const char* p = c.shown; *p != '\0'; ++p)
            expected.push_back(static_cast<char>(*p - 'A'));
        ASSERT_EQ(mBench->Calls().data.size(), 1u);
        EXPECT_EQ(mBench->Calls().data[0].second, expected);
        // The positions go out for unmoved slots too, such as D when A is dragged over C.
        EXPECT_EQ(mBench->Calls().values.size(), 4u) << "every position";
        for (const auto& write : mBench->Calls().values)
            EXPECT_FALSE(write.notify);
    }
}

TEST_F(DraggableSlotsTest, SlotsOfAnotherContainerAndOtherSourcesAreIgnored)
{
    // The added text closes the first container and opens a second one, which Build's closing tag
    // ends. X is therefore a slot of another chain, bound to the same Order parameter.
    DraggableSlotContainer& chain = Build(2, false,
                                          "</draggable_slot_container><draggable_slot_container title='other' x='0' "
                                          "y='50' w='400' h='40' nb-slots='2' param='Order'><draggable_slot "
                                          "title='X' x='0' y='0' w='50' h='40' slot-index='0'/>");
    DraggableSlot& foreign = Slot('X');
    mBench->Calls().data.clear();
    const juce::DragAndDropTarget::SourceDetails details({}, &foreign, {5, 5});
    // Tries both directions: the foreign slot over B, then A over the foreign slot.
    Slot('B').itemDragEnter(details);
    foreign.itemDragEnter({{}, &Slot('A'), {5, 5}});
    EXPECT_EQ(Shown(chain), "AB");
    EXPECT_TRUE(mBench->Calls().data.empty());
    juce::Component plain;
    // Interest asks for a slot as the source, whichever container it belongs to, so the foreign
    // one passes. It is turned away when the drag enters.
    EXPECT_FALSE(Slot('A').isInterestedInDragSource({{}, &plain, {0, 0}}));
    EXPECT_TRUE(Slot('A').isInterestedInDragSource(details));
}

TEST_F(DraggableSlotsTest, HandlesAloneStartADragAndShowTheDraggingHand)
{
    // The handle is a sibling of H, not its child, and H finds it by title.
    Build(2, false,
          "<smartcomponent title='grip' x='300' y='0' w='20' h='20'/><draggable_slot title='H' x='0' y='0' w='50' "
          "h='40' slot-index='2' drag-handles='grip'/>");
    DraggableSlot& body = Slot('A');
    DraggableSlot& handled = Slot('H');
    auto& grip = mBench->Get<DUI::SmartComponent>("grip");
    ASSERT_EQ(handled.GetDragHandles().size(), 1u);

    handled.mouseDrag(MouseAt(handled));
    EXPECT_FALSE(handled.IsDragging()) << "not by its body";
    // The slot listens to its handle's mouse events, which are passed to it by hand here. Entering
    // and leaving change the cursor of the handle, not of the slot.
    handled.onSmartComponentMouseEnter(&grip, MouseAt(grip));
    EXPECT_EQ(grip.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::DraggingHandCursor));
    handled.onSmartComponentMouseExit(&grip, MouseAt(grip));
    EXPECT_EQ(grip.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
    // A drag on the handle moves the slot, so the hand now appears on the slot itself, and the
    // release has to undo both the drag and the cursor.
    handled.onSmartComponentMouseDrag(&grip, MouseAt(grip));
    EXPECT_TRUE(handled.IsDragging());
    EXPECT_EQ(handled.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::DraggingHandCursor));
    handled.onSmartComponentMouseUp(&grip, MouseAt(grip));
    EXPECT_FALSE(handled.IsDragging());
    EXPECT_EQ(handled.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));

    body.mouseDrag(MouseAt(body));
    EXPECT_TRUE(body.IsDragging()) << "a slot without handles by its body";
    body.mouseUp(MouseAt(body));
    EXPECT_FALSE(body.IsDragging());
}

TEST_F(DraggableSlotsTest, TheDragImageIsTheSlotWithItsStyleWhichHidesAgain)
{
    // The style component is found by the slot's title followed by _Drag_and_Drop_Style. It covers
    // 5 to 25 both ways, so pixel (15, 15) lies on it and (40, 30) beside it.
    DraggableSlotContainer& chain =
        Build(2, false, "<draggable_slot title='C' x='0' y='0' w='50' h='40' bg-color='ff4040d0' slot-index='2'>"
                        "<smartcomponent title='C_Drag_and_Drop_Style' x='5' y='5' w='20' h='20' "
                        "bg-color='ffffffff' hide='1'/></draggable_slot>");
    ASSERT_EQ(chain.GetSlots().size(), 3u);
    EXPECT_EQ(Slot('A').GetDragAndDropStyle(), nullptr);
    ASSERT_NE(Slot('C').GetDragAndDropStyle(), nullptr);
    struct Case {
        char place;
        juce::uint32 atStyle; // the pixel under the style component
    };
    // A has no style, so the pixel shows its own background, the first colour in Slots. C has to
    // show the white of its style over the blue.
    for (const Case& c : {Case{'A', 0xffd04040u}, Case{'C', 0xffffffffu}}) {
        DraggableSlot& slot = Slot(c.place);
        const juce::DragAndDropTarget::SourceDetails details({}, &slot, {5, 5});
        chain.dragOperationStarted(details);
        EXPECT_FALSE(slot.isVisible()) << "only the image moves";
        EXPECT_TRUE((Slot('B').getCachedComponentImage() != nullptr)) << "the slots draw from a cache";
        // Taken between start and end, while the slot is hidden, yet the image has to show the
        // slot in its full size.
        const juce::Image image = chain.GetDragImage();
        ASSERT_TRUE(image.isValid()) << c.place;
        EXPECT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 50, 40));
        EXPECT_EQ(image.getPixelAt(15, 15).getARGB(), c.atStyle) << c.place;
        EXPECT_EQ(image.getPixelAt(40, 30), slot.Background().GetColour()) << c.place;
        PaintProbe probe(50, 40, juce::Colours::black, std::string("drag-image-") + c.place);
        probe.Paint([&image](juce::Graphics& g) { g.drawImageAt(image, 0, 0); });
        probe.Save();
        chain.dragOperationEnded(details);
        EXPECT_TRUE(slot.isVisible());
        // The cache lasts as long as the drag; afterwards the slots paint directly again.
        EXPECT_FALSE((Slot('B').getCachedComponentImage() != nullptr));
        if (slot.GetDragAndDropStyle() != nullptr) {
            EXPECT_FALSE(slot.GetDragAndDropStyle()->isVisible()) << "shown for the image only";
        }
    }
}

TEST_F(DraggableSlotsTest, ReadingErrors)
{
    struct Case {
        const char* element;
        const char* error;
    };
    // Order may stand alone or with one position per slot. For two slots that is 1 or 3
    // parameters, so Order and Pos0 are refused. With Odd the count fits, but its 3 items do not
    // match 2 slots. Handles are separated by commas, and the error names the one that is not
    // found.
    const Case cases[] = {
        {"<draggable_slot_container title='c' nb-slots='2'/>", "missing mandatory parameter (processing order)."},
        {"<draggable_slot_container title='c' nb-slots='2' param='Pos0'/>",
         "DraggableSlotContainer: the first parameter must be a data (processing order)."},
        {"<draggable_slot_container title='c' nb-slots='1' param='Order'/>",
         "DraggableSlotContainer: data size > number of slot. Should be 1 bytes."},
        {"<draggable_slot_container title='c' nb-slots='2'><multiple_params param='Order'/><multiple_params "
         "param='Pos0'/></draggable_slot_container>",
         "DraggableSlotContainer: the number of slot defined in the xml attribute (2) is different than the number "
         "of parameters( 2)."},
        {"<draggable_slot_container title='c' nb-slots='2'><multiple_params param='Order'/><multiple_params "
         "param='Pos0'/><multiple_params param='Odd'/></draggable_slot_container>",
         "DraggableSlotContainer: wrong discrete value nb for part size."},
        {"<smartcomponent title='grip' x='0' y='0' w='5' h='5'/><draggable_slot title='s' x='0' y='0' w='5' h='5' slot-index='1' drag-handles='grip,none'/>",
         "[DraggableSlot] component none not found"},
        {"<draggable_slot title='s' x='0' y='0' w='5' h='5'/>", "Attribute (slot-index) required not defined"},
        {"<draggable_slot title='s' x='0' y='0' w='5' h='5' slot-index='256'/>", "[DraggableSlot] slot-index 256 of s does not fit"},
    };
    for (const Case& c : cases) {
        SlotBench bench;
        // Order has 2 bytes, which is why a container with nb-slots 1 refuses it. An entry of the
        // order is a single byte, 0 to 255, so 256 is the first slot-index beyond it.
        bench.mParameters = {SlotBench::Data("Order", Bytes(2, 0)), SlotBench::Discrete("Pos0", 2),
                             SlotBench::Discrete("Odd", 3)};
        ASSERT_FALSE(bench.Build(c.element)) << c.element;
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
}

} // namespace
