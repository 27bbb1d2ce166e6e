// The positionner: named layouts applied by index through "UseLayout" or by a
// discrete parameter, positions kept as shares of the parent's size (with
// "PW" and "PH"), hidden components, and its build errors.
#include "actions/ActionBench.h"
#include "actions/layout/Positionner.h"
#include "actions/layout/PositionnerControlled.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Ondrel::JuceOndrelLib::Positionner;
using Ondrel::JuceOndrelLib::PositionnerControlled;
using OrvexTest::ActionBench;
using OrvexTest::FakeController;
using OrvexTest::FakeParameter;
using OrvexTest::RecordingComponent;

// Two children, A and B, in a parent of 400 x 200. The bench is declared before the references
// because they are bound to components it creates.
class PositionnerTest : public ::testing::Test {
protected:
    // "Mode" has two named values and serves as the layout choice, "Level" has none and so is not
    // discrete, and "Three" has three values to be set against a wrong number of layouts.
    PositionnerTest() : parent(bench.AddComponent("P")), a(bench.AddComponent("A")), b(bench.AddComponent("B"))
    {
        parent.setSize(400, 200);
        parent.addAndMakeVisible(a);
        parent.addAndMakeVisible(b);
        a.setBounds(10, 20, 30, 40);
        b.setBounds(50, 60, 30, 40);
        bench.Builder().mParameters = {FakeParameter{"Mode", {"wide", "narrow"}}, FakeParameter{"Level"},
                                       FakeParameter{"Three", {"1", "2", "3"}}};
    }
    static std::string Node(const std::string& attributes, const std::string& body)
    {
        return "<actions><positionner title='p' parent='P' " + attributes + ">" + body + "</positionner></actions>";
    }
    // The order of the items gives the indexes: wide is 0 and narrow is 1. The layout "empty" is
    // defined but not listed, so no index reaches it.
    static constexpr const char* kLayouts =
        "<layout name='wide'><component name='A' x='PW-100' y='10'/><component name='B' center-x='200' "
        "hide='true'/></layout>"
        "<layout name='narrow'><component name='A' x='5' center-y='100'/></layout>"
        "<layout name='empty'/>"
        "<layouts><item name='wide'/><item name='narrow'/></layouts>";

    ActionBench bench;
    RecordingComponent& parent;
    RecordingComponent& a;
    RecordingComponent& b;
};

TEST_F(PositionnerTest, UseLayoutAppliesTheNamedLayoutByIndex)
{
    bench.Build(Node("", kLayouts));
    auto& positionner = bench.Action<Positionner>("p");
    EXPECT_EQ(bench.Shared().mNumericConstants.at("PW"), 400.0) << "PW and PH stay set after the build";
    EXPECT_EQ(bench.Shared().mNumericConstants.at("PH"), 200.0);
    bench.Call<void(int)>(positionner, "UseLayout", 1);
    // y = 100 - 40 / 2 = 80, as the component is 40 high. The width and height are not named in
    // the layout and stay.
    EXPECT_EQ(a.getBounds(), juce::Rectangle<int>(5, 80, 30, 40)) << "narrow: the centre at 100";
    bench.Call<void(int)>(positionner, "UseLayout", 0);
    // The expression PW-100 is 400 - 100 = 300 for this parent.
    EXPECT_EQ(a.getBounds(), juce::Rectangle<int>(300, 10, 30, 40)) << "wide: 100 pixels left of the right edge";
    EXPECT_FALSE(b.isVisible());
    // x = 200 - 30 / 2 = 185, and y stays at 60 because the layout gives none. A component that
    // the layout hides is still placed.
    EXPECT_EQ(b.getBounds(), juce::Rectangle<int>(185, 60, 30, 40)) << "hidden, its size kept";
    // Indexes past the end or below 0 do nothing: the wide layout stays in place.
    for (int index : {2, -1}) {
        positionner.UseLayout(index);
        EXPECT_EQ(a.getPosition(), juce::Point<int>(300, 10)) << index;
    }
}

