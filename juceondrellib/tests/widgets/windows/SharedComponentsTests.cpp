// The "sharedcomponents" node: tooltip displays and the message manager, its
// placement, the errors, recorded tags, the builder's hook, a second build and
// the sample memories.
#include "BuildPassTestSupport.h"

#include "DeclarativeUI/views/MultiSampleMemory.h"
#include "SampleMemoryTestSupport.h"
#include "widgets/windows/MessageManager.h"
#include "widgets/windows/ParamTooltipManager.h"
#include "widgets/windows/TextTooltipManager.h"
#include "widgets/controls/Tooltip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MessageManager;
using Ondrel::JuceOndrelLib::Tooltip;

// Contains the path that WriteMain writes to, so the two have to change together.
const std::string kPrefix = "[XML] Error on parse file gui_xml/main.xml : ";

std::string Shared(const std::string& children)
{
    return "<sharedcomponents>" + children + "</sharedcomponents>";
}

// The main file: shared components, then a panel "panel" under the root.
std::string WriteMain(const ResourceFolderFixture& resources, const std::string& shared)
{
    // The shared node stands before the components in the file, yet a parent such as "panel" is
    // still found and the message manager still lands behind the panel.
    return resources.Write("gui_xml/main.xml",
                           GuiFile(Shared(shared) + Boxed("<components x='0' y='0'><smartcomponent title='panel'/>"
                                                          "</components>")));
}

std::string BuildError(PassBuilder& builder, const std::string& path)
{
    // Empty for a successful build, so comparing with "" both demands success and prints the
    // builder's message when the build fails.
    return builder.Build(path) ? "" : builder.ErrorMessage();
}

TEST(SharedComponents, MessageManagerShowsParameterTooltipsAndTextTooltipGetsItsOwnWindow)
{
    ResourceFolderFixture resources;
    PassBuilder builder;
    // The order of the two tags matters: text_tooltip after messagemanager is accepted, while the
    // reverse order is an error in ErrorsTable.
    ASSERT_EQ(BuildError(builder, WriteMain(resources, "<messagemanager/><text_tooltip/>")), "");
    DUI::SShared& shared = builder.Shared();
    ASSERT_NE(shared.mMessageManager, nullptr);
    ASSERT_NE(shared.mParamTooltipManager, nullptr);
    ASSERT_NE(shared.mTextTooltipManager, nullptr);
    // Parameter texts go to the message manager itself. The text manager has a separate Tooltip as
    // its target here because text_tooltip was given; with a messagemanager alone its texts reach
    // the message manager.
    EXPECT_EQ(shared.mParamTooltipManager->GetTarget(), shared.mMessageManager);
    EXPECT_NE(dynamic_cast<Tooltip*>(shared.mTextTooltipManager->GetTarget()), nullptr);
    // Both managers carry the same name, so it cannot be used to tell them apart.
    EXPECT_EQ(shared.mTextTooltipManager->name, "Tooltip_Listener");
    EXPECT_EQ(shared.mParamTooltipManager->name, "Tooltip_Listener");

    // Placed last under the root, visible, owned by it and registered by name.
    MessageManager* manager = shared.mMessageManager;
    EXPECT_EQ(builder.FindComponent("Message Manager"), manager);
    // Null because the builder has given the manager away to the component tree; it holds one only
    // when it was not placed, as in the next test.
    EXPECT_EQ(builder.GetOwnedMessageManager(), nullptr);
    EXPECT_EQ(Tree(builder.Root()), (std::vector<std::string>{"panel", "Message Manager"}));
    EXPECT_EQ(manager->getParentComponent(), &builder.Root());
    // JUCE paints children in order, so the last child lies in front of its siblings.
    EXPECT_EQ(builder.Root().getChildComponent(builder.Root().getNumChildComponents() - 1), manager);
    EXPECT_TRUE(manager->isVisible());
}

