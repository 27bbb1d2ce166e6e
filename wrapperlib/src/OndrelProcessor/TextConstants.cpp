/*
 * Substitutes named constants in a text, trying the whole text as a name both before and after the
 * in-place replacements.
 */
#include "OndrelProcessor/TextConstants.h"

#include "StringUtils.h"

namespace Ondrel::WrapperLib {

std::string ReplaceTextConstants(const std::string& text, const std::map<std::string, std::string>& constants)
{
    if (const auto whole = constants.find(text); whole != constants.end())
        return whole->second;
    std::string result = text;
    bool replaced = false;
    // Values inserted earlier are searched too: with A=B and B=2, "xA" becomes "xB", then "x2".
    for (const auto& [name, value] : constants)
        replaced |= StringUtils::ReplaceAllInPlace(result, name, value);
    if (replaced) {
        if (const auto whole = constants.find(result); whole != constants.end())
            return whole->second;
    }
    return result;
}

} // namespace Ondrel::WrapperLib
