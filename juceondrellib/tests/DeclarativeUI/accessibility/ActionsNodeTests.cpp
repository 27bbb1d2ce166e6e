// The actions node: actions created by tag and registered by title, the
// connections, tabbed groups, discrete converters and the notifier.
#include "DeclarativeUI/accessibility/AccessibilityLayersManager.h"
#include "DeclarativeUI/signals/ActionTable.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "UIBuilderTestSupport.h"
#include "actions/layout/AnimatedLayout.h"
#include "actions/params/ExclusiveComboboxValue.h"
#include "actions/dispatch/LinkedComponentParamDispatcher.h"
#include "actions/dispatch/ParamChangedNotifier.h"
#include "actions/tabbed/TabbedGroup.h"
#include "widgets/buttons/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <optional>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using OrvexTest::FakeBuilder;
using OrvexTest::MutableXml;

// A widget with the slots "L" (int) and "Txt" (text) that records its calls.
class Probe : public SmartComponent {
public:
    explicit Probe(const std::string& name) : SmartComponent(name)
    {
        // Values are recorded in order, so a test can tell a missing call from a doubled one.
        RegisterSlot("L", e_void_int, std::function<void(int)>([this](int value) { calls.push_back(value); }));
        // This slot does nothing when called. It serves as a destination whose text argument does
        // not fit an int signal.
        RegisterSlot("Txt", e_void_string, std::function<void(const std::string&)>([](const std::string&) {}));
    }
    // The slot writes to the probe's own list through the captured pointer, so the connections
    // have to end here, while that list still exists.
    ~Probe() override { EndSlotConnections(); }
    // Raises the signal directly, so no mouse event or window is needed.
    void Click(int value) { Raise(BuiltInSignal::MouseClick, value); }
    std::vector<int> calls;
};

// An action that counts its lives and records what its creator was given.
struct ActionRecord {
    int created = 0;
    int destroyed = 0;
    SmartComponent* component = nullptr;
    Ondrel::IPresetManager* presets = nullptr;
    std::vector<int> calls;
};
// Global because a creator is a plain function without state of its own, and because the record
// has to outlive the actions whose destruction it counts. The fixture resets it before each test.
ActionRecord gRecord;

// Derives from Signals and Slots as well as the listener type, so that it can be the destination
// of a connection like a widget.
class RecordingAction : public ISmartComponentListener, public Signals, public Slots {
public:
    explicit RecordingAction(const std::string& actionName)
    {
        name = actionName;
        ++gRecord.created;
        // The values go to the global record, not to the action, so tests can read them without
        // looking the action up.
        RegisterSlot("L", e_void_int, std::function<void(int)>([](int value) { gRecord.calls.push_back(value); }));
    }
    ~RecordingAction() override
    {
        // Ends the connections before the parts of this class are gone.
        EndSlotConnections();
        ++gRecord.destroyed;
    }
};

// Notes what the builder resolved from the node before it makes the action. The new action is
// handed over as a raw pointer; the builder takes it on and also destroys one that it then
// refuses.
ISmartComponentListener* CreateRecording(const ActionArgs& args)
{
    gRecord.component = args.component;
    gRecord.presets = args.presetManager;
    return new RecordingAction(args.name);
}

// A plain group that counts its consistency checks.
int gConsistencyChecks = 0;
class CheckedGroup : public TabbedGroup {
public:
    using TabbedGroup::TabbedGroup;
    // Counts the call in place of the real check, so groups with no tabs at all can be built in
    // the test.
    void CheckConnections() override { ++gConsistencyChecks; }
};
ISmartComponentListener* CreateCheckedGroup(const ActionArgs& args)
{
    return new CheckedGroup(args.name);
}

// Puts a creator into a row for the test's duration.
class RowCreator {
public:
    // Setting a creator returns the one it replaces, which is kept for the destructor.
    RowCreator(std::string_view tag, ActionCreator creator)
        : mHash(ActionTable::Hash(tag)), mPrevious(ActionTable::SetCreator(mHash, creator))
    {
    }
    // The table is shared by the whole program. Without this step later tests would get the
    // recording creator for the same tag.
    ~RowCreator() { ActionTable::SetCreator(mHash, mPrevious); }

private:
    // Has to stay above mPrevious: members are initialised in declaration order, and the hash is
    // used to initialise the previous creator.
    uint64_t mHash;
    ActionCreator mPrevious;
};

