/*
 * Turns the attributes of a template element into temporary constants in the build's shared tables
 * and takes them out again afterwards. ReadValues collects the given texts, PushConstants converts
 * one per declared attribute and stores it, and PopConstants undoes this. Replaced values wait in
 * mShadowed until then. Push and pop need the same attribute list, because the keys are worked out
 * anew on removal.
 */
#include "TemplateInstance.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "SShared.h"
#include "UIBuilderUtils.h"
#include "Utils/XMLConstants.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// Push and Remove both build their text keys here, so mVariableSyntax must not change between
// them.
std::string TemplateTextKey(const SShared& shared, const std::string& name)
{
    return shared.mVariableSyntax ? name : "${" + name + "}";
}

// Must not run between a push and its pop: clearing mShadowed would drop the values the pop has to
// put back.
void TemplateInstance::ReadValues(const rapidxml::xml_node<char>* instance, const SShared& shared)
{
    mValues.clear();
    mShadowed.clear();
    // The style is read first because a later read overwrites: size 10 in the style and 20 on the
    // element leave 20.
    if (const auto* styleName = instance->first_attribute("predefined-style"))
        ReadNode(UIBuilderUtils::GetStyle(shared, styleName));
    ReadNode(instance);
}

void TemplateInstance::ReadNode(const rapidxml::xml_node<char>* node)
{
    if (node == nullptr)
        return;
    for (const auto* attribute = node->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute()) {
        const std::string_view name(attribute->name(), attribute->name_size());
        if (name == "id" || name == "predefined-style")
            continue;
        if (attribute->value_size() == 0)
            throw Ondrel::CException("template:: attribute has no value", __FILE__, __LINE__);
        // Both are views into the XML text, not copies, so the element's and the style's documents
        // must stay alive until PushConstants has run.
        mValues[name] = std::string_view(attribute->value(), attribute->value_size());
    }
}

void TemplateInstance::PushConstants(SShared& shared, const std::vector<TemplateAttribute>& attributes)
{
    // Declared outside the try so the handler knows how many attributes were completed. If the
    // third throws, pushed is 2; the third is left out because its key may belong to a constant
    // that existed before.
    std::size_t pushed = 0;
    try {
        for (; pushed < attributes.size(); ++pushed)
            Push(shared, attributes[pushed]);
    } catch (...) {
        Remove(shared, attributes, pushed);
        throw;
    }
}

void TemplateInstance::Push(SShared& shared, const TemplateAttribute& attribute)
{
    const auto given = mValues.find(attribute.name);
    std::string text = given != mValues.end() ? std::string(given->second) : attribute.defaultValue;
    // ReadNode refuses empty given texts, so this catches a missing value with an empty default.
    // Only a String may be empty.
    if (given == mValues.end() && text.empty() && attribute.type != TemplateAttributeType::String)
        throw Ondrel::CException("template:: attribute " + attribute.name + " must be defined or have a default value",
                                 __FILE__, __LINE__);
    switch (attribute.type) {
    case TemplateAttributeType::Double:
        DefineNumber(shared, attribute.name, XMLUtils::EvaluateNumber(shared, text));
        break;
    case TemplateAttributeType::String:
        DefineText(shared, TemplateTextKey(shared, attribute.name), shared.ReplaceConstants(text));
        break;
    case TemplateAttributeType::Color:
        DefineColour(shared, attribute.name, AColour::ColourFromString(shared, text));
        break;
    case TemplateAttributeType::Index: {
        const double index = std::trunc(XMLUtils::EvaluateNumber(shared, text));
        // The negated less-than also refuses NaN, for which the comparison is false. Below 1e15 a
        // double holds whole numbers exactly and the cast to long long cannot overflow.
        if (!(std::abs(index) < 1e15))
            throw Ondrel::CException("template:: attribute " + attribute.name + " is not a usable index: " + text,
                                     __FILE__, __LINE__);
        const std::string key = TemplateTextKey(shared, attribute.name);
        // Both constants are checked before either is defined, so a refusal leaves nothing behind.
        CheckShadow(shared, key, shared.mStringConstants.find(key) != shared.mStringConstants.end());
        DefineNumber(shared, attribute.name, index);
        // The cast makes the text read 3, where std::to_string on the double would give 3.000000.
        DefineText(shared, key, std::to_string(static_cast<long long>(index)));
        break;
    }
    }
}

