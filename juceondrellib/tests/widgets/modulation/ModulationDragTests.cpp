// Dragging a modulation source: the pop-up editor base (open and close
// delays, owner changes, hover of the editor itself), the drag source (the
// 150 ms drag start, its signals, the display child, being dragged over by
// another source) and the container (linking its sources, "FocusedSrc",
// ending a drag). Timers are driven by calling their callbacks.
#include "ButtonTestSupport.h"
#include "MutableXml.h"

#include "widgets/modulation/DraggableModulationContainer.h"
#include "widgets/modulation/IModulationEditor.h"
#include "widgets/modulation/ModulationDragSource.h"
#include "widgets/modulation/ModulationDragSourceDisplay.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DraggableModulationContainer;
using Ondrel::JuceOndrelLib::IModulationEditor;
using Ondrel::JuceOndrelLib::ModulationDragSource;
using Ondrel::JuceOndrelLib::ModulationDragSourceDisplay;

// An editor that opens on every refresh and journals its refreshes and closes.
class TestEditor : public IModulationEditor {
public:
    // The base reads its counts from the node here, so a node lacking a required attribute makes
    // this constructor throw. The journal is held by reference and must outlive the editor.
    TestEditor(const rapidxml::xml_node<char>* node, DUI::SShared& shared, SignalJournal& journal)
        : IModulationEditor(node, "editor", shared), mJournal(journal)
    {
    }
    // Overriding the refresh with a plain Open() leaves visibility to the base class timers alone:
    // a "refresh" entry means that the open timer got as far as showing the editor.
    void RefreshView() override
    {
        mJournal.Add("refresh");
        Open();
    }
    // The entry is written before the base closes, and also when the editor is already hidden. A
    // first RequestOpenFor() therefore journals "close" although nothing was open.
    void Close() override
    {
        mJournal.Add("close");
        IModulationEditor::Close();
    }

private:
    SignalJournal& mJournal;
};

// An owner whose answers are plain fields, so a test can move the pointer off it, or change its
// index, between two calls on the editor. The editor refers to it after RequestOpenFor() returns,
// so it is declared in the test body and lives through the whole scenario.
struct TestOwner : IModulationEditor::OwnerComp {
    bool IsMouseOverGroup() const override { return over; }
    int GetIndex() const override { return index; }
    juce::Rectangle<int> GetOwnerArea() const override { return area; }
    juce::Component* GetComponent() override { return &component; }
    bool over = false;
    int index = 0;
    // Covers x 10 to 60 and y 10 to 30 of the editor's parent. The exit test converts pointer
    // positions into these coordinates.
    juce::Rectangle<int> area{10, 10, 50, 20};
    juce::Component component;
};

// Builds a single click event whose position is local to the component and may lie outside it, as
// an exit event needs. The press position equals the current one and the drag flag is false, so
// movement shows up as the difference between successive events, not inside one event.
juce::MouseEvent EventAt(juce::Component& component, juce::Point<float> at,
                         juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, at, now, 1, false);
}

// The members are declared in the order in which the editor needs them: bench, journal and XML
// document come first because the constructor of mEditor takes something from each of them.
class ModulationEditorTest : public ::testing::Test {
protected:
    ModulationEditorTest() : mXml("<editor nb-src='4' nb-dest='3'/>"), mEditor(mXml.Root(), mBench.Shared(), mJournal)
    {
        // The editor covers x 100 to 180 and y 100 to 160 of a 400 by 300 parent, clear of the
        // default owner area, so a point can be over the one, over the other or over neither.
        mParent.setSize(400, 300);
        mParent.addChildComponent(mEditor);
        mEditor.setBounds(100, 100, 80, 60);
        mEditor.setVisible(false);
        mJournal.Watch<>(mEditor, "OwnerChanged");
        // Drops whatever the setup recorded, so that the first Take() of a test holds that test's
        // own entries.
        mJournal.Take();
    }
    // mParent holds a plain pointer to the editor and does not own it. Detaching it here ends that
    // link while both objects still exist.
    ~ModulationEditorTest() override { mParent.removeAllChildren(); }

