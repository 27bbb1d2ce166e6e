// The multi-component listener: the position of the first visible component
// of a group, sent whenever one of them is shown or hidden.
#include "actions/ActionBench.h"
#include "actions/dispatch/MultiComponentListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::MultiComponentListener;
using OrvexTest::ActionBench;
using OrvexTest::RecordingComponent;
using Strings = std::vector<std::string>;

// Builds a listener from XML over three recording components and checks which index it sends as
// they are shown and hidden. The fixture starts with A hidden, B visible and C hidden, so the
// first visible index is 1. Build parses the listener and hooks its signal to the bench; a test
// then changes visibility and reads the result with Take, which returns just the calls since the
// previous Take.
class MultiComponentListenerTest : public ::testing::Test {
protected:
    MultiComponentListenerTest()
        : a(bench.AddComponent("A")), b(bench.AddComponent("B")), c(bench.AddComponent("C"))
    {
        a.setVisible(false);
        b.setVisible(true);
        c.setVisible(false);
    }
    MultiComponentListener& Build(const std::string& children)
    {
        bench.Build("<actions><multicomponentlistener title='m'>" + children + "</multicomponentlistener></actions>");
        auto& listener = bench.Action<MultiComponentListener>("m");
        bench.Listen<int>(listener, "sendfirstvisible");
        return listener;
    }
    static constexpr const char* kThree =
        "<smartcomponent title='A'/><smartcomponent title='B'/><smartcomponent title='C'/>";

    // Must stay above the references: the constructor fills them from AddComponent, and members
    // are initialised in declaration order.
    ActionBench bench;
    RecordingComponent& a;
    RecordingComponent& b;
    RecordingComponent& c;
};

TEST_F(MultiComponentListenerTest, SendsTheFirstVisible)
{
    Build(kThree);
    // B at index 1 is still the first visible, so the same index is sent again: the signal follows
    // each change of visibility, not a change of the index.
    c.setVisible(true);
    EXPECT_EQ(bench.Take(), Strings{"sendfirstvisible(1)"});
    b.setVisible(false);
    EXPECT_EQ(bench.Take(), Strings{"sendfirstvisible(2)"});
    // With A, B and C all hidden there is no index to report, so nothing is sent.
    c.setVisible(false);
    EXPECT_TRUE(bench.Take().empty());
}

TEST_F(MultiComponentListenerTest, AVisibleChildOfAHiddenParentCounts)
{
    b.setVisible(false);
    juce::Component parent;
    parent.setVisible(false);
    parent.addChildComponent(c);
    Build(kThree);
    c.setVisible(true);
    // isShowing also depends on the parents and is false here, while the listener goes by C's own
    // visible flag and sends 2.
    EXPECT_FALSE(c.isShowing());
    EXPECT_EQ(bench.Take(), Strings{"sendfirstvisible(2)"});
    parent.removeChildComponent(&c);
}

TEST_F(MultiComponentListenerTest, ADeletedComponentEndsTheSending)
{
    std::vector<std::string> doomedCalls;
    auto doomed = std::make_unique<RecordingComponent>("D", doomedCalls);
    bench.Shared().mComponents.emplace("D", doomed.get());
    auto& listener = Build("<smartcomponent title='D'/><smartcomponent title='A'/>");
    EXPECT_EQ(listener.GetComponents().size(), 2u);
    // The map does not own D, so its entry goes before the component is destroyed.
    bench.Shared().mComponents.erase("D");
    doomed.reset();
    // One deleted component empties the whole list, A included, which is why showing A afterwards
    // sends nothing.
    EXPECT_TRUE(listener.GetComponents().empty());
    a.setVisible(true);
    EXPECT_TRUE(bench.Take().empty());
}

TEST_F(MultiComponentListenerTest, BuildErrors)
{
    // Registers an action titled x, so the first error below shows that the children are looked up
    // among the components alone.
    bench.Build("<actions><param_changed_notifier title='x'/></actions>");
    EXPECT_EQ(bench.BuildError("<actions><multicomponentlistener title='m'><smartcomponent title='x'/>"
                               "</multicomponentlistener></actions>"),
              "The component x has not been found.");
    EXPECT_EQ(bench.BuildError("<actions><multicomponentlistener title='m'><foo/></multicomponentlistener></actions>"),
              "[MultiComponentListener] Unknown node foo");
    EXPECT_EQ(bench.BuildError("<actions><multicomponentlistener title='m'><smartcomponent/></multicomponentlistener>"
                               "</actions>"),
              "Attribute (title) required not defined");
}

} // namespace
