// The mouse dispatcher: presses, drags and releases on a mask passed on to
// the popup-click or left-click targets, front order during drags, masks that
// click on the release, a mask that goes, and the declaration errors.
#include "ButtonTestSupport.h"
#include "actions/ActionBench.h"
#include "actions/MouseDispatcher.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MouseDispatcher;
namespace DUIM = Ondrel::JuceOndrelLib::DeclarativeUI;

// Records the JUCE mouse handlers it is given as "<name>.down" / ".up" / ".drag".
class MouseTarget : public DUIM::SmartComponent {
public:
    // The log is held by reference and shared by the targets of one bench, so its entries show the
    // order of calls across targets, not just within one.
    MouseTarget(const std::string& title, std::vector<std::string>& log) : SmartComponent(title), mLog(log) {}
    void mouseDown(const juce::MouseEvent&) override { Record("down"); }
    void mouseUp(const juce::MouseEvent&) override { Record("up"); }
    void mouseDrag(const juce::MouseEvent&) override
    {
        Record("drag");
        // JUCE keeps the front-most sibling last in the child list, so this notes whether the
        // target was in front at the moment its own drag arrived. A later drag overwrites the
        // answer.
        frontWhileDragged = getParentComponent()->getChildren().getLast() == this;
    }
    bool frontWhileDragged = false;

private:
    void Record(const std::string& what) { mLog.push_back(getName().toStdString() + "." + what); }
    std::vector<std::string>& mLog;
};

