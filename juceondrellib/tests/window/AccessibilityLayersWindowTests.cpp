// Tab, Shift+Tab and shortcuts through the accessibility layers read from an
// actions node, with real keyboard focus in a window on a virtual display.
#include "DeclarativeUI/accessibility/AccessibilityLayer.h"
#include "DeclarativeUI/accessibility/AccessibilityLayersManager.h"
#include "actions/ActionBench.h"
#include "window/ShownWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::AccessibilityLayersManager;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;

const juce::KeyPress kTab(juce::KeyPress::tabKey);
const juce::KeyPress kShiftTab(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);

// Components shown side by side in a window, the layers built over them.
class LayersWindow {
public:
    LayersWindow(const std::vector<std::string>& titles, const std::string& layers) : window(1200, 200)
    {
        for (const std::string& title : titles) {
            SmartComponent& component = bench.AddComponent(title);
            component.setBounds(10 + 40 * static_cast<int>(mByName.size()), 10, 30, 30);
            window.addAndMakeVisible(component);
            mByName[title] = &component;
        }
        bench.Build("<actions>" + layers + "</actions>");
        bench.Builder().GetAccessibilityLayers().BuildLayers(bench.Shared());
    }
    ~LayersWindow() { window.removeAllChildren(); }
    SmartComponent& operator[](const std::string& title) { return *mByName.at(title); }
    bool Focus(const std::string& title)
    {
        SmartComponent& component = (*this)[title];
        component.grabKeyboardFocus();
        return PumpMessagesUntil([&] { return component.hasKeyboardFocus(false); }, 2000);
    }
    // Presses the key on the focused component; the title of the one focused afterwards.
    std::string Press(const juce::KeyPress& key, bool* used = nullptr)
    {
        juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        const bool result = focused != nullptr && focused->keyPressed(key);
        if (used != nullptr)
            *used = result;
        return Focused();
    }
    static std::string Focused()
    {
        const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused == nullptr ? "(none)" : focused->getName().toStdString();
    }

    ShownWindow window;
    ActionBench bench;

private:
    std::map<std::string, SmartComponent*> mByName;
};

TEST(AccessibilityLayersWindow, TabGoesOnInTheParentAndWrapsAtTheTop)
{
    LayersWindow w({"m1", "m2", "a", "b", "c", "k1"},
                   "<accessibilitylayer title='Main Layer'><smartcomponent title='m1'/><smartcomponent title='m2'/>"
                   "<accessibilitylayer title='L'><smartcomponent title='a'/><smartcomponent title='b'/>"
                   "<smartcomponent title='c'/></accessibilitylayer>"
                   "<accessibilitylayer title='K'><smartcomponent title='k1'/></accessibilitylayer>"
                   "</accessibilitylayer>");
    ASSERT_TRUE(w.Focus("m1"));
    ASSERT_TRUE(w.Focus("a"));
    bool used = false;
    EXPECT_EQ(w.Press(kTab, &used), "b");
    EXPECT_TRUE(used);
    EXPECT_EQ(w.Press(kTab), "c");
    EXPECT_EQ(w.Press(kTab), "m2") << "the parent's next component";
    EXPECT_EQ(w.Press(kTab), "k1") << "then the parent's next child layer";
    EXPECT_EQ(w.Press(kTab), "m1") << "at the top: the root's first";
    EXPECT_EQ(w.Press(kShiftTab), "c") << "backward from the root's first: the child layer before the last visited";
}

TEST(AccessibilityLayersWindow, KeepFocusWrapsInsideTheLayerWhileOneComponentShows)
{
    LayersWindow w({"m1", "x", "y"},
                   "<accessibilitylayer title='Main Layer'><smartcomponent title='m1'/>"
                   "<accessibilitylayer title='KF' keep-focus='true'><smartcomponent title='x'/>"
                   "<smartcomponent title='y'/></accessibilitylayer></accessibilitylayer>");
    ASSERT_TRUE(w.Focus("x"));
    EXPECT_EQ(w.Press(kShiftTab), "y");
    EXPECT_EQ(w.Press(kTab), "x");
    w["x"].setVisible(false);
    w["y"].setVisible(false);
    EXPECT_TRUE(w["x"].keyPressed(kTab));
    EXPECT_EQ(LayersWindow::Focused(), "m1") << "all hidden: the layer is left";
}

