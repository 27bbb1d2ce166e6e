/*
 * Defines, changes and reads the string, colour and numeric constants held by the shared build
 * context. The add functions enter new names, the override functions change only names that exist,
 * and the rest read the tables. The brace flag, taken from the context or passed by the caller,
 * selects how names are recognised in a text. Numbers are obtained in two stages: string constants
 * are substituted as text first, then the result is evaluated over the numeric constants.
 */
#include "Utils/XMLConstants.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "stlutils/utils.h"

namespace XMLUtils {

namespace {

// The first constant (in name order) whose name contains name or is contained in it.
const std::string* FindOverlappingName(const StringConstants& constants, const std::string& name)
{
    // An identical name also counts as an overlap; the caller tells that case apart. With "WIDTH"
    // defined, both "MAX_WIDTH" and "WID" are found to overlap.
    for (const auto& [existing, text] : constants)
        if (existing.find(name) != std::string::npos || name.find(existing) != std::string::npos)
            return &existing;
    return nullptr;
}

[[noreturn]] void ThrowUndefinedString(const std::string& name)
{
    throw Ondrel::CException("Constant " + name + " has not been defined in string constants", __FILE__, __LINE__);
}

} // namespace

void AddStringConstant(Ondrel::JuceOndrelLib::BasicShared& shared, const std::string& name, const std::string& text,
                       bool ignoreExisting)
{
    auto& constants = shared.mStringConstants;
    if (!shared.mVariableSyntax) {
        // An equal name passes here, so that the duplicate check below can honour ignoreExisting;
        // a true overlap throws even with ignoreExisting.
        if (const std::string* other = FindOverlappingName(constants, name); other != nullptr && *other != name)
            throw Ondrel::CException("Conflict in constant names (one is a substring of the other): " + name + " vs " +
                                         *other + " ",
                                     __FILE__, __LINE__);
    }
    if (constants.count(name) != 0) {
        if (ignoreExisting)
            return;
        throw Ondrel::CException("String constant " + name + " already exists !", __FILE__, __LINE__);
    }
    constants.emplace(name, text);
}

void AddColourConstant(Ondrel::JuceOndrelLib::BasicShared& shared, const std::string& name, juce::Colour colour,
                       bool ignoreExisting)
{
    // emplace leaves an existing entry as it is, so with ignoreExisting the first colour stays.
    if (!shared.mColourConstants.emplace(name, colour).second && !ignoreExisting)
        throw Ondrel::CException("Color constant " + name + " already exists !", __FILE__, __LINE__);
}

void AddDoubleConstant(Ondrel::JuceOndrelLib::BasicShared& shared, const std::string& name, bool ignoreExisting,
                       double value)
{
    // As with colours, a duplicate never changes the stored value; it is either ignored or
    // refused.
    if (!shared.mNumericConstants.emplace(name, value).second && !ignoreExisting)
        throw Ondrel::CException("Double constant " + name + "already exists !", __FILE__, __LINE__);
}

std::string SubstituteConstants(const std::string& text, const StringConstants& constants, bool braceSyntax)
{
    return braceSyntax ? stlutils::ExpandVariables(text, constants) : stlutils::replace_constants(text, constants);
}

std::string SubstituteForNumber(const Ondrel::JuceOndrelLib::BasicShared& shared, const std::string& text)
{
    return SubstituteConstants(text, shared.mStringConstants, shared.mVariableSyntax);
}

void SetStringConstant(const std::string& name, const std::string& text, StringConstants& constants,
                       bool braceSyntax)
{
    const auto found = constants.find(name);
    if (found == constants.end())
        ThrowUndefinedString(name);
    // The new text is substituted before it is assigned, so a text that mentions its own name sees
    // the old value: with A as "x", setting A to "${A}y" in brace syntax gives "xy".
    found->second = braceSyntax ? stlutils::replace_variables(text, constants)
                                : stlutils::replace_constants(text, constants);
}

void OverrideStringConstants(const StringConstants& aliases, StringConstants& constants, bool braceSyntax)
{
    // Each pair sees the changes of the pairs before it: B may use the new A, but A gets the old
    // B. If a name is undefined, the overrides made before it remain.
    for (const auto& [name, text] : aliases)
        SetStringConstant(name, text, constants, braceSyntax);
}

double EvaluateNumber(const Ondrel::JuceOndrelLib::BasicShared& shared, const std::string& text)
{
    const std::string substituted = SubstituteForNumber(shared, text);
    return ArithmeticExpression(substituted).Evaluate(shared.mNumericConstants);
}

const std::string& GetConstStringAlias(const Ondrel::JuceOndrelLib::BasicShared& shared, const std::string& name)
{
    const auto found = shared.mStringConstants.find(name);
    if (found == shared.mStringConstants.end())
        throw Ondrel::CException("String constant is missing : " + name, __FILE__, __LINE__);
    // The reference points into the table: adding other constants leaves it valid, and a later
    // override of this name shows through it.
    return found->second;
}

} // namespace XMLUtils
