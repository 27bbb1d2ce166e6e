#include "stlutils/utils.h"

#include "CException.h"
#include "StringUtils.h"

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

    // Replaces the reference whose "{" is at open; returns the position right
    // after the inserted value, or after the reference when it stays.
    size_t ReplaceAt(size_t open, size_t close)
    {
        if (close == std::string::npos)
            ThrowMismatch();
        while (mWork[close] == '{') {
            // A nested reference: resolved first, its value becomes part of the name.
            const size_t resume = ReplaceAt(close, FindReferenceEnd(close + 1));
            close = FindReferenceEnd(resume);
            if (close == std::string::npos)
                ThrowMismatch();
        }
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

    std::string_view mInput;
    const TextTable& mTable;
    Unknown mUnknown;
    std::string mWork;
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
