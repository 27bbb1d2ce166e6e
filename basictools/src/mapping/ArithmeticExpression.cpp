/*
 * Evaluates an arithmetic and logical expression straight from its text by recursive descent,
 * building no tree. A method per precedence level parses its left operand with the next tighter
 * level, then loops while its own operators follow, so operators of equal rank group from the
 * left. The levels run from or, and, equality, relational, additive and multiplicative down to
 * unary, where a parenthesis starts again at or. They share the read position and the nesting
 * depth; evaluation resets both and stores the lookup that supplies constants. Errors leave by
 * exception with a caret under the read position.
 */
#include "ArithmeticExpression.h"

#include "log/CException.h"
#include "log/CLog.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Letters do not end a name, so a word operator after a constant needs a blank: "a or b". After a
// number it does not, as in "2or 3".
bool IsTokenDelimiter(char c)
{
    switch (c) {
    case ' ': case '\\': case '|': case '!': case '$': case '%': case '&': case '(': case ')':
    case '*': case '+': case '-': case '/': case '<': case '=': case '>': case '{':
        return true;
    default:
        return false;
    }
}

double Truth(bool condition)
{
    return condition ? 1.0 : 0.0;
}

} // namespace

// Returns the name and the number of characters it takes up in the text. They differ for the
// braced form: "${gain}" gives "gain" and 7.
std::pair<std::string_view, std::size_t> ArithmeticExpression::ReadToken(std::string_view text)
{
    if (text.starts_with("${")) {
        const std::size_t close = text.find('}', 2);
        if (close == std::string_view::npos)
            return {text.substr(2), 2};
        return {text.substr(2, close - 2), close + 1};
    }
    std::size_t end = 0;
    while (end < text.size()) {
        const char c = text[end];
        if (c == '{' || c == '$') {
            // Braces (and "$...}") belong to the name up to the next "}".
            const std::size_t close = text.find('}', end + 1);
            // Operators inside braces stay part of the name: "a{b+c}d" is one token. Without a
            // closing brace only the one character is taken.
            end = close == std::string_view::npos ? end + 1 : close + 1;
        } else if (IsTokenDelimiter(c)) {
            break;
        } else {
            ++end;
        }
    }
    return {text.substr(0, end), end};
}

double ArithmeticExpression::EvaluateWith(Lookup lookup, const void* table)
{
    mLookup = lookup;
    mTable = table;
    mPos = 0;
    // Needed on each run, because an exception skips the decrement in ParseUnary and would leave
    // the depth raised.
    mDepth = 0;
    const double value = ParseOr();
    // ParseOr has already skipped trailing blanks, so a position short of the end means text that
    // no level accepts, such as the ")" in "1)".
    if (mPos != mText.size())
        Fail("Unknown character or missing operator");
    return value;
}

void ArithmeticExpression::Fail(const std::string& message) const
{
    std::string text = message;
    // The expression starts on a line of its own, so mPos blanks put the caret under the current
    // character. Callers therefore leave mPos at the error before failing.
    text.append(" in expression:\n").append(mText).append("\n").append(mPos, ' ').append("^\n");
    throw Ondrel::CException(text, Ondrel::LogDetail::BaseName(__FILE__), __LINE__);
}

void ArithmeticExpression::SkipBlanks()
{
    while (mPos < mText.size() && mText[mPos] == ' ')
        ++mPos;
}

char ArithmeticExpression::PeekOperator()
{
    SkipBlanks();
    return Peek();
}

void ArithmeticExpression::ReadFixedOperator(std::string_view expected)
{
    const std::size_t start = mPos;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Blanks are skipped between the operator's characters too, so "| |" reads as "||".
        SkipBlanks();
        if (Peek() != expected[i]) {
            const std::size_t length = mPos > start ? mPos - start : 1;
            Fail("Unknown operator '" + std::string(mText.substr(start, length)) + "', did you mean '" +
                 std::string(expected) + "' ?");
        }
        ++mPos;
    }
}

