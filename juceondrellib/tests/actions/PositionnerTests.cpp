// Positionners: layouts chosen by index or by a discrete parameter, places
// kept as fractions of the parent, visibility, and the declaration errors.
#include "ParamStateTestSupport.h"
#include "actions/ActionBench.h"
#include "actions/Positionner.h"
#include "actions/PositionnerControlled.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Positionner;
using Ondrel::JuceOndrelLib::PositionnerControlled;
namespace DUIP = Ondrel::JuceOndrelLib::DeclarativeUI;

// Parent "p" 400 x 200 holding "a" and "b" (50 x 20 at 10, 10); "loose" has no parent.
class PositionnerBench : public ActionBench {
public:
    // The references bind in the order the members are declared. loose is registered like the
    // others but is not added to p below, which is what sets it apart.
    PositionnerBench() : p(AddComponent("p")), a(AddComponent("a")), b(AddComponent("b")), loose(AddComponent("loose"))
    {
        p.setBounds(0, 0, 400, 200);
        for (DUIP::SmartComponent* child : {&a, &b}) {
            child->setBounds(10, 10, 50, 20);
            p.addAndMakeVisible(*child);
        }
        loose.setBounds(5, 5, 10, 10);
    }
    // The attributes go into the tag as written, so passing a value replaces the default
    // parent='p' and has to name a parent itself.
    Positionner& Make(const std::string& body, const std::string& attributes = "parent='p'")
    {
        Build("<actions><positionner title='pos' " + attributes + ">" + body + "</positionner></actions>");
        return Action<Positionner>("pos");
    }
    // Goes through the slot name and its signature, as a connected signal would, and looks the
    // action up again on each call.
    void UseLayout(int index) { Call<void(int)>(Action<Positionner>("pos"), "UseLayout", index); }

    DUIP::SmartComponent& p;
    DUIP::SmartComponent& a;
    DUIP::SmartComponent& b;
    DUIP::SmartComponent& loose;
};

// An index counts the items of the layouts list, not the layout declarations: 0 is wide, 1 narrow,
// 2 wide again and 3 empty. PW stands for the parent's width, so PW-100 gives 300 in a parent 400
// wide.
const std::string kWideNarrow = "<layout name='wide'><component name='a' x='PW-100' y='50'/>"
                                "<component name='b' center-x='200' hide='true'/></layout>"
                                "<layout name='narrow'><component name='a' x='20' center-y='100'/>"
                                "<component name='b' x='0' y='0'/></layout>"
                                "<layout name='empty'/>"
                                "<layouts><item name='wide'/><item name='narrow'/><item name='wide'/>"
                                "<item name='empty'/></layouts>";

TEST(Positionner, LayoutsAppliedByIndex)
{
    PositionnerBench bench;
    bench.Make(kWideNarrow);
    EXPECT_EQ(bench.Shared().mNumericConstants.at("PW"), 400.0) << "left set after the build";
    EXPECT_EQ(bench.Shared().mNumericConstants.at("PH"), 200.0);
    EXPECT_EQ(bench.a.getBounds(), juce::Rectangle<int>(10, 10, 50, 20)) << "nothing applied at build";

    bench.UseLayout(1);
    // center-y='100' with a height of 20 gives a top of 100 - 10 = 90.
    EXPECT_EQ(bench.a.getBounds(), juce::Rectangle<int>(20, 90, 50, 20));
    EXPECT_EQ(bench.b.getBounds(), juce::Rectangle<int>(0, 0, 50, 20));
    EXPECT_TRUE(bench.b.isVisible());
    bench.UseLayout(0);
    EXPECT_EQ(bench.a.getBounds(), juce::Rectangle<int>(300, 50, 50, 20)) << "100 left of the parent's right edge";
    // center-x='200' with a width of 50 gives 200 - 25 = 175. The layout names no y for b, and the
    // 10 is the y it had at build, not the 0 that narrow has just given it. A coordinate left out
    // therefore does not depend on the layout used before.
    EXPECT_EQ(bench.b.getBounds(), juce::Rectangle<int>(175, 10, 50, 20)) << "centred, its y as it was";
    EXPECT_FALSE(bench.b.isVisible()) << "hidden, same size";
    // Moves a to x 20 first; otherwise the 300 checked next could be left over from index 0.
    bench.UseLayout(1);
    bench.UseLayout(2);
    EXPECT_EQ(bench.a.getX(), 300) << "a second item naming the same layout";
    // 3 selects the layout without components, 4 is one past the end of the four items and -1 is
    // below the start. None of them may move a or show b, which stay as index 2 left them.
    for (int index : {3, 4, -1}) {
        bench.UseLayout(index);
        EXPECT_EQ(bench.a.getX(), 300) << index;
        EXPECT_FALSE(bench.b.isVisible()) << index;
    }
}

TEST(Positionner, AComponentWithoutParentIsOnlyShownOrHidden)
{
    PositionnerBench bench;
    // hide takes '1' as well as 'true'. The x of 100 has no effect, since there is no parent to
    // take a fraction of.
    bench.Make("<layout name='l'><component name='loose' x='100' hide='1'/></layout><layouts><item name='l'/></layouts>");
    bench.UseLayout(0);
    EXPECT_FALSE(bench.loose.isVisible());
    EXPECT_EQ(bench.loose.getBounds(), juce::Rectangle<int>(5, 5, 10, 10));
}