const juce::ModifierKeys kLeft(juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys kRight(juce::ModifierKeys::rightButtonModifier);
// One event that carries the left button and ctrl together, used to reach popup and left-click
// targets with a single press.
const juce::ModifierKeys kCtrlLeft(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kMiddle(juce::ModifierKeys::middleButtonModifier);

// Mask "mask" over targets "l1", "pop", "l2" ("pop" takes the popup clicks), all in "holder".
class DispatcherBench : public ActionBench {
public:
    explicit DispatcherBench(bool clickOnPress = true)
    {
        holder.setBounds(0, 0, 300, 100);
        for (const char* title : {"l1", "pop", "l2"}) {
            targets.push_back(std::make_unique<MouseTarget>(title, log));
            holder.addAndMakeVisible(*targets.back());
            // The XML names are resolved through this map, which holds plain pointers while the
            // bench keeps ownership. A test that destroys a component has to erase its entry
            // first.
            Shared().mComponents.emplace(title, targets.back().get());
        }
        mask = std::make_unique<DUIM::SmartComponent>("mask");
        mask->mClickOnMouseDown = clickOnPress;
        // Added after the targets, so the mask starts as the front child, with l1, pop and l2
        // behind it in that order.
        holder.addAndMakeVisible(*mask);
        Shared().mComponents.emplace("mask", mask.get());
    }
    MouseDispatcher& Make(const std::string& children = "<smartcomponent title='l1' event_type='left'/>"
                                                        "<smartcomponent title='pop' event_type='right_click'/>"
                                                        "<smartcomponent title='l2' event_type=''/>")
    {
        Build("<actions><mouse_dispatcher title='md' mask-name='mask'>" + children + "</mouse_dispatcher></actions>");
        return Action<MouseDispatcher>("md");
    }
    std::vector<std::string> Press(juce::ModifierKeys mods)
    {
        mask->mouseDown(MouseAt(*mask, mods));
        // Handing back the log and leaving it empty means each call returns the events of its own
        // press. Events sent to the mask directly, such as a release, stay in log for the test to
        // read.
        return std::exchange(log, {});
    }

    DUIM::SmartComponent holder{"holder"};
    // Declared before the targets because they refer to it: members go in reverse order, so the
    // log outlives them, and holder outlives its children.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<MouseTarget>> targets;
    std::unique_ptr<DUIM::SmartComponent> mask;
};

using Strings = std::vector<std::string>;

TEST(MouseDispatcher, PressesReachTheTargetsOfTheirButton)
{
    DispatcherBench bench;
    MouseDispatcher& dispatcher = bench.Make();
    ASSERT_EQ(dispatcher.GetTargets().size(), 3u);
    // Targets keep the order of the declaration, so index 2 is l2, the child with the empty
    // event_type.
    EXPECT_EQ(dispatcher.GetTargets()[2].eventType, MouseDispatcher::kLeftClicks) << "an empty event type: left";
    EXPECT_EQ(bench.Press(kLeft), (Strings{"l1.down", "l2.down"}));
    EXPECT_EQ(bench.Press(kRight), (Strings{"pop.down"}));
    // pop is declared between l1 and l2 yet is called ahead of both, so the popup group is served
    // as a whole before the left-click group.
    EXPECT_EQ(bench.Press(kCtrlLeft), (Strings{"pop.down", "l1.down", "l2.down"})) << "popup targets first";
    EXPECT_EQ(bench.Press(kMiddle), Strings{});
    // The last Press emptied the log, so what follows holds the release alone.
    bench.mask->mouseUp(MouseAt(*bench.mask, kLeft));
    EXPECT_EQ(bench.log, (Strings{"l1.up", "l2.up"}));
}

TEST(MouseDispatcher, DragsBringEachTargetForwardThenTheMask)
{
    DispatcherBench bench;
    bench.Make();
    // No press comes first: the buttons carried by the drag event itself choose the targets.
    bench.mask->mouseDrag(MouseAt(*bench.mask, kLeft));
    EXPECT_EQ(bench.log, (Strings{"l1.drag", "l2.drag"}));
    // Two siblings cannot be in front at once, and neither target started there. Both flags being
    // true therefore means each was raised just before its own drag was passed on.
    EXPECT_TRUE(bench.targets[0]->frontWhileDragged);
    EXPECT_TRUE(bench.targets[2]->frontWhileDragged);
    EXPECT_EQ(bench.holder.getChildren().getLast(), bench.mask.get()) << "the mask in front again";
}

TEST(MouseDispatcher, AMaskThatClicksOnTheReleaseGivesBothAtTheRelease)
{
    DispatcherBench bench(false);
    bench.Make();
    // With mClickOnMouseDown off the press is held back, so nothing is logged yet.
    EXPECT_EQ(bench.Press(kLeft), Strings{});
    bench.mask->mouseUp(MouseAt(*bench.mask, kLeft));
    // The presses go to both targets before the first release does; they are not paired target by
    // target.
    EXPECT_EQ(bench.log, (Strings{"l1.down", "l2.down", "l1.up", "l2.up"}));
}

TEST(MouseDispatcher, GoneMaskOrTargetsAreLeftAlone)
{
    DispatcherBench bench;
    MouseDispatcher& dispatcher = bench.Make();
    // Erased before the component is destroyed, so the map is not left with a dangling pointer.
    bench.Shared().mComponents.erase("l1");
    // Resetting the slot leaves a null in the vector, which keeps pop and l2 at their indices.
    bench.targets[0].reset();
    EXPECT_EQ(bench.Press(kLeft), (Strings{"l2.down"})) << "a destroyed target is skipped";
    bench.Shared().mComponents.erase("mask");
    bench.mask.reset();
    EXPECT_EQ(dispatcher.GetMask(), nullptr);
    // The list is empty although pop and l2 still exist: without its mask the dispatcher reports
    // no targets.
    EXPECT_TRUE(dispatcher.GetTargets().empty());
}

TEST(MouseDispatcher, DeclarationErrors)
{
    struct Case {
        std::string xml;
        std::string error;
    };
    // The first case fails on the mask name, the second on a child tag that is not a
    // smartcomponent, the third on a target title missing from the component map.
    const std::vector<Case> cases{
        {"<mouse_dispatcher title='md' mask-name='x'/>", "Maskcomponent x not found for MouseDispatcher md"},
        {"<mouse_dispatcher title='md' mask-name='mask'><foo/></mouse_dispatcher>", "[MOUSE DISPATCHER] Unknown node foo"},
        {"<mouse_dispatcher title='md' mask-name='mask'><smartcomponent title='x' event_type='left'/></mouse_dispatcher>",
         "The MouseDispatcher target component x has not been found."},
    };
    for (const Case& test : cases) {
        // A fresh bench for each case keeps a failed build from affecting the next one.
        DispatcherBench bench;
        EXPECT_EQ(bench.BuildError("<actions>" + test.xml + "</actions>"), test.error);
    }
    DispatcherBench bench;
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // message is left open.
    EXPECT_EQ(bench.BuildError("<actions><mouse_dispatcher title='md' mask-name='mask'><smartcomponent title='l1'/>"
                               "</mouse_dispatcher></actions>")
                  .rfind("Attribute (event_type) required not defined", 0),
              0u);
}

} // namespace
