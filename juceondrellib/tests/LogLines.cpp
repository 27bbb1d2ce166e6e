/*
 * Compares one recorded log line with an expected category, level and message, first cutting off
 * the source location prefix when a function name is given.
 */
#include "LogLines.h"

#include <regex>
#include "RegexLiteral.h"

::testing::AssertionResult LineIs(const LogLines::Line& line, const std::string& category, const std::string& level,
                                  const std::string& function, const std::string& text)
{
    std::string message = line.message;
    if (!function.empty()) {
        // Anchored at the start, so a location quoted further into the message does not count. An
        // empty function skips this step and the whole message is compared.
        const std::regex prefix("^[A-Za-z0-9_.]+:[0-9]+ \\[" + OrvexTest::RegexLiteral(function) + "\\] ");
        std::smatch match;
        if (!std::regex_search(message, match, prefix))
            return ::testing::AssertionFailure() << "no [" << function << "] prefix in: " << line.message;
        message = match.suffix();
    }
    if (line.category != category || line.level != level || message != text)
        return ::testing::AssertionFailure() << "got " << line.category << "/" << line.level << ": '" << line.message
                                             << "', wanted " << category << "/" << level << ": '" << text << "'";
    return ::testing::AssertionSuccess();
}
