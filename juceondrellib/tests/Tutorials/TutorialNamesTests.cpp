/*
 * Checks how tutorial names become display titles and how a list of tutorials turns into path and
 * name pairs and into groups by category.
 */
#include "Tutorials/TutorialNames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib::Tutorials;

TEST(TutorialNames, DisplayNameDropsTheNumberPrefix)
{
    // The name is split at underscores and empty pieces are dropped. A first piece that starts
    // with a readable int gives way to the second: "12abc_Intro" yields "Intro". "07" has no
    // second piece, so it stays as it is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"03_Intro", "Intro"},  {"Intro", "Intro"}, {"12abc_Intro", "Intro"}, {"Basics_2", "Basics"},
        {"03_Filter_Basics", "Filter"}, {"_Intro_", "Intro"}, {"", ""}, {"07", "07"},
        {"99999999999_Big", "99999999999"}, // not an int: the first piece
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(GetTutoDisplayName(name), expected) << name;
}

TEST(TutorialNames, ListsAndCategoriesKeepTheListOrder)
{
    std::vector<Tutorial> tutorials(3);
    tutorials[0] = Tutorial{"a", "Main", "/x/a.xml", {}, {}, {}};
    tutorials[1] = Tutorial{"b", "Filters", "/x/b.xml", {}, {}, {}};
    tutorials[2] = Tutorial{"c", "Main", "/x/c.xml", {}, {}, {}};
    EXPECT_EQ(GetTutoList(tutorials), (std::vector<std::pair<std::string, std::string>>{
                                          {"/x/a.xml", "a"}, {"/x/b.xml", "b"}, {"/x/c.xml", "c"}}));
    // Categories come in order of first appearance, so "Main" precedes "Filters" although "c"
    // rejoins "Main" last.
    const auto categories = GetTutosByCategory(tutorials);
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].first, "Main");
    EXPECT_EQ(categories[0].second, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(categories[1].first, "Filters");
}

} // namespace
