// Finding a component's XML declaration by its title: titles with constants
// and ':' suffixes, loop replay, included files level by level, a file
// without "components" and the brace syntax's substitution error.
#include "../../../basictools/tests/TemporaryFolder.h"

#include "DeclarativeUI/builder/BasicShared.h"
#include "Utils/XMLDeclarationSearch.h"
#include "xml/XmlDocument.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <map>
#include <memory>
#include <string>

namespace {

using Ondrel::JuceOndrelLib::BasicShared;

// Wraps the given elements in the smallest file that has a components section. The attributes go
// directly behind the tag name, so a text passed there needs a leading space.
std::string Main(const std::string& components, const std::string& attributes = "")
{
    return "<rootnode syntax_version='1'><constants/><components" + attributes + ">" + components +
           "</components></rootnode>";
}

// Keeps what a search depends on together: the folder with the files, the constants and the
// document holder. A found node belongs to a parsed document, so holder lives on after the call;
// later searches get the same holder, so read a node before searching again.
struct Search {
    TemporaryFolder folder;
    BasicShared shared;
    std::unique_ptr<xml_tools::XmlDocument> holder;

    XMLUtils::ComponentDeclaration Find(const std::string& title, const std::string& file = "main.xml")
    {
        // The folder is passed as a prefix for file names, hence the added slash.
        return XMLUtils::FindComponentDeclaration(folder.Path() + "/", file, "components", title, holder, shared,
                                                  false, true);
    }
    static std::string Tag(const XMLUtils::ComponentDeclaration& found)
    {
        if (found.node == nullptr)
            return "<none>";
        const auto* id = found.node->first_attribute("id");
        return std::string(found.node->name()) + (id ? std::string("#") + id->value() : std::string());
    }
};

TEST(DeclarationSearch, TitlesMatchWithConstantsAndBeforeTheirColon)
{
    Search search;
    search.folder.WriteFile("main.xml", Main("<group title='Panel'><knob title='Knob:Left' id='1'/>"
                                             "<button title='KNOB_NAME' id='2'/></group>"));
    // With this constant the title KNOB_NAME reads "Cutoff", which is the text the search has to
    // be given.
    search.shared.mStringConstants["KNOB_NAME"] = "Cutoff";
    const XMLUtils::ComponentDeclaration knob = search.Find("Knob");
    EXPECT_EQ(Search::Tag(knob), "knob#1");
    EXPECT_EQ(knob.file, "main.xml");
    EXPECT_TRUE(knob.loopValues.empty());
    EXPECT_EQ(Search::Tag(search.Find("Cutoff")), "button#2");
    // Only the part ahead of the colon counts, so the full title as written finds nothing.
    EXPECT_EQ(Search::Tag(search.Find("Knob:Left")), "<none>");
    EXPECT_EQ(Search::Tag(search.Find("Missing")), "<none>");
    // A missing file, or one without "rootnode", gives nothing.
    EXPECT_EQ(Search::Tag(search.Find("Knob", "absent.xml")), "<none>");
    // The title would match, but the root element has another name.
    search.folder.WriteFile("other.xml", "<gui><knob title='Knob'/></gui>");
    EXPECT_EQ(Search::Tag(search.Find("Knob", "other.xml")), "<none>");
}

TEST(DeclarationSearch, LoopIterationMatchGivesItsValuesAndLeavesNoConstant)
{
    Search search;
    search.folder.WriteFile("main.xml",
                            Main("<for src='I' from='1' to='4'><knob title='Knob I' id='k'/></for>"));
    const XMLUtils::ComponentDeclaration found = search.Find("Knob 3");
    EXPECT_EQ(Search::Tag(found), "knob#k");
    EXPECT_EQ(found.loopValues, (std::map<std::string, std::string>{{"I", "3"}}));
    EXPECT_EQ(search.shared.mStringConstants.count("I"), 0u);
    EXPECT_EQ(search.shared.mNumericConstants.count("I"), 0u);
    // Here the loop runs out without a match, the other way it can end.
    EXPECT_EQ(Search::Tag(search.Find("Knob 5")), "<none>");
    EXPECT_EQ(search.shared.mStringConstants.count("I"), 0u);
}

TEST(DeclarationSearch, IncludesAreSearchedLevelByLevel)
{
    Search search;
    // The first include has no filename and must be passed over without ending the search.
    search.folder.WriteFile("main.xml", Main("<xmlfile_component/><xmlfile_component filename='a.xml'/>"
                                             "<xmlfile_component filename='b.xml'/>"));
    search.folder.WriteFile("a.xml", Main("<xmlfile_component filename='deep.xml'/>"));
    search.folder.WriteFile("b.xml", Main("<knob title='InB' id='b'/>"));
    // The second InB carries another id: a search that followed a.xml down first would return
    // knob#late.
    search.folder.WriteFile("deep.xml", Main("<knob title='Deep' id='d'/><knob title='InB' id='late'/>"));
    // b.xml (first level) wins over deep.xml (second level) although a.xml comes first.
    const XMLUtils::ComponentDeclaration inB = search.Find("InB");
    EXPECT_EQ(Search::Tag(inB), "knob#b");
    EXPECT_EQ(inB.file, "b.xml");
    const XMLUtils::ComponentDeclaration deep = search.Find("Deep");
    EXPECT_EQ(Search::Tag(deep), "knob#d");
    // The file reported is the one that holds the node, reached through main.xml and a.xml, not
    // the one the search began with.
    EXPECT_EQ(deep.file, "deep.xml");

    // Files that include each other end the search without a match.
    search.folder.WriteFile("loop1.xml", Main("<xmlfile_component filename='loop2.xml'/>"));
    // Following loop1 to loop2 and back again would never finish if includes were followed without
    // a limit.
    search.folder.WriteFile("loop2.xml", Main("<xmlfile_component filename='loop1.xml'/>"));
    EXPECT_EQ(Search::Tag(search.Find("Nowhere", "loop1.xml")), "<none>");
}

TEST(DeclarationSearch, FileWithoutComponentsIsSearchedFromItsRootWithoutIncludes)
{
    Search search;
    // The knob sits one level below the root, so the search has to go down into panel.
    search.folder.WriteFile("main.xml", "<rootnode><panel><knob title='K' id='r'/>"
                                        "<xmlfile_component filename='b.xml'/></panel></rootnode>");
    search.folder.WriteFile("b.xml", Main("<knob title='InB'/>"));
    EXPECT_EQ(Search::Tag(search.Find("K")), "knob#r");
    // b.xml does hold this title, so finding nothing shows that the include was not followed.
    EXPECT_EQ(Search::Tag(search.Find("InB")), "<none>");
}

TEST(DeclarationSearch, BraceSyntaxUndefinedConstantEndsTheSearch)
{
    Search search;
    search.shared.mVariableSyntax = true;
    // The undefined constant comes ahead of the wanted title, so its error is raised before
    // "Later" is reached.
    search.folder.WriteFile("main.xml", Main("<knob title='${UNDEFINED}'/><knob title='Later'/>"));
    try {
        search.Find("Later");
        // Reached only if the search returns normally.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        // rfind with position 0 tests whether the message starts with this text; anything may
        // follow it.
        EXPECT_EQ(std::string(error.what()).rfind("In string \"${UNDEFINED}\", constant not found: UNDEFINED", 0), 0u)
            << error.what();
    }
}

} // namespace
