// The numeric attribute readers: one table over the four types, optional and
// required, for what the unsigned members add and what the int and float
// members hold to (range messages, the prefix of the required readers).
#include "GuiTestSupport.h"
#include "MutableXml.h"
#include "Utils/XMLNumericAttributes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using OrvexTest::MutableXml;

// What a reader gives: the value's decimal text, or the message it throws.
template <class T>
std::string Outcome(bool required, const std::string& text, T maximum, T defaultValue = T{3},
                    const std::string& context = "")
{
    // An empty text builds a node with no attribute at all, not one with an empty value, so ""
    // stands for the absent case in the tables below.
    MutableXml node(text.empty() ? "<n/>" : "<n n='" + text + "'/>");
    // K is one above the maximum of 10 used in most rows, so a row with "K" tests substitution and
    // the range check together.
    const XMLUtils::NumericConstants constants{{"K", 11}};
    // The same text that CExceptionMessage returns when nothing was thrown; the last line compares
    // against it, so the two must stay equal.
    std::string result = "(no exception)";
    const std::string message = CExceptionMessage([&] {
        // The argument order differs: the required reader takes the maximum and then the context,
        // the optional one the default and then the maximum. Default and maximum share the type T,
        // so swapping them would still compile.
        const T value = required
                            ? XMLUtils::GetRequiredAttribute<T>("n", node.Root(), nullptr, constants, maximum, context)
                            : XMLUtils::GetAttribute<T>("n", node.Root(), nullptr, constants, defaultValue, maximum);
        result = std::to_string(value);
    });
    // After a throw the lambda never reached its assignment, so the message is returned instead of
    // the value.
    return message == "(no exception)" ? result : message;
}

