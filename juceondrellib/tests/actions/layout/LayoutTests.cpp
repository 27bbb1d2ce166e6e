// The stacking layout: flexible, fixed and ratio-keeping items along one
// axis, re-stacked on resize, visibility and tab changes, and the errors of
// its GUI XML.
#include "actions/ActionBench.h"
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "MutableXml.h"
#include "actions/layout/Layout.h"
#include "actions/tabbed/TabbedGroup.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::Layout;
using Ondrel::JuceOndrelLib::DeclarativeUI::TabbedGroup;
using OrvexTest::ActionBench;
using OrvexTest::MutableXml;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// A main component "m" (registered) with owned, shown children; the layout
// "L" is built from the attributes and items given.
class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() : main(std::make_unique<DUI::SmartComponent>("m"))
    {
        // The map gets a raw pointer and the fixture keeps the ownership, so a test can delete the
        // main component while the layout still exists.
        bench.Shared().mComponents.emplace("m", main.get());
    }
    DUI::SmartComponent& Child(const std::string& name, int w, int h, DUI::SmartComponent* parent = nullptr)
    {
        DUI::SmartComponent* owner = parent != nullptr ? parent : main.get();
        // The parent takes ownership of the child and returns a plain pointer to it. The child has
        // to be shown as well, because the stacking passes over hidden items.
        DUI::SmartComponent* child = owner->AddSmartChild(std::make_unique<DUI::SmartComponent>(name));
        owner->addAndMakeVisible(*child);
        child->setSize(w, h);
        // No XML is loaded for these children, so their declared bounds are set by hand to the
        // same size.
        child->mXmlBounds = {0, 0, w, h};
        return *child;
    }
    Layout& Build(const std::string& attributes, const std::string& items, const std::string& title = "L",
                  const std::string& component = "m")
    {
        // Title and component can be changed so that one bench can hold several layouts, each over
        // its own main component, as the keep-ratio test needs.
        bench.Build("<actions><layout title='" + title + "' component='" + component + "' " + attributes + ">" +
                    items + "</layout></actions>");
        return bench.Action<Layout>(title);
    }
    std::string BuildError(const std::string& attributes, const std::string& items)
    {
        return bench.BuildError("<actions><layout title='L' component='m' " + attributes + ">" + items +
                                "</layout></actions>");
    }
    static std::string Items(const std::vector<std::string>& names, const std::string& attributes = "")
    {
        // Every item gets the same attributes. Items that differ are written out in the test
        // itself.
        std::string text;
        for (const std::string& name : names)
            text += "<smartcomponent title='" + name + "' " + attributes + "/>";
        return text;
    }

    ActionBench bench;
    // Declared after the bench and so destroyed before it, which means that a layout may outlive
    // its main component.
    std::unique_ptr<DUI::SmartComponent> main;
};