    ButtonBench mBench;
    SignalJournal mJournal;
    MutableXml mXml;
    TestEditor mEditor;
    juce::Component mParent;
};

TEST_F(ModulationEditorTest, OpenAndCloseDelays)
{
    TestOwner owner;
    owner.over = true;
    // Asking to open shows nothing yet. It closes the editor for the earlier owner, signals the
    // change and starts the open timer; the refresh comes with the timer callback.
    mEditor.RequestOpenFor(owner);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"close", "OwnerChanged()"})) << "a first owner is a change too";
    EXPECT_TRUE(mEditor.isTimerRunning(IModulationEditor::kOpenTimer));
    // The two timers exclude each other: a close request stops the pending open, and a new open
    // request stops the pending close. If both ran, the editor could flash open after the pointer
    // had gone.
    mEditor.RequestClose(); // left ...
    EXPECT_FALSE(mEditor.isTimerRunning(IModulationEditor::kOpenTimer));
    EXPECT_TRUE(mEditor.isTimerRunning(IModulationEditor::kCloseTimer));
    mEditor.RequestOpenFor(owner); // ... and back within 50 ms: the close is cancelled
    EXPECT_FALSE(mEditor.isTimerRunning(IModulationEditor::kCloseTimer));
    // Calling the callback directly replaces the wait. It also stops its own timer, which makes
    // the opening a one-shot event.
    mEditor.timerCallback(IModulationEditor::kOpenTimer);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"refresh"}));
    EXPECT_TRUE(mEditor.isVisible());
    EXPECT_FALSE(mEditor.isTimerRunning(IModulationEditor::kOpenTimer));

    // The pointer goes into the editor, then straight back onto the owner (10..60 x 10..30 in the parent).
    mEditor.MouseEnteredGroup(EventAt(mEditor, {5.0f, 5.0f}));
    EXPECT_TRUE(mEditor.IsHovered());
    // Local (-60, -80) plus the editor's origin (100, 100) gives (40, 20), which is inside the
    // owner's area. The exit clears the hover but starts no close timer, because the pointer only
    // went back to the owner.
    mEditor.MouseExitedGroup(EventAt(mEditor, {-60.0f, -80.0f})); // (40, 20) in the parent
    EXPECT_FALSE(mEditor.IsHovered());
    EXPECT_FALSE(mEditor.isTimerRunning(IModulationEditor::kCloseTimer));
    // Local (150, 5) is (250, 105) in the parent, outside both the editor and the owner's area, so
    // this exit does start the close timer.
    mEditor.MouseExitedGroup(EventAt(mEditor, {150.0f, 5.0f})); // elsewhere: closing
    EXPECT_TRUE(mEditor.isTimerRunning(IModulationEditor::kCloseTimer));
    // From here neither the owner nor the editor reports the pointer, which is the state in which
    // the close callback really closes.
    owner.over = false;
    mEditor.timerCallback(IModulationEditor::kCloseTimer);
    EXPECT_FALSE(mEditor.isVisible());
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"close"}));

    // Timer 1 with the editor hidden, timer 0 with nothing hovered: nothing.
    mEditor.timerCallback(IModulationEditor::kCloseTimer);
    // The owner is the one already known, so this adds no "close" or "OwnerChanged()" entry. With
    // owner.over still false, the open callback two lines below finds nothing hovered and leaves
    // the editor hidden.
    mEditor.RequestOpenFor(owner);
    mEditor.RequestClose();
    mEditor.timerCallback(IModulationEditor::kOpenTimer);
    EXPECT_TRUE(mJournal.Take().empty());
    EXPECT_FALSE(mEditor.isVisible());
}