double ArithmeticExpression::ParseOr()
{
    double value = ParseAnd();
    for (char c = PeekOperator(); c == '|' || c == 'o'; c = PeekOperator()) {
        ReadFixedOperator(c == '|' ? "||" : "or");
        // Skipping the right side would leave its text unread, since parsing and evaluating are
        // one step; an unknown constant there is an error even after a true left side.
        const double right = ParseAnd(); // both sides always evaluated
        value = Truth(value != 0.0 || right != 0.0);
    }
    return value;
}

double ArithmeticExpression::ParseAnd()
{
    double value = ParseEquality();
    for (char c = PeekOperator(); c == '&' || c == 'a'; c = PeekOperator()) {
        ReadFixedOperator(c == '&' ? "&&" : "and");
        const double right = ParseEquality();
        value = Truth(value != 0.0 && right != 0.0);
    }
    return value;
}

double ArithmeticExpression::ParseEquality()
{
    double value = ParseRelational();
    for (char c = PeekOperator(); c == '=' || c == '!' || c == 'e' || c == 'n'; c = PeekOperator()) {
        // The first character alone selects the operator, and the second must then match. This is
        // why "2e3" fails with a hint at 'eq' instead of being read as an exponent.
        ReadFixedOperator(c == '=' ? "==" : c == '!' ? "!=" : c == 'e' ? "eq" : "ne");
        const double right = ParseRelational();
        const bool differ = value < right || value > right; // NaN counts as equal
        value = Truth(c == '=' || c == 'e' ? !differ : differ);
    }
    return value;
}

double ArithmeticExpression::ParseRelational()
{
    double value = ParseAdditive();
    for (char c = PeekOperator(); c == '<' || c == '>' || c == 'l' || c == 'g'; c = PeekOperator()) {
        // Unlike the other word and symbol pairs, these have two valid endings, so the second
        // character is examined here and not by ReadFixedOperator.
        ++mPos;
        bool orEqual = false;
        if (c == '<' || c == '>') {
            if (PeekOperator() == '=') {
                orEqual = true;
                ++mPos;
            }
        } else {
            const char second = PeekOperator();
            if (second != 't' && second != 'e') {
                // At the end of the text there is no second character to quote
                // (a NUL would cut the message short).
                std::string quoted(1, c);
                if (mPos < mText.size())
                    quoted.push_back(second);
                Fail("Unknown operator '" + quoted + "', did you mean " +
                     (c == 'l' ? "'lt' or 'le'" : "'gt' or 'ge'") + " ?");
            }
            orEqual = second == 'e';
            ++mPos;
        }
        const bool less = c == '<' || c == 'l';
        const double right = ParseAdditive();
        // Chains compare the previous 0 or 1: "3 > 2 > 1" becomes 1 > 1 and gives 0. The negated
        // forms matter for NaN, where "<" and "<=" give 0 but ">" and ">=" give 1.
        if (less)
            value = Truth(orEqual ? right >= value : right > value);
        else
            value = Truth(orEqual ? !(right > value) : !(right >= value));
    }
    return value;
}

double ArithmeticExpression::ParseAdditive()
{
    double value = ParseMultiplicative();
    for (char c = PeekOperator(); c == '+' || c == '-'; c = PeekOperator()) {
        ++mPos;
        const double right = ParseMultiplicative();
        value = c == '+' ? value + right : value - right;
    }
    return value;
}

