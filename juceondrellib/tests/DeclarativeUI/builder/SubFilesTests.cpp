// The predefined-styles pass and the GUI sub-files: conditions and loops in
// styles, finding, loading and version-checking included files, and files
// that include themselves.
#include "BuildPassTestSupport.h"

#include "graphics/lookandfeel/ALookAndFeel.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;

// Builds a main file (version given) with the extra top-level nodes; answers the error message part.
std::string BuildWith(PassBuilder& builder, const ResourceFolderFixture& resources, const std::string& nodes,
                      int version = 1)
{
    const std::string path = resources.Write("gui_xml/main.xml", GuiFile(nodes + "<components x='0' y='0'/>", version));
    const bool built = builder.Build(path);
    return built ? "" : builder.ErrorMessage();
}

const std::string kPrefix = "[XML] Error on parse file gui_xml/main.xml : ";

TEST(PredefinedStylesPass, StrictIfTable)
{
    struct Case {
        std::string condition;
        bool read;
        bool fails;
    };
    const std::vector<Case> cases{
        {"constant='1'", true, false},
        {"constant='0'", false, false},
        {"constant='2'", false, true},
        {"constant='2' positive_or_negative='0'", true, false},
        {"constant='-1' positive_or_negative='1'", false, true},
        {"constant='1.9'", true, false},
        {"constant='0.5'", false, false},
        {"constant='3-2'", true, false},
    };
    for (const Case& c : cases) {
        ResourceFolderFixture resources;
        PassBuilder builder;
        const std::string error = BuildWith(
            builder, resources,
            "<predefined-styles><if " + c.condition + "><predefined-style title='S' a='1'/></if></predefined-styles>");
        if (c.fails) {
            EXPECT_EQ(error, kPrefix + "<if>: constant must evaluate to 0 or 1.") << c.condition;
            continue;
        }
        EXPECT_EQ(error, "") << c.condition;
        EXPECT_EQ(builder.Shared().mPredefinedStyles.count("S"), c.read ? 1u : 0u) << c.condition;
    }
}

TEST(PredefinedStylesPass, LoopsReadFreshCopiesAndUnknownChildrenFail)
{
    ResourceFolderFixture resources;
    PassBuilder builder;
    ASSERT_EQ(BuildWith(builder, resources,
                        "<predefined-styles><for src='I' from='1' to='3'>"
                        "<predefined-style title='S${I}' v='${I}'/></for></predefined-styles>",
                        2),
              "");
    for (const char* name : {"S1", "S2", "S3"}) {
        const auto found = builder.Shared().mPredefinedStyles.find(name);
        ASSERT_NE(found, builder.Shared().mPredefinedStyles.end()) << name;
        EXPECT_EQ(std::string(found->second->first_attribute("v")->value()), std::string(name).substr(1));
    }

    PassBuilder other;
    EXPECT_EQ(BuildWith(other, resources, "<predefined-styles><foo/></predefined-styles>"),
              kPrefix + "predefined-styles    - Node not existing    foo");
}

TEST(SubFiles, LoadingErrorsTable)
{
    struct Case {
        const char* what;
        std::string nodes;
        std::string file; // written as gui_xml/sub.xml unless empty ("<empty>": an empty file)
        std::string error;
    };
    const std::string sub = "gui_xml/sub.xml";
    const std::vector<Case> cases{
        {"template file not found",
         "<sharedcomponents/><templates><template-xml-file filename='gui_xml/x.xml'/></templates>", "",
         "template-xml-file: File gui_xml/x.xml not found"},
        {"predef file not found", "<predefined-styles><predef-xml-file filename='gui_xml/x.xml'/></predefined-styles>",
         "", "template-xml-file: File gui_xml/x.xml not found"},
        {"xmlfile not found", "<constants><xmlfile filename='gui_xml/x.xml'/></constants>", "",
         "template-xml-file: File gui_xml/x.xml not found"},
        {"empty sub-file", "<constants><xmlfile filename='gui_xml/sub.xml'/></constants>", "<empty>",
         "Failed to read file <sub>"},
        {"sub-file without element", "<constants><xmlfile filename='gui_xml/sub.xml'/></constants>",
         "<?xml version='1.0'?>", "File <sub> has no root node."},
        {"template file without templates",
         "<templates><template-xml-file filename='gui_xml/sub.xml'/></templates>",
         "<rootnode><constants/></rootnode>", "template-xml-file: No node templates found"},
        {"include without filename", "<predefined-styles><predef-xml-file/></predefined-styles>", "",
         "Attribute (filename) required not defined"},
    };
    for (const Case& c : cases) {
        ResourceFolderFixture resources;
        const std::string subPath = c.file.empty() ? "" : resources.Write(sub, c.file == "<empty>" ? "" : c.file);
        PassBuilder builder;
        std::string expected = c.error;
        if (const auto at = expected.find("<sub>"); at != std::string::npos)
            expected.replace(at, 5, subPath);
        const std::string error = BuildWith(builder, resources, c.nodes);
        EXPECT_EQ(error.substr(0, 27), "[XML] Error on parse file g") << c.what << ": " << error;
        EXPECT_EQ(error.substr(error.find(" : ") + 3), expected) << c.what;
    }
}