// Builds actions nodes with one builder per test. Components are entered in the shared table by
// hand, and repeated builds in a test add to the same tables, so titles must differ unless the
// clash is the point.
class ActionsNodeTest : public ::testing::Test {
protected:
    // Clears what the actions of the previous test left behind, including the destructions counted
    // while its fixture was taken down.
    ActionsNodeTest() { gRecord = {}; }

    Probe& AddProbe(const std::string& name)
    {
        // The table stores the address of the probe, so the container must not move its elements
        // when it grows.
        Probe& probe = mProbes.emplace_back(name);
        Shared().mComponents.emplace(name, &probe);
        return probe;
    }
    Ondrel::JuceOndrelLib::ButtonBase& AddButton(const std::string& name)
    {
        Ondrel::JuceOndrelLib::ButtonBase& button = mButtons.emplace_back(name, 1);
        Shared().mComponents.emplace(name, &button);
        return button;
    }
    void Build(const std::string& xml)
    {
        // The document is kept for the life of the fixture and not only for the call, because the
        // builder keeps a list of the actions nodes it was given.
        mXml.emplace_back(xml);
        mBuilder.BuildActionsNode(mXml.back().Root());
    }
    std::string BuildError(const std::string& xml)
    {
        return CExceptionMessage([&] { Build(xml); });
    }
    SShared& Shared() { return mBuilder.Shared(); }
    // Null means either that nothing is registered under the name or that the action is of another
    // type, so a non-null result checks the class too.
    template <class T>
    T* Action(const std::string& name)
    {
        const auto found = Shared().mActions.find(name);
        return found == Shared().mActions.end() ? nullptr : dynamic_cast<T*>(found->second);
    }

    // Lists keep the addresses of their elements, on which the shared tables depend. The builder
    // is declared last and so destroyed first, while the components and documents it refers to
    // still exist.
    std::list<Probe> mProbes;
    std::list<Ondrel::JuceOndrelLib::Button> mButtons;
    std::list<MutableXml> mXml;
    FakeBuilder mBuilder;
};

TEST_F(ActionsNodeTest, UnknownTagsAndTakenNames)
{
    GuiLogRecorder log;
    EXPECT_EQ(BuildError("<actions><foo title='x'/></actions>"), "Actions - Node not existing foo title = x");
    // The notice is logged although the node is then refused, which helps to find the node in
    // question.
    EXPECT_EQ(log.CountGui("notice", "[XML] Add actions foo (x)"), 1u);
    EXPECT_EQ(BuildError("<actions><foo/></actions>"), "Attribute (title) required not defined");

    // Makes this tag create the recording action until the end of the test.
    const RowCreator recording("abcomparison", &CreateRecording);
    AddProbe("x");
    // Components and actions share one set of names, so an action cannot take the title of a
    // widget.
    EXPECT_EQ(BuildError("<actions><abcomparison title='x'/></actions>"), "Name already used for component x.");
    Build("<actions><abcomparison title='y'/></actions>");
    EXPECT_EQ(BuildError("<actions><abcomparison title='y'/></actions>"), "ComponentListener y already found.");
    // The refused ones are gone; the registered one stays.
    EXPECT_EQ(gRecord.created, 3);
    EXPECT_EQ(gRecord.destroyed, 2);
    EXPECT_NE(Action<RecordingAction>("y"), nullptr);
}

TEST_F(ActionsNodeTest, NestedNodesLayersAndTimes)
{
    const RowCreator recording("abcomparison", &CreateRecording);
    // The title n is used by an action and by a layer. This is no clash here, because the layer is
    // only described: the layers themselves are not built in this test.
    Build("<actions><actions><abcomparison title='n'/></actions><accessibilitylayer title='n'/>"
          "<animated-layout title='l'/></actions>");
    EXPECT_NE(Action<RecordingAction>("n"), nullptr);
    EXPECT_NE(Action<AnimatedLayout>("l"), nullptr);
    EXPECT_EQ(mBuilder.GetAccessibilityLayers().GetLayerNames(), (std::vector<std::string>{"n"}));
    // Build times are kept by tag for real actions only. Nested actions nodes and layer
    // descriptions get none.
    const auto& times = mBuilder.GetActionBuildTimes();
    EXPECT_EQ(times.count("abcomparison"), 1u);
    EXPECT_EQ(times.count("animated-layout"), 1u);
    EXPECT_EQ(times.count("actions"), 0u);
    EXPECT_EQ(times.count("accessibilitylayer"), 0u);
    // The inner actions node is handled as part of the outer one and not listed by itself.
    EXPECT_EQ(mBuilder.GetActionsNodeList().size(), 1u);
}

