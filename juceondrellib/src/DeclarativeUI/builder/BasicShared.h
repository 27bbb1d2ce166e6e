#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>
#include <unordered_map>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class Signals;
class Slots;
} // namespace DeclarativeUI

// The constants context of a GUI build: the string, colour and numeric
// constants that attribute texts refer to, and the switch between the two
// ways of writing constants in texts ("NAME" replaced where it occurs, or
// "${NAME}" references).
class BasicShared {
public:
    BasicShared() = default;
    virtual ~BasicShared() = default;
    BasicShared(const BasicShared&) = default;
    BasicShared& operator=(const BasicShared&) = default;

    // The signal and slot tables of the object registered under name; throw
    // when there is none. A context without named objects has none at all.
    virtual DeclarativeUI::Signals& GetSignals(const std::string& name);
    virtual DeclarativeUI::Slots& GetSlots(const std::string& name);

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
