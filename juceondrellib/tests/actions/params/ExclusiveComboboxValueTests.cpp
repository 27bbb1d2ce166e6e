// The exclusive combo box values: items held by the group's parameters are
// disabled in every listed combo box and released when left, non-exclusive
// items, bit-count limits, combo boxes that go away, and the declaration
// errors, over shared parameters and real combo boxes.
#include "ComboboxTestSupport.h"
#include "actions/ParamStateTestSupport.h"

#include "actions/params/ExclusiveComboboxValue.h"
#include "widgets/lists/Combobox.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Combobox;
using Ondrel::JuceOndrelLib::ExclusiveComboboxValue;

// Three parameters that all have four items; the declaration requires equal item counts, which the
// error test breaks by adding Short.
const std::string kExclusiveParams = "<multiple_params param='P0'/><multiple_params param='P1'/><multiple_params param='P2'/>";

// 0-2 "P0"-"P2" over Off, A, B, C; 3 "Short" over Off, A; 4 "Knob" (continuous).
class ExclusiveComboTest : public ::testing::Test {
protected:
    // Builds the whole setup anew on each call, so references taken from an earlier build dangle
    // after it. Returns false when the declaration is refused, leaving the message in
    // mBench->Error().
    bool Try(const std::string& attributes, const std::string& children)
    {
        mBench = std::make_unique<ParamStateBench>();
        for (int i = 0; i < 3; ++i)
            mBench->Add("P" + std::to_string(i), {"Off", "A", "B", "C"});
        mBench->Add("Short", {"Off", "A"});
        mBench->Add("Knob");
        // The knob is a slider, so a <combobox> entry can name a component that exists but is no
        // combo box.
        const std::string boxes = "<combobox title='box0' x='0' y='0' w='30' h='20' param='P0'/>"
                                  "<combobox title='box1' x='0' y='20' w='30' h='20' param='P1'/>"
                                  "<combobox title='short' x='0' y='40' w='30' h='20' param='Short'/>"
                                  "<slider title='knob' x='0' y='60' w='30' h='20' param='Knob'/>";
        return mBench->BuildWith(boxes, "<exclusive_combobox title='x' " + attributes + ">" + children +
                                            "</exclusive_combobox>");
    }
    ExclusiveComboboxValue& Build(const std::string& attributes = "non-excl-values='0'",
                                  const std::string& boxes = "<combobox title='box0'/><combobox title='box1'/>")
    {
        // The function returns a reference and so can't use the ASSERT macros; throwing ends the
        // test with the declaration's own message.
        if (!Try(attributes, kExclusiveParams + boxes))
            throw std::runtime_error(mBench->Error());
        return mBench->Action<ExclusiveComboboxValue>("x");
    }
    Combobox& Box(const std::string& name)
    {
        return dynamic_cast<Combobox&>(*mBench->Shared().mComponents.find(name)->second);
    }
    std::vector<bool> Disabled(const std::string& name) { return Box(name).GetDisabledItems(); }
    // Turns an item index into the normalised value of a four-item parameter: item 1 is 1/3, item
    // 3 is 1. The divisor fits P0 to P2, not the two-item Short.
    void Item(int id, int item) { mBench->mStore.WriteFromOutside(id, static_cast<float>(item) / 3.0f); }

    std::unique_ptr<ParamStateBench> mBench;
};

TEST_F(ExclusiveComboTest, HeldItemsAreDisabledInEveryListedBox)
{
    ExclusiveComboboxValue& action = Build();
    EXPECT_EQ(action.GetComboboxes().size(), 2u);
    Item(1, 1);
    Item(2, 2);
    // P1 holds A and P2 holds B. P0 stands on Off, but item 0 is declared non-exclusive, so index
    // 0 stays false.
    const std::vector<bool> aAndB{false, true, true, false};
    EXPECT_EQ(Disabled("box0"), aAndB);
    EXPECT_EQ(Disabled("box1"), aAndB);
    Item(0, 0);
    Item(1, 0);
    Item(2, 0);
    EXPECT_EQ(Disabled("box0"), std::vector<bool>(4, false));

    // A to C releases A; two holders of one item: the first to leave releases it.
    Item(1, 1);
    Item(1, 3);
    EXPECT_EQ(Disabled("box1"), (std::vector<bool>{false, false, false, true}));
    // P0 joins P1 on C and then moves to B. P1 still stands on C, yet index 3 is expected free
    // again and just index 2 disabled.
    Item(0, 3);
    Item(0, 2);
    EXPECT_EQ(Disabled("box1"), (std::vector<bool>{false, false, true, false}));
}

