#include "Remote/ConsoleTokens.h"

#include <algorithm>
#include <boost/tokenizer.hpp>
#include <charconv>

namespace Ondrel::WrapperLib {

namespace {

const std::string kCompleteOption = "--complete";

} // namespace

std::string_view ConsoleTokens::TrimBlanks(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return line;
    const std::size_t last = line.find_last_not_of(' ');
    return line.substr(first, last - first + 1);
}

ConsoleTokens ConsoleTokens::Parse(std::string_view line)
{
    std::vector<std::string> tokens;
    if (line.empty())
        return ConsoleTokens();
    const std::string text(line);
    const boost::escaped_list_separator<char> separator('\\', ' ', '"');
    const boost::tokenizer<boost::escaped_list_separator<char>> tokenizer(text, separator);
    for (const std::string& token : tokenizer)
        tokens.push_back(token);
    return ConsoleTokens(std::move(tokens));
}

const std::string& ConsoleTokens::Get(std::size_t index) const
{
    static const std::string kEmpty;
    return index < mTokens.size() ? mTokens[index] : kEmpty;
}

std::optional<ConsoleTokens::CompletionRequest> ConsoleTokens::TakeCompletionRequest()
{
    const auto option = std::find(mTokens.begin(), mTokens.end(), kCompleteOption);
    if (option == mTokens.end())
        return std::nullopt;
    const auto indexAt = mTokens.erase(option);
    if (indexAt == mTokens.end())
        return CompletionRequest{};
    const std::string& text = *indexAt;
    long long index = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    const bool isNumber = error == std::errc() && end == text.data() + text.size() && !text.empty();
    if (!isNumber || index < 0 || static_cast<unsigned long long>(index) > mTokens.size())
        return CompletionRequest{};
    mTokens.erase(indexAt);
    return CompletionRequest{true, static_cast<unsigned long>(index)};
}

} // namespace Ondrel::WrapperLib