// Changing owner while the editor is open has to close it first: the signal then reaches listeners
// with the old view gone, and the refresh that follows is built for the new owner.
TEST_F(ModulationEditorTest, AnotherOwnerClosesThenSignalsThenReopens)
{
    TestOwner first, second;
    first.over = true;
    first.index = 1;
    mEditor.RequestOpenFor(first);
    mEditor.timerCallback(IModulationEditor::kOpenTimer);
    mJournal.Take();
    second.over = true;
    second.index = 2;
    mEditor.RequestOpenFor(second);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"close", "OwnerChanged()"}));
    // Index and area are taken over in RequestOpenFor() itself, before the open timer fires, so a
    // refresh can already rely on them.
    EXPECT_EQ(mEditor.mOwnerIndex, 2);
    EXPECT_EQ(mEditor.mOwnerArea, second.area);
    mEditor.timerCallback(IModulationEditor::kOpenTimer);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"refresh"}));
    mEditor.RequestOpenFor(second); // the same owner: no close, no signal
    EXPECT_TRUE(mJournal.Take().empty());
}

TEST(ModulationEditorAttributesTest, Counts)
{
    ButtonBench bench;
    SignalJournal journal;
    MutableXml noSources("<editor nb-dest='3'/>");
    // The constructor has to run inside the lambda for its exception to be caught there. The text
    // names the attribute that was not found.
    EXPECT_EQ(CExceptionMessage([&] { TestEditor editor(noSources.Root(), bench.Shared(), journal); }),
              "Attribute (nb-src) required not defined");
    MutableXml noLimit("<editor nb-src='5' nb-dest='3'/>");
    TestEditor editor(noLimit.Root(), bench.Shared(), journal);
    // Without src-limit the limit falls back to nb-src, here 5. With src-limit='2' the explicit
    // value wins although nb-src is still 5.
    EXPECT_EQ(editor.srcLimit, 5u);
    EXPECT_EQ(editor.nbDest, 3u);
    MutableXml limit("<editor nb-src='5' src-limit='2' nb-dest='3'/>");
    EXPECT_EQ(TestEditor(limit.Root(), bench.Shared(), journal).srcLimit, 2u);
}

// A source "s" of index 3 (with a display child when asked) in a container, or alone.
class ModulationDragSourceTest : public ::testing::Test {
protected:
    // Nests the source in a group, and the group in the container or in mOutside. The attributes
    // are pasted into the tag as text. The caller must store the returned source in mSource,
    // otherwise TearDown() cannot unregister the click listener.
    ModulationDragSource& MakeSource(const std::string& attributes, bool display, bool inContainer = true)
    {
        mXml = std::make_unique<MutableXml>("<modulation_drag_source source-index='3' " + attributes + "/>");
        auto source = ModulationDragSource::Create(mXml->Root(), "s", mBench.Shared());
        if (display)
            source->AddSmartChild(std::make_unique<ModulationDragSourceDisplay>("d"));
        mContainer = std::make_unique<DraggableModulationContainer>("c");
        auto group = std::make_unique<DUI::SmartComponent>("group");
        // Taken before the move: the unique_ptr is empty afterwards, while the object stays at the
        // same address inside the group.
        ModulationDragSource* raw = source.get();
        group->AddSmartChild(std::move(source));
        if (inContainer) {
            mContainer->AddSmartChild(std::move(group));
        } else {
            mOutside = std::move(group);
        }
        // The source looks for its display among its children first, then the container looks for
        // sources below it and links them. Both need the finished tree, so neither call can come
        // before the AddSmartChild() calls.
        raw->UpdateAfterChildrenLoading();
        mContainer->UpdateAfterChildrenLoading();
        for (const char* name : {"IsDragging", "StartDragging", "StopDragging", "IsDraggedOverByASource"}) {
            // Watch<> needs the argument types of the signal. IsDragging carries an int, which is
            // why it is journaled as "IsDragging(1)", while the other three carry nothing.
            if (std::string(name) == "IsDragging")
                mJournal.Watch<int>(*raw, name);
            else
                mJournal.Watch<>(*raw, name);
        }
        mJournal.Watch<int>(*mContainer, "FocusedSrc");
        raw->AddListener(&mClicks);
        return *raw;
    }
    // mClicks is declared after the container and so is destroyed before the source. The source
    // must drop its pointer to the listener while both are alive.
    void TearDown() override
    {
        if (mSource != nullptr)
            mSource->RemoveListener(&mClicks);
    }

