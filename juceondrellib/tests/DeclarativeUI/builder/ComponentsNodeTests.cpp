// The components node: widgets attached, named and given their children;
// the generic tag, skipped tags, geometry constants, xml-file components.
#include "BuildPassTestSupport.h"

#include "DeclarativeUI/builder/ComponentTemplate.h"
#include "DeclarativeUI/views/MultiSampleMemory.h"
#include "SampleMemoryTestSupport.h"
#include "widgets/wrappers/Glower.h"
#include "widgets/wrappers/Shadower.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace OrvexTest;

struct Outcome {
    bool built = false;
    std::string error;
    std::vector<std::string> tree;
};

// Builds a main file whose components node holds body (sub-files beside it).
Outcome BuildBody(const ResourceFolderFixture& resources, const std::string& body, int slotIndex = 0,
                  PassBuilder* given = nullptr)
{
    const std::string path = resources.Write("gui.xml", GuiFile("<components x='0' y='0'>" + Boxed(body) + "</components>"));
    PassBuilder own(slotIndex);
    PassBuilder& builder = given != nullptr ? *given : own;
    Outcome outcome;
    outcome.built = builder.Build(path);
    outcome.error = builder.ErrorMessage();
    outcome.tree = Tree(builder.Root());
    return outcome;
}

constexpr const char* kErrorPrefix = "[XML] Error on parse file gui.xml : ";

TEST(ComponentsNode, TreeAndErrorTable)
{
    struct Case {
        const char* what;
        std::string body;
        std::string error; // empty: the build succeeds
        std::vector<std::string> tree;
    };
    const std::vector<Case> cases{
        {"a nested components node only groups",
         "<smartcomponent title='a'><components><label title='b'/></components><label title='c'/></smartcomponent>",
         "", {"a", "  b", "  c"}},
        {"component without a component attribute is a plain component", "<component title='p'/>", "", {"p"}},
        {"component naming its tag", "<component title='q' component='label'/>", "", {"q"}},
        {"component with an empty component attribute", "<component title='p' component=''/>",
         "Use of generic component tag <component/> but \"component\" attribute is left empty.", {}},
        {"params and the skipped tags build nothing",
         "<params/><graphics/><multiple_params/><input-submenu/><output-submenu/><submenu/><signals/><point/>"
         "<lookandfeel/><content/><project-save-popup/><label title='only'/>",
         "", {"only"}},
        {"a name used twice", "<label title='a'/><smartcomponent title='s'><label title='a'/></smartcomponent>",
         "Component a already found.", {"a", "s", "  a"}},
        {"a widget without title", "<knob x='1'/>", "knob: Attribute (title) required not defined. Parent: Root",
         {}},
        {"an unknown tag two levels down",
         "<smartcomponent title='a'><smartcomponent title='b'><foo title='x'/></smartcomponent></smartcomponent>",
         "[XML]         (2) Node not existing foo title = x", {"a", "  b"}},
        {"xml-file component with a child element",
         "<xmlfile_component title='x' filename='gui_xml/sub.xml'><label title='l'/></xmlfile_component>",
         "XML File component x Should not have children", {}},
        {"xml-file component without filename", "<xmlfile_component title='x'/>",
         "Attribute (filename) required not defined", {}},
        {"a sample viewer without memory index", "<sampleviewer title='v'/>",
         "Attribute (memory-index) required not defined", {}},
        {"a sample viewer without listen slot", "<sampleviewer title='v' memory-index='1'/>",
         "Attribute (listen-slot) required not defined", {}},
        {"a discrete sample viewer without listen slot", "<discretesampleviewer title='d' memory-index='1'/>",
         "Attribute (listen-slot) required not defined", {}},
        {"sample viewers of a memory index that names none", "<sampleviewer title='v' memory-index='1' listen-slot='0'/>"
         "<discretesampleviewer title='d' memory-index='2' listen-slot='all'/>", "", {"v", "d"}},
    };
    for (const Case& c : cases) {
        ResourceFolderFixture resources;
        const Outcome outcome = BuildBody(resources, c.body);
        EXPECT_EQ(outcome.built, c.error.empty()) << c.what << ": " << outcome.error;
        if (!c.error.empty()) {
            EXPECT_EQ(outcome.error, kErrorPrefix + c.error) << c.what;
        }
        EXPECT_EQ(outcome.tree, c.tree) << c.what;
    }
}

