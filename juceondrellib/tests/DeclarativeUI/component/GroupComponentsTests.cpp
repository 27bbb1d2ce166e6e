// The overlay component's painting order, the three tags, and the signal
// logic of the mouse group and the drop group (called directly; the real
// mouse and drags run in the tests on a virtual display).
#include "BuildPassTestSupport.h"
#include "DeclarativeUI/component/DropComponentMouseGroup.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponentMouseGroup.h"
#include "DeclarativeUI/component/SmartComponentOver.h"
#include "DeclarativeUI/GroupSignals.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

// Fills itself with one opaque colour.
class Filled : public juce::Component {
public:
    explicit Filled(juce::Colour colour) : mColour(colour) { setOpaque(true); }
    void paint(juce::Graphics& g) override { g.fillAll(mColour); }

private:
    juce::Colour mColour;
};

// The centre pixel of a 20 x 20 component with a red image and a blue child.
juce::Colour CentreWithImageAndChild(SmartComponent& component)
{
    juce::Image red(juce::Image::ARGB, 20, 20, true);
    red.clear(red.getBounds(), juce::Colours::red);
    component.setBounds(0, 0, 20, 20);
    component.SetImage(red);
    Filled child(juce::Colours::blue);
    child.setBounds(0, 0, 20, 20);
    component.addAndMakeVisible(child);
    const juce::Image snapshot = component.createComponentSnapshot(component.getLocalBounds());
    component.removeChildComponent(&child);
    return snapshot.getPixelAt(10, 10);
}

TEST(GroupComponents, OverlayComponentPaintsItsImageAboveItsChildren)
{
    SmartComponentOver over("o");
    SmartComponent plain("p");
    EXPECT_EQ(CentreWithImageAndChild(over).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ(CentreWithImageAndChild(plain).getARGB(), juce::Colours::blue.getARGB());
}

TEST(GroupComponents, TagsCreateTheThreeClasses)
{
    PassBuilder builder;
    bool buildChildren = true;
    const auto make = [&](const char* tag) {
        MutableXml node(std::string("<") + tag + " title='g'/>");
        return std::unique_ptr<SmartComponent>(builder.CreateComponentFromTag(node.Root(), tag, "g", buildChildren));
    };
    EXPECT_NE(dynamic_cast<SmartComponentOver*>(make("smartcomponentover").get()), nullptr);
    EXPECT_NE(dynamic_cast<SmartComponentMouseGroup*>(make("smartcomponentmousegroup").get()), nullptr);
    EXPECT_NE(dynamic_cast<DropComponentMouseGroup*>(make("dropcomponentmousegroup").get()), nullptr);
}

using OrvexTest::GroupSignals;

// The one "is over" 0 that a group sends once the whole GUI is built.
void ExpectOverZeroAfterBuild(SmartComponent& group, GroupSignals& signals)
{
    SShared shared;
    group.InitAfterAllGUILoaded(shared);
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"Over(0)"}));
}

TEST(GroupComponents, MouseGroupSignalsAndTheirSwitch)
{
    SmartComponentMouseGroup group("g");
    GroupSignals signals(group, "MouseEnterVoid", "MouseExitVoid", "MouseIsOverGroup");
    ExpectOverZeroAfterBuild(group, signals);

    const juce::MouseEvent event = SmartComponent::MakeSyntheticMouseEvent(group);
    group.OnGroupEnter(event);
    group.OnGroupExit(event);
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"Enter()", "Over(1)", "Exit()", "Over(0)"}));

    SignalInfo slot;
    ASSERT_TRUE(group.GetSlot("DisableMouseEvents", slot));
    const auto disable = *slot.value.Get<std::function<void(int)>>();
    disable(1);
    group.OnGroupEnter(event);
    ExpectOverZeroAfterBuild(group, signals); // whether enabled or not
    disable(-2);
    group.OnGroupExit(event);
    disable(0);
    group.OnGroupExit(event);
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"Exit()", "Over(0)"}));
}

TEST(GroupComponents, DropGroupEntersOnceAndEndsOnDropOrExit)
{
    DropComponentMouseGroup group("d");
    GroupSignals signals(group, "ItemDragEnterVoid", "ItemDragExitVoid", "ItemDragIsOverGroup");
    ExpectOverZeroAfterBuild(group, signals);

    const juce::DragAndDropTarget::SourceDetails details({}, nullptr, {3, 4});
    EXPECT_TRUE(group.isInterestedInDragSource(details));
    group.itemDragEnter(details);
    group.itemDragEnter(details);
    EXPECT_TRUE(group.IsDraggedOver());
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"Enter()", "Over(1)"}));
    // A drop ends the drag over the group; the next drag is reported again.
    group.itemDropped(details);
    EXPECT_FALSE(group.IsDraggedOver());
    group.itemDragEnter(details);
    // No drag running (no container): the exit counts whatever position it carries.
    group.itemDragExit(details);
    group.itemDragExit(details);
    EXPECT_EQ(signals.Take(),
              (std::vector<std::string>{"Exit()", "Over(0)", "Enter()", "Over(1)", "Exit()", "Over(0)"}));
}

} // namespace