    struct Clicks : DUI::ISmartComponentListener {
        Clicks() { name = "clicks"; }
        void onSmartComponentClicked(DUI::SmartComponent*, const juce::MouseEvent&) override { ++count; }
        int count = 0;
    };

    ButtonBench mBench;
    std::unique_ptr<MutableXml> mXml;
    std::unique_ptr<DraggableModulationContainer> mContainer;
    std::unique_ptr<DUI::SmartComponent> mOutside;
    SignalJournal mJournal;
    Clicks mClicks;
    ModulationDragSource* mSource = nullptr;
};

TEST_F(ModulationDragSourceTest, ShortPressIsAClickNotADrag)
{
    ModulationDragSource& source = MakeSource("", false);
    mSource = &source;
    source.setBounds(0, 0, 40, 40);
    // No real pointer is over the source in a test, so the hover is forced before the press and
    // release that should count as a click.
    source.mForcedHover = true;
    source.mouseDown(EventAt(source, {10.0f, 10.0f}));
    source.mouseDrag(EventAt(source, {11.0f, 10.0f}));
    EXPECT_TRUE(source.isTimerRunning(ModulationDragSource::kDragTimer));
    // The release arrives before the 150 ms callback. It stops the timer and still signals the end
    // of a drag, so a listener can receive StopDragging without an earlier StartDragging.
    source.mouseUp(EventAt(source, {11.0f, 10.0f}));
    EXPECT_FALSE(source.isTimerRunning(ModulationDragSource::kDragTimer));
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"IsDragging(0)", "StopDragging()"}));
    EXPECT_EQ(mClicks.count, 1);
    EXPECT_FALSE(source.IsDragging());
}

TEST_F(ModulationDragSourceTest, HeldDragStartsOnceAndEndsAtRelease)
{
    ModulationDragSource& source = MakeSource("", false);
    mSource = &source;
    source.setBounds(0, 0, 40, 40);
    EXPECT_EQ(source.GetContainer(), mContainer.get()) << "two levels down, still linked";
    juce::Component target;
    target.setBounds(0, 0, 10, 10);
    EXPECT_FALSE(source.IsDraggedOver(&target)) << "not dragging";
    source.mouseDown(EventAt(source, {10.0f, 10.0f}));
    source.mouseDrag(EventAt(source, {14.0f, 10.0f}));
    // The drag begins here and not in mouseDrag(), which merely starts the timer. IsDragging(1)
    // precedes StartDragging, so the state is up to date when the start is announced.
    source.timerCallback(ModulationDragSource::kDragTimer);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"IsDragging(1)", "StartDragging()"}));
    // Moves the drag to (5, 5), inside the 10 by 10 target at the origin; the previous point (14,
    // 10) was outside it. IsDraggedOver() is then true for the target and false for null.
    source.mouseDrag(EventAt(source, {5.0f, 5.0f}));
    EXPECT_FALSE(source.isTimerRunning(ModulationDragSource::kDragTimer)) << "no second drag while dragging";
    EXPECT_TRUE(source.IsDraggedOver(&target));
    EXPECT_FALSE(source.IsDraggedOver(nullptr));
    source.mouseUp(EventAt(source, {5.0f, 5.0f}));
    // Ending a real drag first resets the container's focus to -1, then reports the stop. The
    // short press above gives no FocusedSrc entry because no drag had begun.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"FocusedSrc(-1)", "IsDragging(0)", "StopDragging()"}));
    EXPECT_FALSE(source.IsDraggedOver(&target));
}