TEST_F(ActionsNodeTest, RowsWithFurtherArgumentsAndByHash)
{
    const RowCreator animation("animation", &CreateRecording);
    // A missing attribute and a component that does not exist are told apart: the first names the
    // attribute, the second the widget and the tag.
    EXPECT_EQ(BuildError("<actions><animation title='a'/></actions>"), "Attribute (component) required not defined");
    EXPECT_EQ(BuildError("<actions><animation title='a' component='x'/></actions>"),
              "Widget (x) not found on node animation");
    Probe& probe = AddProbe("p");
    Build("<actions><animation title='a' component='p'/></actions>");
    // The creator receives the component already looked up, not its name.
    EXPECT_EQ(gRecord.component, &probe);

    // The rows can be found by hash alone, without the tag's text; each hash has to lead to the
    // class given here.
    EXPECT_EQ(ActionTable::Find(0x06d9affe9c8a3b35ull)->className, std::string("ExclusiveComboboxValue"));
    EXPECT_EQ(ActionTable::Find(0x56f3b0160d71efa3ull)->className, std::string("LinkedComponentParamDispatcher"));
    EXPECT_EQ(ActionTable::Find(0x5605117d5c6dee2dull)->className, std::string("MultipleStepComponentAnimator"));
    // The rows chosen by hash build their own classes.
    EXPECT_EQ(BuildError("<actions><linkedcompparamdispatcher title='d'/></actions>"),
              "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute param_prefix");
    // The same dispatcher tag as above builds once its prefix is present.
    Build("<actions><exclusive_combobox title='e'/>"
          "<linkedcompparamdispatcher title='d' param_prefix='L' params_count='0'/></actions>");
    EXPECT_NE(Action<Ondrel::JuceOndrelLib::ExclusiveComboboxValue>("e"), nullptr);
    EXPECT_NE(Action<Ondrel::JuceOndrelLib::LinkedComponentParamDispatcher>("d"), nullptr);
}

TEST_F(ActionsNodeTest, SlidingGroupOfIvorineSlotIsAPlainGroup)
{
    AddProbe("a");
    // The group has a controller but no default child, which is enough for a plain tabbed group
    // and too little for a sliding one.
    const std::string xml = "<actions><sliding_tabbed_group title='g'><controller component='a'/>"
                            "</sliding_tabbed_group></actions>";
    EXPECT_EQ(BuildError(xml), "Sliding tabbed group g needs a default child with a param");
    FakeBuilder slot;
    // The slot index and the instrument name are set before the node is built, because they decide
    // which kind of group the tag creates.
    slot.Shared().mSlotIndex = 1;
    slot.SetInstrumentName("Ivorine V");
    // Only the address is entered, so both builders refer to the same probe.
    slot.Shared().mComponents.emplace("a", &mProbes.front());
    MutableXml node(xml);
    slot.BuildActionsNode(node.Root());
    const auto found = slot.Shared().mActions.find("g");
    ASSERT_NE(found, slot.Shared().mActions.end());
    auto* group = dynamic_cast<TabbedGroup*>(found->second);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetConnections().size(), 1u);
    // The time is recorded under the plain group's tag, so the swap applies to the whole row and
    // not just to the class.
    EXPECT_EQ(slot.GetActionBuildTimes().count("tabbed_group"), 1u);
}

