#pragma once

#include "ComponentTemplate.h"
#include "xml/XmlForward.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;

// One instantiation of a template: the values its element gives, and the
// constants it replaced while its content is built. Lives only during the
// instantiation; afterwards the build's constant tables are as before it.
class TemplateInstance {
public:
    // Empties the record, then reads the instance's style's attributes and its
    // own (which win); an empty value fails, declared or not.
    void ReadValues(const rapidxml::xml_node<char>* instance, const SShared& shared);
    // Defines one constant per declared attribute from its value or default.
    // At top level an existing constant of the same key is an error; inside
    // another template's content it is shadowed. On failure what was defined
    // is removed again.
    void PushConstants(SShared& shared, const std::vector<TemplateAttribute>& attributes);
    // Removes what PushConstants defined and puts the shadowed constants back.
    void PopConstants(SShared& shared, const std::vector<TemplateAttribute>& attributes);

private:
    enum class Kind : int { Number = 1, Text = 2, Colour = 3 };
    struct Shadowed {
        std::string key;
        Kind kind;
        double number = 0.0;
        std::string text;
        juce::Colour colour;
    };

    void ReadNode(const rapidxml::xml_node<char>* node);
    void Push(SShared& shared, const TemplateAttribute& attribute);
    void DefineNumber(SShared& shared, const std::string& key, double value);
    void DefineText(SShared& shared, const std::string& key, std::string value);
    void DefineColour(SShared& shared, const std::string& key, juce::Colour value);
    // Throws when the key exists at top level; records it inside a template.
    void CheckShadow(const SShared& shared, const std::string& key, bool exists);
    void Remove(SShared& shared, const std::vector<TemplateAttribute>& attributes, std::size_t count);

    std::unordered_map<std::string_view, std::string_view> mValues;
    std::vector<Shadowed> mShadowed;
};

// The key of a template's text constant: the name in the "${NAME}" syntax,
// "${NAME}" itself in the plain syntax (whole keys replaced where they occur).
std::string TemplateTextKey(const SShared& shared, const std::string& name);

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
