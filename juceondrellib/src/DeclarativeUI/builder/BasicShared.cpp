#include "BasicShared.h"

#include "log/CException.h"
#include "stlutils/utils.h"

namespace Ondrel::JuceOndrelLib {

DeclarativeUI::Signals& BasicShared::GetSignals(const std::string& name)
{
    throw Ondrel::CException("'" + name + "' not found in components and actions.", __FILE__, __LINE__);
}

DeclarativeUI::Slots& BasicShared::GetSlots(const std::string& name)
{
    throw Ondrel::CException("'" + name + "' not found in components and actions.", __FILE__, __LINE__);
}

std::string BasicShared::ReplaceConstants(const std::string& text) const
{
    if (mVariableSyntax)
        return stlutils::replace_variables(text, mStringConstants);
    return stlutils::replace_constants(text, mStringConstants);
}

} // namespace Ondrel::JuceOndrelLib
