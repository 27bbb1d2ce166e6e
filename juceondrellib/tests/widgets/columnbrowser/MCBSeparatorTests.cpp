// The column separator template: its column names, orientation, the debug line of a missing name list and
// the refusal of an unreadable orientation.
#include "ButtonTestSupport.h"
#include "LogLines.h"

#include "widgets/columnbrowser/MCBSeparator.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MCBSeparator;
using Strings = std::vector<std::string>;

// Builds separators from markup in a ButtonBench and reads back the fields the build left in them.
// A table covers the name list and the orientation along with the debug line for an empty list,
// one test expects the build to fail, and the last shows which state a clone takes over.
TEST(MCBSeparator, ReadsItsColumnsAndOrientation)
{
    struct Case {
        std::string attributes;
        Strings lists;
        bool vertical;
        bool debugLine;
    };
    // Empty pieces of the name list are dropped: 'A;;B;' gives just A and B. An absent attribute
    // and an empty one both end in an empty list plus the debug line.
    const std::vector<Case> cases{
        {"list-names='List #0;List #1'", {"List #0", "List #1"}, false, false},
        {"list-names='List #0' is-vertical='true'", {"List #0"}, true, false},
        {"list-names='A;;B;' is-vertical='0'", {"A", "B"}, false, false},
        {"", {}, false, true},
        {"list-names=''", {}, false, true},
    };
    for (const Case& c : cases) {
        // Created before the build so that it catches the line, and anew for each case so that an
        // earlier case cannot supply it.
        LogLines log({"GUI"});
        ButtonBench bench;
        ASSERT_TRUE(bench.Build("<MCBItemseparator title='sep' x='0' y='0' w='100' h='1' " + c.attributes + "/>"))
            << c.attributes << ": " << bench.Error();
        const auto& separator = bench.Get<MCBSeparator>("sep");
        EXPECT_EQ(separator.mListNames, c.lists) << c.attributes;
        EXPECT_EQ(separator.mIsVertical, c.vertical) << c.attributes;
        EXPECT_EQ(separator.mItemIndex, 0);
        bool logged = false;
        for (const LogLines::Line& line : log.Lines())
            logged |= line.category == "GUI" && line.level == "debug" &&
                      line.message == "Mandatory attribute list-names not found or is empty for component : sep";
        EXPECT_EQ(logged, c.debugLine) << c.attributes << "\n" << log.Dump();
    }
}

TEST(MCBSeparator, AnUnreadableOrientationEndsTheBuild)
{
    ButtonBench bench;
    EXPECT_FALSE(bench.Build("<MCBItemseparator title='sep' x='0' y='0' w='100' h='1' list-names='L' "
                             "is-vertical='yes'/>"));
}

TEST(MCBSeparator, ACloneStartsFromDefaults)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<MCBItemseparator title='sep' x='0' y='0' w='100' h='1' list-names='L' is-vertical='1'/>"))
        << bench.Error();
    auto& separator = bench.Get<MCBSeparator>("sep");
    // The index, like the name and orientation in the markup, is moved off its default; otherwise
    // a clone that copied them would pass too.
    separator.mItemIndex = 3;
    const auto copy = separator.Clone("tmp", separator.mShared);
    EXPECT_EQ(copy->getName(), "tmp");
    EXPECT_TRUE(copy->mListNames.empty());
    EXPECT_FALSE(copy->mIsVertical);
    EXPECT_EQ(copy->mItemIndex, 0);
    EXPECT_EQ(copy->mShared, separator.mShared);
}

} // namespace
