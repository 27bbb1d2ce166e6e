#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// Evaluates a formula from a description file to a double: numbers,
// parentheses, arithmetic, comparison and logical operators, "count(...)" and
// named constants from a caller-supplied table (any map from std::string to
// double). Errors throw Ondrel::CException with the formula and a caret under
// the error. The formula text is not copied: it must outlive the evaluator.
class ArithmeticExpression {
public:
    // Parentheses and prefix operators ("-", "+", "!") nested deeper than this
    // are refused: each level recurses, and the shipped files use fewer than 10.
    static constexpr std::size_t kMaxNesting = 256;

    explicit ArithmeticExpression(std::string_view formula) : mText(formula) {}

    template <class ConstantTable>
    double Evaluate(const ConstantTable& constants)
    {
        return EvaluateWith(
            [](const void* table, std::string_view name, double& value) {
                const auto& typed = *static_cast<const ConstantTable*>(table);
                const auto found = typed.find(std::string(name));
                if (found == typed.end())
                    return false;
                value = found->second;
                return true;
            },
            &constants);
    }

    // The constant name at the start of text and the number of characters it
    // occupies ("${name}" occupies the name plus three).
    static std::pair<std::string_view, std::size_t> ReadToken(std::string_view text);

private:
    using Lookup = bool (*)(const void* table, std::string_view name, double& value);

    double EvaluateWith(Lookup lookup, const void* table);

    double ParseOr();
    double ParseAnd();
    double ParseEquality();
    double ParseRelational();
    double ParseAdditive();
    double ParseMultiplicative();
    double ParseUnary();
    double ParseNestedUnary();
    double ParseNumber();
    double ParseCount();
    double ParseConstant();

    char Peek() const { return mPos < mText.size() ? mText[mPos] : '\0'; }
    char PeekOperator(); // skips blanks first
    void SkipBlanks();
    void ReadFixedOperator(std::string_view expected);
    [[noreturn]] void Fail(const std::string& message) const;

    std::string_view mText;
    std::size_t mPos = 0;
    std::size_t mDepth = 0;
    Lookup mLookup = nullptr;
    const void* mTable = nullptr;
};
