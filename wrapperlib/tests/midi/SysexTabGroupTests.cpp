/*
 * Checks how a tab group switches between sets of components, by slot calls and by simulated
 * button presses. The fixture fills a shared name table with buttons and plain components, and
 * Make parses a tab_group element against that table. Events go in at mRoot and reach the group
 * through its buttons; results are read from the active index, the button lights, component
 * visibility and recorded StateChanged signals. The default tab is applied by OnAllLoaded, which
 * Make leaves to the tests that need it.
 */
#include "SysexTestSupport.h"

#include "log/CException.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/SysexButton.h"
#include "Midi/Controllers/SysexTabGroup.h"
#include "xml/XmlDocument.h"

#include <gmock/gmock.h>

using Ondrel::WrapperLib::HardwareEvent;
using Ondrel::WrapperLib::SysexButton;
using Ondrel::WrapperLib::SysexComponent;
using Ondrel::WrapperLib::SysexTabGroup;
using testing::HasSubstr;
namespace UI = Ondrel::JuceOndrelLib::DeclarativeUI;

namespace {

// Buttons T0..T2 (hardware buttons 0..2) and components X, Y, Z under one root.
class SysexTabGroupTest : public SysexFixture {
protected:
    SysexTabGroupTest()
    {
        // Has to exist before the first Add, which writes into its name table.
        mShared = std::make_unique<Ondrel::WrapperLib::SysexShared>(mManager, nullptr, mRoot);
        for (std::size_t i = 0; i < 3; ++i)
            Add(std::make_unique<SysexButton>("T" + std::to_string(i), i));
        for (const char* name : {"X", "Y", "Z"})
            Add(std::make_unique<SysexComponent>(name));
    }
    // The root takes ownership while the shared table gets a plain pointer, so a component can be
    // looked up by name as long as the root lives.
    void Add(std::unique_ptr<SysexComponent> component)
    {
        SysexComponent& added = *component;
        mRoot.AddChild(std::move(component));
        added.SetLoaded();
        mShared->mComponents[added.GetName()] = &added;
    }
    // A second call destroys the previous group, which ends any reference returned earlier. The
    // parsed document is gone on return, so the group must take what it needs during
    // SetAttributes.
    SysexTabGroup& Make(const std::string& attributes, const std::string& children)
    {
        xml_tools::XmlDocument document("<tab_group title=\"G\" " + attributes + ">" + children + "</tab_group>", false,
                                        "<string>");
        mGroup = std::make_unique<SysexTabGroup>("G");
        mGroup->SetAttributes(*document.Root(), *mShared);
        // Connected after the attributes are read, so the record starts with what the test itself
        // triggers.
        mRecorder.Listen(*mGroup, "G", "StateChanged", UI::e_void_int);
        return *mGroup;
    }
    // X belongs to tabs 0 and 1 on purpose: the shared component test depends on that overlap.
    static std::string Tabs()
    {
        return "<controller control=\"T0\"><component name=\"X\"/></controller>"
               "<controller control=\"T1\"><component name=\"X\"/><component name=\"Y\"/></controller>"
               "<controller control=\"T2\"><component name=\"Z\"/></controller>";
    }
    void Click(uint32_t button)
    {
        // A click is a press followed by a release, both sent through the root as hardware events.
        for (const bool pressed : {true, false}) {
            HardwareEvent event = HardwareEvent::Button(button, pressed);
            mRoot.DispatchHardwareEvent(event);
        }
    }
    void Call(const std::string& slot)
    {
        SignalSource source;
        // A failed assertion leaves just this helper, not the calling test; the slot is then not
        // called.
        ASSERT_TRUE(source.ConnectTo(*mGroup, slot)) << slot;
        source.Go();
    }
    // The cast relies on the T names having been registered as buttons by the constructor.
    bool Lit(std::size_t index) { return static_cast<SysexButton*>(mShared->mComponents.at("T" + std::to_string(index)))->GetToggleState(); }

