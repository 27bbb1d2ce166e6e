// Mouse, key, focus and visibility events: signals, listener calls, log lines and the URL opener.
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "LogLines.h"
#include "SignalTestOwner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

// Appends "<name>:<event>" for every call, in call order, into a shared journal.
class RecordingListener : public ISmartComponentListener {
public:
    // The name goes into the inherited `name` member, which a constructor's initializer list
    // cannot reach, hence the assignment in the body. The journal is held by reference, so the
    // vector has to outlive the listener's last call.
    RecordingListener(std::string listenerName, std::vector<std::string>& journal) : mJournal(journal)
    {
        name = std::move(listenerName);
    }
    // When set, onSmartComponentVisibilityChanging answers false, which is how a listener refuses
    // the change.
    bool vetoVisibility = false;
    bool handleEscape = false;
    // Asks the event for its screen position (crashes on an event without event component).
    bool askScreenPosition = false;

    // The four mouse callbacks go through Mouse, so askScreenPosition applies to each of them.
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent& e) override { Mouse("Clicked", e); }
    void onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent& e) override { Mouse("Down", e); }
    void onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent& e) override { Mouse("Up", e); }
    void onSmartComponentMouseMove(SmartComponent*, const juce::MouseEvent& e) override { Mouse("Move", e); }
    void onSmartComponentReturnKey(SmartComponent*) override { Add("Return"); }
    bool onSmartComponentEscapeKey(SmartComponent*) override
    {
        Add("Escape");
        return handleEscape;
    }
    // Returning false leaves the key unclaimed. The entry "Up" is the same text that a mouse
    // release writes, so a test using both has to clear the journal in between.
    bool onSmartComponentArrowKey(SmartComponent*, bool up) override
    {
        Add(up ? "Up" : "Down");
        return false;
    }
    void onSmartComponentFocusGained(SmartComponent*) override { Add("FocusGained"); }
    bool onSmartComponentVisibilityChanging(SmartComponent*, bool visible) override
    {
        Add(std::string("Visibility") + (visible ? "1" : "0"));
        // The entry is written before the answer is given, so a refusal still shows in the
        // journal.
        return !vetoVisibility;
    }
    void onSmartComponentShowingChanged(SmartComponent*, bool showing) override
    {
        Add(std::string("Showing") + (showing ? "1" : "0"));
    }

private:
    void Mouse(const std::string& what, const juce::MouseEvent& e)
    {
        // Only the call matters here; the position itself is dropped.
        if (askScreenPosition)
            (void)e.getScreenPosition();
        Add(what);
    }
    void Add(const std::string& what) { mJournal.push_back(name + ":" + what); }
    std::vector<std::string>& mJournal;
};

// Builds a single, undragged click event. The position is relative to `component`, which is both
// the event component and the originator, and the press position and press time equal the current
// ones.
juce::MouseEvent EventAt(juce::Component& component, float x, float y)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, now, {x, y}, now, 1, false);
}

// A parent "P" (100 x 100) with a visible child "N" at (0, 0, 10, 10).
struct Tree {
    SmartComponent parent{"P"};
    SmartComponent* child = nullptr;
    SignalTesting::Owner owner;
    Tree()
    {
        parent.setBounds(0, 0, 100, 100);
        auto made = std::make_unique<SmartComponent>("N");
        made->setBounds(0, 0, 10, 10);
        // The child must be attached while `made` still owns it: after the move in the next
        // statement `made` is null and could not be dereferenced. From then on `child` is only a
        // borrowed pointer.
        parent.addAndMakeVisible(*made);
        child = parent.AddSmartChild(std::move(made));
    }
    void Connect(const std::string& signal, const std::string& slot)
    {
        // ASSERT_TRUE returns from this helper only. A failed connection marks the test as failed,
        // but the test body carries on.
        ASSERT_TRUE(SignalConnector(*child, owner).Connect(signal, slot));
    }
    void ConnectMouse()
    {
        // T5 records the component's name and T1 the flag it was given. The two void signals share
        // T0, so their entries can be told apart by position alone.
        Connect("MouseDown", "T5");
        Connect("MouseDownVoid", "T0");
        Connect("MouseClick", "T1");
        Connect("MouseUpVoid", "T0");
    }
};

// Records what the URL opener was asked to open while it lives.
struct OpenedUrls {
    std::vector<std::string> urls;
    OpenedUrls()
    {
        // The opener is set through a static function and captures `this`, so the destructor has
        // to replace it before `urls` goes away. Keep one instance alive at a time: a second would
        // take over the opener, and whichever is destroyed first would clear it.
        SmartComponent::SetUrlOpener([this](const std::string& url) { urls.push_back(url); });
    }
    ~OpenedUrls() { SmartComponent::SetUrlOpener({}); }
};

