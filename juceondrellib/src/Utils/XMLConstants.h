#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib {
class BasicShared;
}

// The rules for defining, changing and reading the constants of a GUI build.
namespace XMLUtils {

using StringConstants = std::map<std::string, std::string>;

// A new string constant, text as given. An existing name is kept with
// ignoreExisting, else "String constant <name> already exists !". In the plain
// syntax a name that contains another constant's name, or is contained in it,
// is refused too ("Conflict in constant names ...").
void AddStringConstant(Ondrel::JuceOndrelLib::BasicShared& shared, const std::string& name, const std::string& text,
                       bool ignoreExisting);
void AddColourConstant(Ondrel::JuceOndrelLib::BasicShared& shared, const std::string& name, juce::Colour colour,
                       bool ignoreExisting);
void AddDoubleConstant(Ondrel::JuceOndrelLib::BasicShared& shared, const std::string& name, bool ignoreExisting,
                       double value);

// Gives existing string constants new texts, each substituted against the
// table as it stands (pairs in name order); an undefined name throws
// "Constant <name> has not been defined in string constants".
void OverrideStringConstants(const StringConstants& aliases, StringConstants& constants, bool braceSyntax);
void SetStringConstant(const std::string& name, const std::string& text, StringConstants& constants,
                       bool braceSyntax);

// The string constants substituted into text: brace syntax keeps a "${NAME}"
// that is no string constant (it may name a numeric one).
std::string SubstituteConstants(const std::string& text, const StringConstants& constants, bool braceSyntax);
std::string SubstituteForNumber(const Ondrel::JuceOndrelLib::BasicShared& shared, const std::string& text);

// text with string constants substituted, evaluated over the numeric constants.
double EvaluateNumber(const Ondrel::JuceOndrelLib::BasicShared& shared, const std::string& text);

// The text of a string constant; "String constant is missing : <name>" when absent.
const std::string& GetConstStringAlias(const Ondrel::JuceOndrelLib::BasicShared& shared, const std::string& name);

} // namespace XMLUtils
