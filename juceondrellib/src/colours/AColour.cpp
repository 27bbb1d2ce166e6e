/*
 * Turns colour texts from XML attributes into JUCE colours and keeps a set of named default
 * colours. ColourFromString is the centre: it recognises mixtures, alpha-scaled constants, colour
 * constants and literal colours in that order, and mixtures call it again for their two parts. The
 * attribute functions find the text and pass it on. Malformed texts throw a CException, whereas an
 * unknown name in GetColour is logged and answered with a fallback colour.
 */
#include "AColour.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "text/StringUtils.h"
#include "xml/XMLUtils.h"
#include "stlutils/utils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <regex>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace {

// Opaque red, in ARGB order like the table below.
constexpr juce::uint32 kMissingColour = 0xffff0000;

const std::pair<const char*, juce::uint32> kDefaultColours[] = {
    {"combobox-text", 0xffffffff},
    {"combobox-bg", 0xff050505},
    {"popupmenu-bg", 0xff2e3033},
    {"popupmenu-active-bg", 0xff1b1c1f},
    {"popupmenu-text", 0xfff0f0f0},
    {"popupmenu-active-text", 0xffffffff},
    {"popupmenu-separator-color", 0xfff0f0f0},
    {"popupmenu-header-color", 0xfff0f0f0},
    {"scrollbar-bg", 0x00ffffff},
    {"scrollbar-thumb", 0xff878584},
    {"label-passive", 0xff7aacde},
    {"label-active-blue", 0xffbfdfff},
    {"label-active-orange", 0xffff9900},
    {"bg-darkblue", 0xff0f1d2a},
    {"flint-darkgrey", 0xff1a1a1a},
    {"flint-grey", 0xffd1d1d1},
    {"flint-blue", 0xff008ff7},
    {"sc-default-text", 0xff000000},
    {"sc-hover", 0x00ffffff},
    {"window-bg", 0xff27272d},
    {"window-title-text", 0xffb3b3b3},
    {"window-title-text-inactive", 0xffb3b3b3},
    {"window-title-bg", 0xff111015},
};

[[noreturn]] void Fail(const std::string& message)
{
    throw CException(message, __FILE__, __LINE__);
}

// Colour texts substitute text constants without failing on unknown names.
std::string SubstituteConstants(const BasicShared& context, const std::string& text)
{
    if (context.mVariableSyntax)
        return stlutils::ExpandVariables(text, context.mStringConstants);
    return stlutils::replace_constants(text, context.mStringConstants);
}

// "${name}" and "{name}" give name; anything else stays whole.
std::string_view WithoutDecoration(std::string_view name)
{
    // The size checks keep the subtraction from wrapping around: "${accent}" has 9 characters and
    // gives the 6 from position 2, and "${}" gives an empty name.
    if (name.size() >= 3 && name.starts_with("${") && name.ends_with('}'))
        return name.substr(2, name.size() - 3);
    if (name.size() >= 2 && name.starts_with('{') && name.ends_with('}'))
        return name.substr(1, name.size() - 2);
    return name;
}

const std::regex& MixtureExpression()
{
    // The groups are greedy, so the last two commas split the text:
    // "mix(mix(red,blue,0.5),white,0.25)" gives "mix(red,blue,0.5)", "white" and "0.25". A nested
    // mix therefore works as the first colour, not as the second. The amount takes no blanks
    // around it.
    static const std::regex expression(R"(mix\((.*),(.*),([+-]?([0-9]*[.])?[0-9]+)\))", std::regex::ECMAScript);
    return expression;
}

juce::Colour Mixture(const BasicShared& context, const std::string& text)
{
    std::smatch groups;
    if (!std::regex_match(text, groups, MixtureExpression()))
        Fail("Attribute color malformed " + text + ". Expecting color formated as mix(colorA,colorB,amountOfB).");
    const juce::Colour a = AColour::ColourFromString(context, groups[1].str());
    const juce::Colour b = AColour::ColourFromString(context, groups[2].str());
    // The amount is B's share: 0 gives A, 1 gives B, and values outside are pulled to the nearer
    // end.
    const float amount = std::clamp(std::stof(groups[3].str()), 0.0f, 1.0f);
    return a.interpolatedWith(b, amount);
}

juce::Colour AlphaScaledConstant(const BasicShared& context, const std::string& text)
{
    std::vector<std::string> pieces;
    StringUtils::Split(text, pieces, "/", false);
    if (pieces.size() != 2)
        Fail("Attribute color malformed " + text + ". Expecting color formated as COLOR_NAME/alpha_value.");
    // Just a constant's name may stand before the slash; a hexadecimal or JUCE colour there ends
    // in the error below.
    const std::optional<juce::Colour> constant = AColour::FindColourConstant(context, pieces[0]);
    if (!constant)
        Fail(pieces[0] + " is not a valid color constant name.");
    // The percentage scales the constant's own alpha instead of replacing it: alpha 128 with "/50"
    // becomes 64, and an opaque constant gives 127.5, rounded to 128.
    const float percentage = std::clamp(std::stof(pieces[1]), 0.0f, 100.0f);
    // Single precision on purpose: 255 * 0.01 * 50 is then exactly 127.5, which rounds to even.
    float alpha = static_cast<float>(constant->getAlpha()) * 0.01f;
    alpha *= percentage;
    const float rounded = std::min(std::nearbyint(alpha), 255.0f);
    return constant->withAlpha(static_cast<juce::uint8>(rounded));
}

