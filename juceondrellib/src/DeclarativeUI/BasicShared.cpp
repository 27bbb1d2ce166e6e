/*
 * Substitutes mStringConstants into a text, with mVariableSyntax choosing on each call which of
 * two stlutils replacers does it.
 */
#include "DeclarativeUI/BasicShared.h"

#include "stlutils/utils.h"

namespace Ondrel::JuceOndrelLib {

std::string BasicShared::ReplaceConstants(const std::string& text) const
{
    if (mVariableSyntax)
        return stlutils::replace_variables(text, mStringConstants);
    return stlutils::replace_constants(text, mStringConstants);
}

} // namespace Ondrel::JuceOndrelLib