TEST(AccessibilityLayersWindow, LayersWithoutComponentsAreEnteredThroughTheirChildren)
{
    LayersWindow w({"m1", "m2", "y1", "p1", "p2", "q1", "q2", "z1"},
                   "<accessibilitylayer title='Main Layer'><smartcomponent title='m1'/><smartcomponent title='m2'/>"
                   "<accessibilitylayer title='Y'><smartcomponent title='y1'/></accessibilitylayer>"
                   "<accessibilitylayer title='E'><accessibilitylayer title='N'/>"
                   "<accessibilitylayer title='P'><smartcomponent title='p1'/><smartcomponent title='p2'/>"
                   "</accessibilitylayer><accessibilitylayer title='Q'><smartcomponent title='q1'/>"
                   "<smartcomponent title='q2'/></accessibilitylayer></accessibilitylayer>"
                   "<accessibilitylayer title='Z'><smartcomponent title='z1'/></accessibilitylayer>"
                   "</accessibilitylayer>");
    ASSERT_TRUE(w.Focus("m2"));
    ASSERT_TRUE(w.Focus("y1"));
    EXPECT_EQ(w.Press(kTab), "p1") << "the empty first child is passed";
    EXPECT_EQ(w.Press(kTab), "p2");
    EXPECT_EQ(w.Press(kTab), "q1");
    EXPECT_EQ(w.Press(kTab), "q2");
    EXPECT_EQ(w.Press(kTab), "z1");
    ASSERT_TRUE(w.Focus("m1"));
    ASSERT_TRUE(w.Focus("z1"));
    EXPECT_EQ(w.Press(kShiftTab), "q2") << "backward: the last child's last";
    EXPECT_EQ(w.Press(kShiftTab), "q1");
    EXPECT_EQ(w.Press(kShiftTab), "p2");
}

TEST(AccessibilityLayersWindow, NestedLayersInDeclarationOrder)
{
    LayersWindow w({"l3", "l2", "l1"},
                   "<accessibilitylayer title='Main Layer'>"
                   "<accessibilitylayer title='c'><smartcomponent title='l1'/></accessibilitylayer>"
                   "<accessibilitylayer title='b'><smartcomponent title='l2'/></accessibilitylayer>"
                   "<accessibilitylayer title='a'><smartcomponent title='l3'/></accessibilitylayer>"
                   "</accessibilitylayer>");
    ASSERT_TRUE(w.Focus("l1"));
    EXPECT_EQ(w.Press(kTab), "l2");
    EXPECT_EQ(w.Press(kTab), "l3");
    EXPECT_EQ(w.Press(kTab), "l1") << "the root holds no component: its first child's first";
    EXPECT_EQ(w.Press(kShiftTab), "l3") << "and backward its last child's last";
}

TEST(AccessibilityLayersWindow, DeletingTheFocusedComponentPassesTheFocusOn)
{
    LayersWindow w({"a", "c"}, "");
    auto b = std::make_unique<SmartComponent>("b");
    b->setBounds(300, 10, 30, 30);
    w.window.addAndMakeVisible(*b);
    w.bench.Shared().mComponents.emplace("b", b.get());
    w.bench.Build("<actions><accessibilitylayer title='Main Layer'><smartcomponent title='a'/>"
                  "<smartcomponent title='b'/><smartcomponent title='c'/></accessibilitylayer></actions>");
    AccessibilityLayersManager& manager = w.bench.Builder().GetAccessibilityLayers();
    manager.BuildLayers(w.bench.Shared());
    b->grabKeyboardFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return b->hasKeyboardFocus(false); }, 2000));
    w.bench.Shared().mComponents.erase("b");
    b.reset();
    EXPECT_EQ(LayersWindow::Focused(), "c");
    EXPECT_EQ(manager.GetRootLayer()->GetComponents().size(), 2u);
    EXPECT_EQ(w.Press(kShiftTab), "a");
}

TEST(AccessibilityLayersWindow, ShortcutsFocusTheirComponent)
{
    LayersWindow w({"a", "b", "c"},
                   "<accessibilitylayer title='Main Layer'><smartcomponent title='a'/>"
                   "<smartcomponent title='b' shortcut='Shift+Ctrl+B'/>"
                   "<smartcomponent title='c' shortcut='Ctrl+Shift+A'/></accessibilitylayer>");
    const int ctrlShift = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier;
    ASSERT_TRUE(w.Focus("a"));
    bool used = false;
    EXPECT_EQ(w.Press(juce::KeyPress('A', ctrlShift, 'A'), &used), "c");
    EXPECT_TRUE(used);
    EXPECT_EQ(w.Press(juce::KeyPress('B', ctrlShift, 'B'), &used), "c") << "written out of order: never fires";
    EXPECT_FALSE(used);
    EXPECT_EQ(w.Press(juce::KeyPress('a', juce::ModifierKeys::ctrlModifier, 'a'), &used), "c");
    EXPECT_FALSE(used) << "without Shift: another shortcut";
}

TEST(AccessibilityLayersWindow, TabGivesUpWhenNothingTakesTheFocus)
{
    LayersWindow w({"a", "b", "c"},
                   "<accessibilitylayer title='Main Layer'><smartcomponent title='a'/>"
                   "<accessibilitylayer title='L' keep-focus='1'><smartcomponent title='b'/>"
                   "<smartcomponent title='c'/></accessibilitylayer></accessibilitylayer>");
    for (const char* title : {"a", "b", "c"})
        w[title].setEnabled(false);
    // The walk goes round the tree once, then the root's first is asked for the focus.
    EXPECT_TRUE(w["b"].keyPressed(kTab));
    EXPECT_TRUE(w["c"].keyPressed(kShiftTab));
}

} // namespace