TEST(XmlNumericAttributes, RangesAndConversionsOfEveryType)
{
    // Both outcomes are texts computed while the table is initialised, so the readers have all run
    // before the first comparison.
    struct Case {
        const char* what;
        std::string optional;
        std::string required;
    };
    // Rows pair with the expected list by position, so a row added here needs one at the same
    // place there. Fractions are cut toward zero: 7.9 gives 7 and -0.5 gives 0, even for unsigned.
    // A negative whole number wraps: -1 becomes 4294967295, which is refused under a maximum of
    // 4294967294 and accepted at UINT_MAX.
    const std::vector<Case> cases = {
        // An absent attribute: the default even above the maximum; required: the missing-attribute error.
        {"unsigned absent", Outcome<unsigned>(false, "", 10u, 50u), Outcome<unsigned>(true, "", 10u)},
        {"size_t absent", Outcome<size_t>(false, "", 10u, 50u), Outcome<size_t>(true, "", 10u)},
        {"unsigned at the maximum", Outcome<unsigned>(false, "10", 10u), Outcome<unsigned>(true, "10", 10u)},
        {"size_t at the maximum", Outcome<size_t>(false, "10", 10u), Outcome<size_t>(true, "10", 10u)},
        {"unsigned above", Outcome<unsigned>(false, "K", 10u), Outcome<unsigned>(true, "K", 10u)},
        {"size_t above", Outcome<size_t>(false, "K", 10u), Outcome<size_t>(true, "K", 10u)},
        {"int above", Outcome<int>(false, "11", 10), Outcome<int>(true, "11", 10)},
        {"float above", Outcome<float>(false, "11", 10.0f), Outcome<float>(true, "11", 10.0f)},
        {"unsigned 7.9", Outcome<unsigned>(false, "7.9", 10u), Outcome<unsigned>(true, "7.9", 10u)},
        {"unsigned -0.5", Outcome<unsigned>(false, "-0.5", 10u), Outcome<unsigned>(true, "-0.5", 10u)},
        {"unsigned -1 under the largest", Outcome<unsigned>(false, "-1", UINT_MAX - 1),
         Outcome<unsigned>(true, "-1", UINT_MAX - 1)},
        {"unsigned -1 at the largest", Outcome<unsigned>(false, "-1", UINT_MAX), Outcome<unsigned>(true, "-1", UINT_MAX)},
        {"size_t -1 at the largest", Outcome<size_t>(false, "-1", SIZE_MAX), Outcome<size_t>(true, "-1", SIZE_MAX)},
        {"unsigned beyond 64 bits", Outcome<unsigned>(false, "100000000000000000000", UINT_MAX),
         Outcome<unsigned>(true, "100000000000000000000", UINT_MAX)},
        {"int beyond its range", Outcome<int>(false, "2147483648", INT_MAX), Outcome<int>(true, "2147483648", INT_MAX)},
        {"int below its range", Outcome<int>(false, "-2147483649", INT_MAX),
         Outcome<int>(true, "-2147483649", INT_MAX)},
        {"int at its smallest", Outcome<int>(false, "-2147483648", INT_MAX),
         Outcome<int>(true, "-2147483648", INT_MAX)},
    };
    // The required column starts its range messages with ": " because the context is empty but its
    // separator is still written; the missing-attribute error has no such prefix then. The size_t
    // row for -1 expects 18446744073709551615, so it holds where size_t has 64 bits.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"50", "Attribute (n) required not defined"},
        {"50", "Attribute (n) required not defined"},
        {"10", "10"},
        {"10", "10"},
        {"attribute n too big: 11 (max 10)", ": attribute n too big: 11 (max 10)"},
        {"attribute n too big: 11 (max 10)", ": attribute n too big: 11 (max 10)"},
        {"attribute n too big: 11 (max 10)", ": attribute n too big: 11 (max 10)"},
        {"attribute n too big: 11.000000 (max 10.000000)", ": attribute n too big: 11.000000 (max 10.000000)"},
        {"7", "7"},
        {"0", "0"},
        {"attribute n too big: 4294967295 (max 4294967294)", ": attribute n too big: 4294967295 (max 4294967294)"},
        {"4294967295", "4294967295"},
        {"18446744073709551615", "18446744073709551615"},
        {"attribute n too big: 100000000000000000000 (max 4294967295)",
         ": attribute n too big: 100000000000000000000 (max 4294967295)"},
        {"attribute n too big: 2147483648 (max 2147483647)", ": attribute n too big: 2147483648 (max 2147483647)"},
        {"attribute n too small: -2147483649 (max 2147483647)",
         ": attribute n too small: -2147483649 (max 2147483647)"},
        {"-2147483648", "-2147483648"},
    };
    // Stops the test on a length mismatch, since the loop below would otherwise index past the end
    // of the shorter list.
    ASSERT_EQ(cases.size(), expected.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].optional, expected[i].first) << cases[i].what;
        EXPECT_EQ(cases[i].required, expected[i].second) << cases[i].what;
    }
}

TEST(XmlNumericAttributes, RequiredReadersNameTheirContextAndReadTheStyle)
{
    // The 0u is the default value, which a required read does not use; it is passed just to reach
    // the context parameter. With a context, the missing-attribute error gets the prefix too.
    EXPECT_EQ(Outcome<unsigned>(true, "", 10u, 0u, "Matrix"), "Matrix: Attribute (n) required not defined");
    EXPECT_EQ(Outcome<size_t>(true, "12", 10u, 0u, "Matrix"), "Matrix: attribute n too big: 12 (max 10)");
    // An expression error passes as the expression reader words it.
    EXPECT_NE(Outcome<unsigned>(true, "1.2.3", 10u, 0u, "Matrix").find("Unknown character or missing operator"),
              std::string::npos);

    // The attribute sits on the style alone, and the default below is 0, so a result of 4 can come
    // from nowhere but the style.
    MutableXml node("<n/>"), style("<s n='4'/>");
    const XMLUtils::NumericConstants none;
    EXPECT_EQ(XMLUtils::GetAttribute<unsigned>("n", node.Root(), style.Root(), none, 0u, 10u), 4u);
    EXPECT_EQ(XMLUtils::GetRequiredAttribute<size_t>("n", node.Root(), style.Root(), none, 10u, ""), 4u);
}

} // namespace