TEST(SmartComponentEvents, PressAndReleaseRaiseSignalsThenListenersUnlessBlocked)
{
    OpenedUrls opened;
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "disabled" : "enabled");
        Tree tree;
        tree.ConnectMouse();
        std::vector<std::string> journal;
        RecordingListener listener("L", journal);
        tree.child->AddListener(&listener);
        tree.child->SetUrl("https://example.org/");
        tree.child->setEnabled(!disabled);
        // One OpenedUrls serves both rounds, so what an earlier round opened has to be dropped.
        opened.urls.clear();
        tree.child->mouseDown(EventAt(*tree.child, 3, 4));
        tree.child->mouseUp(EventAt(*tree.child, 3, 4));
        // The expected signals are the same in both rounds; being disabled holds back the
        // listeners and the URL only. T1 is connected to MouseClick alone, so T1(1) and T1(0) are
        // two raises of that one signal.
        EXPECT_EQ(tree.owner.Calls(), (std::vector<std::string>{"T5(N)", "T0()", "T1(1)", "T0()", "T1(0)"}));
        if (disabled) {
            EXPECT_TRUE(journal.empty());
            EXPECT_TRUE(opened.urls.empty());
        } else {
            EXPECT_EQ(journal, (std::vector<std::string>{"L:Down", "L:Clicked", "L:Up"}));
            EXPECT_EQ(opened.urls, (std::vector<std::string>{"https://example.org/"}));
        }
    }
}

TEST(SmartComponentEvents, ClickOnMouseDownClicksOnThePressOnly)
{
    Tree tree;
    std::vector<std::string> journal;
    RecordingListener listener("L", journal);
    tree.child->AddListener(&listener);
    tree.child->mClickOnMouseDown = true;
    tree.child->mouseDown(EventAt(*tree.child, 1, 1));
    tree.child->mouseUp(EventAt(*tree.child, 1, 1));
    // With the flag set, the click is reported even before "Down". The release adds just "Up"; if
    // it clicked again there would be a fourth entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"L:Clicked", "L:Down", "L:Up"}));
}