    SysexComponent mRoot{"root"};
    std::unique_ptr<Ondrel::WrapperLib::SysexShared> mShared;
    // Members go in reverse order: recorder, group, shared table, then the root that owns the
    // components the table points to.
    std::unique_ptr<SysexTabGroup> mGroup;
    SignalRecorder mRecorder;
};

TEST_F(SysexTabGroupTest, NavigationSlots)
{
    SysexTabGroup& group = Make("", Tabs());
    // With no default tab applied, the first Next selects tab 0 and reports it.
    Call("Next");
    EXPECT_EQ(group.GetActiveIndex(), 0u);
    Call("Prev");
    EXPECT_EQ(group.GetActiveIndex(), 0u);
    Call("SetActive(2)");
    // Tab 2 is the last of three, so Next stays there instead of wrapping round, just as Prev
    // stayed at 0.
    Call("Next");
    EXPECT_EQ(group.GetActiveIndex(), 2u);
    Call("SetActive(5)");
    EXPECT_TRUE(mLog.Contains("G - Trying to set a state that doesn't exists : 5"));
    EXPECT_EQ(group.GetActiveIndex(), 2u);
    Call("SetActive(2)");
    // Seven calls give two signals: the steps past either end, the unknown index 5 and the
    // repeated SetActive(2) change nothing and report nothing.
    EXPECT_EQ(mRecorder.mEvents, (std::vector<std::string>{"G StateChanged 0", "G StateChanged 2"}));
    EXPECT_TRUE(Lit(2));
    EXPECT_FALSE(Lit(0));
}

TEST_F(SysexTabGroupTest, SharedComponentsStayAsTheyAre)
{
    SysexTabGroup& group = Make("", Tabs());
    group.OnAllLoaded(*mShared);
    // The default tab 0 hid the others' components, X included (it is also tab 1's).
    EXPECT_FALSE(mShared->mComponents.at("X")->IsShown());
    EXPECT_FALSE(mShared->mComponents.at("Z")->IsShown());
    Click(1);
    EXPECT_EQ(group.GetActiveIndex(), 1u);
    EXPECT_TRUE(mShared->mComponents.at("Y")->IsShown());
    // X is in both the old and the new tab, so the switch from 0 to 1 leaves it alone, and it was
    // hidden before.
    EXPECT_FALSE(mShared->mComponents.at("X")->IsShown());
    Click(2);
    // X is in tab 1 but not in tab 2, so now it is deactivated along with Y.
    EXPECT_TRUE(mLog.Contains(": Deactivating X"));
    EXPECT_TRUE(mLog.Contains(": Deactivating Y"));
    EXPECT_TRUE(mLog.Contains(": Activating Z"));
    EXPECT_TRUE(mShared->mComponents.at("Z")->IsShown());
    EXPECT_FALSE(mShared->mComponents.at("Y")->IsShown());
}

TEST_F(SysexTabGroupTest, SlotNamesAndTheAllOffTab)
{
    auto page = std::make_unique<SysexButton>("Filter Page", 7);
    Add(std::move(page));
    SysexTabGroup& group = Make("", "<controller control=\"Filter Page\" title=\"Filters\"/>" + Tabs());
    // The slot name comes from the control with its space turned into an underscore; the title
    // gives a second slot for the same tab.
    EXPECT_TRUE(group.HasSlot("SetActive_Filter_Page"));
    EXPECT_TRUE(group.HasSlot("SetActive_Filters"));
    group.OnAllLoaded(*mShared);
    // Without an all-off tab the lit button stays lit.
    Click(7);
    EXPECT_EQ(group.GetActiveIndex(), 0u);
    EXPECT_TRUE(static_cast<SysexButton*>(mShared->mComponents.at("Filter Page"))->GetToggleState());

    // Replaces the first group, so the earlier reference must not be used from here on. Tab 0,
    // with button T0, is now the all-off tab.
    SysexTabGroup& allOff = Make("all-off-idx=\"0\"", Tabs());
    allOff.OnAllLoaded(*mShared);
    Click(2);
    ASSERT_EQ(allOff.GetActiveIndex(), 2u);
    // Clicking the lit button of tab 2 falls back to tab 0 and lights T0.
    Click(2);
    EXPECT_EQ(allOff.GetActiveIndex(), 0u);
    EXPECT_TRUE(Lit(0));
    // Clicking the all-off tab's own lit button puts out its light, yet the index stays 0.
    Click(0);
    EXPECT_FALSE(Lit(0));
    EXPECT_EQ(allOff.GetActiveIndex(), 0u);
}

TEST_F(SysexTabGroupTest, Errors)
{
    // In order: an unknown control, a known component that is no button, a good button with an
    // unknown component, and a missing control attribute.
    const struct {
        std::string children;
        std::string error;
    } cases[] = {
        {"<controller control=\"Q\"/>", "[SYXML] Cannot find reference to component named Q in XML"},
        {"<controller control=\"X\"/>", "[SYXML] Cannot point non-button component 'X' to tab group 'G'"},
        {"<controller control=\"T0\"><component name=\"Q\"/></controller>",
         "[SYXML] Cannot find component named Q in tab_group G"},
        {"<controller/>", "Attribute (control) required not defined"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.error);
        // Matched as std::exception by its text, so the cases need not share one exception type.
        EXPECT_THAT([&] { Make("", item.children); },
                    testing::Throws<std::exception>(testing::Property(&std::exception::what, HasSubstr(item.error))));
    }
    // An unknown tag is logged and skipped, and the three tabs after it are still read.
    SysexTabGroup& group = Make("", "<foo/>" + Tabs());
    EXPECT_TRUE(mLog.Contains(": Unknown tag foo in tab_group G"));
    EXPECT_EQ(group.GetTabCount(), 3u);
}

TEST_F(SysexTabGroupTest, BuiltFromAFileAndReplacedByName)
{
    // No button tag is known to the file format yet: the group of a file names no buttons.
    ASSERT_TRUE(Build(Screens("<syxcomponent title=\"A\"/>", "",
                              "<tab_group title=\"G\"/><tab_group title=\"G\"/>")));
    // These belong to the tree the manager built, not to the fixture's own mShared. Both groups
    // stay owned, while the name leads to the later one, at index 1.
    EXPECT_EQ(mManager.GetSysexShared()->mOwnedActions.size(), 2u);
    EXPECT_EQ(mManager.GetSysexShared()->mActions.at("G"), mManager.GetSysexShared()->mOwnedActions[1].get());
}

} // namespace