TEST(SubFiles, VersionMismatchNamesBothFilesRelativeToTheResources)
{
    ResourceFolderFixture resources;
    resources.Write("gui_xml/sub.xml", "<rootnode><constants/></rootnode>");
    PassBuilder builder;
    const std::string error =
        BuildWith(builder, resources, "<constants><xmlfile filename='gui_xml/sub.xml'/></constants>", 2);
    EXPECT_EQ(error.substr(error.find(" : ") + 3),
              "The file has an incompatible syntax version.\n  gui_xml/main.xml uses version 2.\n"
              "  gui_xml/sub.xml uses version 1.\n");
}

TEST(SubFiles, IncludesReadWhatTheirKindReads)
{
    ResourceFolderFixture resources;
    // A predef file without constants still sets the built-in constants again ("PW" back to 0).
    resources.Write("gui_xml/styles.xml",
                    GuiFile("<predefined-styles><predefined-style title='fromfile' a='1'/></predefined-styles>"));
    resources.Write("gui_xml/templates.xml", GuiFile(Boxed("<templates><template id='T'><label title='x'/>"
                                                           "</template></templates>")));
    PassBuilder builder;
    builder.Shared().mNumericConstants["PW"] = 77;
    const std::string path = resources.Write(
        "gui_xml/main.xml",
        GuiFile("<predefined-styles><predef-xml-file filename='gui_xml/styles.xml'/></predefined-styles>"
                "<templates><template-xml-file filename='gui_xml/templates.xml'/></templates>"
                "<components x='0' y='0'><template:T/></components>"));
    ASSERT_TRUE(builder.Build(path)) << builder.GetLastError();
    EXPECT_EQ(builder.Shared().mPredefinedStyles.count("fromfile"), 1u);
    EXPECT_NE(builder.FindComponent("x"), nullptr);
}

TEST(SubFiles, LookAndFeelOnlyIncludeChangesOnlyTheLookAndFeelOfTheMainView)
{
    auto& lookAndFeel = *CSingleton<Ondrel::JuceOndrelLib::ALookAndFeel>::GetInstance();
    const juce::Colour before = lookAndFeel.findColour(juce::PopupMenu::backgroundColourId);
    for (int slot : {1, 0}) {
        ResourceFolderFixture resources;
        resources.Write("gui_xml/laf.xml",
                        GuiFile("<lookandfeel><colour name='popupmenu-bg' value='FF123456'/></lookandfeel>"));
        PassBuilder builder(slot);
        EXPECT_EQ(BuildWith(builder, resources, "<constants><xmlfile filename='gui_xml/laf.xml'/></constants>"), "");
        EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::backgroundColourId),
                  slot == 0 ? juce::Colour(0xff123456) : before)
            << slot;
    }
    lookAndFeel.setColour(juce::PopupMenu::backgroundColourId, before);
}

TEST(SubFiles, AFileThatIncludesItselfFailsInsteadOfOverflowing)
{
    struct Case {
        const char* what;
        std::string mainNodes;
        std::vector<std::pair<std::string, std::string>> files;
    };
    const std::vector<Case> cases{
        {"xmlfile including itself", "<constants><xmlfile filename='gui_xml/a.xml'/></constants>",
         {{"gui_xml/a.xml", GuiFile("<constants><xmlfile filename='gui_xml/a.xml'/></constants>")}}},
        {"predef files including each other",
         "<predefined-styles><predef-xml-file filename='gui_xml/a.xml'/></predefined-styles>",
         {{"gui_xml/a.xml",
           GuiFile("<predefined-styles><predef-xml-file filename='gui_xml/b.xml'/></predefined-styles>")},
          {"gui_xml/b.xml",
           GuiFile("<predefined-styles><predef-xml-file filename='gui_xml/a.xml'/></predefined-styles>")}}},
        {"template file including itself", "<templates><template-xml-file filename='gui_xml/a.xml'/></templates>",
         {{"gui_xml/a.xml", GuiFile("<templates><template-xml-file filename='gui_xml/a.xml'/></templates>")}}},
        {"xml-file component including itself",
         "",
         {{"gui_xml/a.xml",
           GuiFile("<components><xmlfile_component title='again' filename='gui_xml/a.xml'/></components>")}}},
    };
    for (const Case& c : cases) {
        ResourceFolderFixture resources;
        for (const auto& [name, text] : c.files)
            resources.Write(name, text);
        PassBuilder builder;
        const std::string body = c.mainNodes.empty()
                                     ? "<components x='0' y='0'><xmlfile_component title='first' filename='gui_xml/a.xml'/>"
                                       "</components>"
                                     : c.mainNodes + "<components x='0' y='0'/>";
        const std::string path = resources.Write("gui_xml/main.xml", "<rootnode>" + body + "</rootnode>");
        EXPECT_FALSE(builder.Build(path)) << c.what;
        EXPECT_NE(builder.GetLastError().find("includes itself"), std::string::npos)
            << c.what << ": " << builder.GetLastError();
    }
}

} // namespace
