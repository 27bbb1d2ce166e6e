/*
 * Builds component trees from small XML texts and checks what comes out: names, constants, loops,
 * conditions, connections and errors. Most tests write a file through the fixture and let the
 * manager build it, then look at the tree, the shared tables or the log. A failed build is
 * expected to leave neither root nor browser, and several tests begin with a good tree to prove
 * that. The last test skips the manager's build and runs the builder on a hand-made shared object
 * to see the order of the OnAllLoaded calls.
 */
#include "SysexTestSupport.h"

#include "log/CException.h"
#include "Midi/Controllers/Clavero3/CV3Browser.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/ISysexAction.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/Controllers/SysexScreen.h"
#include "Midi/Controllers/SysexUIBuilder.h"

#include <gmock/gmock.h>

using Ondrel::WrapperLib::HardwareEvent;
using Ondrel::WrapperLib::SysexComponent;
using testing::HasSubstr;

namespace {

using SysexBuilderTest = SysexFixture;

TEST_F(SysexBuilderTest, ControllerWithoutFileLeavesNoTree)
{
    ASSERT_TRUE(Build(Screens("<syxcomponent title=\"A\"/>")));
    ASSERT_NE(mManager.GetSysexRoot(), nullptr);
    EXPECT_EQ(mManager.GetSysexRoot()->GetName(), "K");
    // A controller without a screen file is not an error: the call succeeds, but the tree of the
    // previous controller is dropped.
    EXPECT_TRUE(mManager.BuildSysexBrowser("Nothing here", false));
    EXPECT_EQ(mManager.GetSysexRoot(), nullptr);
    EXPECT_EQ(mManager.GetControllerBrowser(), nullptr);
}

TEST_F(SysexBuilderTest, SameNameKeepsTheTreeUnlessReloaded)
{
    ASSERT_TRUE(Build(Screens("<syxcomponent title=\"A\"/>")));
    const SysexComponent* first = mManager.GetSysexRoot();
    // Same name and no forced reload, so the existing tree is kept; the equal pointers show that
    // nothing was rebuilt.
    EXPECT_TRUE(mManager.BuildSysexBrowser("K", false));
    EXPECT_EQ(mManager.GetSysexRoot(), first);
    // The file changed: a reload with an empty name uses the tree's name and reads it again.
    WriteFile("K", Screens("<syxcomponent title=\"C\"/>"));
    EXPECT_TRUE(mManager.BuildSysexBrowser("", true));
    ASSERT_NE(mManager.GetSysexRoot(), nullptr);
    EXPECT_EQ(mManager.GetSysexRoot()->GetName(), "K");
    // A gone and C present prove that the file was read again and the old components were not
    // carried over.
    EXPECT_EQ(Find("A"), nullptr);
    EXPECT_NE(Find("C"), nullptr);
    EXPECT_NE(mManager.GetControllerBrowser(), nullptr);
}

TEST_F(SysexBuilderTest, ConstantErrors)
{
    // Written with the same conversion as the expected message, so the test does not depend on how
    // the platform spells infinity.
    const std::string inf = std::to_string(std::numeric_limits<double>::infinity());
    // IS_POLYVANE clashes because it exists before the file is read. VOL is contained in VOLUME,
    // and ignore-if-exists does not help there, as VOLUME itself does not exist yet. A 1 with 400
    // zeros is beyond the range of a double, about 1.8e308, and so arrives as infinity.
    const struct {
        std::string constants;
        std::string error;
    } cases[] = {
        {"<double name=\"IS_POLYVANE\" value=\"1\"/>", "Double constant IS_POLYVANEalready exists !"},
        {"<string name=\"VOL\" value=\"a\"/><string name=\"VOLUME\" value=\"b\"/>",
         "Conflict in constant names (one is a substring of the other): VOLUME vs VOL "},
        {"<string name=\"VOL\" value=\"a\"/><string name=\"VOLUME\" value=\"b\" ignore-if-exists=\"1\"/>",
         "Conflict in constant names (one is a substring of the other): VOLUME vs VOL "},
        {"<xmlfile/>", "[SYXML] No support for xmlfile in constants node."},
        {"<double name=\"HUGE\" value=\"1" + std::string(400, '0') + "\"/>", ": attribute value too big: " + inf + " (max "},
        {"<double name=\"NOVALUE\"/>", "Attribute (value) required not defined"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.constants);
        EXPECT_THAT(BuildError(Screens("", item.constants)), HasSubstr(item.error));
        // One bad constant is enough to give up the whole tree.
        EXPECT_EQ(mManager.GetSysexRoot(), nullptr);
    }
}

TEST_F(SysexBuilderTest, AcceptedConstants)
{
    // The doubles V and VV may stand side by side although one name contains the other; the
    // conflict rule shown above concerns string constants.
    ASSERT_TRUE(Build(Screens("<syxcomponent title=\"A\" text=\"VOL\"/>",
                              "<double name=\"IS_POLYVANE\" value=\"1\" ignore-if-exists=\"1\"/>"
                              "<double name=\"V\" value=\"2\"/><double name=\"VV\" value=\"V*3\"/>"
                              "<string name=\"VOL\" value=\"loud\"/>")));
    // With ignore-if-exists the value already there wins, so it stays 0 and the file's 1 is
    // dropped.
    EXPECT_EQ(mManager.GetSysexShared()->mNumericConstants.at("IS_POLYVANE"), 0.0);
    // Values are expressions over earlier constants: V is 2, so V*3 gives 6.
    EXPECT_EQ(mManager.GetSysexShared()->mNumericConstants.at("VV"), 6.0);
    // String constants are replaced in attributes, so the text VOL becomes loud.
    EXPECT_EQ(Find("A")->GetText(), "loud");
}

TEST_F(SysexBuilderTest, ConditionsAndLoops)
{
    // Without the flag a value must come to 1: 1.9 passes as if cut to 1 and N is 1, while 2 and
    // -1 fail. With the flag a value above zero passes, so 2 does and -1 does not.
    const struct {
        std::string value;
        bool positive;
        bool processed;
    } cases[] = {{"2", false, false}, {"2", true, true},   {"-1", false, false},
                 {"-1", true, false}, {"1.9", false, true}, {"N", false, true}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.value + (item.positive ? " positive" : ""));
        const std::string condition = "<if constant=\"" + item.value + "\"" +
                                      (item.positive ? " positive_or_negative=\"1\"" : "") +
                                      "><syxcomponent title=\"C\"/></if>";
        ASSERT_TRUE(Build(Screens(condition, "<double name=\"N\" value=\"1\"/>")));
        EXPECT_EQ(Find("C") != nullptr, item.processed);
    }

