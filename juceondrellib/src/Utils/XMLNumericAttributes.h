#pragma once

#include "xml/XMLUtils.h"
#include "xml/XmlDocument.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Numeric attributes, children by name and whole documents, for the GUI readers.
namespace XMLUtils {

// name (node, else style) as an arithmetic expression over constants, as T
// (integers: truncated toward zero; unsigned and size_t through a 64-bit
// integer, so that -1 wraps to the largest value); defaultValue when absent,
// also above maximum; above maximum it throws "attribute <name> too big:
// <value> (max <maximum>)", an int below the int range "... too small: ...".
// T is int, unsigned, size_t or float.
template <class T>
T GetAttribute(const std::string& name, const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
               const NumericConstants& constants, T defaultValue, T maximum);

// The same without named constants.
template <class T>
T GetAttribute(const std::string& name, const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
               T defaultValue, T maximum)
{
    return GetAttribute<T>(name, node, style, NumericConstants{}, defaultValue, maximum);
}

// As GetAttribute, but a missing attribute throws "Attribute (<name>) required
// not defined" ("<context>: " before it when context is given) and the range
// messages begin with "<context>: " even for an empty context.
template <class T>
T GetRequiredAttribute(const std::string& name, const rapidxml::xml_node<char>* node,
                       const rapidxml::xml_node<char>* style, const NumericConstants& constants, T maximum,
                       std::string_view context);

// The children of node named name (all elements when empty), in document order.
std::vector<rapidxml::xml_node<char>*> GetNamedChildren(const rapidxml::xml_node<char>* node, std::string_view name);

// A cursor over the children of one name: the first, then each next sibling of that name.
class AttributeText {
public:
    AttributeText(const rapidxml::xml_node<char>* node, std::string_view name);
    rapidxml::xml_node<char>* Get() const { return mCurrent; }
    explicit operator bool() const { return mCurrent != nullptr; }
    AttributeText& operator++();

private:
    void SkipText();

    rapidxml::xml_node<char>* mCurrent;
    std::string mName;
};
AttributeText GetAttributeText(const rapidxml::xml_node<char>* node, std::string_view name);

// The parsed file; null when it is missing, empty or refused (not a regular file, larger than
// maxBytes). A parse error throws the parser's own rapidxml::parse_error (a std::exception with
// its bare message).
std::unique_ptr<xml_tools::XmlDocument> LoadXmlDocument(const std::string& path, bool fullParse,
                                                        std::uintmax_t maxBytes = xml_tools::kMaxXmlFileBytes);

} // namespace XMLUtils
