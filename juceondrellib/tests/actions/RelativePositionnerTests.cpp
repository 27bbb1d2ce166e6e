// Relative positionners: a target glued to a side of a reference, rules
// guarded by condition components, size and visibility taken over, and the
// declaration errors.
#include "actions/ActionBench.h"
#include "actions/RelativePositionner.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::RelativePositionner;
namespace DUIR = Ondrel::JuceOndrelLib::DeclarativeUI;

// In one parent: reference "r" 100 x 40 at (200, 100), "r2" 60 x 30 at (20, 20),
// target "t" 50 x 20 at (0, 0), condition "cond" (hidden).
class RelativeBench : public ActionBench {
public:
    RelativeBench()
        : parent(AddComponent("parent")), r(AddComponent("r")), r2(AddComponent("r2")), t(AddComponent("t")),
          cond(AddComponent("cond"))
    {
        parent.setBounds(0, 0, 600, 400);
        r.setBounds(200, 100, 100, 40);
        r2.setBounds(20, 20, 60, 30);
        t.setBounds(0, 0, 50, 20);
        for (DUIR::SmartComponent* child : {&r, &r2, &t, &cond})
            parent.addAndMakeVisible(*child);
        // Has to come after the loop, because addAndMakeVisible has just shown cond. Tests rely on
        // the guarded rule being off at the start.
        cond.setVisible(false);
    }
    // The target is fixed to t here; tests that need another one build their XML themselves.
    RelativePositionner& Make(const std::string& attributes, const std::string& body = {})
    {
        Build("<actions><relative-positionner title='rp' comp='t' " + attributes + ">" + body +
              "</relative-positionner></actions>");
        return Action<RelativePositionner>("rp");
    }
    // Calls the slot by name, so placement happens at a moment the test chooses.
    void Reposition() { Call<void()>(Action<RelativePositionner>("rp"), "reposition"); }

    DUIR::SmartComponent& parent;
    DUIR::SmartComponent& r;
    DUIR::SmartComponent& r2;
    DUIR::SmartComponent& t;
    DUIR::SmartComponent& cond;
};

TEST(RelativePositionner, SidesOffsetsAndSizes)
{
    struct Case {
        std::string attributes;
        juce::Rectangle<int> bounds;
    };
    // The offset counts in target sizes along the chosen side: bottom gives 100 + 40 + 0.5 * 20 =
    // 150, right gives 200 + 100 - 0.5 * 50 = 275. Without a direction the target goes on top, at
    // 100 - 20 = 80. The other axis is left alone unless adapt_size is on, which takes both
    // position and size on that axis from the reference.
    const std::vector<Case> cases{
        {"reference_comp='r' direction='bottom' offset='0.5'", {0, 150, 50, 20}},
        {"reference_comp='r'", {0, 80, 50, 20}},
        {"reference_comp='r' direction='top' adapt_size='true'", {200, 80, 100, 20}},
        {"reference_comp='r' direction='left'", {150, 0, 50, 20}},
        {"reference_comp='r' direction='right' offset='-0.5' adapt_size='1'", {275, 100, 50, 40}},
    };
    for (const Case& test : cases) {
        RelativeBench bench;
        bench.Make(test.attributes);
        EXPECT_EQ(bench.t.getBounds(), juce::Rectangle<int>(0, 0, 50, 20)) << "nothing placed at build";
        bench.Reposition();
        EXPECT_EQ(bench.t.getBounds(), test.bounds) << test.attributes;
    }
}

TEST(RelativePositionner, TheFirstRuleWhoseConditionShowsApplies)
{
    RelativeBench bench;
    bench.Make("", "<condition reference_comp='r' direction='bottom' if_comp='cond'/>"
                   "<condition reference_comp='r2' direction='right'/>");
    bench.Reposition();
    // Right of r2 is x 20 + 60 = 80; y stays at 0.
    EXPECT_EQ(bench.t.getPosition(), juce::Point<int>(80, 0)) << "the condition is hidden: the second rule";
    bench.cond.setVisible(true);
    bench.Reposition();
    // Below r is y 100 + 40 = 140. The x of 80 remains from the earlier rule, since a bottom rule
    // does not touch x.
    EXPECT_EQ(bench.t.getPosition(), juce::Point<int>(80, 140)) << "the first rule takes over";
    // The reference's own moves re-apply the rule.
    bench.r.setTopLeftPosition(200, 200);
    // 200 + 40 = 240, reached without a call to Reposition.
    EXPECT_EQ(bench.t.getY(), 240);
}