TEST(Positionner, AParentWithoutWidthGivesZeroRatios)
{
    PositionnerBench bench;
    // The width is zero while the layout is read, so x='30' cannot be turned into a fraction and
    // becomes 0, while y='40' becomes 40 / 200 = 0.2.
    bench.p.setSize(0, 200);
    bench.Make("<layout name='l'><component name='a' x='30' y='40'/></layout><layouts><item name='l'/></layouts>");
    // The width is restored before the layout is used: x is then 0 * 400 = 0 and y is 0.2 * 200 =
    // 40. The 30 is not recovered.
    bench.p.setSize(400, 200);
    bench.UseLayout(0);
    EXPECT_EQ(bench.a.getPosition(), juce::Point<int>(0, 40));
}

TEST(Positionner, DeclarationErrors)
{
    struct Case {
        std::string attributes;
        std::string body;
        std::string error;
    };
    const std::string list = "<layouts><item name='wide'/></layouts>";
    // Each case expects one exact message. The first also lists a layout that is not declared, yet
    // the unknown parent is what gets reported. In the last, the first item resolves and the
    // second does not.
    const std::vector<Case> cases{
        {"parent='x'", list, "pos: Component x not found."},
        {"parent='p'", "<layout name='wide'/><layout name='wide'/>" + list, "[Positionner] pos - layout wide already found"},
        {"parent='p'", "<layout name='wide'><component name='a'/><component name='a'/></layout>" + list,
         "[Positionner] pos - layout wide - component a already found"},
        {"parent='p'", "<layout name='wide'><component name='c'/></layout>" + list,
         "Component c not found for Positionner pos"},
        {"parent='p'", "<layout name='wide'/><layouts><item name='wide'/><item name='narrow'/></layouts>",
         "[Positionner] pos - layout narrow not found"},
    };
    for (const Case& test : cases) {
        PositionnerBench bench;
        EXPECT_EQ(bench.BuildError("<actions><positionner title='pos' " + test.attributes + ">" + test.body +
                                   "</positionner></actions>"),
                  test.error);
    }
    PositionnerBench bench;
    // Compared as a prefix, so text after the node name does not matter.
    EXPECT_EQ(bench.BuildError("<actions><positionner title='pos' parent='p'><layout name='wide'/></positionner></actions>")
                  .rfind("Node (layouts) required not defined", 0),
              0u);
}

// "Mode" (wide, narrow), "Three" (three items), "Knob" (continuous); parent "p" 400 x 200 with "c".
class ControlledPositionnerTest : public ::testing::Test {
protected:
    // Call it once per test: the parameters are appended to the store each time. They are added
    // before the build so that the param attribute can find them by name.
    bool Try(const std::string& param, const std::string& items = "<item name='wide'/><item name='narrow'/>")
    {
        // Add returns the index in the store, which the tests later use to write to this
        // parameter.
        mode = bench.Add("Mode", {"wide", "narrow"});
        bench.Add("Three", {"1", "2", "3"});
        bench.Add("Knob");
        return bench.BuildWith("<smartcomponent title='p' x='0' y='0' w='400' h='200'>"
                               "<smartcomponent title='c' x='10' y='10' w='50' h='20'/></smartcomponent>",
                               "<positionner title='pos' parent='p' param='" + param + "'>"
                               "<layout name='wide'><component name='c' x='PW-100' y='0'/></layout>"
                               "<layout name='narrow'><component name='c' x='0' y='0' hide='true'/></layout>"
                               "<layouts>" + items + "</layouts></positionner>");
    }
    // at throws for an unknown name. BuildWith clears the map, so look components up after Try.
    DUIP::SmartComponent& Component(const std::string& name) { return *bench.Shared().mComponents.at(name); }

    ParamStateBench bench;
    int mode = -1;
};

TEST_F(ControlledPositionnerTest, FollowsTheParameterAndTheParentsSize)
{
    ASSERT_TRUE(Try("Mode")) << bench.Error();
    // Action throws unless the object really is a PositionnerControlled, so this line also checks
    // which class a positionner with a param attribute creates.
    auto& action = bench.Action<PositionnerControlled>("pos");
    DUIP::SmartComponent& c = Component("c");
    // No write and no slot call came before this: wide puts c at 400 - 100 = 300.
    EXPECT_EQ(c.getX(), 300) << "applied once the GUI is loaded";
    // With two items the store rounds 1.0 * (2 - 1) to index 1, which is narrow, and then tells
    // the bindings. A write from outside has no writer to leave out.
    bench.mStore.WriteFromOutside(mode, 1.0f);
    EXPECT_FALSE(c.isVisible());
    bench.mStore.WriteFromOutside(mode, 0.0f);
    EXPECT_TRUE(c.isVisible());
    // The resize alone re-applies the layout, without a parameter write: 300 / 400 = 0.75, and
    // 0.75 * 800 = 600.
    Component("p").setSize(800, 200);
    EXPECT_EQ(c.getX(), 600) << "the same ratio of the wider parent";
    DUIP::SignalInfo info;
    EXPECT_FALSE(action.GetSlot("UseLayout", info)) << "driven by its parameter only";
}

TEST_F(ControlledPositionnerTest, TheParameterMustMatchTheList)
{
    // Knob was added without items, so it has no discrete positions to match with layouts.
    EXPECT_FALSE(Try("Knob"));
    EXPECT_NE(bench.Error().find("[Positionner] pos : associated parameter should be discrete"), std::string::npos)
        << bench.Error();
}

TEST_F(ControlledPositionnerTest, TheItemCountMustMatchTheList)
{
    // The 3 in the message is the parameter's item count; the default list has two entries.
    EXPECT_FALSE(Try("Three"));
    EXPECT_NE(bench.Error().find("[Positionner] pos : expected 3 layouts children"), std::string::npos) << bench.Error();
}

} // namespace