// Items are references by name, so one layout may appear at several indexes. Index 2 names the
// same layout as index 0 and moves A to x 0, while its y of 20 is kept.
TEST_F(PositionnerTest, TwoItemsMayNameOneLayoutAndAnEmptyLayoutMovesNothing)
{
    bench.Build(Node("", "<layout name='wide'><component name='A' x='0'/></layout><layout name='empty'/>"
                         "<layouts><item name='wide'/><item name='empty'/><item name='wide'/></layouts>"));
    auto& positionner = bench.Action<Positionner>("p");
    positionner.UseLayout(1);
    EXPECT_EQ(a.getPosition(), juce::Point<int>(10, 20));
    positionner.UseLayout(2);
    EXPECT_EQ(a.getPosition(), juce::Point<int>(0, 20));
}

// With a param attribute the same node builds the controlled form, which takes its layout from the
// parameter's index. Both the loading and a resize of the parent apply the current layout again.
TEST_F(PositionnerTest, AParameterChoosesTheLayoutAndResizesReapplyIt)
{
    bench.Build(Node("param='Mode'", kLayouts));
    auto& positionner = bench.Action<PositionnerControlled>("p");
    positionner.onAllGUILoaded();
    EXPECT_EQ(a.getPosition(), juce::Point<int>(300, 10));
    parent.setSize(800, 200);
    // The resize is reported by hand. x 300 was kept as 300 / 400 = 0.75 of the width, which makes
    // 600 of 800.
    positionner.onSmartComponentResized(&parent);
    EXPECT_EQ(a.getPosition(), juce::Point<int>(600, 10)) << "the same share of the wider parent";
    dynamic_cast<FakeController&>(positionner.GetParameterController(0)).SetIndexFromHost(1);
    positionner.UpdateViewFromModel(0);
    // x 5 of 400 becomes 10 of 800. The height has not changed, so the centre stays at 100 and the
    // top at 80.
    EXPECT_EQ(a.getPosition(), juce::Point<int>(10, 80)) << "narrow's share of the wider parent";
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    EXPECT_FALSE(positionner.GetSlot("UseLayout", info)) << "no slot on the controlled form";
}

// Positions are shares of the parent's size, so there is nothing to work them out from once B is
// taken out of its parent; hiding does not depend on it.
TEST_F(PositionnerTest, AComponentWithoutAParentIsOnlyShownOrHidden)
{
    bench.Build(Node("", kLayouts));
    auto& positionner = bench.Action<Positionner>("p");
    parent.removeChildComponent(&b);
    b.setVisible(true);
    positionner.UseLayout(0);
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(b.getPosition(), juce::Point<int>(50, 60));
}

// A missing layouts element is an error of its own, as the last row shows, so the rows on
// duplicates and on the unknown component carry an empty one. "Three" has three values against two
// items, which is refused although both items name a valid layout.
TEST_F(PositionnerTest, BuildErrorsTable)
{
    const struct {
        std::string node, error;
    } cases[] = {
        {"<actions><positionner title='p' parent='x'/></actions>", "p: Component x not found."},
        {Node("", "<layout name='wide'/><layout name='wide'/><layouts/>"), "[Positionner] p - layout wide already found"},
        {Node("", "<layout name='wide'><component name='A'/><component name='A'/></layout><layouts/>"),
         "[Positionner] p - layout wide - component A already found"},
        {Node("", "<layout name='wide'><component name='c'/></layout><layouts/>"),
         "Component c not found for Positionner p"},
        {Node("", "<layout name='wide'/><layouts><item name='narrow'/></layouts>"),
         "[Positionner] p - layout narrow not found"},
        {Node("param='Level'", "<layout name='wide'/><layouts><item name='wide'/></layouts>"),
         "[Positionner] p : associated parameter should be discrete"},
        {Node("param='Three'", "<layout name='wide'/><layouts><item name='wide'/><item name='wide'/></layouts>"),
         "[Positionner] p : expected 3 layouts children"},
        {Node("", "<layout name='wide'/>"), "Node (layouts) required not defined"},
    };
    for (const auto& c : cases) {
        const std::string error = bench.BuildError(c.node);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
