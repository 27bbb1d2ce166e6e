// Runs under Xvfb with the real X mouse (the X test extension) and a running
// message loop: the mouse group's hover, the drop group's drags, and Tab and
// shortcut navigation through the accessibility layers.
#include "log/CException.h"
#include "DeclarativeUI/accessibility/AccessibilityLayer.h"
#include "DeclarativeUI/accessibility/AccessibilityLayersManager.h"
#include "DeclarativeUI/component/DropComponentMouseGroup.h"
#include "DeclarativeUI/component/SmartComponentMouseGroup.h"
#include "DeclarativeUI/GroupSignals.h"
#include "DisplayTest.h"
#include "XPointer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

using OrvexTest::XPointer;

class GroupAndKeyboardDisplay : public OrvexTest::DisplayTest {
protected:
    // Puts the window on the display and waits until it shows.
    static void Show(juce::Component& window)
    {
        window.setBounds(100, 100, 400, 200);
        window.addToDesktop(0);
        window.setVisible(true);
        ASSERT_TRUE(OrvexTest::PumpMessagesUntil([&] { return window.isShowing(); }, 5000));
        XPointer::Settle(100);
    }
};

using OrvexTest::GroupSignals;
using Calls = std::vector<std::string>;

// A window with a mouse group at (50, 50, 100, 100) holding a child at (10, 10, 40, 40).
struct HoverWindow {
    juce::Component window;
    SmartComponentMouseGroup group{"g"};
    SmartComponent child{"c"};
    HoverWindow()
    {
        group.setBounds(50, 50, 100, 100);
        child.setBounds(10, 10, 40, 40);
        group.addAndMakeVisible(child);
        window.addAndMakeVisible(group);
    }
};

TEST_F(GroupAndKeyboardDisplay, MouseGroupReportsTheWholeAreaOnce)
{
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    HoverWindow w;
    GroupSignals signals(w.group, "MouseEnterVoid", "MouseExitVoid", "MouseIsOverGroup");
    Show(w.window);
    pointer.MoveTo(w.window, {10, 10});
    signals.Take();

    pointer.MoveTo(w.window, {55, 55});
    EXPECT_EQ(signals.Take(), (Calls{"Enter()", "Over(1)"}));
    // Onto the child and back: one area.
    pointer.MoveTo(w.window, {75, 75});
    pointer.MoveTo(w.window, {55, 55});
    EXPECT_EQ(signals.Take(), Calls{});
    pointer.MoveTo(w.window, {10, 10});
    EXPECT_EQ(signals.Take(), (Calls{"Exit()", "Over(0)"}));

    // Switched off while entering, on again while inside: only the next exit reports.
    SignalInfo slot;
    ASSERT_TRUE(w.group.GetSlot("DisableMouseEvents", slot));
    const auto disable = *slot.value.Get<std::function<void(int)>>();
    disable(1);
    pointer.MoveTo(w.window, {75, 75});
    disable(0);
    pointer.MoveTo(w.window, {55, 55});
    EXPECT_EQ(signals.Take(), Calls{});
    pointer.MoveTo(w.window, {10, 10});
    EXPECT_EQ(signals.Take(), (Calls{"Exit()", "Over(0)"}));
}

TEST_F(GroupAndKeyboardDisplay, MouseGroupReportsAfterTheEventWasHandled)
{
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    HoverWindow w;
    GroupSignals signals(w.group, "MouseEnterVoid", "MouseExitVoid", "MouseIsOverGroup");
    // Sees how many signals had been sent when the child's own exit ran.
    struct ExitWatcher : juce::MouseListener {
        GroupSignals& signals;
        std::size_t seenAtExit = 99;
        explicit ExitWatcher(GroupSignals& s) : signals(s) {}
        void mouseExit(const juce::MouseEvent&) override { seenAtExit = signals.calls.size(); }
    } watcher(signals);
    w.child.addMouseListener(&watcher, false);
    Show(w.window);
    pointer.MoveTo(w.window, {75, 75});
    signals.Take();
    pointer.MoveTo(w.window, {10, 10});
    EXPECT_EQ(watcher.seenAtExit, 0u);
    EXPECT_EQ(signals.Take(), (Calls{"Exit()", "Over(0)"}));
    w.child.removeMouseListener(&watcher);
}