TEST_F(LayoutTest, FlexibleItemsShareAGrowthWithoutDrift)
{
    main->setSize(300, 50);
    auto& a = Child("a", 100, 50);
    auto& b = Child("b", 100, 50);
    auto& c = Child("c", 100, 50);
    Layout& layout = Build("horizontal='true'", Items({"a", "b", "c"}));
    EXPECT_EQ(a.mLayoutMode, DUI::SmartComponent::Fixed) << "the owner no longer places its items";
    {
        // The inner block limits the log capture to the first stacking, so the later resizes do
        // not add to the count.
        LogLines log({"gui"});
        layout.onAllGUILoaded();
        std::size_t found = 0;
        for (const LogLines::Line& line : log.Lines())
            found += LineIs(line, "gui", "info", "ResizeLayout", "update width of layout 100 by adding component a")
                         ? 1
                         : 0;
        // Exactly one line: component a is added once in a stacking pass.
        EXPECT_EQ(found, 1u) << log.Dump();
    }
    // No slot is called here: the layout follows the main component's resize by itself. Each item
    // gets 301 / 3 = 100.33, so the edges lie at 0, 100.33, 200.67 and 301. Rounded, they are 0,
    // 100, 201 and 301, and the extra pixel goes to b.
    main->setSize(301, 50);
    EXPECT_EQ(std::vector<int>({a.getX(), b.getX(), c.getX()}), std::vector<int>({0, 100, 201}));
    EXPECT_EQ(std::vector<int>({a.getWidth(), b.getWidth(), c.getWidth()}), std::vector<int>({100, 101, 100}));
    // The items keep their fractional lengths and not the rounded widths, so that repeated resizes
    // do not add up rounding errors.
    for (const Layout::LayoutItem& item : layout.GetItems())
        EXPECT_NEAR(item.length, 301.0f / 3.0f, 1e-3f);
    EXPECT_EQ(main->getWidth(), 301);
    // The owner's records follow the layout's placement.
    const auto& records = main->GetSmartChildren();
    // Record 1 belongs to b, the second child added. It holds the rounded placement, 100 and 101,
    // not the fractional length.
    EXPECT_DOUBLE_EQ(records[1].unscaledBounds.getX(), 100.0);
    EXPECT_DOUBLE_EQ(records[1].unscaledBounds.getWidth(), 101.0);
}

TEST_F(LayoutTest, HidingAnItemOfAVerticalLayoutShrinksTheMain)
{
    main->setSize(80, 150);
    auto& a = Child("a", 80, 40);
    auto& b = Child("b", 80, 50);
    auto& c = Child("c", 80, 60);
    Layout& layout = Build("", Items({"a", "b", "c"}));
    layout.onAllGUILoaded();
    // 40 + 50 + 60 = 150, and c starts after the first two, at 90.
    ASSERT_EQ(main->getHeight(), 150);
    ASSERT_EQ(c.getY(), 90);

    // Hiding b is enough to re-stack: the main component shrinks to 40 + 60 = 100 and c moves up
    // to 40.
    b.setVisible(false);
    EXPECT_EQ(main->getHeight(), 100);
    EXPECT_EQ(a.getY(), 0);
    EXPECT_EQ(c.getY(), 40);
    ASSERT_EQ(layout.GetItems().size(), 3u);
    EXPECT_EQ(layout.GetItems()[1].component, &b) << "the hidden item keeps its place";
    // The hidden item's length is kept, which is how showing b again brings back the height of
    // 150.
    EXPECT_FLOAT_EQ(layout.GetItems()[1].length, 50.0f);

    b.setVisible(true);
    EXPECT_EQ(main->getHeight(), 150);
    EXPECT_EQ(c.getY(), 90);
}

TEST_F(LayoutTest, AFixedWidthLayoutSharesAResizeAmongTheOthers)
{
    main->setSize(300, 50);
    auto& a = Child("a", 100, 50);
    auto& b = Child("b", 100, 50);
    auto& c = Child("c", 100, 50);
    Layout& layout = Build("horizontal='true' fixed-width='true'", Items({"a", "b", "c"}));
    layout.onAllGUILoaded();
    ASSERT_EQ(std::vector<int>({a.getWidth(), b.getWidth(), c.getWidth()}), std::vector<int>({100, 100, 100}));

    // The total stays at 300, so the other two share what a leaves: (300 - 160) / 2 = 70 each.
    // They then start at 160 and 230.
    a.setSize(160, 50);
    EXPECT_EQ(std::vector<int>({a.getWidth(), b.getWidth(), c.getWidth()}), std::vector<int>({160, 70, 70}));
    EXPECT_EQ(std::vector<int>({b.getX(), c.getX()}), std::vector<int>({160, 230}));
    EXPECT_EQ(main->getWidth(), 300);

    // Never beyond the total minus one.
    a.setSize(1000, 50);
    // The request for 1000 is cut to 300 - 1 = 299.
    EXPECT_EQ(a.getWidth(), 299);
    EXPECT_EQ(main->getWidth(), 300);
}

