#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>
#include <unordered_map>

namespace Ondrel::JuceOndrelLib {

// The constants context of a GUI build: the string, colour and numeric
// constants that attribute texts refer to, and the switch between the two
// ways of writing constants in texts.
//
// TEMPORARY: only the tables and the text substitution that colour texts need;
// the UI builder completes it (the signal and slot lookups, the constant
// readers and the duplicate rules).
class BasicShared {
public:
    BasicShared() = default;
    virtual ~BasicShared() = default;
    BasicShared(const BasicShared&) = default;
    BasicShared& operator=(const BasicShared&) = default;

    // The text with the string constants substituted: "${NAME}" references
    // when mVariableSyntax is set (an unknown name throws), else whole-name
    // and known-constant replacement.
    virtual std::string ReplaceConstants(const std::string& text) const;

    std::map<std::string, std::string> mStringConstants;
    std::map<std::string, juce::Colour, std::less<>> mColourConstants;
    std::unordered_map<std::string, double> mNumericConstants;
    int mSyntaxVersion = 1;
    bool mVariableSyntax = false;
};

} // namespace Ondrel::JuceOndrelLib