TEST_F(ExclusiveComboTest, ABoxShowsItsOwnCurrentItemEnabled)
{
    Build();
    Item(0, 1);
    Item(1, 2);
    MenuRecorder menus;
    Box("box0").ShowMenu();
    const std::vector<std::string> items = menus.Last();
    // Finds the recorded menu line of an item by its text after a colon; a disabled item carries "
    // off" in that line.
    const auto line = [&items](const std::string& text) {
        for (const std::string& item : items)
            if (item.find(":" + text) != std::string::npos)
                return item;
        return std::string("none");
    };
    // P0 holds A and P1 holds B. Both are taken, but A is the choice of box0's own parameter, so
    // only B is greyed out there.
    EXPECT_EQ(line("A").find(" off"), std::string::npos) << line("A");
    EXPECT_NE(line("B").find(" off"), std::string::npos) << line("B");
    EXPECT_EQ(line("C").find(" off"), std::string::npos) << line("C");
}

TEST_F(ExclusiveComboTest, BitCountsDestroyedBoxesAndNonComboTitles)
{
    Build("non-excl-values='0'", "<combobox title='short'/><combobox title='knob'/><combobox title='box1'/>");
    auto& action = mBench->Action<ExclusiveComboboxValue>("x");
    EXPECT_EQ(action.GetComboboxes().size(), 2u); // the slider adds nothing
    // Item 3 lies past the two items of the short box, so nothing in it is disabled and its list
    // keeps the length 2.
    Item(0, 3);
    EXPECT_EQ(Disabled("short"), (std::vector<bool>{false, false}));
    Item(0, 1);
    EXPECT_EQ(Disabled("short"), (std::vector<bool>{false, true}));

    Combobox& shortBox = Box("short");
    auto owner = dynamic_cast<Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*>(shortBox.getParentComponent());
    ASSERT_NE(owner, nullptr);
    // shortBox must not be used after this line. The action keeps the entry as null instead of
    // closing the gap: entry 0 would otherwise be box1.
    owner->RemoveSmartChild(&shortBox);
    EXPECT_EQ(action.GetComboboxes()[0], nullptr);
    // P0 is still on item 1, so with P1 on item 2 the remaining box shows both disabled, although
    // the null entry comes before it in the list.
    Item(1, 2);
    EXPECT_EQ(Disabled("box1"), (std::vector<bool>{false, true, true, false}));
}

TEST_F(ExclusiveComboTest, NonExclusiveListsAndDeclarationErrors)
{
    // The text names 1 and 3 with an empty field between them, and the expected set also holds 0.
    EXPECT_EQ(Build("non-excl-values='1,,3'").GetNonExclusiveValues(), (std::set<int32_t>{0, 1, 3}));
    // Short has two items against the four of P0 to P2, which is refused before any value is
    // looked at.
    EXPECT_FALSE(Try("", kExclusiveParams + "<multiple_params param='Short'/><combobox title='box0'/>"));
    EXPECT_EQ(mBench->Error(), "[ExclusiveComboboxValue] Not all the parameters have the same number of items");
    EXPECT_FALSE(Try("", kExclusiveParams + "<foo/>"));
    EXPECT_EQ(mBench->Error(), "[ExclusiveComboboxValue] Unknown node foo");
    EXPECT_FALSE(Try("", kExclusiveParams + "<combobox title='nobody'/>"));
    EXPECT_EQ(mBench->Error(), "The ExclusiveComboboxValue target component nobody has not been found.");
}

} // namespace