    // The upper bound is included, and the loop name is replaced inside titles, so X_I becomes
    // X_1, X_2 and X_3.
    ASSERT_TRUE(Build(Screens("<syxcomponent title=\"P\"><for src=\"I\" from=\"1\" to=\"3\"><syxcomponent title=\"X_I\"/>"
                              "<syxcomponent title=\"Y_I\"/></for></syxcomponent>")));
    std::vector<std::string> names;
    for (const auto& child : Find("P")->GetChildren())
        names.push_back(child->GetName());
    // The whole body is repeated for each value, which gives pairs by number rather than all X
    // before all Y.
    EXPECT_EQ(names, (std::vector<std::string>{"X_1", "Y_1", "X_2", "Y_2", "X_3", "Y_3"}));
}

TEST_F(SysexBuilderTest, FailedBuildsAreLoggedAndLeaveNoTree)
{
    // Errors thrown during the build are logged with the path of the file in front; K is the name
    // Build uses by default.
    const std::string prefix = ": [SYXML] Error on parse file " + PathOf("K") + " : ";
    // The texts differ from case to case, which matters because the log keeps the lines of the
    // earlier ones.
    const struct {
        std::string file;
        std::string error;
    } cases[] = {
        {Screens("<syxcomponent title=\"X\"/><syxcomponent title=\"X\"/>"), prefix + "[SYXML] Component X already found."},
        {Screens("<foo title=\"X\"/>"), prefix + "[SYXML] Cannot create component with tag foo: tag not recognized"},
        {Screens("", "", "<foo title=\"t\"/>"), prefix + "[SYXML] Unsupported action foo title = t"},
        {Screens("", "", "<connect signal=\"Shown\" src=\"x\" slot=\"SetText\" dest=\"B\"/>"),
         prefix + "[SYXML] 'x' not found in components and actions."},
        {"<rootnode><syxcomponents><syxcomponent title=\"A\"/></syxcomponents></rootnode>",
         ": Midi Controller Browser not created"},
        {"", " Error on opening XML document " + PathOf("K")},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.error);
        // A good tree is built first, so the null pointers below show that the failed build
        // removed it instead of leaving the old one in place.
        ASSERT_TRUE(Build(Screens("")));
        EXPECT_FALSE(Build(item.file));
        EXPECT_TRUE(mLog.Contains(item.error));
        EXPECT_EQ(mManager.GetSysexRoot(), nullptr);
        EXPECT_EQ(mManager.GetControllerBrowser(), nullptr);
    }
}

