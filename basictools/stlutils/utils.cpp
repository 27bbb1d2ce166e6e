#include "stlutils/utils.h"

#include "log/CException.h"
#include "text/StringUtils.h"

#include <string>
#include <vector>

namespace stlutils {

std::string replace_constants(const std::string& text, const TextTable& constants)
{
    if (const auto whole = constants.find(text); whole != constants.end())
        return whole->second;
    std::string result = text;
    bool replaced = false;
    for (const auto& [name, value] : constants)
        replaced |= StringUtils::ReplaceAllInPlace(result, name, value);
    if (replaced) {
        if (const auto whole = constants.find(result); whole != constants.end())
            return whole->second;
    }
    return result;
}

namespace {

// One "${NAME}" scanner for both expansions; they differ only in what a name
// missing from the table does.
class VariableScanner {
public:
    enum class Unknown { Keep, Reject };

    VariableScanner(std::string_view input, const TextTable& table, Unknown unknown)
        : mInput(input), mTable(table), mUnknown(unknown)
    {
    }

    std::string Expand()
    {
        if (mInput.empty())
            return {};
        if (mInput.find("${") == std::string_view::npos)
            return std::string(mInput);
        mWork.reserve(mInput.size() * 2);
        mWork.assign(mInput);
        size_t open = FindReferenceStart(0);
        while (open != std::string::npos) {
            const size_t next = ReplaceAt(open, FindReferenceEnd(open + 1));
            open = FindReferenceStart(next);
        }
        return std::move(mWork);
    }

private:
    // Position of the "{" of the next "${" at or after from.
    size_t FindReferenceStart(size_t from) const
    {
        const size_t dollar = mWork.find("${", from);
        return dollar == std::string::npos ? dollar : dollar + 1;
    }

    // The first "}" or the "{" of a nested "${", from position from on.
    size_t FindReferenceEnd(size_t from) const
    {
        for (size_t i = from; i < mWork.size(); ++i) {
            if (mWork[i] == '}')
                return i;
            if (mWork[i] == '{' && i > 0 && mWork[i - 1] == '$')
                return i;
        }
        return std::string::npos;
    }

    [[noreturn]] void ThrowMismatch() const
    {
        throw Ondrel::CException("Brackets mismatch in string: " + std::string(mInput), __FILE__, __LINE__);
    }

    // Expands the reference whose "{" is at open, its nested references
    // first (innermost first), with a stack of the open references instead
    // of recursion; returns the position right after the inserted value, or
    // after the reference when it stays.
    size_t ReplaceAt(size_t open, size_t close)
    {
        mOpen.clear();
        mOpen.push_back(open);
        for (;;) {
            if (close == std::string::npos)
                ThrowMismatch();
            if (mWork[close] == '{') {
                if (mOpen.size() >= kMaxNesting)
                    throw Ondrel::CException("Constants nested deeper than " + std::to_string(kMaxNesting) +
                                                 " levels in string: " + std::string(mInput),
                                             __FILE__, __LINE__);
                mOpen.push_back(close);
                close = FindReferenceEnd(close + 1);
                continue;
            }
            const size_t resume = Resolve(mOpen.back(), close);
            mOpen.pop_back();
            if (mOpen.empty())
                return resume;
            // The enclosing reference's name goes on after the value just inserted.
            close = FindReferenceEnd(resume);
        }
    }

    // Replaces the reference from the "{" at open to the "}" at close by its value.
    size_t Resolve(size_t open, size_t close)
    {
        const std::string name = mWork.substr(open + 1, close - open - 1);
        const auto found = mTable.find(name);
        if (found == mTable.end()) {
            if (mUnknown == Unknown::Reject)
                throw Ondrel::CException("In string \"" + std::string(mInput) + "\", constant not found: " + name,
                                         __FILE__, __LINE__);
            return close + 1;
        }
        const size_t dollar = open - 1;
        mWork.replace(dollar, close + 1 - dollar, found->second);
        return dollar + found->second.size();
    }

    // Deeper nesting than any description file needs: a hostile file would
    // otherwise make the expansion's work grow with the square of its depth.
    static constexpr size_t kMaxNesting = 64;

    std::string_view mInput;
    const TextTable& mTable;
    Unknown mUnknown;
    std::string mWork;
    std::vector<size_t> mOpen;
};

} // namespace

std::string replace_variables(std::string_view text, const TextTable& variables)
{
    return VariableScanner(text, variables, VariableScanner::Unknown::Reject).Expand();
}

std::string ExpandVariables(std::string_view text, const TextTable& variables)
{
    return VariableScanner(text, variables, VariableScanner::Unknown::Keep).Expand();
}

} // namespace stlutils