void TemplateInstance::CheckShadow(const SShared& shared, const std::string& key, bool exists)
{
    if (exists && !shared.mInTemplate)
        throw Ondrel::CException("template:: attribute " + key +
                                     " is already defined in the map, probably declared twice in the definition node",
                                 __FILE__, __LINE__);
}

void TemplateInstance::DefineNumber(SShared& shared, const std::string& key, double value)
{
    const auto found = shared.mNumericConstants.find(key);
    CheckShadow(shared, key, found != shared.mNumericConstants.end());
    if (found == shared.mNumericConstants.end()) {
        shared.mNumericConstants.emplace(key, value);
        return;
    }
    // The old value is saved before it is overwritten. A new key gets no record; Remove erases it
    // by its declared name.
    mShadowed.push_back({key, Kind::Number, found->second, {}, {}});
    found->second = value;
}

void TemplateInstance::DefineText(SShared& shared, const std::string& key, std::string value)
{
    const auto found = shared.mStringConstants.find(key);
    CheckShadow(shared, key, found != shared.mStringConstants.end());
    if (found == shared.mStringConstants.end()) {
        shared.mStringConstants.emplace(key, std::move(value));
        return;
    }
    mShadowed.push_back({key, Kind::Text, 0.0, found->second, {}});
    found->second = std::move(value);
}

void TemplateInstance::DefineColour(SShared& shared, const std::string& key, juce::Colour value)
{
    const auto found = shared.mColourConstants.find(key);
    CheckShadow(shared, key, found != shared.mColourConstants.end());
    if (found == shared.mColourConstants.end()) {
        shared.mColourConstants.emplace(key, value);
        return;
    }
    mShadowed.push_back({key, Kind::Colour, 0.0, {}, found->second});
    found->second = value;
}

void TemplateInstance::PopConstants(SShared& shared, const std::vector<TemplateAttribute>& attributes)
{
    Remove(shared, attributes, attributes.size());
}

void TemplateInstance::Remove(SShared& shared, const std::vector<TemplateAttribute>& attributes, std::size_t count)
{
    // Erases the constants that shadow others too; the second loop then writes the replaced values
    // back.
    for (std::size_t i = 0; i < count && i < attributes.size(); ++i) {
        const TemplateAttribute& attribute = attributes[i];
        switch (attribute.type) {
        case TemplateAttributeType::Double:
            shared.mNumericConstants.erase(attribute.name);
            break;
        case TemplateAttributeType::String:
            shared.mStringConstants.erase(TemplateTextKey(shared, attribute.name));
            break;
        case TemplateAttributeType::Color:
            shared.mColourConstants.erase(attribute.name);
            break;
        case TemplateAttributeType::Index:
            shared.mNumericConstants.erase(attribute.name);
            shared.mStringConstants.erase(TemplateTextKey(shared, attribute.name));
            break;
        }
    }
    // Latest first: a name shadowed twice ends with its value from before the instance.
    for (auto shadowed = mShadowed.rbegin(); shadowed != mShadowed.rend(); ++shadowed) {
        // With WIDTH at 100 outside and declared twice here as 20 and 30, the records are 100,
        // then 20; going backwards writes 20 first and 100 last.
        switch (shadowed->kind) {
        case Kind::Number:
            shared.mNumericConstants[shadowed->key] = shadowed->number;
            break;
        case Kind::Text:
            shared.mStringConstants[shadowed->key] = std::move(shadowed->text);
            break;
        case Kind::Colour:
            shared.mColourConstants[shadowed->key] = shadowed->colour;
            break;
        }
    }
    mShadowed.clear();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