TEST_F(ActionsNodeTest, ConnectByNameAllAndSubname)
{
    Probe& a = AddProbe("a");
    AddProbe("b");
    // MouseClick carries an int and Txt takes a text, so the connection is refused by its
    // signature even though both names exist.
    EXPECT_EQ(BuildError("<actions><connect src='a' signal='MouseClick' dest='b' slot='Txt'/></actions>"),
              "Cannot connect signal MouseClick from component  (a) to slot Txt for component (b)");

    const RowCreator recording("abcomparison", &CreateRecording);
    Build("<actions><abcomparison title='act'/><connect src='a' signal='MouseClick' dest='*' slot='L'/></actions>");
    a.Click(3);
    // The star reaches the components and the registered actions. The source is not left out: a
    // receives its own click through its own slot.
    for (const Probe& probe : mProbes)
        EXPECT_EQ(probe.calls, std::vector<int>{3}) << probe.getName();
    EXPECT_EQ(gRecord.calls, std::vector<int>{3});

    // This component has no slot L. One destination that cannot be connected makes the star fail,
    // instead of being passed over.
    SmartComponent plain("plain");
    Shared().mComponents.emplace("plain", &plain);
    EXPECT_EQ(BuildError("<actions><connect src='a' signal='MouseClick' dest='*' slot='L'/></actions>"),
              "Cannot connect signal MouseClick from component  (a) to slot L for component (plain)");
}

TEST_F(ActionsNodeTest, ConnectBySubname)
{
    Probe& source = AddProbe("src");
    for (const char* name : {"knob1", "bigknob", "knob", "kno"})
        AddProbe(name);
    // With subname the destination is a part of a name, found at any place in it: knob1, bigknob
    // and knob match, while kno is too short and src does not contain it.
    Build("<actions><connect src='src' signal='MouseClick' dest='knob' slot='L' subname='true'/></actions>");
    source.Click(1);
    for (const Probe& probe : mProbes) {
        const std::string name = probe.getName().toStdString();
        const bool reached = name != "kno" && name != "src";
        EXPECT_EQ(probe.calls.size(), reached ? 1u : 0u) << name;
    }
}

TEST_F(ActionsNodeTest, MainViewOnlySourcesInSlotViews)
{
    Probe& tutorial = AddProbe("Tutorial");
    Probe& b = AddProbe("b");
    // In a slot view a connection from this source is skipped before its other attributes are
    // looked at, so the node without a signal is no error. With slot index 0 the same node throws,
    // as the last check shows.
    Shared().mSlotIndex = 1;
    Build("<actions><connect src='Tutorial'/></actions>");
    Shared().mSlotIndex = 0;
    Build("<actions><connect src='Tutorial' signal='MouseClick' dest='b' slot='L'/></actions>");
    tutorial.Click(5);
    EXPECT_EQ(b.calls, std::vector<int>{5});
    EXPECT_EQ(BuildError("<actions><connect src='Tutorial'/></actions>"),
              "connect: can't have attribute src without attribute signal.");
}

TEST_F(ActionsNodeTest, MultiConnect)
{
    Probe& s1 = AddProbe("s1");
    Probe& s2 = AddProbe("s2");
    for (const char* name : {"d1", "d2", "d3"})
        AddProbe(name);
    // Connects each source to each destination, here 2 x 3 = 6 connections from a single node.
    Build("<actions><multi_connect signal='MouseClick' slot='L'><src name='s1'/><src name='s2'/>"
          "<dest name='d1'/><dest name='d2'/><dest name='d3'/></multi_connect></actions>");
    s1.Click(1);
    s2.Click(2);
    for (const Probe& probe : mProbes) {
        const bool destination = probe.getName().startsWith("d");
        // Each destination has both values, in the order of the clicks; the sources receive
        // nothing.
        EXPECT_EQ(probe.calls, destination ? (std::vector<int>{1, 2}) : std::vector<int>{}) << probe.getName();
        // A connection is recorded on the source's side, so s1 and s2 have three records each and
        // the destinations none.
        EXPECT_EQ(probe.ConnectionRecordCount(), probe.getName().startsWith("s") ? 3u : 0u);
    }

    // The source is also listed as a destination. Switching self connections off drops just the
    // pair s1 to s1 and keeps s1 to s2.
    Build("<actions><multi_connect signal='MouseClick' slot='L' self_connection='false'><src name='s1'/>"
          "<dest name='s1'/><dest name='s2'/></multi_connect></actions>");
    s1.calls.clear();
    s2.calls.clear();
    // This click also reaches d1 to d3 through the earlier connections, which is why only s1 and
    // s2 are checked.
    s1.Click(7);
    EXPECT_TRUE(s1.calls.empty());
    EXPECT_EQ(s2.calls, std::vector<int>{7});

    // A child without a name gets the same message as an unknown one. Names are looked up before
    // connecting, and signatures are compared last, so each case is valid up to the step it is
    // meant to fail in.
    const std::pair<const char*, const char*> errors[] = {
        {"<multi_connect signal='MouseClick' slot='L'><src name='s1'/></multi_connect>",
         "[multi_connect] Missing sources or destinations"},
        {"<multi_connect signal='MouseClick' slot='L'><foo name='s1'/></multi_connect>",
         "[multi_connect] Unknown node foo, or missing name attribute"},
        {"<multi_connect signal='MouseClick' slot='L'><src/></multi_connect>",
         "[multi_connect] Unknown node src, or missing name attribute"},
        {"<multi_connect signal='MouseClick' slot='L'><src name='x'/><dest name='d1'/></multi_connect>",
         "[multi_connect] Connector src (x) not found on component or listener"},
        {"<multi_connect signal='MouseClick' slot='Txt'><src name='s1'/><dest name='d1'/></multi_connect>",
         "[multi_connect] Cannot connect signal MouseClick from component  (s1) to slot Txt for component (d1)"},
    };
    for (const auto& [xml, message] : errors)
        EXPECT_EQ(BuildError(std::string("<actions>") + xml + "</actions>"), message) << xml;
}

