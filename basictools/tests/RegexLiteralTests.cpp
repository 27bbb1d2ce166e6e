#include "RegexLiteral.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using OrvexTest::RegexLiteral;

// A path or name within a pattern matches itself alone, also between other parts of the pattern.
TEST(RegexLiteral, EveryTextMatchesItselfAlone)
{
    struct Case {
        std::string text;
        std::string lookalike; // what the text would match read as a pattern
    };
    const std::vector<Case> cases{{"/tmp/my projects/c++ (dev)/orvex", "/tmp/my projects/c+++ dev/orvex"},
                                  {"build [b] +$z", "build b +"},
                                  {"a.b", "axb"},
                                  {"a*", "aaa"},
                                  {"a?", ""},
                                  {"x{2}", "xx"},
                                  {"one|two", "two"},
                                  {"^start$", "start"},
                                  {"back\\slash", "back lash"},
                                  {"letters é ü", "letters é ü!"}};
    for (const Case& c : cases) {
        const std::regex alone(RegexLiteral(c.text));
        EXPECT_TRUE(std::regex_match(c.text, alone)) << c.text;
        EXPECT_FALSE(std::regex_match(c.lookalike, alone)) << c.text << " matched " << c.lookalike;
        const std::regex within("^file " + RegexLiteral(c.text) + R"(_\d+$)");
        EXPECT_TRUE(std::regex_match("file " + c.text + "_42", within)) << c.text;
    }
}
