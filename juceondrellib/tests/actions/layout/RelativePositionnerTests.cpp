// The relative positionner: a target glued to a side of a reference, shifted
// by a share of its size, taking the reference's size and visibility, the
// first rule whose condition is visible, and its build errors.
#include "actions/ActionBench.h"
#include "actions/layout/RelativePositionner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Ondrel::JuceOndrelLib::RelativePositionner;
using OrvexTest::ActionBench;
using OrvexTest::RecordingComponent;

// Four components in one parent: the target T, two references R and O to choose between, and C,
// whose visibility decides whether a rule applies.
class RelativePositionnerTest : public ::testing::Test {
protected:
    RelativePositionnerTest()
        : target(bench.AddComponent("T")), reference(bench.AddComponent("R")), other(bench.AddComponent("O")),
          condition(bench.AddComponent("C"))
    {
        parent.setSize(400, 400);
        // All four start visible, so a test that needs one hidden must hide it. C is given no
        // bounds, as it is only asked whether it is visible.
        for (RecordingComponent* component : {&target, &reference, &other, &condition})
            parent.addAndMakeVisible(component);
        target.setBounds(10, 10, 40, 20);
        reference.setBounds(100, 100, 80, 60);
        other.setBounds(300, 300, 50, 50);
    }
    // The body goes on inside the opening tag, so it must close that tag itself: it begins with
    // ">" when only rules follow and ends with ">" when it gives attributes. The rules then run
    // once, as after loading.
    RelativePositionner& Build(const std::string& body)
    {
        bench.Build("<actions><relative-positionner title='r' comp='T' " + body + "</relative-positionner></actions>");
        auto& action = bench.Action<RelativePositionner>("r");
        action.onAllGUILoaded();
        return action;
    }

    ActionBench bench;
    juce::Component parent;
    RecordingComponent& target;
    RecordingComponent& reference;
    RecordingComponent& other;
    RecordingComponent& condition;
};