TEST_F(ActionsNodeTest, TabbedGroupWiring)
{
    std::map<std::string, Probe*> probes;
    for (const char* name : {"a", "b", "c", "d", "off", "other"})
        probes[name] = &AddProbe(name);
    // Joins the names of the visible pages in a fixed order, so one comparison shows which pages
    // are on and that the others are off.
    const auto shown = [&probes] {
        std::string names;
        for (const char* name : {"a", "b", "c", "d"})
            if (probes[name]->isVisible())
                names += name;
        return names;
    };
    Ondrel::JuceOndrelLib::ButtonBase& tab1 = AddButton("t1");
    // Switched on beforehand, so that finding it off afterwards proves the group did it.
    tab1.SetToggleState(true);
    // A controller may repeat the component attribute, and each may hold a list. Here "a,b" and
    // "c," give three components: the trailing comma adds no empty one.
    Build("<actions><tabbed_group title='g'><controller component='a,b' component='c,'/>"
          "<controller control='t1' component='d'/><controller component=''/></tabbed_group></actions>");
    auto* group = Action<TabbedGroup>("g");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetConnections().size(), 3u);
    EXPECT_EQ(group->GetConnections()[0].button, nullptr);
    EXPECT_EQ(group->GetConnections()[0].components.size(), 3u);
    EXPECT_EQ(group->GetConnections()[0].components[2]->getName(), "c");
    EXPECT_EQ(group->GetConnections()[1].button, &tab1);
    // An empty component name still makes a tab, one without a page, so the tabs after it would
    // keep their indices.
    EXPECT_TRUE(group->GetConnections()[2].components.empty());
    // The first tab starts on: its page shown, the others hidden and their buttons off.
    EXPECT_EQ(shown(), "abc");
    EXPECT_FALSE(tab1.GetToggleState());

    // The controller names a probe, which exists but is no button, so finding the component is not
    // enough.
    EXPECT_EQ(BuildError("<actions><tabbed_group title='g2'><controller control='a' component='b'/>"
                         "</tabbed_group></actions>"),
              "Controller (a) on group g2 should be a ButtonBase object (button, ibutton)");

    const std::string threeTabs = "<controller component='a'/><controller component='b'/><controller component='c'/>";
    // The default index counts from zero: 2 is the third tab, with page c.
    Build("<actions><tabbed_group title='on'>" + threeTabs + "<default idx='2'/></tabbed_group></actions>");
    EXPECT_EQ(shown(), "c");
    // With this setting the default tab is not shown by the build: the first tab's page is visible
    // although the default is 2.
    Build("<actions><tabbed_group title='hidden' set-active-on-show='false'>" + threeTabs +
          "<default idx='2'/></tabbed_group></actions>");
    EXPECT_EQ(shown(), "a");
    // The default can also be given by its page instead of an index.
    Build("<actions><tabbed_group title='bycomp'>" + threeTabs + "<default component='b'/></tabbed_group></actions>");
    EXPECT_EQ(shown(), "b");
    // Three tabs allow the indices 0 to 2, so 5 is refused.
    EXPECT_EQ(BuildError("<actions><tabbed_group title='bad'>" + threeTabs + "<default idx='5'/></tabbed_group>"
                         "</actions>"),
              "Idx 5 not valid for tabbed button group bad");
}