TEST_F(LayoutTest, KeepRatioItemsFollowTheMainHeight)
{
    const struct {
        int itemHeight;
        // The item is 40 wide and is brought to the main height of 60. From a height of 30 it
        // doubles, giving a width of 80; from 60 it keeps its 40.
        int width;
    } cases[] = {{30, 80}, {60, 40}};
    // A list, because the bench and the layouts hold pointers to these components, and adding to a
    // list never moves the earlier elements.
    std::list<DUI::SmartComponent> mains;
    for (const auto& c : cases) {
        const std::string name = "m" + std::to_string(c.itemHeight);
        DUI::SmartComponent& owner = mains.emplace_back(name);
        bench.Shared().mComponents.emplace(name, &owner);
        owner.setSize(300, 60);
        auto& ratio = Child("r", 40, c.itemHeight, &owner);
        Child("f", 100, 60, &owner);
        // Owner and layout get a name per case, so that both cases can be registered in the same
        // bench.
        Layout& layout = Build("horizontal='true'", "<smartcomponent title='r' keep-ratio='true'/>" + Items({"f"}),
                               "L" + name, name);
        layout.onAllGUILoaded();
        EXPECT_EQ(ratio.getWidth(), c.width) << c.itemHeight;
        EXPECT_EQ(ratio.getHeight(), 60) << c.itemHeight;
    }
}

TEST_F(LayoutTest, ATabChangeRestacksAndVisibilityEventsAreIgnored)
{
    main->setSize(80, 110);
    auto& p0 = Child("p0", 80, 40);
    auto& p1 = Child("p1", 80, 70);
    MutableXml node("<tabbed_group/>");
    std::unique_ptr<TabbedGroup> group(TabbedGroup::Create(node.Root(), "tg", bench.Shared()));
    // A list again: the group is given the buttons' addresses, which must not change when the
    // second one is added.
    std::list<OrvexTest::Button> tabs;
    group->AddConnection(&tabs.emplace_back("t0"), {&p0}, nullptr);
    group->AddConnection(&tabs.emplace_back("t1"), {&p1}, nullptr);
    // Selecting the first tab before the layout is built leaves only p0 shown, so the first
    // stacking gives a height of 40 and not 110.
    group->SelectTab(0, false);
    // The layout finds its group by name while it is built, so the entry must be there before
    // Build. It can go straight afterwards: the layout still follows the tab changes below.
    bench.Shared().mActions.emplace("tg", group.get());
    Layout& layout = Build("tabbed-group='tg'", Items({"p0", "p1"}));
    bench.Shared().mActions.erase("tg");
    layout.onAllGUILoaded();
    ASSERT_EQ(main->getHeight(), 40);

    p1.setVisible(true);
    EXPECT_EQ(main->getHeight(), 40) << "shown outside the group: no re-stacking";
    // Puts p1 back to hidden, so that the tab change below starts from the state the group
    // expects.
    p1.setVisible(false);

    // Now p1 is the only item shown. It moves to the top and the main component takes its height
    // of 70.
    group->SelectTab(1, false);
    EXPECT_EQ(p1.getY(), 0);
    EXPECT_EQ(main->getHeight(), 70);
    group->SelectTab(0, false);
    EXPECT_EQ(main->getHeight(), 40);
}

