/*
 * Turns the param_info_modifier nodes of an actions file into a map from knob to choices, and
 * answers lookups in it. Read fills the map and throws at the first node it cannot accept; Find
 * gives a knob's entry, and Select picks one choice of that entry from the source parameter's
 * value. Choices are tied to the source's items by position alone, so the order of the child nodes
 * carries meaning. The pointers handed out refer into the stored entries and last no longer than
 * those do.
 */
#include "DependentMappings.h"

#include "OndrelProcessor/content/ContentLoader.h"
#include "Params/ParameterDescriptors.h"
#include "xml/xml_tools.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace Ondrel::PresetGen {
namespace {

using Node = rapidxml::xml_node<char>;

constexpr size_t kMaxDependencies = 1000;
constexpr size_t kMaxChoices = 1000;

std::string Attribute(const Node& node, const char* name)
{
    const auto* attribute = node.first_attribute(name);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

} // namespace

DependentMappings DependentMappings::Read(const std::string& actionsFile,
                                          WrapperLib::ParameterDescriptors& descriptors)
{
    DependentMappings result;
    // With an error code passed, a path that cannot be examined counts as no file instead of
    // throwing; a folder at that path gives the empty result too.
    std::error_code error;
    if (!std::filesystem::is_regular_file(actionsFile, error))
        return result;
    // rapidxml nodes refer to memory held by their document and the parsed text, so both are
    // declared outside the try block and outlive the loop below.
    auto document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    const Node* root = nullptr;
    try {
        root = xml_tools::ParseFileAndGetRootNode(actionsFile, document, buffer, false);
    } catch (const std::exception& parse) {
        throw std::runtime_error("cannot read the actions file " + actionsFile + ": " + parse.what());
    }
    if (root == nullptr)
        throw std::runtime_error("the actions file " + actionsFile + " has no rootnode");
    WrapperLib::ContentLoader::SPredefinedInfo info;
    info.mDescriptors = &descriptors;
    for (const Node* node = root->first_node("param_info_modifier"); node != nullptr;
         node = node->next_sibling("param_info_modifier")) {
        const std::string source = Attribute(*node, "src");
        const std::string knob = Attribute(*node, "dest");
        for (const std::string& name : {source, knob})
            if (!descriptors.FindParamId(name))
                throw std::runtime_error(actionsFile + ": unknown parameter \"" + name + "\"");
        // Tested before the insertion, so the map never grows past 1000 knobs.
        if (result.mDependencies.size() >= kMaxDependencies)
            throw std::runtime_error(actionsFile + ": too many dependent knobs");
        Dependency dependency{source, {}};
        for (const Node* child = node->first_node("child"); child != nullptr; child = child->next_sibling("child")) {
            if (dependency.choices.size() >= kMaxChoices)
                throw std::runtime_error(actionsFile + ": too many items for " + knob);
            Choice choice;
            try {
                choice.mapping = WrapperLib::ContentLoader::ReadMappingAttributes(child, knob, info);
            } catch (const std::exception& mapping) {
                throw std::runtime_error(actionsFile + ": " + knob + ": " + mapping.what());
            }
            // A missing unit leaves the optional empty, while unit="" stores an empty string,
            // which overrides the knob's own unit.
            if (const auto* unit = child->first_attribute("unit"))
                choice.unit = std::string(unit->value(), unit->value_size());
            // Each child adds a choice, even one without a unit; skipping one would shift the
            // later choices onto the wrong items.
            dependency.choices.push_back(std::move(choice));
        }
        // A later node for the same knob replaces the earlier one whole; their choices are not
        // merged.
        result.mDependencies[knob] = std::move(dependency);
    }
    return result;
}

const DependentMappings::Dependency* DependentMappings::Find(const std::string& knob) const
{
    const auto found = mDependencies.find(knob);
    return found != mDependencies.end() ? &found->second : nullptr;
}

const DependentMappings::Choice* DependentMappings::Select(const Dependency& dependency, float sourceValue,
                                                           size_t sourceItems)
{
    // With 5 items a value of 0.6 gives 4 * 0.6 = 2.4, so item 2; the last item, 4, needs the full
    // 1.0. NaN and infinity are turned away before the cast, where they would be undefined
    // behaviour, and so is -0.5, which would truncate to item 0.
    const float position = (static_cast<float>(sourceItems) - 1.0f) * sourceValue;
    if (!std::isfinite(position) || position < 0.0f)
        return nullptr;
    const auto index = static_cast<size_t>(position);
    return index < dependency.choices.size() ? &dependency.choices[index] : nullptr;
}

} // namespace Ondrel::PresetGen