TEST(SmartComponentEvents, ReturnEscapeAndArrowKeys)
{
    Tree tree;
    std::vector<std::string> journal;
    RecordingListener first("A", journal);
    RecordingListener second("B", journal);
    first.askScreenPosition = true; // the synthetic click's event must have a component
    tree.child->AddListener(&first);
    tree.child->AddListener(&second);
    // Listeners are called in the order of their addresses, not in the order they were added.
    // Where two locals end up on the stack is not fixed, so the expected order is worked out at
    // run time.
    const bool firstIsFirst = &first < &second;

    tree.child->mClickOnReturnKey = false;
    EXPECT_FALSE(tree.child->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], firstIsFirst ? "A:Return" : "B:Return");

    journal.clear();
    // The return key now becomes a whole press and release: keyPressed claims the key, the
    // listeners see Down, Clicked and Up instead of Return, and the forced hover is off again
    // afterwards.
    tree.child->mClickOnReturnKey = true;
    EXPECT_TRUE(tree.child->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_FALSE(tree.child->mForcedHover);
    // Only the entries of "A" are compared, because how they interleave with those of "B" depends
    // on the address order.
    std::vector<std::string> ofFirst;
    for (const std::string& entry : journal)
        if (entry.rfind("A:", 0) == 0)
            ofFirst.push_back(entry);
    EXPECT_EQ(ofFirst, (std::vector<std::string>{"A:Down", "A:Clicked", "A:Up"}));

    journal.clear();
    EXPECT_FALSE(tree.child->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(journal.size(), 2u);
    second.handleEscape = true;
    journal.clear();
    EXPECT_TRUE(tree.child->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(journal.size(), 2u) << "every listener is asked";

    journal.clear();
    EXPECT_FALSE(tree.child->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_FALSE(tree.child->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_FALSE(tree.child->keyPressed(juce::KeyPress('x')));
    // Two arrow keys times two listeners make four entries; 'x' adds none. Entries 0 and 2 open
    // each pair, and substr(2) strips the "A:" or "B:" so that the listener order does not matter.
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0].substr(2), "Up");
    EXPECT_EQ(journal[2].substr(2), "Down");

    journal.clear();
    // Called directly, so the test needs no window and no real keyboard focus.
    tree.child->focusGained(juce::Component::focusChangedByTabKey);
    EXPECT_EQ(journal.size(), 2u);
}

TEST(SmartComponentEvents, VetoedHideAsksEveryoneKeepsVisibleAndStillSignals)
{
    Tree tree;
    for (const char* name : {"VisibilityChanged", "IsShown"})
        tree.Connect(name, "T1");
    // These four signals share one slot, so the recorded calls show how many of them were raised
    // but not which.
    for (const char* name : {"IsVisible", "IsNotVisible", "SwitchToVisible", "SwitchToNotVisible"})
        tree.Connect(name, "T0");
    std::vector<std::string> journal;
    RecordingListener vetoing("A", journal);
    RecordingListener other("B", journal);
    vetoing.vetoVisibility = true;
    tree.child->AddListener(&vetoing);
    tree.child->AddListener(&other);

    tree.child->setVisible(false);
    EXPECT_TRUE(tree.child->isVisible());
    // Two entries mean that the veto did not stop the round, whichever listener came first.
    EXPECT_EQ(journal.size(), 2u);
    // VisibilityChanged 0, IsNotVisible, SwitchToNotVisible; no IsShown.
    EXPECT_EQ(tree.owner.Calls(), (std::vector<std::string>{"T1(0)", "T0()", "T0()"}));
}

TEST(SmartComponentEvents, HidingTheParentTellsVisibleChildrenAndItselfOnly)
{
    Tree tree;
    auto hidden = std::make_unique<SmartComponent>("H");
    // Unlike addAndMakeVisible, addChildComponent leaves the new child invisible.
    tree.parent.addChildComponent(*hidden);
    SmartComponent* hiddenChild = tree.parent.AddSmartChild(std::move(hidden));
    std::vector<std::string> journal;
    RecordingListener onParent("P", journal);
    RecordingListener onChild("N", journal);
    RecordingListener onHidden("H", journal);
    tree.parent.AddListener(&onParent);
    tree.child->AddListener(&onChild);
    hiddenChild->AddListener(&onHidden);
    tree.parent.setVisible(false);
    // Only the component being hidden is asked for permission. The showing change then goes to the
    // parent first and on to "N"; "H" was not visible before, so nothing changes for it.
    EXPECT_EQ(journal, (std::vector<std::string>{"P:Visibility0", "P:Showing0", "N:Showing0"}));
}

TEST(SmartComponentEvents, EventLinesAndDebugModeRenaming)
{
    LogLines log({"gui_event", "gui"});
    Tree tree;
    tree.child->mouseDown(EventAt(*tree.child, 3, 4));
    tree.child->mouseMove(EventAt(*tree.child, 5, 6));
    ASSERT_EQ(log.Lines().size(), 2u) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "gui_event", "info", "LogMouseEvent",
                       "Down Component N (x:3,y:4)(w:10,h:10) Parent P (w:100,h:100) on component N"));
    EXPECT_TRUE(LineIs(log.Lines()[1], "gui_event", "info", "LogMouseEvent",
                       "Move Component N (x:5,y:6)(w:10,h:10) Parent P (w:100,h:100) on component N"));
    EXPECT_EQ(tree.parent.getName(), "P");

    log.Clear();
    // With this set, a press is logged as "notice" instead of "info", and a move writes its
    // description into the parent's name.
    tree.child->mBuilderFlags = 1;
    tree.child->mouseDown(EventAt(*tree.child, 3, 4));
    tree.child->mouseMove(EventAt(*tree.child, 7, 8));
    ASSERT_EQ(log.Lines().size(), 2u) << log.Dump();
    EXPECT_EQ(log.Lines()[0].level, "notice");
    EXPECT_EQ(log.Lines()[1].level, "info");
    // The coordinates 7 and 8 come from the move. "Parent P" inside the text shows that the press
    // before it had not renamed the parent, or the longer name would appear there.
    EXPECT_EQ(tree.parent.getName(), "Component N (x:7,y:8)(w:10,h:10) Parent P (w:100,h:100)");
}

TEST(SmartComponentEvents, AddingLogsRemovingAStrangerLogsNothing)
{
    LogLines log({"gui"});
    Tree tree;
    std::vector<std::string> journal;
    RecordingListener listener("L", journal);
    tree.child->AddListener(&listener);
    // The log was started before the tree was built, so a single line also means that building the
    // tree wrote nothing to this channel.
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "gui", "debug", "AddListener", "Add Listeners for widget N : L"));
    log.Clear();
    RecordingListener stranger("S", journal);
    tree.child->RemoveListener(&stranger);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

// Deletes the component it watches when told of a press.
class DeletingListener : public ISmartComponentListener {
public:
    std::unique_ptr<SmartComponent> owned;
    int calls = 0;
    void onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent&) override
    {
        ++calls;
        // Destroys the component while its own mouseDown is still running further up the stack. On
        // a listener that owns nothing, this does nothing.
        owned.reset();
    }
};

TEST(SmartComponentEvents, ListenerDeletingTheComponentEndsTheCalls)
{
    DeletingListener first;
    DeletingListener second;
    auto component = std::make_unique<SmartComponent>("C");
    SmartComponent* raw = component.get();
    // Calls follow the address order, so the component is given to whichever listener is called
    // first. Owned by the later one, it would be deleted only after both calls, and the test would
    // prove nothing.
    DeletingListener& earlier = &first < &second ? first : second;
    DeletingListener& later = &first < &second ? second : first;
    earlier.owned = std::move(component);
    raw->AddListener(&first);
    raw->AddListener(&second);
    raw->mouseDown(EventAt(*raw, 0, 0));
    // `raw` dangles from here on, so only the listeners are examined.
    EXPECT_EQ(earlier.calls, 1);
    EXPECT_EQ(later.calls, 0);
}

} // namespace