TEST_F(LayoutTest, WithoutListeningOnlyTheSlotRestacks)
{
    main->setSize(80, 90);
    Child("a", 80, 40);
    auto& b = Child("b", 80, 50);
    Layout& layout = Build("listen-comps='false'", Items({"a", "b"}));
    layout.onAllGUILoaded();
    ASSERT_EQ(main->getHeight(), 90);
    auto& a = *main->FindChild("a", false);
    // Three changes that would each re-stack a listening layout. Here b stays at 40 although a is
    // now only 10 high.
    a.setVisible(false);
    a.setVisible(true);
    a.setSize(80, 10);
    EXPECT_EQ(b.getY(), 40);
    EXPECT_EQ(main->getHeight(), 90);
    // The slot takes up the sizes as they are now: b moves to 10 and the main component becomes 10
    // + 50 = 60 high.
    bench.Call<void()>(layout, "resizelayout");
    EXPECT_EQ(b.getY(), 10);
    EXPECT_EQ(main->getHeight(), 60);
    // An index outside the items is ignored.
    bench.Call<void(int)>(layout, "resize-end", 2);
    // With two items the valid indices are 0 and 1, so 2 and -1 try both sides of the range.
    bench.Call<void(int)>(layout, "resize-end", -1);
    EXPECT_EQ(main->getHeight(), 60);
}

TEST_F(LayoutTest, IgnoredWhenHosted)
{
    main->setSize(80, 90);
    auto& a = Child("a", 80, 40);
    auto& b = Child("b", 80, 50);
    // A place that no stacking would give, since b would go to 40. If the ignored layout ever ran,
    // the check at the end would show it.
    b.setTopLeftPosition(0, 5);
    // Has to be set before Build, since the layout decides while it is built whether it is
    // ignored.
    bench.Shared().mHosted = true;
    Layout& layout = Build("ignore-if-hosted='true'", Items({"a", "b"}));
    EXPECT_TRUE(layout.GetItems().empty());
    EXPECT_EQ(layout.GetMainComponent(), nullptr);
    // The items keep their usual mode, so their owner goes on placing them.
    EXPECT_EQ(a.mLayoutMode, DUI::SmartComponent::RelativeToParent);
    // The loading callback and both slots must do nothing in a layout without items or a main
    // component.
    layout.onAllGUILoaded();
    bench.Call<void()>(layout, "resizelayout");
    bench.Call<void(int)>(layout, "resize-end", 0);
    EXPECT_EQ(b.getY(), 5);
    EXPECT_EQ(main->getHeight(), 90);
}

TEST_F(LayoutTest, ADeletedItemLeavesTheLayoutInert)
{
    main->setSize(80, 90);
    Child("a", 80, 40);
    Child("b", 80, 50);
    Layout& layout = Build("", Items({"a", "b"}));
    layout.onAllGUILoaded();
    // Deleting one item empties the whole layout: it forgets the other item and the main component
    // too, not just the one that is gone.
    main->RemoveSmartChild(main->FindChild("a", false));
    EXPECT_TRUE(layout.GetItems().empty());
    EXPECT_EQ(layout.GetMainComponent(), nullptr);
    bench.Call<void()>(layout, "resizelayout");
    // With the main component deleted as well, a further call shows that the layout keeps no use
    // of it.
    main.reset();
    layout.onAllGUILoaded();
}