std::optional<juce::Colour> HexadecimalColour(std::string_view text)
{
    if (text.starts_with('#'))
        text.remove_prefix(1);
    else if (text.size() >= 2 && (text.starts_with("0x") || text.starts_with("0X")))
        text.remove_prefix(2);
    // A bare "#" or "0x" leaves nothing to object to here; the length check below turns it down.
    if (text.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
        return std::nullopt;
    if (text.size() != 8 && text.size() != 6)
        return std::nullopt;
    juce::uint32 value = 0;
    // Each digit pushes the earlier ones up by four bits, so eight digits read as ARGB with alpha
    // first.
    for (const char digit : text)
        value = (value << 4) | static_cast<juce::uint32>(juce::CharacterFunctions::getHexDigitValue(
                                   static_cast<juce::juce_wchar>(digit)));
    // Six digits carry no alpha and become opaque: "ff8000" gives 0xffff8000.
    if (text.size() == 6)
        value |= 0xff000000u;
    return juce::Colour(value);
}

} // namespace

AColour::AColour()
{
    for (const auto& [name, argb] : kDefaultColours)
        mColours.emplace(name, juce::Colour(argb));
}

AColour::~AColour() = default;

juce::Colour AColour::GetColour(const std::string& name) const
{
    if (const auto found = mColours.find(name); found != mColours.end())
        return found->second;
    OLOG("gui", CLog::kError, "Colour ", name, " not found.");
    return juce::Colour(kMissingColour);
}

// Replaces a colour but never adds one: for an unknown name it returns false and the set stays
// unchanged.
bool AColour::SetExistingColour(const std::string& name, juce::Colour colour)
{
    const auto found = mColours.find(name);
    if (found == mColours.end())
        return false;
    found->second = colour;
    return true;
}

juce::Colour AColour::ColourFromString(const BasicShared& context, const std::string& text)
{
    if (text.empty())
        Fail("Attribute color empty");
    // Tested before the slash, because a mixture may contain one, as in
    // "mix(accent/50,white,0.5)". Both tests look anywhere in the text, so a colour constant whose
    // name contains "mix" or "/" cannot be used by name here.
    if (text.find("mix") != std::string::npos)
        return Mixture(context, text);
    if (text.find('/') != std::string::npos)
        return AlphaScaledConstant(context, text);
    // Constants come before literals, so a constant named "red" overrides JUCE's colour of that
    // name.
    if (const auto constant = FindColourConstant(context, text))
        return *constant;
    if (const auto parsed = ParseColourText(text))
        return *parsed;
    // Last resort for text constants that hold a literal colour. The substituted text is parsed as
    // a literal alone, so a constant that expands to a mix or slash form throws.
    return GetColourOrThrow(SubstituteConstants(context, text));
}

juce::Colour AColour::GetColourFromAttribute(const rapidxml::xml_attribute<char>* attribute,
                                             const BasicShared& context)
{
    if (attribute == nullptr)
        Fail("Attribute color empty - should be tested before calling function");
    // The length is passed explicitly because rapidxml does not terminate values with a zero in
    // every parse mode.
    return ColourFromString(context, std::string(attribute->value(), attribute->value_size()));
}

juce::Colour AColour::GetRequiredColourAttribute(std::string_view name, const rapidxml::xml_node<char>* node,
                                                 const rapidxml::xml_node<char>* style, const BasicShared& context,
                                                 std::string_view errorContext)
{
    const auto* attribute = XMLUtils::GetAttribute(name, node, style);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, errorContext);
    return GetColourFromAttribute(attribute, context);
}

std::optional<juce::Colour> AColour::GetOptionalColourAttribute(std::string_view name,
                                                                const rapidxml::xml_node<char>* node,
                                                                const rapidxml::xml_node<char>* style,
                                                                const BasicShared& context)
{
    const auto* attribute = XMLUtils::GetAttribute(name, node, style);
    // Only absence gives an empty result; an attribute that is present but malformed still throws.
    if (attribute == nullptr)
        return std::nullopt;
    return GetColourFromAttribute(attribute, context);
}

std::optional<juce::Colour> AColour::ParseColourText(std::string_view text)
{
    // Hexadecimal forms first: no JUCE colour name is one (names are words,
    // none of six or eight letters between a and f), and they are the common case.
    if (const auto hexadecimal = HexadecimalColour(text))
        return hexadecimal;
    // White doubles as the answer for unknown names, so a white result proves nothing. The real
    // name is therefore compared separately below, in lower case only.
    const juce::Colour white(0xffffffff);
    const juce::Colour named =
        juce::Colours::findColourForName(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), white);
    if (named != white)
        return named;
    if (text == "white")
        return white;
    return std::nullopt;
}

juce::Colour AColour::GetColourOrThrow(const std::string& text)
{
    if (const auto parsed = ParseColourText(text))
        return *parsed;
    Fail("Attribute color malformed " + text);
}

std::optional<juce::Colour> AColour::FindColourConstant(const BasicShared& context, const std::string& name)
{
    // The name as written goes first, so "{accent}" finds a colour constant accent even if a text
    // constant has the same name.
    if (const auto found = context.mColourConstants.find(WithoutDecoration(name));
        found != context.mColourConstants.end())
        return found->second;
    // The second try lets a text constant name a colour constant: if theme holds "accent", a
    // reference to theme yields accent's colour.
    const std::string substitutedName = SubstituteConstants(context, name);
    const auto substituted = context.mColourConstants.find(WithoutDecoration(substitutedName));
    if (substituted != context.mColourConstants.end())
        return substituted->second;
    return std::nullopt;
}

} // namespace Ondrel::JuceOndrelLib
