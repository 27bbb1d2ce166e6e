// The mouse dispatcher: presses, drags and releases on the mask passed on by
// button to the targets that want them, the mask in front again after each
// drag, a mask that clicks on the release, targets or a mask that go, and its
// build errors.
#include "actions/ActionBench.h"
#include "actions/dispatch/MouseDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::MouseDispatcher;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
using OrvexTest::ActionBench;
using Strings = std::vector<std::string>;

// Records the JUCE mouse handlers called on it as "<title>.down" and so on.
class Target : public SmartComponent {
public:
    Target(const std::string& title, Strings& log) : SmartComponent(title), mLog(log) {}
    void mouseDown(const juce::MouseEvent&) override { mLog.push_back(getName().toStdString() + ".down"); }
    void mouseUp(const juce::MouseEvent&) override { mLog.push_back(getName().toStdString() + ".up"); }
    void mouseDrag(const juce::MouseEvent&) override
    {
        const auto* parent = getParentComponent();
        mLog.push_back(getName().toStdString() + ".drag" +
                       (parent != nullptr && parent->getChildComponent(parent->getNumChildComponents() - 1) == this
                            ? "(front)"
                            : ""));
    }

private:
    Strings& mLog;
};

juce::MouseEvent Event(juce::Component& component, juce::ModifierKeys mods)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, mods, 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &component, &component, now, {5.0f, 5.0f}, now, 1, false);
}

class MouseDispatcherTest : public ::testing::Test {
protected:
    MouseDispatcherTest()
    {
        parent.setSize(100, 100);
        for (auto* component : {static_cast<juce::Component*>(&popup), static_cast<juce::Component*>(&left),
                                static_cast<juce::Component*>(&other), static_cast<juce::Component*>(mask.get())}) {
            component->setBounds(0, 0, 100, 100);
            parent.addAndMakeVisible(component);
        }
        for (SmartComponent* component : {static_cast<SmartComponent*>(&popup), static_cast<SmartComponent*>(&left),
                                          static_cast<SmartComponent*>(&other), mask.get()})
            bench.Shared().mComponents.emplace(component->getName().toStdString(), component);
    }
    MouseDispatcher& Build()
    {
        bench.Build("<actions><mouse_dispatcher title='m' mask-name='mask'>"
                    "<smartcomponent title='popup' event_type='right_click'/>"
                    "<smartcomponent title='left' event_type='left_click'/>"
                    "<smartcomponent title='other' event_type=''/></mouse_dispatcher></actions>");
        return bench.Action<MouseDispatcher>("m");
    }

    ActionBench bench;
    Strings log;
    juce::Component parent;
    Target popup{"popup", log};
    Target left{"left", log};
    Target other{"other", log};
    std::unique_ptr<SmartComponent> mask = std::make_unique<SmartComponent>("mask");
};

TEST_F(MouseDispatcherTest, PassesEachButtonToItsTargets)
{
    MouseDispatcher& dispatcher = Build();
    ASSERT_EQ(dispatcher.GetTargets().size(), 3u);
    const struct {
        juce::ModifierKeys mods;
        Strings received;
    } cases[] = {
        {juce::ModifierKeys::rightButtonModifier, {"popup.down"}},
        {juce::ModifierKeys::leftButtonModifier, {"left.down", "other.down"}},
        {juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier),
         {"popup.down", "left.down", "other.down"}},
        {juce::ModifierKeys::middleButtonModifier, {}},
    };
    for (const auto& c : cases) {
        dispatcher.onSmartComponentClicked(mask.get(), Event(*mask, c.mods));
        EXPECT_EQ(log, c.received) << c.mods.getRawFlags();
        log.clear();
    }
    dispatcher.onSmartComponentMouseUp(mask.get(), Event(*mask, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(log, Strings{"popup.up"});
}

TEST_F(MouseDispatcherTest, DragsBringEachTargetForwardAndTheMaskBack)
{
    MouseDispatcher& dispatcher = Build();
    dispatcher.onSmartComponentMouseDrag(mask.get(), Event(*mask, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(log, (Strings{"left.drag(front)", "other.drag(front)"}));
    EXPECT_EQ(parent.getChildComponent(parent.getNumChildComponents() - 1), mask.get()) << "the mask in front again";
}

TEST_F(MouseDispatcherTest, AMaskThatClicksOnTheReleaseGivesBothAtTheRelease)
{
    Build();
    mask->mouseDown(Event(*mask, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE(log.empty());
    mask->mouseUp(Event(*mask, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(log, (Strings{"left.down", "other.down", "left.up", "other.up"}));
}

TEST_F(MouseDispatcherTest, TargetsOrAMaskThatGoAreLeftAlone)
{
    MouseDispatcher& dispatcher = Build();
    auto gone = std::make_unique<Target>("gone", log);
    bench.Shared().mComponents.emplace("gone", gone.get());
    bench.Build("<actions><mouse_dispatcher title='n' mask-name='mask'><smartcomponent title='gone' "
                "event_type='x'/></mouse_dispatcher></actions>");
    auto& second = bench.Action<MouseDispatcher>("n");
    bench.Shared().mComponents.erase("gone");
    gone.reset();
    second.onSmartComponentClicked(mask.get(), Event(*mask, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE(log.empty()) << "a destroyed target is skipped";
    bench.Shared().mComponents.erase("mask");
    mask.reset();
    EXPECT_EQ(dispatcher.GetMask(), nullptr);
    EXPECT_TRUE(dispatcher.GetTargets().empty());
}

TEST_F(MouseDispatcherTest, BuildErrorsTable)
{
    const struct {
        std::string node, error;
    } cases[] = {
        {"<mouse_dispatcher title='m'/>", "Attribute (mask-name) required not defined"},
        {"<mouse_dispatcher title='m' mask-name='x'/>", "Maskcomponent x not found for MouseDispatcher m"},
        {"<mouse_dispatcher title='m' mask-name='mask'><foo/></mouse_dispatcher>", "[MOUSE DISPATCHER] Unknown node foo"},
        {"<mouse_dispatcher title='m' mask-name='mask'><smartcomponent title='x' event_type='a'/></mouse_dispatcher>",
         "The MouseDispatcher target component x has not been found."},
        {"<mouse_dispatcher title='m' mask-name='mask'><smartcomponent title='left'/></mouse_dispatcher>",
         "Attribute (event_type) required not defined"},
    };
    for (const auto& c : cases) {
        ActionBench errors;
        SmartComponent maskComponent("mask");
        Target target("left", log);
        errors.Shared().mComponents.emplace("mask", &maskComponent);
        errors.Shared().mComponents.emplace("left", &target);
        EXPECT_NE(errors.BuildError("<actions>" + c.node + "</actions>").find(c.error), std::string::npos)
            << errors.BuildError("<actions>" + c.node + "</actions>");
    }
}

} // namespace