TEST_F(SysexBuilderTest, LoopsCannotMakeEndlessTrees)
{
    // 100 times 100 asks for 10000 components with different names, so the limit of 4096 stops the
    // build and not a duplicate name.
    EXPECT_THAT(BuildError(Screens("<for src=\"I\" from=\"1\" to=\"100\"><for src=\"J\" from=\"1\" to=\"100\">"
                                   "<syxcomponent title=\"C_I_J\"/></for></for>")),
                HasSubstr("[SYXML] Too many components (at most 4096)"));
    EXPECT_EQ(mManager.GetSysexRoot(), nullptr);
}

TEST_F(SysexBuilderTest, HostileFilesAreBoundedInSizeAndWork)
{
    // Loops that build nothing still end: the walk of the elements has a budget.
    EXPECT_THAT(BuildError(Screens("<for src=\"I\" from=\"1\" to=\"100000\"><for src=\"J\" from=\"1\" to=\"100000\">"
                                   "<if constant=\"0\"/></for></for>")),
                HasSubstr("[SYXML] Too many elements walked (at most 65536)"));
    // The same budget holds for loops among the actions, which are walked apart from the
    // components.
    EXPECT_THAT(BuildError(Screens("", "", "<for src=\"I\" from=\"1\" to=\"100000\"><for src=\"J\" from=\"1\" to=\"100000\">"
                                           "<actions/></for></for>")),
                HasSubstr("[SYXML] Too many elements walked (at most 65536)"));
    EXPECT_EQ(mManager.GetSysexRoot(), nullptr);
    // Nesting deeper than the XML reader's limit is a parse error, not a deep recursion.
    std::string deep;
    // 300 levels exceed the limit of 256. The titles differ, so a duplicate name cannot be the
    // reason for the failure.
    for (int level = 0; level < 300; ++level)
        deep += "<syxcomponent title=\"C" + std::to_string(level) + "\">";
    for (int level = 0; level < 300; ++level)
        deep += "</syxcomponent>";
    EXPECT_THAT(BuildError(Screens(deep)), HasSubstr("elements nested deeper than 256 levels"));
    // A file far larger than any screen file is not read.
    const std::string huge = Screens("<!--" + std::string(Ondrel::WrapperLib::SysexUIBuilder::kMaxFileBytes, ' ') + "-->");
    // The padding alone is as long as the limit, 4 * 1024 * 1024 bytes, so the markup around it
    // pushes the file over.
    EXPECT_THAT(BuildError(huge), HasSubstr(": [SYXML] File error: " + PathOf("K") + " is larger than 4194304 bytes"));
    EXPECT_EQ(mManager.GetSysexRoot(), nullptr);
}

TEST_F(SysexBuilderTest, ConnectionsReachTheirSlots)
{
    ASSERT_TRUE(Build(Screens("<syxcomponent title=\"A\"/><syxcomponent title=\"C\"/>", "",
                              "<multi_connect signal=\"VisibilityChanged\" slot=\"HideComponent\">"
                              "<src name=\"A\"/><dest name=\"A\"/><dest name=\"C\"/></multi_connect>")));
    SysexComponent& a = *Find("A");
    SignalRecorder recorder;
    recorder.ListenVisibility(a);
    // Sends VisibilityChanged 0, which arrives as HideComponent(0), a request to show. If it came
    // back to A, it would undo this hiding.
    a.SetShown(false);
    // A's own hiding does not come back to it; C hides on A's "VisibilityChanged" 0... and shows on 1.
    EXPECT_FALSE(a.IsShown());
    EXPECT_TRUE(Find("C")->IsShown());
    // Sends 1, so HideComponent(1) hides C, while A stays shown because it is spared its own
    // signal.
    a.SetShown(true);
    EXPECT_FALSE(Find("C")->IsShown());
    EXPECT_TRUE(a.IsShown());

    // There is a source but no destination, and one missing side is enough for the error.
    EXPECT_THAT(BuildError(Screens("", "", "<multi_connect signal=\"Shown\" slot=\"ResetColor\"><src name=\"B\"/></multi_connect>")),
                HasSubstr("[SYXML][multi_connect] Missing sources or destinations"));
}

