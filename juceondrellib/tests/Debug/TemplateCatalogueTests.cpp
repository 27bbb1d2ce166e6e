/*
 * Checks how the text of a template file splits into one widget and its predefined styles, and how
 * a folder of such files becomes a catalogue. The folder test writes real files into a temporary
 * folder, loads it and reads the result in two ways: through the counts, where slot 0 belongs to
 * the overview, and through one flat list of entries that starts with the overview. A missing
 * folder is an ordinary case that gives an empty catalogue.
 */
#include "Debug/TemplateCatalogue.h"
#include "GuiFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::Debug::LoadTemplateCatalogue;
using Ondrel::JuceOndrelLib::Debug::SplitTemplateText;
using Ondrel::JuceOndrelLib::Debug::TemplateCatalogue;

TEST(TemplateCatalogue, ATemplateFileIsItsWidgetThenItsStyles)
{
    struct Case {
        std::string text;
        std::string widget;
        std::vector<std::string> styles;
    };
    const Case cases[] = {
        {R"(<a title="x"/>)", R"(<a title="x"/>)", {}},
        {R"(<a title="x"/>,<predefined-style title="s" w="1"/>,  <predefined-style title="t"/>)",
         R"(<a title="x"/>)",
         {R"(<predefined-style title="s" w="1"/>)", R"(<predefined-style title="t"/>)"}},
        {"<a><b/></a>,\n<predefined-style title=\"s\"/>\n", "<a><b/></a>", {"<predefined-style title=\"s\"/>\n"}},
        {"", "", {}},
        {"<a/>,", "<a/>", {}},
    };
    for (const Case& c : cases) {
        // Both outputs start with old content, so the case with empty text also proves that they
        // are overwritten and not appended to.
        std::string widget = "stale";
        std::vector<std::string> styles = {"stale"};
        SplitTemplateText(c.text, widget, styles);
        EXPECT_EQ(widget, c.widget) << c.text;
        EXPECT_EQ(styles, c.styles) << c.text;
    }
}

TEST(TemplateCatalogue, CategoriesHoldTheirXmlFilesInNameOrder)
{
    // Of these files only a.xml and b.xml count as templates of knobs. The upper-case extension,
    // the text file, the file one folder deeper and the file outside a category folder are all
    // left out, and the blank file leaves its category with no entry.
    TemporaryFolder folder;
    folder.WriteFile("knobs/b.xml", R"(<b/>,<predefined-style title="s"/>)");
    folder.WriteFile("knobs/a.xml", R"(<a/>)");
    folder.WriteFile("knobs/c.XML", R"(<c/>)");
    folder.WriteFile("knobs/notes.txt", R"(<n/>)");
    folder.WriteFile("knobs/deeper/d.xml", R"(<d/>)");
    folder.WriteFile("loose.xml", R"(<l/>)");
    folder.WriteFile("empty/blank.xml", "");

    const TemplateCatalogue catalogue = LoadTemplateCatalogue(folder.Path() + "/");
    ASSERT_EQ(catalogue.counts.size(), 3u); // the overview and two categories
    // The order of the two category folders is left open: knobs is whichever holds two entries.
    // The two numbers are 1 and 2, so the other one is 3 - knobs.
    const std::size_t knobs = catalogue.CountOf(1) == 2 ? 1 : 2;
    const std::size_t empty = 3 - knobs;
    EXPECT_EQ(catalogue.counts[0], 1);
    EXPECT_EQ(catalogue.CountOf(knobs), 2);
    EXPECT_EQ(catalogue.CountOf(empty), 0);
    ASSERT_EQ(catalogue.entries.size(), 3u);

    const auto& overview = catalogue.entries[0];
    EXPECT_EQ(overview.category, 0);
    EXPECT_EQ(overview.title, "knobs");
    EXPECT_EQ(overview.widgetText, "<a/>");
    // An overview entry's index is its category counted from zero, so category 1 has index 0.
    EXPECT_EQ(overview.index, static_cast<int>(knobs) - 1);

    const std::size_t first = catalogue.FirstOf(knobs);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(catalogue.entries[first].title, "a");
    EXPECT_TRUE(catalogue.entries[first].styleTexts.empty());
    EXPECT_EQ(catalogue.entries[first + 1].title, "b");
    EXPECT_EQ(catalogue.entries[first + 1].styleTexts, std::vector<std::string>{R"(<predefined-style title="s"/>)"});
    EXPECT_EQ(catalogue.entries[first + 1].category, static_cast<int>(knobs));
    // In a category the index is the place in the flat list: b is entry 2, after the overview
    // entry and a.
    EXPECT_EQ(catalogue.entries[first + 1].index, static_cast<int>(first) + 1);
}

TEST(TemplateCatalogue, AMissingFolderGivesAnEmptyCatalogue)
{
    const TemplateCatalogue catalogue = LoadTemplateCatalogue("/nonexistent/widget/templates/");
    EXPECT_TRUE(catalogue.entries.empty());
    EXPECT_EQ(catalogue.counts, std::vector<int>{0});
    // A category beyond the counts has no entries; asking for it is allowed.
    EXPECT_EQ(catalogue.CountOf(5), 0);
}

} // namespace
