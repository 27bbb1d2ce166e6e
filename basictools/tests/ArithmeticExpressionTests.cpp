/*
 * Runs formula texts through the evaluator and compares the numbers or the error texts that come
 * out. Evaluate builds a new evaluator for each call; ErrorOf calls it and cuts the throw site
 * from the exception's text. Located assembles the text expected there, so an error case lists
 * just a message and a column.
 */
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

namespace {

using OrderedTable = std::map<std::string, double>;
using HashTable = std::unordered_map<std::string, double>;

struct ValueCase {
    std::string formula;
    // Comparisons and logical operators also give a number: 1 for true, 0 for false.
    double expected;
};

double Evaluate(const std::string& formula, const OrderedTable& constants = {})
{
    return ArithmeticExpression(formula).Evaluate(constants);
}

// The message part of the exception text (without the throw site).
std::string ErrorOf(const std::string& formula, const OrderedTable& constants = {})
{
    try {
        Evaluate(formula, constants);
    } catch (const Ondrel::CException& e) {
        std::string text = e.what();
        // The throw site follows the caret line. Searching from the end passes over a "^" in the
        // formula itself, and cutting at site + 2 keeps the caret and its line break.
        const std::size_t site = text.rfind("^\n(");
        EXPECT_NE(site, std::string::npos) << text;
        EXPECT_NE(text.find("(ArithmeticExpression.cpp:", site), std::string::npos) << text;
        return text.substr(0, site + 2);
    }
    ADD_FAILURE() << "no error for " << formula;
    return {};
}

// The caret column counts from 0 and may equal the formula's length: "1 +" with 3 puts it just
// past the plus.
std::string Located(const std::string& message, const std::string& formula, std::size_t caret)
{
    return message + " in expression:\n" + formula + "\n" + std::string(caret, ' ') + "^\n";
}

TEST(ArithmeticExpressionTest, ValuesFollowPrecedenceAndAssociativity)
{
    // Powers group from the left, (2 ^ 3) ^ 2 = 64 and not 2 ^ 9 = 512, and a sign binds tighter:
    // (-2) ^ 2 = 4. The backslash divides and rounds down, so -3.5 becomes -4. Blanks inside a
    // number are dropped. count gives its number of arguments without needing their values, as the
    // table is empty here. 0 / 0 compares as equal to 5, unlike an IEEE NaN.
    const std::vector<ValueCase> cases = {
        {"1 + 2 * 3", 7},     {"(1 + 2) * 3", 9},     {"7 \\ 2", 3},        {"7 % 4", 3},
        {"2 M 5", 5},         {"2 m 5", 2},           {"2M5", 5},           {"2 ^ 3 ^ 2", 64},
        {"2 * 3 ^ 2", 36},    {"-2 ^ 2", 4},          {"10 - 4 - 3", 3},    {"8 / 4 / 2", 1},
        {"1 < 2 and 3 >= 3", 1}, {"1 lt 2", 1},       {"2 ge 3", 0},        {"1 < 2 < 3", 1},
        {"1 le 2", 1},        {"3 gt 2 && 2 <= 2", 1}, {"1 == 1 or 0", 1},  {"0 || 0", 0},
        {"2 != 2", 0},        {"2 ne 3", 1},          {"2 eq 2", 1},        {"!0 + 1", 2},
        {"- - 3", 3},         {"+ + 3", 3},           {"!!5", 1},           {"1 2", 12},
        {"1 . 5", 1.5},       {".5", 0.5},            {"  3  ", 3},         {"count()", 0},
        {"count(a)", 1},      {"count(a,b,c)", 3},    {"count(x) * 2", 2},  {"0 / 0 == 5", 1},
        {"0 / 0 > 1", 1},     {"0 / 0 < 1", 0},       {"0/0 != 1", 0},        {"1 or2", 1},      {"-7 \\ 2", -4},
    };
    for (const ValueCase& c : cases)
        EXPECT_DOUBLE_EQ(Evaluate(c.formula), c.expected) << c.formula;
    EXPECT_EQ(Evaluate("1 / 0"), std::numeric_limits<double>::infinity());
}

TEST(ArithmeticExpressionTest, ConstantsComeFromEitherTable)
{
    const OrderedTable ordered = {{"x", 4}, {"a.b_c", 2}, {"my name", 3}, {"f{1 2}g", 5}};
    HashTable hashed(ordered.begin(), ordered.end());
    const std::vector<ValueCase> cases = {
        {"x * 2", 8}, {"x*2", 8}, {"${x} * 2", 8}, {"a.b_c+x", 6}, {"${my name}*2", 6}, {"f{1 2}g", 5},
        {"-x", -4},
    };
    for (const ValueCase& c : cases) {
        EXPECT_DOUBLE_EQ(ArithmeticExpression(c.formula).Evaluate(ordered), c.expected) << c.formula;
        EXPECT_DOUBLE_EQ(ArithmeticExpression(c.formula).Evaluate(hashed), c.expected) << c.formula;
    }
    // One evaluator, evaluated again with another table.
    ArithmeticExpression expression("x + 1");
    EXPECT_DOUBLE_EQ(expression.Evaluate(ordered), 5);
    // A value of 4 kept from the first call would give 5 again instead of 10 + 1.
    EXPECT_DOUBLE_EQ(expression.Evaluate(OrderedTable{{"x", 10}}), 11);
}

TEST(ArithmeticExpressionTest, ErrorsShowTheFormulaWithACaret)
{
    const OrderedTable constants = {{"x", 4}};
    struct ErrorCase {
        std::string formula;
        std::string message;
        std::size_t caret;
    };
    // A "^" right after a name belongs to the name, so "x^2" is looked up whole although x is
    // known. A tab is not skipped as a blank is: it starts the name "\t2".
    const std::vector<ErrorCase> cases = {
        {"1e3", "Unknown operator 'e', did you mean 'eq' ?", 2},
        {"1.2.3", "Unknown character or missing operator", 3},
        {"(1 + 2", "Mismatched parentheses", 6},
        {"1 +", "Unexpected end", 3},
        {"1 + * 2", "Missing operand", 4},
        {"1 &| 2", "Unknown operator '&', did you mean '&&' ?", 3},
        {"1 & 2", "Unknown operator '& ', did you mean '&&' ?", 4},
        {"1 lx 2", "Unknown operator 'lx', did you mean 'lt' or 'le' ?", 3},
        {"1 g", "Unknown operator 'g', did you mean 'gt' or 'ge' ?", 3}, // nothing after the g
        {"count(a", "Mismatched parentheses for count().", 0},
        {"count(", "Mismatched parentheses for count().", 0},
        {"x^2", "Unknown constant: x^2", 0},
        {"X", "Unknown constant: X", 0},
        {"${x", "Unknown character or missing operator", 2},
        {"1 +\t2", "Unknown constant: \t2", 3},
        {"2\t", "Unknown character or missing operator", 1},
        {"", "Unexpected end", 0},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(ErrorOf(c.formula, constants), Located(c.message, c.formula, c.caret)) << c.formula;
}

TEST(ArithmeticExpressionTest, NestingIsBoundedWithAClearError)
{
    const std::size_t limit = ArithmeticExpression::kMaxNesting;
    // Up to the limit (the innermost operand is one level too) everything evaluates.
    EXPECT_EQ(Evaluate(std::string(limit - 1, '(') + "1" + std::string(limit - 1, ')')), 1.0);
    EXPECT_EQ(Evaluate(std::string(limit - 2, '-') + "1"), 1.0);
    // An odd number of "!" turns 0 into 1, so half the limit must be even: a limit of 100 would
    // give 49 of each.
    EXPECT_EQ(Evaluate(std::string(limit / 2 - 1, '!') + std::string(limit / 2 - 1, '(') + "0" +
                       std::string(limit / 2 - 1, ')')),
              1.0);
    // Far beyond it (these used to overflow the stack): refused with the message.
    const std::string expected = "Expression nested deeper than " + std::to_string(limit) + " levels";
    // The first formula is just one level too deep: limit parentheses plus the operand.
    for (const std::string& formula :
         {std::string(limit, '(') + "1" + std::string(limit, ')'), std::string(20000, '(') + "1" + std::string(20000, ')'),
          std::string(200000, '-') + "1", std::string(100000, '+') + "1", "1 + " + std::string(100000, '!') + "1"}) {
        try {
            Evaluate(formula);
            ADD_FAILURE() << "no error for a formula of " << formula.size() << " characters";
        } catch (const Ondrel::CException& e) {
            // Searching backwards from position 0 can match only at the start, so this compares a
            // prefix and leaves the rest of the message open.
            EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << std::string(e.what()).substr(0, 80);
        }
    }
}

} // namespace