TEST_F(SysexBuilderTest, HiddenRootTakesNoEvents)
{
    // The attribute sits on the root element; A has none of its own but counts as hidden through
    // its ancestors.
    ASSERT_TRUE(Build(Screens("<syxcomponent title=\"A\"/>", "", "", " hide=\"1\"")));
    EXPECT_FALSE(Find("A")->IsEffectivelyShown());
    EXPECT_FALSE(mManager.GetControllerBrowser()->IsEffectivelyShown());
    HardwareEvent event = HardwareEvent::SoftConnect();
    // An event offered to a hidden browser is reported as not consumed.
    EXPECT_FALSE(mManager.GetControllerBrowser()->DispatchHardwareEvent(event));
}

// A screen that counts its content updates.
class CountingScreen : public Ondrel::WrapperLib::SysexScreen {
public:
    using SysexScreen::SysexScreen;
    // Replaces the update with a record of its argument, so a test sees both how often it was
    // called and whether a display was asked for.
    void UpdateScreenContent(bool display) override { updates.push_back(display); }
    std::vector<bool> updates;
};

TEST_F(SysexBuilderTest, ScreensNeedTheBrowser)
{
    ASSERT_TRUE(Build(Screens("")));
    {
        // The block ends the screen's life before the browser it was made with is taken away
        // below.
        CountingScreen screen("S", mManager);
        SignalSource source;
        ASSERT_TRUE(source.ConnectTo(screen, "UpdateScreenContentAndDisplay"));
        source.Go();
        // The slot calls UpdateScreenContent once and passes true for the display.
        EXPECT_EQ(screen.updates, std::vector<bool>{true});
    }
    // A name without a file succeeds and leaves no browser, the state in which a screen must
    // refuse to be made.
    ASSERT_TRUE(mManager.BuildSysexBrowser("No file", false));
    EXPECT_THAT([&] { CountingScreen orphan("S", mManager); },
                testing::ThrowsMessage<Ondrel::CException>(HasSubstr("[SYXML] Controller browser not initialized ")));
}

} // namespace

namespace {

// Components and actions that record when the build calls their OnAllLoaded.
class LoadOrderComponent : public SysexComponent {
public:
    // The list is held by reference and shared with the actions, so one vector shows the order
    // across both kinds.
    LoadOrderComponent(const std::string& name, std::vector<std::string>& order) : SysexComponent(name), mOrder(order) {}
    void OnAllLoaded(Ondrel::WrapperLib::SysexShared& /*shared*/) override { mOrder.push_back(GetName()); }

private:
    std::vector<std::string>& mOrder;
};

class LoadOrderAction : public Ondrel::WrapperLib::ISysexAction {
public:
    LoadOrderAction(const std::string& name, std::vector<std::string>& order) : ISysexAction(name), mOrder(order) {}
    // The prefix tells actions from components in the common list.
    void OnAllLoaded(Ondrel::WrapperLib::SysexShared& /*shared*/) override { mOrder.push_back("action " + mName); }

private:
    std::vector<std::string>& mOrder;
};

TEST_F(SysexBuilderTest, AllLoadedRunsOnComponentsInNameOrderThenOnActions)
{
    std::vector<std::string> order;
    SysexComponent root("K");
    Ondrel::WrapperLib::SysexShared shared(mManager, nullptr, root);
    LoadOrderComponent zeta("Zeta", order);
    LoadOrderComponent alpha("Alpha", order);
    // Entered by plain pointer in the order Zeta, Alpha, which is not the order expected below;
    // the objects remain on the stack.
    for (LoadOrderComponent* component : {&zeta, &alpha})
        shared.mComponents[component->GetName()] = component;
    // Unlike the components, actions are handed over to the shared object. Tabs goes in before
    // Menu, again against name order.
    shared.AddAction(std::make_unique<LoadOrderAction>("Tabs", order));
    shared.AddAction(std::make_unique<LoadOrderAction>("Menu", order));
    Ondrel::WrapperLib::SysexUIBuilder builder(shared);
    // The XML is passed as text, so no file is written here. Middle is an ordinary component and
    // leaves no entry in the list.
    ASSERT_TRUE(builder.BuildSysexBrowserFromXML(Screens("<syxcomponent title=\"Middle\"/>"), "screens.xml"));
    // Both groups run by name and not by insertion, and the components finish before the first
    // action starts, so an action can count on them.
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "Zeta", "action Menu", "action Tabs"}));
}

} // namespace
