// Tab, Shift+Tab and shortcuts through the accessibility layers read from an
// actions node, pressed through the X server into a window on a virtual display.
#include "DeclarativeUI/accessibility/AccessibilityLayer.h"
#include "DeclarativeUI/accessibility/AccessibilityLayersManager.h"
#include "actions/ActionBench.h"
#include "opengl/XPointer.h"
#include "window/KeysSeen.h"
#include "window/ShownWindow.h"
#include "window/XKeyboard.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::AccessibilityLayersManager;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;

// These JUCE key presses are passed straight to keyPressed, for the cases where no X key can reach
// the component. kTabKey and kShiftTabKey below stand for the same two keys when they are pressed
// through the X server.
const juce::KeyPress kTab(juce::KeyPress::tabKey);
const juce::KeyPress kShiftTab(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);

// A key as the X keyboard presses it.
struct Key {
    std::string name;
    unsigned modifiers = XKeyboard::kNoModifier;
};
const Key kTabKey{"Tab"};
const Key kShiftTabKey{"Tab", XKeyboard::kShift};

// Components shown side by side in a window, the layers built over them.
class LayersWindow {
public:
    // The components must be in the bench before the actions node is built, since the layers refer
    // to them by title. The order of the titles sets only the places in the row; the order of the
    // walk comes from the layers.
    LayersWindow(const std::vector<std::string>& titles, const std::string& layers) : window(1200, 200)
    {
        for (const std::string& title : titles)
            Add(bench.AddComponent(title));
        bench.Build("<actions>" + layers + "</actions>");
        bench.Builder().GetAccessibilityLayers().BuildLayers(bench.Shared());
        // The check is an EXPECT because a constructor cannot hold a fatal assertion, so a test
        // without a display goes on and fails at its first Focus or Press.
        EXPECT_TRUE(mPointer.IsOpen() && mKeys.IsOpen()) << "no X display";
    }
    ~LayersWindow()
    {
        // The key watchers are dropped before the components leave the window, and both happen
        // before the members are destroyed, where bench goes before window because it is declared
        // later.
        mArrivals.clear();
        window.removeAllChildren();
    }
    // Shows the component in the next place of the row and watches the keys it gets.
    void Add(SmartComponent& component)
    {
        // The place comes from the number of titles held so far: the first component starts at x
        // 10, the second at 50, the eighth at 290. With a width of 30 they never overlap, so a
        // click hits just the one meant. Titles must differ: a repeated one would not make the map
        // grow, and the next component would land on the same place.
        component.setBounds(10 + 40 * static_cast<int>(mByName.size()), 10, 30, 30);
        window.addAndMakeVisible(component);
        mByName[component.getName().toStdString()] = &component;
        mArrivals.push_back(std::make_unique<KeysSeen>(component));
    }
    // An unknown title throws from at() instead of quietly adding a null entry to the map.
    SmartComponent& operator[](const std::string& title) { return *mByName.at(title); }
    // A click on the component: it takes the keys.
    bool Focus(const std::string& title)
    {
        SmartComponent& component = (*this)[title];
        // The point is the centre of the 30 x 30 component. The focus arrives through the message
        // loop some time after the click, hence the wait; a click that fails returns false without
        // waiting.
        return mPointer.Click(component, {15, 15})
               && PumpMessagesUntil([&] { return component.hasKeyboardFocus(false); }, 5000);
    }
    // Presses the key through the X server; the title of the one focused afterwards. used: whether
    // the component that got the key used it (none of the window's own handling saw it).
    std::string Press(const Key& key, bool* used = nullptr)
    {
        // Both counts are taken before the press, so that only this key is measured. JUCE offers a
        // key to the focused component first and then to its parents, so an unused key raises both
        // counts and a used one raises only the first.
        const size_t arrived = Arrivals();
        const size_t unused = mUnused.Count();
        const bool seen = mKeys.Press(key.name, [&] { return Arrivals() > arrived; }, key.modifiers);
        // A key that never arrives marks the test as failed but does not stop it: used becomes
        // false and the title of the focused component is still returned.
        EXPECT_TRUE(seen) << key.name << " never reached a component";
        if (used != nullptr)
            *used = seen && mUnused.Count() == unused;
        return Focused();
    }
    size_t Arrivals() const
    {
        size_t count = 0;
        for (const auto& arrivals : mArrivals)
            count += arrivals->Count();
        return count;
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
    std::vector<std::unique_ptr<KeysSeen>> mArrivals;
    // Built on window, so it has to be declared after it. It counts the keys that no component in
    // the row used.
    KeysSeen mUnused{window};
    XPointer mPointer;
    XKeyboard mKeys;
};

TEST(AccessibilityLayersWindow, TabGoesOnInTheParentAndWrapsAtTheTop)
{
    LayersWindow w({"m1", "m2", "a", "b", "c", "k1"},
                   "<accessibilitylayer title='Main Layer'><smartcomponent title='m1'/><smartcomponent title='m2'/>"
                   "<accessibilitylayer title='L'><smartcomponent title='a'/><smartcomponent title='b'/>"
                   "<smartcomponent title='c'/></accessibilitylayer>"
                   "<accessibilitylayer title='K'><smartcomponent title='k1'/></accessibilitylayer>"
                   "</accessibilitylayer>");
    // The click on m1 makes it the component last visited in the root. When the walk later leaves
    // L after c, it goes on in the root from there, with m2.
    ASSERT_TRUE(w.Focus("m1"));
    ASSERT_TRUE(w.Focus("a"));
    bool used = false;
    EXPECT_EQ(w.Press(kTabKey, &used), "b");
    EXPECT_TRUE(used);
    EXPECT_EQ(w.Press(kTabKey), "c");
    EXPECT_EQ(w.Press(kTabKey), "m2") << "the parent's next component";
    EXPECT_EQ(w.Press(kTabKey), "k1") << "then the parent's next child layer";
    EXPECT_EQ(w.Press(kTabKey), "m1") << "at the top: the root's first";
    // K was the last layer entered, so the one before it is L, and going backward L is entered at
    // its last component c, not at a.
    EXPECT_EQ(w.Press(kShiftTabKey), "c") << "backward from the root's first: the child layer before the last visited";
}

TEST(AccessibilityLayersWindow, KeepFocusWrapsInsideTheLayerWhileOneComponentShows)
{
    LayersWindow w({"m1", "x", "y"},
                   "<accessibilitylayer title='Main Layer'><smartcomponent title='m1'/>"
                   "<accessibilitylayer title='KF' keep-focus='true'><smartcomponent title='x'/>"
                   "<smartcomponent title='y'/></accessibilitylayer></accessibilitylayer>");
    ASSERT_TRUE(w.Focus("x"));
    // x is the first in its layer, so going backward wraps to y, the last. Without keep-focus the
    // walk would leave for the parent.
    EXPECT_EQ(w.Press(kShiftTabKey), "y");
    EXPECT_EQ(w.Press(kTabKey), "x");
    w["x"].setVisible(false);
    w["y"].setVisible(false);
    // Hiding the focused one hands the keys on; Tab from there does not go back into the empty layer.
    bool used = false;
    EXPECT_EQ(w.Press(kTabKey, &used), "m1") << "all hidden: the layer is passed";
    EXPECT_TRUE(used);
    // A hidden component gets no key from the X server: the layer's walk from it is asked directly.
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
    // m2 is the last component of the root, so Tab out of Y finds no further component there and
    // goes to the next child layer, E. E holds none itself and its first child N is empty, which
    // leaves p1.
    ASSERT_TRUE(w.Focus("m2"));
    ASSERT_TRUE(w.Focus("y1"));
    EXPECT_EQ(w.Press(kTabKey), "p1") << "the empty first child is passed";
    EXPECT_EQ(w.Press(kTabKey), "p2");
    EXPECT_EQ(w.Press(kTabKey), "q1");
    EXPECT_EQ(w.Press(kTabKey), "q2");
    // After q2 the layer E has no child left and no component of its own, so the walk climbs to
    // the root and enters Z.
    EXPECT_EQ(w.Press(kTabKey), "z1");
    // m1 is the first component of the root, so nothing stands before it, and Shift+Tab from z1
    // goes to the child layer before Z.
    ASSERT_TRUE(w.Focus("m1"));
    ASSERT_TRUE(w.Focus("z1"));
    EXPECT_EQ(w.Press(kShiftTabKey), "q2") << "backward: the last child's last";
    EXPECT_EQ(w.Press(kShiftTabKey), "q1");
    EXPECT_EQ(w.Press(kShiftTabKey), "p2");
}

TEST(AccessibilityLayersWindow, NestedLayersInDeclarationOrder)
{
    // The row runs l3, l2, l1 and the layer titles run c, b, a, so neither the places nor the
    // alphabet would give the order l1, l2, l3 expected below.
    LayersWindow w({"l3", "l2", "l1"},
                   "<accessibilitylayer title='Main Layer'>"
                   "<accessibilitylayer title='c'><smartcomponent title='l1'/></accessibilitylayer>"
                   "<accessibilitylayer title='b'><smartcomponent title='l2'/></accessibilitylayer>"
                   "<accessibilitylayer title='a'><smartcomponent title='l3'/></accessibilitylayer>"
                   "</accessibilitylayer>");
    ASSERT_TRUE(w.Focus("l1"));
    EXPECT_EQ(w.Press(kTabKey), "l2");
    EXPECT_EQ(w.Press(kTabKey), "l3");
    EXPECT_EQ(w.Press(kTabKey), "l1") << "the root holds no component: its first child's first";
    EXPECT_EQ(w.Press(kShiftTabKey), "l3") << "and backward its last child's last";
}

TEST(AccessibilityLayersWindow, DeletingTheFocusedComponentPassesTheFocusOn)
{
    LayersWindow w({"a", "c"}, "");
    auto b = std::make_unique<SmartComponent>("b");
    w.Add(*b);
    // The test owns b, so it can delete it, and the bench learns of it only through this entry.
    // The entry has to exist before the second Build and BuildLayers, which look for the title b.
    w.bench.Shared().mComponents.emplace("b", b.get());
    w.bench.Build("<actions><accessibilitylayer title='Main Layer'><smartcomponent title='a'/>"
                  "<smartcomponent title='b'/><smartcomponent title='c'/></accessibilitylayer></actions>");
    AccessibilityLayersManager& manager = w.bench.Builder().GetAccessibilityLayers();
    manager.BuildLayers(w.bench.Shared());
    ASSERT_TRUE(w.Focus("b"));
    // The map holds a plain pointer, so the entry goes before the component does.
    w.bench.Shared().mComponents.erase("b");
    b.reset();
    // No messages are pumped after the deletion: the focus must already have moved, within the
    // destructor, to the component after b.
    EXPECT_EQ(LayersWindow::Focused(), "c");
    EXPECT_EQ(manager.GetRootLayer()->GetComponents().size(), 2u);
    EXPECT_EQ(w.Press(kShiftTabKey), "a");
}

TEST(AccessibilityLayersWindow, ShortcutsFocusTheirComponent)
{
    LayersWindow w({"a", "b", "c"},
                   "<accessibilitylayer title='Main Layer'><smartcomponent title='a'/>"
                   "<smartcomponent title='b' shortcut='Shift+Ctrl+B'/>"
                   "<smartcomponent title='c' shortcut='Ctrl+Shift+A'/></accessibilitylayer>");
    const unsigned ctrlShift = XKeyboard::kCtrl | XKeyboard::kShift;
    ASSERT_TRUE(w.Focus("a"));
    bool used = false;
    EXPECT_EQ(w.Press({"a", ctrlShift}, &used), "c");
    EXPECT_TRUE(used);
    EXPECT_EQ(w.Press({"b", ctrlShift}, &used), "c") << "written out of order: never fires";
    EXPECT_FALSE(used);
    // c already has the focus, so the title alone could not tell whether its shortcut fired again;
    // only used shows that it did not.
    EXPECT_EQ(w.Press({"a", XKeyboard::kCtrl}, &used), "c");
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
    // The walk goes round the tree once, then the root's first is asked for the focus. A disabled
    // component holds no keys, so no X key reaches it: the walk is asked directly.
    EXPECT_TRUE(w["b"].keyPressed(kTab));
    EXPECT_TRUE(w["c"].keyPressed(kShiftTab));
}

} // namespace