TEST_F(ModulationDragSourceTest, DisplayShownOnHoverAndDragged)
{
    ModulationDragSource& source = MakeSource("show-display-comp-on-hover='1'", true);
    mSource = &source;
    ModulationDragSourceDisplay* display = source.GetDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->isVisible());
    // The display was created without an index. It gets the 3 of its source when the source finds
    // it after loading.
    EXPECT_EQ(display->GetSourceIndex(), 3);
    source.mouseEnter(EventAt(source, {1.0f, 1.0f}));
    EXPECT_TRUE(display->isVisible());
    source.mouseExit(EventAt(source, {-1.0f, 1.0f}));
    EXPECT_FALSE(display->isVisible());

    source.mouseEnter(EventAt(source, {1.0f, 1.0f}));
    // The component hover and the group hover are told separately. Both are set here, as the
    // release further down must still find the pointer over the source to show the display again.
    source.OnGroupEnter(EventAt(source, {1.0f, 1.0f}));
    source.mouseDown(EventAt(source, {1.0f, 1.0f}));
    source.mouseDrag(EventAt(source, {3.0f, 1.0f}));
    source.timerCallback(ModulationDragSource::kDragTimer);
    EXPECT_FALSE(display->isVisible()) << "hidden while dragged";
    source.mouseUp(EventAt(source, {3.0f, 1.0f}));
    EXPECT_TRUE(display->isVisible()) << "the pointer is still over the source";
    source.OnGroupExit(EventAt(source, {-5.0f, 1.0f}));
    source.mouseExit(EventAt(source, {-5.0f, 1.0f}));
    EXPECT_FALSE(display->isVisible());
    source.mouseDown(EventAt(source, {1.0f, 1.0f}));
    // This time no enter came before the press and the release is at x = -5, so the display has to
    // stay hidden.
    source.mouseUp(EventAt(source, {-5.0f, 1.0f}));
    EXPECT_FALSE(display->isVisible()) << "a release away from the source shows nothing";
}

TEST_F(ModulationDragSourceTest, DraggedOverByAnotherSourceAndFocus)
{
    ModulationDragSource& source = MakeSource("", false);
    mSource = &source;
    ModulationDragSourceDisplay other("other");
    // Only the dragged component matters to the target: the description is empty. A
    // ModulationDragSourceDisplay is accepted and a plain component refused.
    const juce::DragAndDropTarget::SourceDetails details(juce::var(), &other, {});
    EXPECT_TRUE(source.isInterestedInDragSource(details));
    juce::Component plain;
    EXPECT_FALSE(source.isInterestedInDragSource(juce::DragAndDropTarget::SourceDetails(juce::var(), &plain, {})));
    source.itemDragEnter(details);
    source.itemDragExit(details); // left before 300 ms
    EXPECT_FALSE(source.isTimerRunning(ModulationDragSource::kDraggedOverTimer));
    source.itemDragEnter(details);
    EXPECT_TRUE(source.isTimerRunning(ModulationDragSource::kDraggedOverTimer));
    // The signal comes from the timer callback, so the other source has to stay over this one for
    // the delay. The drop that follows adds no second signal.
    source.timerCallback(ModulationDragSource::kDraggedOverTimer);
    source.itemDropped(details);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"IsDraggedOverByASource()"}));

    source.OnGroupEnter(EventAt(source, {1.0f, 1.0f}));
    EXPECT_TRUE(source.IsMouseOverGroup());
    source.OnGroupExit(EventAt(source, {-1.0f, 1.0f}));
    // The container reports the source-index of the hovered source, 3 here, and -1 once no source
    // has the focus.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"FocusedSrc(3)", "FocusedSrc(-1)"}));
    mContainer->dragOperationEnded(juce::DragAndDropTarget::SourceDetails(juce::var(), &plain, {}));
    mContainer->dragOperationEnded(details); // the display forwards the end to its source (none here)
    EXPECT_TRUE(mJournal.Take().empty());
}