// A drop target that wants every drag.
class InnerTarget : public juce::Component, public juce::DragAndDropTarget {
public:
    bool isInterestedInDragSource(const SourceDetails&) override { return true; }
    void itemDropped(const SourceDetails&) override { ++drops; }
    int drops = 0;
};

// Starts a drag of "item" when the mouse is dragged on it.
class DragSource : public juce::Component {
public:
    void mouseDrag(const juce::MouseEvent&) override
    {
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
            container != nullptr && !container->isDragAndDropActive())
            container->startDragging("item", this);
    }
};

// A window that is the drag container: a source at (0, 0, 50, 50), a drop group at
// (100, 0, 200, 200) with a nested target at (50, 50, 50, 50), empty space left of x 100.
struct DragWindow : juce::Component, juce::DragAndDropContainer {
    DragSource source;
    DropComponentMouseGroup group{"d"};
    InnerTarget inner;
    DragWindow()
    {
        source.setBounds(0, 0, 50, 50);
        group.setBounds(100, 0, 200, 200);
        inner.setBounds(50, 50, 50, 50);
        group.addAndMakeVisible(inner);
        addAndMakeVisible(source);
        addAndMakeVisible(group);
    }
    static constexpr juce::Point<int> kGroupArea{120, 20};
    static constexpr juce::Point<int> kInner{170, 70};
    static constexpr juce::Point<int> kEmpty{60, 150};
};

class DropGroupDisplay : public GroupAndKeyboardDisplay {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mPointer.IsOpen());
        Show(mWindow);
        DragOntoTheGroup();
    }
    // Presses on the source, starts a drag and moves it over the group's own area.
    void DragOntoTheGroup()
    {
        // An ended drag fades its image out before it is over (slowly on a
        // busy machine): no new drag starts until then.
        ASSERT_TRUE(OrvexTest::PumpMessagesUntil([&] { return !mWindow.isDragAndDropActive(); },
                                                 XPointer::kEventTimeoutMs));
        mPointer.MoveTo(mWindow, {25, 25});
        mPointer.Button(true);
        mPointer.MoveTo(mWindow, {30, 30});
        ASSERT_TRUE(mWindow.isDragAndDropActive());
        mPointer.MoveTo(mWindow, DragWindow::kGroupArea);
        EXPECT_EQ(mSignals.Take(), (Calls{"Enter()", "Over(1)"}));
    }
    // Released while the window is there to see it (a cancelled drag leaves
    // the button down): JUCE would otherwise keep it pressed for the next test.
    void TearDown() override
    {
        if (mPointer.IsPressed())
            mPointer.Button(false);
    }
    // Waits for the exit the poll finds (timers run late on a busy machine).
    Calls TakeAfterPoll()
    {
        OrvexTest::PumpMessagesUntil([&] { return mSignals.calls.size() >= 2; }, XPointer::kEventTimeoutMs);
        return mSignals.Take();
    }

    XPointer mPointer;
    DragWindow mWindow;
    GroupSignals mSignals{mWindow.group, "ItemDragEnterVoid", "ItemDragExitVoid", "ItemDragIsOverGroup"};
};

TEST_F(DropGroupDisplay, NestedTargetIsPartOfTheGroup)
{
    mPointer.MoveTo(mWindow, DragWindow::kInner);
    mPointer.MoveTo(mWindow, DragWindow::kGroupArea); // a second enter: nothing
    EXPECT_EQ(mSignals.Take(), Calls{});
    mPointer.MoveTo(mWindow, DragWindow::kEmpty);
    EXPECT_EQ(mSignals.Take(), (Calls{"Exit()", "Over(0)"}));
    mPointer.Button(false);
    EXPECT_EQ(mSignals.Take(), Calls{});
}