TEST_F(ActionsNodeTest, OneTabGroupsAndStrictChecks)
{
    Probe& page = AddProbe("page");
    Probe& off = AddProbe("off");
    AddProbe("other");
    // With a single tab the second page stands for the off state. A default that names this page
    // starts the tab off.
    Build("<actions><tabbed_group title='g1'><controller component='page' component_off='off'/>"
          "<default component='off'/></tabbed_group></actions>");
    EXPECT_FALSE(page.isVisible());
    EXPECT_TRUE(off.isVisible());
    // The default names a component that is neither of the two pages, which leaves the tab on.
    Build("<actions><tabbed_group title='g2'><controller component='page' component_off='off'/>"
          "<default component='other'/></tabbed_group></actions>");
    EXPECT_TRUE(page.isVisible());
    EXPECT_FALSE(off.isVisible());

    // The fixture does not reset this counter, so the test does it.
    gConsistencyChecks = 0;
    const RowCreator checked("tabbed_group", &CreateCheckedGroup);
    Build("<actions><tabbed_group title='c1'/></actions>");
    // The flag is read when a group is built: c1 was built before it was set and is not checked,
    // c2 is, which gives one check in total.
    mBuilder.mFlags = 2;
    Build("<actions><tabbed_group title='c2'/></actions>");
    EXPECT_EQ(gConsistencyChecks, 1);
}

TEST_F(ActionsNodeTest, DiscreteConvertersAndNotifier)
{
    Probe& a = AddProbe("a");
    Probe& b = AddProbe("b");
    // A converter may stand alone, like c0. In c1 the click value selects a child row counted from
    // zero: 1 picks the second row, so b receives 20.
    Build("<actions><discrete_signal_converter title='c0' type='int'/>"
          "<discrete_signal_converter title='c1' type='int' src='a' signal='MouseClick' dest='b' slot='L'>"
          "<child int='10'/><child int='20'/></discrete_signal_converter></actions>");
    EXPECT_NE(Action<ISmartComponentListener>("c0"), nullptr);
    a.Click(1);
    EXPECT_EQ(b.calls, std::vector<int>{20});
    EXPECT_EQ(BuildError("<actions><discrete_signal_converter title='c2' type='int' src='a' signal='MouseDown'/>"
                         "</actions>"),
              "Cannot connect signal MouseDown from component (a) to discrete converter (c2)");
    // The output side is checked as well: an int row does not fit the text slot.
    EXPECT_EQ(BuildError("<actions><discrete_signal_converter title='c3' type='int' dest='b' slot='Txt'/></actions>"),
              "Cannot connect discrete converter (c3) to slot Txt for component (b)");
    // A converter whose connection fails must not stay registered under its title.
    EXPECT_EQ(Action<ISmartComponentListener>("c2"), nullptr);
    // The constant converter sends its row once its output is connected.
    b.calls.clear();
    // Constant 1 selects the second row, 8, and it arrives without any click. Sent before the
    // output is connected, it would reach nobody.
    Build("<actions><discrete_constant_converter title='c4' type='int' constant='1' dest='b' slot='L'>"
          "<child int='7'/><child int='8'/></discrete_constant_converter></actions>");
    EXPECT_EQ(b.calls, std::vector<int>{8});

    // The parameters have to be there before the build, which turns the name into a number.
    mBuilder.mParameters = {{"P0"}, {"P1"}};
    Build("<actions><param_changed_notifier title='n' param='P1'/></actions>");
    auto* notifier = Action<ParamChangedNotifier>("n");
    ASSERT_NE(notifier, nullptr);
    // The node gives no interval, so this is the default.
    EXPECT_EQ(notifier->GetIntervalMs(), 1500);
    // The id is the parameter's place in the list counted from zero: P1 is 1.
    EXPECT_EQ(notifier->GetEntries().at(0).paramId, 1u);
}

} // namespace
