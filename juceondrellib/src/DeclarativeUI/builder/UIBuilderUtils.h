#pragma once

#include "UIBuilderSubstitutions.h"
#include "xml/XmlForward.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class BasicShared;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;
class SmartComponent;

// Helpers every reader of GUI XML uses: the style look-up, required
// components, list attributes and the walker over a node's children.
namespace UIBuilderUtils {

using StyleTable = std::map<std::string, rapidxml::xml_node<char>*, std::less<>>;
using NodeConsumer = std::function<void(rapidxml::xml_node<char>*)>;

// Options of ForEachChildNode, combined bit by bit.
enum ChildWalkOptions : int {
    kNumericLoopValues = 1, // loop variables and array aliases become numeric constants too
    kTimeLoops = 2,         // <for> and <array> children with a "title" are timed
    kNoArrays = 4,          // <array>, <replace> and "group" children are refused
};

// The style a widget's "predefined-style" attribute names (its text with the
// string constants substituted); null without attribute; "Style <name> not
// existing" when the table lacks it.
rapidxml::xml_node<char>* GetStyle(const SShared& shared, const rapidxml::xml_attribute<char>* attribute);
// The same with the attribute's text as written, in the given table.
rapidxml::xml_node<char>* GetStyleFromTable(const rapidxml::xml_attribute<char>* attribute, const StyleTable& table);

// The component registered under name; throws "[context] Mandatory
// component <name> not found. <hint>" (context and hint only when given).
SmartComponent* GetRequiredComponent(const SShared& shared, std::string_view name, std::string_view context,
                                     std::string_view hint);

// Throws "[context] Mandatory component <name> has wrong type. <hint>" (context and hint only when given).
[[noreturn]] void ThrowWrongComponentType(std::string_view name, std::string_view context, std::string_view hint);

// GetRequiredComponent cast to T (never null); a component of another class
// throws ThrowWrongComponentType's message.
template <class T>
T* GetRequiredComponentAs(const SShared& shared, std::string_view name, std::string_view context = {},
                          std::string_view hint = {})
{
    T* typed = dynamic_cast<T*>(GetRequiredComponent(shared, name, context, hint));
    if (typed == nullptr)
        ThrowWrongComponentType(name, context, hint);
    return typed;
}

// The attribute (node, else style) with string constants substituted, cut at
// every separator character; no empty pieces; empty when absent.
std::vector<std::string> GetSplitAttribute(const BasicShared& shared, std::string_view name,
                                           const rapidxml::xml_node<char>* node,
                                           const rapidxml::xml_node<char>* style, std::string_view separators);
// Those pieces as colours.
std::vector<juce::Colour> GetColourListAttribute(const BasicShared& shared, std::string_view name,
                                                 const rapidxml::xml_node<char>* node,
                                                 const rapidxml::xml_node<char>* style, std::string_view separators);

// The lower-case extension of the path's last element, dot included; empty without one.
std::string GetLowerCaseExtension(std::string_view path);

// Hands consumer the children of node whose tag is filter (all when empty),
// in document order, with <for>, <if>, <with>, template instances and arrays
// expanded and "message" and "attribute" children left out.
void ForEachChildNode(rapidxml::xml_node<char>* node, SShared& shared, std::string_view filter,
                      const NodeConsumer& consumer, int options);

// The aliases of a <with> node: "src" with one of "string", "double" or
// "color", then "src2" with "string2", "double2" or "color2", and so on.
UIBuilderSubstitutions ReadWithNode(const rapidxml::xml_node<char>* node, SShared& shared);

} // namespace UIBuilderUtils

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