TEST_F(DropGroupDisplay, LeavingTheNestedTargetStraightOutIsAnExit)
{
    mPointer.MoveTo(mWindow, DragWindow::kInner);
    EXPECT_EQ(mSignals.Take(), Calls{});
    mPointer.MoveTo(mWindow, DragWindow::kEmpty);
    EXPECT_EQ(TakeAfterPoll(), (Calls{"Exit()", "Over(0)"}));
}

TEST_F(DropGroupDisplay, DropOnTheNestedTargetIsAnExit)
{
    mPointer.MoveTo(mWindow, DragWindow::kInner);
    EXPECT_EQ(mSignals.Take(), Calls{});
    mPointer.Button(false);
    EXPECT_EQ(mWindow.inner.drops, 1);
    EXPECT_EQ(TakeAfterPoll(), (Calls{"Exit()", "Over(0)"}));
}

TEST_F(DropGroupDisplay, DropOnTheGroupEndsItsDragAndTheNextIsReported)
{
    mPointer.Button(false);
    EXPECT_EQ(mSignals.Take(), (Calls{"Exit()", "Over(0)"}));
    EXPECT_FALSE(mWindow.group.IsDraggedOver());
    DragOntoTheGroup();
}

TEST_F(DropGroupDisplay, CancelledDragIsAnExit)
{
    // The drag image is the container's child while the drag runs; Escape cancels it.
    juce::Component* image = nullptr;
    for (juce::Component* child : mWindow.getChildren())
        if (child != &mWindow.source && child != &mWindow.group)
            image = child;
    ASSERT_NE(image, nullptr);
    image->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(mWindow.isDragAndDropActive());
    EXPECT_EQ(TakeAfterPoll(), (Calls{"Exit()", "Over(0)"}));
}

// A component that accessibility ignores.
class IgnoredComponent : public SmartComponent {
public:
    using SmartComponent::SmartComponent;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return std::make_unique<SmartComponentAH>(*this, juce::AccessibilityRole::ignored);
    }
};

// Root layer r1, r2; layer "Sub" s1, s2, s3 inside a holder (s2 may be ignored by accessibility).
struct KeyboardWindow {
    juce::Component window;
    SmartComponent holder{"h"};
    AccessibilityLayersManager manager;
    std::vector<std::unique_ptr<SmartComponent>> components;
    SmartComponent* r1;
    SmartComponent* r2;
    SmartComponent* s1;
    SmartComponent* s2;
    SmartComponent* s3;
    explicit KeyboardWindow(bool ignoredMiddle)
    {
        AccessibilityLayer& sub = manager.AddLayer("Sub");
        holder.setBounds(0, 50, 400, 50);
        window.addAndMakeVisible(holder);
        r1 = Add("r1", *manager.GetRootLayer(), false, window);
        r2 = Add("r2", *manager.GetRootLayer(), false, window);
        s1 = Add("s1", sub, false, holder);
        s2 = Add("s2", sub, ignoredMiddle, holder);
        s3 = Add("s3", sub, false, holder);
    }
    SmartComponent* Add(const std::string& name, AccessibilityLayer& layer, bool ignored, juce::Component& parent)
    {
        components.push_back(ignored ? std::make_unique<IgnoredComponent>(name) : std::make_unique<SmartComponent>(name));
        SmartComponent& c = *components.back();
        c.setBounds(10 + 40 * static_cast<int>(components.size()), 10, 30, 30);
        c.setWantsKeyboardFocus(true);
        parent.addAndMakeVisible(c);
        layer.AddComponent(&c, static_cast<int>(layer.GetComponents().size()));
        return &c;
    }
    // Presses the key on the focused component; the component focused afterwards.
    juce::Component* Press(const juce::KeyPress& key, bool* used = nullptr)
    {
        juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        const bool result = focused != nullptr && focused->keyPressed(key);
        if (used != nullptr)
            *used = result;
        return juce::Component::getCurrentlyFocusedComponent();
    }
};

bool Focus(juce::Component& component)
{
    component.grabKeyboardFocus();
    return OrvexTest::PumpMessagesUntil([&] { return component.hasKeyboardFocus(false); }, 2000);
}