TEST_F(LayoutTest, XmlErrors)
{
    main->setSize(100, 100);
    auto& a = Child("a", 50, 50);
    // g is a child of a and so only a grandchild of m, which makes the first case fail although
    // the component exists.
    Child("g", 10, 10, &a);
    const struct {
        std::string attributes;
        std::string items;
        // The expected text is only the beginning of the message. An empty text means that the
        // build must fail with some message, whatever it says; this serves the min-width that is
        // not a number.
        std::string error;
    } cases[] = {
        {"", Items({"g"}),
         "The layout child component g has not been found. Must be a DIRECT child of layout component m"},
        {"", Items({"a"}, "min-width='10'"),
         "Can't have items with min-width in a vertical layout. Prefer to use min-length instead of min-width or "
         "min-height."},
        {"horizontal='true'", Items({"a"}, "min-height='10'"),
         "Can't have items with min-height in an horizontal layout. Prefer to use min-length instead of min-width or "
         "min-height."},
        {"horizontal='true'", Items({"a"}, "fixed-height='true'"),
         "Can't have items with fixed-height in an horizontal layout. Prefer to use fixed-length instead of "
         "fixed-width or fixed-height."},
        {"", Items({"a"}, "fixed-width='true'"),
         "Can't have items with fixed-width in a vertical layout. Prefer to use fixed-length instead of fixed-width "
         "or fixed-height."},
        {"", Items({"a"}, "keep-ratio='true' min-length='1'"),
         "Layout item  a: can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")"},
        {"", Items({"a"}, "keep-ratio='true' fixed-length='true'"),
         "Layout item  a: can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")"},
        {"", "<foo/>", "[LAYOUT] Unknown node foo"},
        {"", Items({"a"}, "fixed-length='maybe'"),
         "Invalid argument for attribute fixed-length in node smartcomponent"},
        {"horizontal='true'", Items({"a"}, "min-width='x10'"), ""},
    };
    for (const auto& c : cases) {
        const std::string error = BuildError(c.attributes, c.items);
        if (c.error.empty())
            EXPECT_FALSE(error.empty()) << c.items;
        else
            EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.items;
    }
    EXPECT_EQ(bench.BuildError("<actions><layout title='L' component='x'/></actions>"),
              "The layout component x has not been found.");
    // A missing tabbed group is reported with the same words as a missing component, with the
    // group's name in them.
    EXPECT_EQ(bench.BuildError("<actions><layout title='L' component='m' tabbed-group='t'/></actions>"),
              "The layout component t has not been found.");
}

TEST_F(LayoutTest, MinimumAndMaximumLengths)
{
    main->setSize(300, 50);
    Child("a", 100, 50);
    Child("b", 100, 50);
    Layout& layout = Build("horizontal='true'", "<smartcomponent title='a' max-length='500' min-width='40'/>"
                                                "<smartcomponent title='b' min-width='40'/><group/>");
    // The group node is accepted among the items but makes no item of its own.
    ASSERT_EQ(layout.GetItems().size(), 2u);
    EXPECT_EQ(layout.GetItems()[0].minLength, 0) << "min-width is not read beside max-length";
    EXPECT_EQ(layout.GetItems()[0].maxLength, 500);
    // In a horizontal layout min-width is another way to write min-length.
    EXPECT_EQ(layout.GetItems()[1].minLength, 40);
    // The largest int: without max-length an item has no upper limit.
    EXPECT_EQ(layout.GetItems()[1].maxLength, 2147483647);
}

} // namespace

namespace {

// A placement over a main component whose drawable area has no size keeps
// no relative record: it would be a division by zero.
TEST_F(LayoutTest, NoRelativeRecordWithoutAReferenceSize)
{
    main->setSize(200, 50);
    Child("a", 100, 50);
    Child("b", 100, 50);
    // Without listening, emptying the main component below does not re-stack by itself, and
    // ApplyLayout is called by hand at a known moment.
    Layout& layout = Build("horizontal='true' listen-comps='false'", Items({"a", "b"}));
    layout.onAllGUILoaded();
    const auto& records = main->GetSmartChildren();
    // The record must exist first, so that its absence at the end shows that it was removed and
    // not that it was never made. Its x is 100 / 200 = 0.5.
    ASSERT_TRUE(records[1].relativeBounds.has_value());
    EXPECT_DOUBLE_EQ(records[1].relativeBounds->getX(), 0.5);
    main->SetBounds(juce::Rectangle<float>(0.0f, 0.0f, 0.0f, 0.0f));
    layout.ApplyLayout(true);
    // The absolute placement is still written. Only the relative one, which needs the reference
    // size, is dropped, and that for both items.
    EXPECT_DOUBLE_EQ(records[1].unscaledBounds.getX(), 100.0);
    EXPECT_FALSE(records[0].relativeBounds.has_value());
    EXPECT_FALSE(records[1].relativeBounds.has_value());
}

} // namespace