TEST_F(RelativePositionnerTest, PlacesTheTargetBySideOffsetAndSizeTable)
{
    // The offset is a share of the target's own size along the chosen direction. For the bottom
    // row, 160 + 0.5 * 20 = 170; for the right row, 180 - 0.25 * 40 = 170. Without adapt_size the
    // other axis is untouched; with it, the target takes the reference's place and extent on that
    // axis, such as y 100 and height 60 in the last row.
    const struct {
        std::string attributes;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {"direction='bottom' offset='0.5'", {10, 170, 40, 20}}, // top edge half its height below the bottom edge
        {"", {10, 80, 40, 20}},                                  // top: its bottom edge on the reference's top
        {"direction='top' adapt_size='1'", {100, 80, 80, 20}},
        {"direction='left'", {60, 10, 40, 20}},
        {"direction='right' adapt_size='true' offset='-0.25'", {170, 100, 40, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // A fresh bench for each row, so that the target starts from the same bounds and no
        // earlier rule still moves it.
        ActionBench local;
        RecordingComponent& t = local.AddComponent("T");
        RecordingComponent& r = local.AddComponent("R");
        juce::Component holder;
        holder.addAndMakeVisible(t);
        holder.addAndMakeVisible(r);
        t.setBounds(10, 10, 40, 20);
        r.setBounds(100, 100, 80, 60);
        local.Build("<actions><relative-positionner title='r' comp='T' reference_comp='R' " + c.attributes +
                    "/></actions>");
        local.Action<RelativePositionner>("r").onAllGUILoaded();
        EXPECT_EQ(t.getBounds(), c.bounds);
    }
}

// The rules are tried in order, and the second has no condition, so it serves as the fallback. C
// is hidden before the build because the build helper already runs the rules.
TEST_F(RelativePositionnerTest, TheFirstRuleWhoseConditionIsVisibleApplies)
{
    condition.setVisible(false);
    Build("><condition reference_comp='O' direction='bottom' if_comp='C'/>"
          "<condition reference_comp='R' direction='bottom'/>");
    // R ends at 100 + 60 = 160. Below, O ends at 300 + 50 = 350. The target's x stays at 10 in
    // both cases.
    EXPECT_EQ(target.getPosition(), juce::Point<int>(10, 160)) << "the second rule";
    condition.setVisible(true); // its showing notification runs the rules
    EXPECT_EQ(target.getPosition(), juce::Point<int>(10, 350)) << "the first takes over";
}

// No rule is run by hand after the build: the changes of the reference itself drive the target.
// While both are hidden a move of the reference is not followed, and showing it again catches up
// in one step, to 200 + 60 = 260.
TEST_F(RelativePositionnerTest, VisibilityFollowsTheReferenceUnlessTold)
{
    Build("reference_comp='R' direction='bottom'>");
    reference.setVisible(false);
    EXPECT_FALSE(target.isVisible());
    EXPECT_EQ(target.getPosition(), juce::Point<int>(10, 160)) << "hidden, it keeps its place";
    reference.setBounds(100, 200, 80, 60);
    EXPECT_EQ(target.getPosition(), juce::Point<int>(10, 160));
    reference.setVisible(true);
    EXPECT_TRUE(target.isVisible());
    EXPECT_EQ(target.getPosition(), juce::Point<int>(10, 260));
}

// Both rules have no condition and leave the visibility alone. A hidden target makes the first one
// count as done without moving anything, so the second is not tried either.
TEST_F(RelativePositionnerTest, AHiddenTargetCountsAsPlaced)
{
    target.setVisible(false);
    RelativePositionner& action = Build("><condition reference_comp='R' adapt_visibility='false'/>"
                                        "<condition reference_comp='O' adapt_visibility='false'/>");
    EXPECT_EQ(target.getPosition(), juce::Point<int>(10, 10)) << "no rule moves it";
    reference.setVisible(false);
    EXPECT_FALSE(target.isVisible());
    target.setVisible(true);
    action.RunRules();
    // The first rule's place, 100 - 20 = 80; the second would give 300 - 20 = 280.
    EXPECT_EQ(target.getPosition(), juce::Point<int>(10, 80)) << "a hidden reference does not hide it";
    EXPECT_TRUE(target.isVisible());
}

// The reference is owned by the test and not by the bench, so that it can be destroyed while the
// action still exists. Its entry leaves the shared map first, or the map would keep a pointer to a
// destroyed component.
TEST_F(RelativePositionnerTest, AWatchedComponentThatGoesMakesItInert)
{
    ActionBench local;
    RecordingComponent& t = local.AddComponent("T");
    std::vector<std::string> calls;
    auto r = std::make_unique<RecordingComponent>("R", calls);
    local.Shared().mComponents.emplace("R", r.get());
    t.setBounds(10, 10, 40, 20);
    local.Build("<actions><relative-positionner title='r' comp='T' reference_comp='R'/></actions>");
    auto& action = local.Action<RelativePositionner>("r");
    local.Shared().mComponents.erase("R");
    r.reset();
    // The rules have not run before this point, so the target is still at its first position, and
    // the slot below must leave it there.
    EXPECT_TRUE(action.IsDisabled());
    local.Call<void()>(action, "reposition");
    EXPECT_EQ(t.getPosition(), juce::Point<int>(10, 10));
}

// The side, the offset and the visibility option need a reference to act on, so giving an offset
// or adapt_visibility without reference_comp is an error. Naming the target alone is not, as the
// build after the table shows.
TEST_F(RelativePositionnerTest, BuildErrorsTable)
{
    const struct {
        std::string attributes, error;
    } cases[] = {
        {"comp='T' reference_comp='R' direction='up'", "Direction up unknown for Positionner r"},
        {"comp='T' offset='1'", "reference_comp is mandatory for repositionner r"},
        {"comp='T' adapt_visibility='0'", "reference_comp is mandatory for repositionner r"},
        {"comp='x'", "Component x not found for Positionner r"},
        {"comp='T' reference_comp='x'", "Component x not found for Positionner r"},
        {"comp='T' reference_comp='R' if_comp='x'", "Component x not found for Positionner r"},
        {"", "Attribute (comp) required not defined"},
    };
    for (const auto& c : cases) {
        const std::string error = bench.BuildError("<actions><relative-positionner title='r' " + c.attributes +
                                                   "/></actions>");
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A rule with nothing to follow is accepted and touches nothing.
    Build(">");
    EXPECT_EQ(target.getBounds(), juce::Rectangle<int>(10, 10, 40, 20));
}

} // namespace