TEST(SharedComponents, ParentAttributeAndComponentsArgumentDecideThePlace)
{
    ResourceFolderFixture resources;
    PassBuilder builder;
    ASSERT_EQ(BuildError(builder, WriteMain(resources, "<messagemanager parent='panel'/>")), "");
    DUI::SmartComponent* panel = builder.FindComponent("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(builder.Shared().mMessageManager->getParentComponent(), panel);
    // Tree indents a child by two spaces for each level, so this entry is a child of "panel" and
    // not its sibling.
    EXPECT_EQ(Tree(builder.Root()), (std::vector<std::string>{"panel", "  Message Manager"}));

    // With a components node of the caller's the builder keeps it.
    MutableXml own(Boxed("<components x='0' y='0'><smartcomponent title='c'/></components>"));
    PassBuilder other;
    // Reads the same file as the first build, but the caller's node takes the place of its
    // components. The file still names "panel" as parent, which does not exist in this build, and
    // the build succeeds all the same.
    ASSERT_TRUE(other.Build(resources.Path() + "gui_xml/main.xml", own.Root())) << other.GetLastError();
    ASSERT_NE(other.GetOwnedMessageManager(), nullptr);
    // Held by the builder but placed nowhere, so it is missing from the tree below too.
    EXPECT_EQ(other.GetOwnedMessageManager()->getParentComponent(), nullptr);
    EXPECT_EQ(Tree(other.Root()), (std::vector<std::string>{"c"}));
}

class RefusingBuilder : public PassBuilder {
public:
    // Returning false reports the tag as not handled: <foo/> then fails the build, whereas the
    // plain PassBuilder accepts it.
    bool CreateSharedComponent(rapidxml::xml_node<char>*) override { return false; }
};

TEST(SharedComponents, ErrorsTable)
{
    struct Case {
        std::string shared;
        std::string error;
        // Rows that leave this out run with the plain PassBuilder.
        bool refusing = false;
    };
    // A second messagemanager gives this message too, although no text_tooltip is present; a
    // message manager comes with a text tooltip manager of its own.
    const std::string both = "Can't have both \"text_tooltip\" and \"messagemanager\".";
    const std::vector<Case> cases{
        {"<text_tooltip/><messagemanager/>", both},
        {"<messagemanager/><messagemanager/>", both},
        {"<messagemanager parent='x'/>", "Couldn't find component x (parent of messagemanager)"},
        {"<foo/>", "sharedcomponent - Node not existing foo", true},
        {"<dialog_midi_assign/>", "", true},
        {"<foo/>", ""},
    };
    for (const Case& c : cases) {
        ResourceFolderFixture resources;
        // The arms differ in type; the result is a pointer to PassBuilder because only the derived
        // pointer converts to the other.
        std::unique_ptr<PassBuilder> builder =
            c.refusing ? std::make_unique<RefusingBuilder>() : std::make_unique<PassBuilder>();
        const std::string error = BuildError(*builder, WriteMain(resources, c.shared));
        // The prefix is added only where an error is expected. For "<messagemanager parent='x'/>"
        // the whole text is the prefix followed by "Couldn't find component x (parent of
        // messagemanager)".
        EXPECT_EQ(error, c.error.empty() ? "" : kPrefix + c.error) << c.shared;
    }
}

TEST(SharedComponents, UnbuiltTagsAreRecordedAndASecondBuildReplacesTheManagers)
{
    ResourceFolderFixture resources;
    PassBuilder builder;
    // Must be set before the build, which is what writes the list of used tags.
    builder.mFlags = DUI::UIBuilder::kFlagRecordUsedComponents;
    const std::string path = WriteMain(resources, "<dialog_midi_assign/><unknown_thing/><messagemanager/>");
    ASSERT_EQ(BuildError(builder, path), "");
    std::ifstream in(resources.Path() + "gui_xml/usedcomponents_main.csv");
    std::stringstream used;
    // If the file could not be opened, nothing is copied and the comparison below fails on an
    // empty string.
    used << in.rdbuf();
    // The tags are in alphabetical order, not file order, and each is followed by a comma, the
    // last one too. Tags that build nothing are listed, and so is the smartcomponent from outside
    // the shared node.
    EXPECT_EQ(used.str(), "dialog_midi_assign,messagemanager,smartcomponent,unknown_thing,");
    EXPECT_EQ(Tree(builder.Root()), (std::vector<std::string>{"panel", "Message Manager"}));

    // Later passes over the same builder (no components of their own): the
    // earlier pass's text tooltip manager is gone, so a message manager is allowed again.
    const auto bare = [&resources](const std::string& shared) {
        // Overwrites the same main file, so each call has to be followed by its build before the
        // next call.
        return resources.Write("gui_xml/main.xml", GuiFile(Shared(shared) + "<components x='0' y='0'/>"));
    };
    ASSERT_EQ(BuildError(builder, bare("<messagemanager/>")), "");
    // A pass with only a text tooltip leaves no parameter tooltips and no message manager.
    ASSERT_EQ(BuildError(builder, bare("<text_tooltip/>")), "");
    // The pointers of the earlier pass are reset to null, not left pointing at its managers.
    EXPECT_EQ(builder.Shared().mMessageManager, nullptr);
    EXPECT_EQ(builder.Shared().mParamTooltipManager, nullptr);
    ASSERT_NE(builder.Shared().mTextTooltipManager, nullptr);
}

TEST(SharedComponents, TextTooltipManagerShowsTheTooltipOfTheComponentUnderTheMouse)
{
    ResourceFolderFixture resources;
    PassBuilder builder;
    // The manager writes into the GUI's description label.
    const std::string path = resources.Write(
        "gui_xml/main.xml",
        GuiFile(Shared("<messagemanager/>") +
                Boxed("<components x='0' y='0'><smartcomponent title='panel'/>"
                      "<autoscroll-label title='Toolbar_bottom_Description' x='0' y='0' w='100' h='20'/>"
                      "</components>")));
    ASSERT_EQ(BuildError(builder, path), "");
    DUI::SmartComponent* panel = builder.FindComponent("panel");
    panel->mTooltip = "Cutoff";
    // The builder registers components that have a tooltip attribute; this one got its text after
    // the build and has to be added by hand.
    builder.Shared().mTextTooltipManager->AddComponent(panel, panel);
    // The position and pen values are all zero; what counts here is that the panel is both the
    // event's component and its originator.
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, panel, panel, juce::Time(), {}, juce::Time(), 1, false);
    // Calls the component, not the manager, so the test also covers the way from the component to
    // its listener.
    panel->mouseEnter(event);
    // Checked without running a timer: the description text appears at once.
    EXPECT_EQ(builder.Shared().mMessageManager->GetDescriptionText(), "Cutoff");
    panel->mouseExit(event);
    EXPECT_EQ(builder.Shared().mMessageManager->GetDescriptionText(), "");
}