const juce::KeyPress kTab(juce::KeyPress::tabKey);
const juce::KeyPress kShiftTab(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);

TEST_F(GroupAndKeyboardDisplay, TabMovesThroughTheLayersAndWrapsToTheRoot)
{
    KeyboardWindow k(false);
    Show(k.window);
    ASSERT_TRUE(Focus(*k.s3));
    bool used = false;
    EXPECT_EQ(k.Press(kTab, &used), k.r1); // the last of the tree wraps to the root's first
    EXPECT_TRUE(used);
    EXPECT_EQ(k.Press(kTab), k.r2);
    // The root's own components go round; its child layer is entered from its own components.
    EXPECT_EQ(k.Press(kTab), k.r1);
    ASSERT_TRUE(Focus(*k.s1));
    EXPECT_EQ(k.Press(kTab), k.s2);
    EXPECT_EQ(k.Press(kShiftTab), k.s1);

    // A disabled candidate is skipped.
    k.s2->setEnabled(false);
    EXPECT_EQ(k.Press(kTab), k.s3);
    EXPECT_EQ(k.Press(kShiftTab), k.s1);
    k.s2->setEnabled(true);
    // Before the first of a layer: the parent's component before its current one, else the root's last.
    EXPECT_EQ(k.Press(kShiftTab), k.r2);
    EXPECT_EQ(k.Press(kTab), k.r1);
    // Every candidate under a disabled ancestor is skipped.
    ASSERT_TRUE(Focus(*k.s1));
    k.r1->setEnabled(false);
    k.r2->setEnabled(false);
    k.s3->setEnabled(false);
    EXPECT_EQ(k.Press(kTab), k.s2);
    k.holder.setEnabled(false);
    k.r2->setEnabled(true);
    EXPECT_TRUE(k.s2->keyPressed(kTab)); // s3 is passed over as disabled
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), k.r2);
}

TEST_F(GroupAndKeyboardDisplay, TabSkipsWhatAccessibilityIgnores)
{
    KeyboardWindow k(true);
    Show(k.window);
    ASSERT_TRUE(Focus(*k.s1));
    EXPECT_EQ(k.Press(kTab), k.s3);
    EXPECT_EQ(k.Press(kShiftTab), k.s1);
}

TEST_F(GroupAndKeyboardDisplay, ShortcutsFocusTheirComponent)
{
    KeyboardWindow k(false);
    k.manager.AddShortcut(AccessibilityLayersManager::GetShortcutString(juce::ModifierKeys::ctrlModifier, 'K'), *k.r2);
    Show(k.window);
    ASSERT_TRUE(Focus(*k.s1));
    bool used = false;
    EXPECT_EQ(k.Press(juce::KeyPress('k', juce::ModifierKeys::ctrlModifier, 0), &used), k.r2);
    EXPECT_TRUE(used);
    // An unknown shortcut goes on to the component's own keys.
    EXPECT_EQ(k.Press(juce::KeyPress('j', juce::ModifierKeys::ctrlModifier, 0), &used), k.r2);
    EXPECT_FALSE(used);
}

TEST_F(GroupAndKeyboardDisplay, ShortcutTextsAndTheirTable)
{
    using Manager = AccessibilityLayersManager;
    EXPECT_EQ(Manager::GetShortcutString(0, 'A'), "a");
    EXPECT_EQ(Manager::GetShortcutString(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier |
                                             juce::ModifierKeys::altModifier,
                                         'Q'),
              "Ctrl+Shift+Alt+q");
    EXPECT_EQ(Manager::GetShortcutString(juce::ModifierKeys::altModifier, '1'), "Alt+1");
    EXPECT_EQ(Manager::GetShortcutString(0, 0), "");
    Manager manager;
    SmartComponent c("c");
    manager.AddShortcut("Ctrl+k", c);
    EXPECT_EQ(manager.FindShortcut("Ctrl+k"), &c);
    EXPECT_EQ(manager.FindShortcut("Ctrl+j"), nullptr);
    EXPECT_THROW(manager.AddShortcut("Ctrl+k", c), Ondrel::CException);
}

} // namespace
