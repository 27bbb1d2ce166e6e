#include "../../../../basictools/tests/support/ThreadCpuClock.h"
#include "VST3/host/NksPages.h"

#include <gtest/gtest.h>

#include <string>

using Ondrel::WrapperLib::NksGroup;
using Ondrel::WrapperLib::NksPages;
using Ondrel::WrapperLib::NksSource;

namespace {

NksSource OnPages(const char* name, const char* group, const char* page)
{
    return NksSource{name, group, page, 1, true};
}

TEST(NksPages, GroupsPagesAndDisplayNames)
{
    const std::vector<NksGroup> groups = NksPages::Build({
        OnPages("Osc Pitch Fine", "Osc2", "Osc2 Pitch"), // 0: only the stem matches
        NksSource{"Hidden", "", "", 1, false},           // 1: not on the pages
        NksSource{"Excluded", "", "", 1024, true},       // 2: host flag word 1024
        OnPages("Master Main Level", "", ""),            // 3: Master/Main, moved to the front
        OnPages("Osc2 Shape", "Osc2", "Main"),           // 4: page "Main" goes first in its group
    });
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "Master");
    ASSERT_EQ(groups[0].pages.size(), 1u);
    EXPECT_EQ(groups[0].pages[0].name, "Main");
    ASSERT_EQ(groups[0].pages[0].parameters.size(), 1u);
    EXPECT_EQ(groups[0].pages[0].parameters[0].index, 3);
    EXPECT_EQ(groups[0].pages[0].parameters[0].name, " Level");

    EXPECT_EQ(groups[1].name, "Osc2");
    ASSERT_EQ(groups[1].pages.size(), 2u);
    EXPECT_EQ(groups[1].pages[0].name, "Main");
    EXPECT_EQ(groups[1].pages[0].parameters[0].index, 4);
    EXPECT_EQ(groups[1].pages[0].parameters[0].name, " Shape");
    EXPECT_EQ(groups[1].pages[1].name, " Pitch");
    EXPECT_EQ(groups[1].pages[1].parameters[0].index, 0);
    EXPECT_EQ(groups[1].pages[1].parameters[0].name, " Pitch Fine");
}

TEST(NksPages, NothingOnThePagesGivesNoGroups)
{
    EXPECT_TRUE(NksPages::Build({NksSource{"A", "G", "P", 1, false}}).empty());
    EXPECT_TRUE(NksPages::Build({}).empty());
}

TEST(NksPages, StemNeedsDigitsAfterOtherCharacters)
{
    EXPECT_EQ(NksPages::Stem("Osc2"), "Osc");
    EXPECT_EQ(NksPages::Stem("Env12"), "Env");
    EXPECT_EQ(NksPages::Stem("Osc"), "");
    EXPECT_EQ(NksPages::Stem("12"), "");
    EXPECT_EQ(NksPages::Stem(""), "");
}

TEST(NksPages, ManyGroupsAndPagesBuildInLinearTime)
{
    // 70,000 parameters in distinct groups took seconds with a linear lookup per parameter.
    std::vector<NksSource> sources;
    constexpr int kCount = 70000;
    for (int i = 0; i < kCount; ++i)
        sources.push_back(NksSource{"P" + std::to_string(i), "G" + std::to_string(i / 2), "Page" + std::to_string(i % 3),
                                    1, true});
    sources.push_back(NksSource{"Level", "Master", "Main", 1, true});
    // Thread CPU time: a loaded machine stretches the wall clock, not the work.
    const double start = OrvexTest::ThreadCpuMilliseconds();
    const std::vector<NksGroup> groups = NksPages::Build(sources);
    EXPECT_LT(OrvexTest::ThreadCpuMilliseconds() - start, 1000.0);
    ASSERT_EQ(groups.size(), kCount / 2 + 1u);
    // The front names still come first, the rest in first-seen order.
    EXPECT_EQ(groups[0].name, "Master");
    EXPECT_EQ(groups[1].name, "G0");
    EXPECT_EQ(groups.back().name, "G" + std::to_string(kCount / 2 - 1));
    ASSERT_EQ(groups[1].pages.size(), 2u);
    EXPECT_EQ(groups[1].pages[0].name, "Page0");
    EXPECT_EQ(groups[1].pages[1].name, "Page1");
}

} // namespace