// Every parameter a data parameter, as sample paths are.
class DataPassBuilder : public PassBuilder {
public:
    DUI::IParameterController* CreateParameterController(int id, DUI::SmartComponent*, DUI::IViewControlled*) override
    {
        // Ignores the component and view that ask and keeps only the id, so ids 1, 2 and 3 below
        // need no table of parameters.
        return new FakeController(DataParameter("Sample", 256), id);
    }
};

TEST(SharedComponents, SampleMemoriesAreFoundByMemoryIndex)
{
    ResourceFolderFixture resources;
    DataPassBuilder builder;
    // Two kinds of memory with different indices, so a lookup that ignored the index or the kind
    // would be noticed.
    ASSERT_EQ(BuildError(builder, WriteMain(resources, "<multi_sample_memory title='m' memory-index='3'>"
                                                       "<multiple_params title='sample-path-1' param='1'/>"
                                                       "</multi_sample_memory>"
                                                       "<swappable_sample_memory title='s' memory-index='4'>"
                                                       "<multiple_params title='sample-path-1' param='2'/>"
                                                       "<multiple_params title='selected-slot' param='3'/>"
                                                       "</swappable_sample_memory>")),
              "");
    // The viewer is only parsed, never built; the lookup needs no more than its memory-index.
    MutableXml viewer("<sampleviewer memory-index='3'/>");
    DUI::MultiSampleMemory* memory = builder.GetSampleMemoryFromNode(viewer.Root());
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->GetName(), "m");
    MutableXml swapped("<sampleviewer memory-index='4'/>");
    // The lookup returns the base type, so the cast checks at once that a memory was found and
    // that it is the swappable one.
    EXPECT_NE(dynamic_cast<DUI::SwappableSampleMemory*>(builder.GetSampleMemoryFromNode(swapped.Root())), nullptr);
    MutableXml none("<sampleviewer memory-index='5'/>");
    // An index that no memory has gives null, not some other memory, so callers have to check the
    // result.
    EXPECT_EQ(builder.GetSampleMemoryFromNode(none.Root()), nullptr);
}

} // namespace
