#include "log/CException.h"
#include "stlutils/utils.h"

#include <gtest/gtest.h>

#include <string>

using stlutils::ExpandVariables;
using stlutils::replace_constants;
using stlutils::replace_variables;
using stlutils::TextTable;

TEST(ReplaceConstantsTest, WholeNamesPartsAndResultsThatAreNames)
{
    const TextTable constants{{"A", "B"}, {"B", "final"}, {"OSC", "Oscillator"}, {"NUM", "2"}};
    EXPECT_EQ(replace_constants("OSC", constants), "Oscillator");
    EXPECT_EQ(replace_constants("OSC NUM", constants), "Oscillator 2");
    // Names go in order: "A" becomes "B", which the later name "B" replaces too.
    EXPECT_EQ(replace_constants("xA", constants), "xfinal");
    // A whole name gives its value, without further replacement.
    EXPECT_EQ(replace_constants("A", constants), "B");
    // A replaced text that is a name gives that name's value.
    const TextTable chained{{"X1", "value"}, {"Y", "1"}};
    EXPECT_EQ(replace_constants("XY", chained), "value");
    EXPECT_EQ(replace_constants("XYZ", chained), "X1Z");
    EXPECT_EQ(replace_constants("none", constants), "none");
    EXPECT_EQ(replace_constants("", constants), "");
    // The image folders' placeholders.
    const TextTable folders{{"__SIZE__", "/res/100"}, {"__SHARED__", "/shared"}};
    EXPECT_EQ(replace_constants("__SIZE__/knob.png", folders), "/res/100/knob.png");
    EXPECT_EQ(replace_constants("__SHARED__", folders), "/shared");
}

namespace {
const TextTable kVariables{{"a", "A"}, {"b", "B"}, {"aB", "nested"}, {"", "empty"},
                           {"raw", "${a}"},  {"x", "X"}, {"long", "LONG"}};

struct ExpansionCase {
    const char* text;
    const char* expected;
};
} // namespace

TEST(ExpandVariablesTest, Table)
{
    const ExpansionCase cases[] = {
        {"", ""},
        {"plain } text $ here", "plain } text $ here"},
        {"{a}", "{a}"},
        {"${a}", "A"},
        {"x${a}y${b}z", "xAyBz"},
        {"${long}", "LONG"},
        // An unknown name stays and the expansion goes on after it.
        {"${nope}-${a}", "${nope}-A"},
        // Inner name first; its value is part of the outer name.
        {"${a${b}}", "nested"},
        {"<${a${b}}>", "<nested>"},
        // The inner name is unknown: everything stays as written.
        {"${a${zz}}", "${a${zz}}"},
        {"${a${zz}}${b}", "${a${zz}}B"},
        // A value holding "${" goes in verbatim.
        {"${raw}", "${a}"},
        {"${}", "empty"},
        {"$${a}", "$A"},
    };
    for (const ExpansionCase& item : cases)
        EXPECT_EQ(ExpandVariables(item.text, kVariables), item.expected) << item.text;
}

TEST(ExpandVariablesTest, UnclosedReferenceNamesTheWholeText)
{
    for (const char* text : {"${a", "x ${a${b}", "${b} ${"}) {
        try {
            ExpandVariables(text, kVariables);
            ADD_FAILURE() << text;
        } catch (const Ondrel::CException& error) {
            EXPECT_EQ(std::string(error.what()).rfind(std::string("Brackets mismatch in string: ") + text + "(", 0), 0u)
                << error.what();
        }
    }
}

TEST(ReplaceVariablesTest, KnownNamesExpandLikeExpandVariables)
{
    EXPECT_EQ(replace_variables("x${a}y${a${b}}", kVariables), "xAynested");
    EXPECT_EQ(replace_variables("no refs }", kVariables), "no refs }");
    EXPECT_EQ(replace_variables("${raw}", kVariables), "${a}");
}

TEST(ReplaceVariablesTest, UnknownNameAndUnclosedReferenceThrow)
{
    try {
        replace_variables("val ${nope}", kVariables);
        ADD_FAILURE();
    } catch (const Ondrel::CException& error) {
        EXPECT_EQ(std::string(error.what()).rfind("In string \"val ${nope}\", constant not found: nope", 0), 0u)
            << error.what();
    }
    EXPECT_THROW(replace_variables("${a", kVariables), Ondrel::CException);
    EXPECT_THROW(replace_variables("${a${zz}}", kVariables), Ondrel::CException);
}

// A description file is outside input: nesting is bounded (the expansion keeps
// no stack frame per level, and a million levels end at once with an error).
TEST(ReplaceVariablesTest, NestingIsBoundedWithItsError)
{
    const TextTable table{{"x", "x"}};
    const auto nested = [](size_t depth) {
        std::string text;
        for (size_t n = 0; n < depth; ++n)
            text += "${";
        text += "x";
        text.append(depth, '}');
        return text;
    };
    EXPECT_EQ(replace_variables(nested(64), table), "x");
    EXPECT_EQ(ExpandVariables("<" + nested(64) + nested(3) + ">", table), "<xx>");
    for (const size_t depth : {65u, 1000000u}) {
        const std::string text = nested(depth);
        for (const bool reject : {true, false}) {
            try {
                reject ? replace_variables(text, table) : ExpandVariables(text, table);
                ADD_FAILURE() << depth;
            } catch (const Ondrel::CException& error) {
                EXPECT_EQ(std::string(error.what()).rfind("Constants nested deeper than 64 levels in string: ${${", 0),
                          0u)
                    << depth;
            }
        }
    }
}
