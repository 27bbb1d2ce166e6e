#include "Utils/XMLNumericAttributes.h"

#include "CException.h"
#include "XmlNestingCheck.h"
#include "xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>

namespace XMLUtils {

template <>
int GetAttribute<int>(const std::string& name, const rapidxml::xml_node<char>* node,
                      const rapidxml::xml_node<char>* style, const NumericConstants& constants, int defaultValue,
                      int maximum)
{
    const auto value = GetOptionalIntAttribute(name, node, style, constants, maximum);
    if (!value)
        return defaultValue;
    // Below the integer range it is limited rather than undefined.
    return *value < INT32_MIN ? INT32_MIN : static_cast<int>(*value);
}

template <>
float GetAttribute<float>(const std::string& name, const rapidxml::xml_node<char>* node,
                          const rapidxml::xml_node<char>* style, const NumericConstants& constants, float defaultValue,
                          float maximum)
{
    return GetFloatAttribute(name, node, style, constants, defaultValue, maximum);
}

template <class T>
T GetRequiredAttribute(const std::string& name, const rapidxml::xml_node<char>* node,
                       const rapidxml::xml_node<char>* style, const NumericConstants& constants, T maximum,
                       std::string_view context)
{
    ThrowIfAttributeMissing(GetAttribute(name, node, style), __FILE__, __LINE__, name, context);
    try {
        return GetAttribute<T>(name, node, style, constants, T{}, maximum);
    } catch (const Ondrel::CException& error) {
        if (context.empty())
            throw;
        const std::string text = error.what();
        throw Ondrel::CException(std::string(context) + ": " + text.substr(0, text.rfind('(')), __FILE__, __LINE__);
    }
}

template int GetRequiredAttribute<int>(const std::string&, const rapidxml::xml_node<char>*,
                                       const rapidxml::xml_node<char>*, const NumericConstants&, int,
                                       std::string_view);
template float GetRequiredAttribute<float>(const std::string&, const rapidxml::xml_node<char>*,
                                           const rapidxml::xml_node<char>*, const NumericConstants&, float,
                                           std::string_view);

std::vector<rapidxml::xml_node<char>*> GetNamedChildren(const rapidxml::xml_node<char>* node, std::string_view name)
{
    std::vector<rapidxml::xml_node<char>*> children;
    for (AttributeText cursor(node, name); cursor; ++cursor)
        children.push_back(cursor.Get());
    return children;
}

AttributeText::AttributeText(const rapidxml::xml_node<char>* node, std::string_view name)
    : mCurrent(node->first_node(name.empty() ? nullptr : name.data(), name.size())), mName(name)
{
    SkipText();
}

AttributeText& AttributeText::operator++()
{
    mCurrent = mCurrent->next_sibling(mName.empty() ? nullptr : mName.c_str(), mName.size());
    SkipText();
    return *this;
}

// Without a name, text content between the elements is not a child.
void AttributeText::SkipText()
{
    while (mCurrent != nullptr && mCurrent->type() != rapidxml::node_element)
        mCurrent = mCurrent->next_sibling();
}

AttributeText GetAttributeText(const rapidxml::xml_node<char>* node, std::string_view name)
{
    return AttributeText(node, name);
}

std::unique_ptr<xml_tools::XmlDocument> LoadXmlDocument(const std::string& path, bool fullParse)
{
    std::string text = xml_tools::ReadFileToBuffer(path);
    if (text.empty())
        return nullptr;
    try {
        return std::make_unique<xml_tools::XmlDocument>(std::move(text), fullParse, path);
    } catch (const Ondrel::CException&) {
        // The parser's own message passes (the build pass recognises "expected
        // element name"): parse again to get it. Input nested too deep keeps
        // the wrapped error: the parser would overflow the stack on it.
        std::string again = xml_tools::ReadFileToBuffer(path);
        if (!again.empty() && xml_tools::FindTooDeepElement(again) == nullptr) {
            auto scratch = std::make_unique<rapidxml::xml_document<char>>();
            if (fullParse)
                scratch->parse<rapidxml::parse_full>(again.data());
            else
                scratch->parse<rapidxml::parse_default>(again.data());
        }
        throw;
    }
}

} // namespace XMLUtils