TEST(RelativePositionner, Visibility)
{
    {
        RelativeBench bench;
        bench.Make("reference_comp='r' direction='bottom'");
        // Places the target while the reference still shows, so the later check can tell that
        // hiding does not send it back.
        bench.Reposition();
        bench.r.setVisible(false);
        bench.Reposition();
        EXPECT_FALSE(bench.t.isVisible()) << "follows the reference";
        EXPECT_EQ(bench.t.getPosition(), juce::Point<int>(0, 140)) << "and keeps its place";
    }
    {
        RelativeBench bench;
        bench.Make("reference_comp='r' direction='bottom' adapt_visibility='false'");
        bench.r.setVisible(false);
        // With adapt_visibility off a hidden reference still serves as an anchor: t stays visible
        // and is placed at 100 + 40 = 140.
        bench.Reposition();
        EXPECT_TRUE(bench.t.isVisible());
        EXPECT_EQ(bench.t.getY(), 140);
    }
    {
        // A hidden target counts as applied: the second rule is not tried.
        RelativeBench bench;
        bench.Make("", "<condition reference_comp='r' adapt_visibility='false'/>"
                       "<condition reference_comp='r2' direction='right'/>");
        bench.t.setVisible(false);
        bench.Reposition();
        // The first rule would have put t at y -> 80 and the second at x 80, so the origin shows
        // that neither placed it.
        EXPECT_EQ(bench.t.getPosition(), juce::Point<int>(0, 0));
    }
}

TEST(RelativePositionner, WithoutReferenceOrAfterADeletionNothingMoves)
{
    RelativeBench bench;
    // Neither a reference nor a condition is given, and this still builds; the action simply has
    // nothing to apply.
    bench.Make("");
    bench.Reposition();
    EXPECT_EQ(bench.t.getBounds(), juce::Rectangle<int>(0, 0, 50, 20));

    RelativeBench other;
    // Owned by the test so that it can be destroyed while the action still refers to it.
    auto watched = std::make_unique<DUIR::SmartComponent>("w");
    other.parent.addAndMakeVisible(*watched);
    other.Shared().mComponents.emplace("w", watched.get());
    auto& action = other.Make("reference_comp='w' direction='bottom'");
    // The map entry goes first, so no dangling pointer stays behind when the component is deleted.
    other.Shared().mComponents.erase("w");
    watched.reset();
    // The action notices the deletion without a call to the slot.
    EXPECT_TRUE(action.IsDisabled());
    other.Reposition();
    EXPECT_EQ(other.t.getBounds(), juce::Rectangle<int>(0, 0, 50, 20));
}

TEST(RelativePositionner, DeclarationErrors)
{
    struct Case {
        std::string attributes;
        std::string error;
    };
    // An offset or adapt_visibility without reference_comp is an error, unlike a tag with neither,
    // which builds. A condition component is looked up as strictly as the reference and gives the
    // same message.
    const std::vector<Case> cases{
        {"reference_comp='r' direction='up'", "Direction up unknown for Positionner rp"},
        {"offset='1'", "reference_comp is mandatory for repositionner rp"},
        {"adapt_visibility='true'", "reference_comp is mandatory for repositionner rp"},
        {"reference_comp='x'", "Component x not found for Positionner rp"},
        {"reference_comp='r' if_comp='x'", "Component x not found for Positionner rp"},
    };
    for (const Case& test : cases) {
        RelativeBench bench;
        EXPECT_EQ(bench.BuildError("<actions><relative-positionner title='rp' comp='t' " + test.attributes +
                                   "/></actions>"),
                  test.error);
    }
    RelativeBench bench;
    // The loop above fixes comp to t, so an unknown target needs its own build. It is worded like
    // an unknown reference.
    EXPECT_EQ(bench.BuildError("<actions><relative-positionner title='rp' comp='x'/></actions>"),
              "Component x not found for Positionner rp");
}

} // namespace
