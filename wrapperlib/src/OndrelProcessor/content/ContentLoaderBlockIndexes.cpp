// "IDX_<block>" tokens: the number of an enclosing block instance, taken from
// a parameter's full name (Voice2_Osc3_Wave: IDX_Voice is 2, IDX_Osc is 3).
#include "ContentLoader.h"

#include "log/CException.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Ondrel::WrapperLib {

namespace {

constexpr std::string_view kToken = "IDX_";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The index of block in paramName: the digits after its first occurrence that
// is followed by a digit or by the end of the name.
int FindBlockIndex(const std::string& block, const std::string& paramName)
{
    size_t position = paramName.find(block);
    while (position != std::string::npos) {
        const size_t after = position + block.size();
        if (after == paramName.size() || IsDigit(paramName[after]))
            break;
        position = paramName.find(block, position + 1);
    }
    if (position == std::string::npos)
        throw CException("Couldn't find idx in block " + block + " for parameter " + paramName, __FILE__, __LINE__);

    const size_t first = position + block.size();
    size_t last = first;
    while (last < paramName.size() && IsDigit(paramName[last]))
        ++last;
    int index = 0;
    const auto [end, error] = std::from_chars(paramName.data() + first, paramName.data() + last, index);
    if (error != std::errc() || first == last)
        throw CException("Bad block index for parameter " + paramName + ": " + paramName.substr(first, last - first),
                         __FILE__, __LINE__);
    return index;
}

} // namespace

void ContentLoader::ReplaceBlockIndexes(std::string& out, const std::string& text, const std::string& paramName,
                                        int offset)
{
    std::string result = text;
    size_t token = result.find(kToken);
    while (token != std::string::npos) {
        const size_t nameStart = token + kToken.size();
        const size_t next = result.find(kToken, nameStart);
        const size_t nameEnd = std::min({result.find_first_of(" _", nameStart), next, result.size()});
        const std::string block = result.substr(nameStart, nameEnd - nameStart);
        if (block.empty())
            throw CException("Empty block name in '" + text + "' for parameter " + paramName, __FILE__, __LINE__);

        const std::string number = std::to_string(FindBlockIndex(block, paramName) + offset);
        const size_t replaced = kToken.size() + block.size();
        result.replace(token, replaced, number);
        token = next == std::string::npos ? next : next - replaced + number.size();
    }
    out = std::move(result);
}

} // namespace Ondrel::WrapperLib