double ArithmeticExpression::ParseMultiplicative()
{
    double value = ParseUnary();
    while (true) {
        const char c = PeekOperator();
        // The power operator shares this level, so "2*3^2" is 36, and the sign binds tighter, so
        // "-2^2" is 4.
        if (c != '*' && c != '/' && c != '%' && c != '\\' && c != '^' && c != 'M' && c != 'm')
            return value;
        ++mPos;
        const double right = ParseUnary();
        switch (c) {
        case '*': value = value * right; break;
        case '/': value = value / right; break;
        // The result takes the sign of the left side: "-7 % 3" is -1.
        case '%': value = std::fmod(value, right); break;
        case '\\': value = std::floor(value / right); break;
        case '^': value = std::pow(value, right); break;
        // M gives the larger operand and m the smaller: "2 M 5" is 5.
        case 'M': value = right > value ? right : value; break;
        default: value = right < value ? right : value; break;
        }
    }
}

double ArithmeticExpression::ParseUnary()
{
    // Parentheses and prefix signs both recurse through here, so this one test bounds the call
    // stack. "((1))" reaches depth 3, while "1+1+1" stays at 1 because the depth drops after each
    // operand.
    if (mDepth >= kMaxNesting)
        Fail("Expression nested deeper than " + std::to_string(kMaxNesting) + " levels");
    ++mDepth;
    const double value = ParseNestedUnary();
    --mDepth;
    return value;
}

double ArithmeticExpression::ParseNestedUnary()
{
    SkipBlanks();
    const char c = Peek();
    if (c == '+') {
        ++mPos;
        return ParseUnary();
    }
    if (c == '!') {
        ++mPos;
        return Truth(ParseUnary() == 0.0);
    }
    if (c == '(') {
        ++mPos;
        const double value = ParseOr();
        if (PeekOperator() != ')')
            Fail("Mismatched parentheses");
        ++mPos;
        return value;
    }
    if (c == '-') {
        ++mPos;
        return -ParseUnary();
    }
    if (IsDigit(c) || c == '.')
        return ParseNumber();
    // Must come before ParseConstant, which would read "count" as a constant's name.
    if (mText.substr(mPos).starts_with("count("))
        return ParseCount();
    if (mPos >= mText.size())
        Fail("Unexpected end");
    return ParseConstant();
}

double ArithmeticExpression::ParseNumber()
{
    // No sign and no exponent; blanks between digits are skipped.
    double value = 0.0;
    double weight = 0.1; // of the next fractional digit
    bool fraction = false;
    while (mPos < mText.size()) {
        // "1.25" builds 1, then adds 2 * 0.1 and 5 * 0.01. A second point ends the number, and "1
        // 000" is 1000.
        const char c = mText[mPos];
        if (IsDigit(c)) {
            const int digit = c - '0';
            if (fraction) {
                value += digit * weight;
                weight *= 0.1;
            } else {
                value = value * 10.0 + digit;
            }
        } else if (c == '.' && !fraction) {
            fraction = true;
        } else if (c != ' ') {
            break;
        }
        ++mPos;
    }
    return value;
}

double ArithmeticExpression::ParseCount()
{
    const std::size_t inside = mPos + 6; // after "count("
    const std::size_t close = mText.find(')', inside);
    if (close == std::string_view::npos)
        Fail("Mismatched parentheses for count().");
    // The arguments are counted by their commas and never evaluated: "count(a,b,c)" is 3 and
    // "count()" is 0. The first ")" ends the list, so an argument cannot hold parentheses.
    const std::string_view arguments = mText.substr(inside, close - inside);
    mPos = close + 1;
    if (arguments.empty())
        return 0.0;
    return static_cast<double>(std::count(arguments.begin(), arguments.end(), ',') + 1);
}

double ArithmeticExpression::ParseConstant()
{
    const auto [name, length] = ReadToken(mText.substr(mPos));
    // Reached when an operator or ")" stands where a value belongs, as in "2 * )".
    if (name.empty())
        Fail("Missing operand");
    double value = 0.0;
    if (!mLookup(mTable, name, value))
        Fail("Unknown constant: " + std::string(name));
    // Moves on only after the lookup succeeded, so the caret of an unknown constant points at its
    // first character.
    mPos += length;
    return value;
}