// A source has to work with a null container. The four drag signals are the same as inside one,
// while the group hover and the release leave the watched container silent.
TEST_F(ModulationDragSourceTest, SourceOutsideAnyContainer)
{
    ModulationDragSource& source = MakeSource("", false, false);
    mSource = &source;
    EXPECT_EQ(source.GetContainer(), nullptr);
    source.mouseDown(EventAt(source, {1.0f, 1.0f}));
    source.mouseDrag(EventAt(source, {3.0f, 1.0f}));
    source.timerCallback(ModulationDragSource::kDragTimer);
    EXPECT_TRUE(source.IsDragging());
    source.OnGroupEnter(EventAt(source, {1.0f, 1.0f}));
    source.mouseUp(EventAt(source, {3.0f, 1.0f}));
    EXPECT_EQ(mJournal.Take(),
              (std::vector<std::string>{"IsDragging(1)", "StartDragging()", "IsDragging(0)", "StopDragging()"}));
}

TEST(ModulationDragSourceErrorsTest, DeclarationErrors)
{
    ButtonBench bench;
    MutableXml noIndex("<modulation_drag_source/>");
    EXPECT_EQ(CExceptionMessage([&] { ModulationDragSource::Create(noIndex.Root(), "s", bench.Shared()); }),
              "Attribute (source-index) required not defined");

    MutableXml xml("<modulation_drag_source source-index='1' destination-editor-name='plain'/>");
    auto source = ModulationDragSource::Create(xml.Root(), "s", bench.Shared());
    source->AddSmartChild(std::make_unique<ModulationDragSourceDisplay>("d1"));
    auto inner = std::make_unique<DUI::SmartComponent>("inner");
    // One display is a direct child and the other sits one level deeper. The search goes through
    // the whole subtree, so together they count as two and loading fails.
    inner->AddSmartChild(std::make_unique<ModulationDragSourceDisplay>("d2"));
    source->AddSmartChild(std::move(inner));
    EXPECT_EQ(CExceptionMessage([&] { source->UpdateAfterChildrenLoading(); }),
              "[ModulationDragSource] Several ModulationDragSourceDisplay have been defined inside the dragsource. "
              "There must be only one");

    DUI::SmartComponent plain("plain");
    // The name resolves to a component that is no modulation editor, so the source keeps a null
    // destination editor and does not throw.
    bench.Shared().mComponents["plain"] = &plain;
    source->InitAfterAllGUILoaded(bench.Shared());
    EXPECT_EQ(source->GetDestinationEditor(), nullptr);
    // The map holds a raw pointer, and the local component is destroyed before the bench. The
    // entry must go before that.
    bench.Shared().mComponents.erase("plain");
}

TEST(ModulationDragBuildTest, BuiltFromXml)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<draggable_modulation_container title='c' x='0' y='0' w='200' h='100'>"
                            "<smartcomponent title='g' x='0' y='0' w='200' h='100'>"
                            "<modulation_drag_source title='s' x='10' y='10' w='40' h='40' source-index='2'>"
                            "<modulation_drag_source_display title='d' x='0' y='0' w='40' h='40'/>"
                            "</modulation_drag_source></smartcomponent></draggable_modulation_container>"))
        << bench.Error();
    auto& source = bench.Get<ModulationDragSource>("s");
    // The source sits inside the smartcomponent "g", so this shows that the container links
    // descendants at a deeper level when the tree comes from XML too.
    EXPECT_EQ(source.GetContainer(), &bench.Get<DraggableModulationContainer>("c"));
    EXPECT_EQ(source.GetSourceIndex(), 2);
    ASSERT_NE(source.GetDisplay(), nullptr);
    EXPECT_EQ(source.GetDisplay()->GetSourceIndex(), 2);
    // The same tag without source-index makes Build() return false, and the exception text of the
    // constructor becomes available through Error().
    EXPECT_FALSE(bench.Build("<modulation_drag_source title='s' x='10' y='10' w='40' h='40'/>"));
    EXPECT_EQ(bench.Error(), "Attribute (source-index) required not defined");
}

} // namespace
