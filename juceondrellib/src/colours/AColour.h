#pragma once

#include "threads/CSingleton.h"
#include "xml/XmlForward.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

class BasicShared;

// The process-wide table of named look-and-feel colours, and the parser of
// the colour texts of the GUI description (hexadecimal forms, JUCE colour
// names, colour constants of the build, "constant/alpha" and
// "mix(colourA,colourB,amountOfB)"). Message thread only.
class AColour : public CSingleton<AColour> {
public:
    AColour();
    ~AColour() override;

    // The named colour; a missing name is logged ("gui", error) and gives opaque red.
    juce::Colour GetColour(const std::string& name) const;
    // Changes an existing entry only (the look-and-feel description does this); false for an unknown name.
    bool SetExistingColour(const std::string& name, juce::Colour colour);
    const std::map<std::string, juce::Colour>& Colours() const { return mColours; }

    // The colour of a colour text; throws Ondrel::CException on bad text.
    static juce::Colour ColourFromString(const BasicShared& context, const std::string& text);
    static juce::Colour GetColourFromAttribute(const rapidxml::xml_attribute<char>* attribute,
                                               const BasicShared& context);
    // From the node, else from the style node; a missing attribute throws.
    static juce::Colour GetRequiredColourAttribute(std::string_view name, const rapidxml::xml_node<char>* node,
                                                   const rapidxml::xml_node<char>* style, const BasicShared& context,
                                                   std::string_view errorContext);
    // Empty when neither node has the attribute; a bad text still throws.
    static std::optional<juce::Colour> GetOptionalColourAttribute(std::string_view name,
                                                                  const rapidxml::xml_node<char>* node,
                                                                  const rapidxml::xml_node<char>* style,
                                                                  const BasicShared& context);
    // A JUCE colour name or a hexadecimal form ("#", "0x" or nothing before
    // RRGGBB or AARRGGBB); empty for anything else.
    static std::optional<juce::Colour> ParseColourText(std::string_view text);
    static juce::Colour GetColourOrThrow(const std::string& text);
    // A colour constant of the build, named plainly, as "{name}" or "${name}".
    static std::optional<juce::Colour> FindColourConstant(const BasicShared& context, const std::string& name);

private:
    std::map<std::string, juce::Colour> mColours;
};

} // namespace Ondrel::JuceOndrelLib