TEST(ComponentsNode, ShadowAndGlowWrappersComeFromTheirTags)
{
    {
        ResourceFolderFixture resources;
        PassBuilder builder;
        const Outcome outcome =
            BuildBody(resources,
                      "<shadower title='s' w='40' h='20'><label title='l'/></shadower>"
                      "<glower title='g' w='40' h='20' glow-thickness='3' glow-color='#ff00ff00'><label title='m'/></glower>",
                      0, &builder);
        ASSERT_TRUE(outcome.built) << outcome.error;
        EXPECT_EQ(outcome.tree, (std::vector<std::string>{"s", "  l", "g", "  m"}));
        const auto& children = builder.Root().GetSmartChildren();
        ASSERT_EQ(children.size(), 2u);
        EXPECT_NE(dynamic_cast<Ondrel::JuceOndrelLib::Shadower*>(children[0].child.get()), nullptr);
        EXPECT_NE(dynamic_cast<Ondrel::JuceOndrelLib::Glower*>(children[1].child.get()), nullptr);
    }
    const std::vector<std::pair<std::string, std::string>> refused{
        {"<shadower title='s'><label title='a'/><label title='b'/></shadower>",
         "Shadower component s must have only one child."},
        {"<glower title='g' glow-color='#ff00ff00'><label title='a'/></glower>",
         "Attribute (glow-thickness) required not defined"},
    };
    for (const auto& [body, error] : refused) {
        ResourceFolderFixture resources;
        const Outcome outcome = BuildBody(resources, body);
        EXPECT_FALSE(outcome.built) << body;
        EXPECT_NE(outcome.error.find(error), std::string::npos) << outcome.error;
    }
}

TEST(ComponentsNode, AFailedWidgetLeavesTheParentsJuceChildrenToo)
{
    ResourceFolderFixture resources;
    PassBuilder builder;
    const Outcome outcome = BuildBody(resources, "<label title='a' w='-5' h='5'/>", 0, &builder);
    EXPECT_FALSE(outcome.built);
    EXPECT_NE(outcome.error.find("a"), std::string::npos) << outcome.error;
    EXPECT_EQ(builder.Root().getNumChildComponents(), 0);
    EXPECT_EQ(builder.FindComponent("a"), nullptr);
}

TEST(ComponentsNode, GeometryConstantsFollowTheParentAndThePreviousSibling)
{
    ResourceFolderFixture resources;
    PassBuilder builder;
    const Outcome outcome =
        BuildBody(resources,
                  "<smartcomponent title='half' x='0' y='0' w='PW/2' h='10'/>"
                  "<smartcomponent title='after' x='PXE' y='0' w='5' h='5'/>"
                  "<smartcomponent title='s' x='10' y='0' w='25' h='5'/>"
                  "<smartcomponent title='centre' x='PXC' y='PYE' w='1' h='1'/>",
                  0, &builder);
    ASSERT_TRUE(outcome.built) << outcome.error;
    EXPECT_EQ(builder.FindComponent("half")->getWidth(), 200);
    EXPECT_EQ(builder.FindComponent("after")->getX(), 200);
    EXPECT_EQ(builder.FindComponent("centre")->getX(), 22);
    EXPECT_EQ(builder.FindComponent("centre")->getY(), 5);
}

TEST(ComponentsNode, SampleViewerFindsItsMemoryByIndex)
{
    FakeParameterTable parameters;
    PassBuilder builder;
    builder.Shared().mSampleMemories.push_back(MakeOneSlotMemory(builder.Shared(), parameters, "m", 3));
    MutableXml node("<sampleviewer title='v' memory-index='1+2'/>");
    EXPECT_EQ(builder.GetSampleMemoryFromNode(node.Root()), builder.Shared().mSampleMemories[0].get());
    MutableXml other("<sampleviewer title='v' memory-index='4'/>");
    EXPECT_EQ(builder.GetSampleMemoryFromNode(other.Root()), nullptr);
}

