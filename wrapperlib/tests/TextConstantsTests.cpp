#include "OndrelProcessor/TextConstants.h"

#include <gtest/gtest.h>

using Ondrel::WrapperLib::ReplaceTextConstants;

TEST(TextConstantsTest, WholeNamesPartsAndResultsThatAreNames)
{
    const std::map<std::string, std::string> constants{{"A", "B"}, {"B", "final"}, {"OSC", "Oscillator"}, {"NUM", "2"}};
    EXPECT_EQ(ReplaceTextConstants("OSC", constants), "Oscillator");
    EXPECT_EQ(ReplaceTextConstants("OSC NUM", constants), "Oscillator 2");
    // Names go in order: "A" becomes "B", which the later name "B" replaces too.
    EXPECT_EQ(ReplaceTextConstants("xA", constants), "xfinal");
    // A whole name gives its value, without further replacement.
    EXPECT_EQ(ReplaceTextConstants("A", constants), "B");
    // A replaced text that is a name gives that name's value.
    const std::map<std::string, std::string> chained{{"X1", "value"}, {"Y", "1"}};
    EXPECT_EQ(ReplaceTextConstants("XY", chained), "value");
    EXPECT_EQ(ReplaceTextConstants("XYZ", chained), "X1Z");
    EXPECT_EQ(ReplaceTextConstants("none", constants), "none");
    EXPECT_EQ(ReplaceTextConstants("", constants), "");
}