TEST(ComponentsNode, XmlFileComponentsBuildTheirFileLocally)
{
    ResourceFolderFixture resources;
    resources.Write("gui_xml/wrapped.xml",
                    GuiFile(Boxed("<predefined-styles><predefined-style title='local' h='3'/></predefined-styles>"
                            "<templates><template id='T'><label title='t${N}'/><attribute name='N' type='string'/>"
                            "</template></templates>"
                            "<components x='1' y='2' w='30' h='40'><label title='in' x='0' y='0' w='5' predefined-style='local'/>"
                            "</components>")));
    resources.Write("gui_xml/flat.xml", GuiFile(Boxed("<components><label title='flat'/></components>")));
    PassBuilder builder;
    const Outcome outcome = BuildBody(resources,
                                      "<xmlfile_component title='w' filename='gui_xml/wrapped.xml'/>"
                                      "<xmlfile_component title='f' filename='gui_xml/flat.xml'/>",
                                      0, &builder);
    ASSERT_TRUE(outcome.built) << outcome.error;
    EXPECT_EQ(outcome.tree, (std::vector<std::string>{"w", "  in", "flat"}));
    EXPECT_EQ(builder.FindComponent("w")->getBounds(), juce::Rectangle<int>(1, 2, 30, 40));
    EXPECT_EQ(builder.FindComponent("in")->getHeight(), 3);
    EXPECT_EQ(builder.Shared().mPredefinedStyles.count("local"), 0u);
    EXPECT_EQ(builder.Shared().mComponentTemplates.count("T"), 0u);
}

TEST(ComponentsNode, SlotViewsLeaveSharedPanelsAndPresetBrowsersEmpty)
{
    ResourceFolderFixture resources;
    resources.Write("gui_xml/gui-toolbar-generated.xml",
                    GuiFile(Boxed("<components><label title='tool'/></components><actions><layout title='L'/></actions>")));
    PassBuilder builder(1);
    builder.mFlags = DUI::UIBuilder::kFlagRecordUsedComponents;
    const Outcome outcome =
        BuildBody(resources,
                  "<xmlfile_component title='bar' filename='gui_xml/gui-toolbar-generated.xml'/>"
                  "<xmlfile_component title='macro' filename='gui_xml/gui-macro-generated.xml'/>"
                  "<presetbrowser title='pb'><label title='inner'/></presetbrowser>"
                  "<preset-viewer title='pv'><label title='inner2'/></preset-viewer>",
                  1, &builder);
    ASSERT_TRUE(outcome.built) << outcome.error;
    EXPECT_EQ(outcome.tree, (std::vector<std::string>{"tool", "bar", "macro", "pb", "pv"}));
    EXPECT_EQ(builder.Shared().mUsedComponents.count("layout"), 0u);

    // In the main view the toolbar's actions are read and the components keep their children (the slot-view
    // panels' own creators need the browser controller or the MIDI store there; WidgetFactory covers them).
    ResourceFolderFixture main;
    main.Write("gui_xml/gui-toolbar-generated.xml",
               GuiFile(Boxed("<components><label title='tool'/></components><actions><layout title='L'/></actions>")));
    PassBuilder mainBuilder(0);
    mainBuilder.mFlags = DUI::UIBuilder::kFlagRecordUsedComponents;
    const Outcome mainOutcome =
        BuildBody(main,
                  "<xmlfile_component title='bar' filename='gui_xml/gui-toolbar-generated.xml'/>"
                  "<component title='pb'><label title='inner'/></component>",
                  0, &mainBuilder);
    ASSERT_TRUE(mainOutcome.built) << mainOutcome.error;
    EXPECT_EQ(mainOutcome.tree, (std::vector<std::string>{"tool", "pb", "  inner"}));
    EXPECT_EQ(mainBuilder.Shared().mUsedComponents.count("layout"), 1u);
}

} // namespace
