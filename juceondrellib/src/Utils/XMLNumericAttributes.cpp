/*
 * Reads numeric attributes with an upper limit, walks element children by name and loads whole XML
 * documents. Both attribute templates go through one ReadNumber specialisation per type, which
 * leaves the optional unset for a missing attribute and throws for a value out of range; the
 * templates then add the default or the missing-attribute error. AttributeText is the cursor
 * behind GetNamedChildren, and LoadXmlDocument stands apart from the rest.
 */
#include "Utils/XMLNumericAttributes.h"

#include "log/CException.h"
#include "xml/XmlNestingCheck.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace XMLUtils {

namespace {

// The attribute's value, unset when absent; range messages begin with prefix.
template <class T>
std::optional<T> ReadNumber(const std::string& name, const rapidxml::xml_node<char>* node,
                            const rapidxml::xml_node<char>* style, const NumericConstants& constants, T maximum,
                            std::string_view prefix);

template <>
std::optional<int> ReadNumber<int>(const std::string& name, const rapidxml::xml_node<char>* node,
                                   const rapidxml::xml_node<char>* style, const NumericConstants& constants,
                                   int maximum, std::string_view prefix)
{
    const auto value = GetOptionalIntAttribute(name, node, style, constants, maximum, prefix);
    if (!value)
        return std::nullopt;
    // The upper limit went to the call above; the lower end is tested here, before the cast
    // narrows the value. -3000000000 therefore throws "too small" and does not turn into some
    // other int.
    if (*value < INT32_MIN)
        ThrowAttributeOutOfRange(prefix, name, false, std::to_string(*value), std::to_string(maximum));
    return static_cast<int>(*value);
}

template <>
std::optional<float> ReadNumber<float>(const std::string& name, const rapidxml::xml_node<char>* node,
                                       const rapidxml::xml_node<char>* style, const NumericConstants& constants,
                                       float maximum, std::string_view prefix)
{
    // GetFloatAttribute takes a default and could not report absence, so the lookup comes first.
    // The 0.0f below never stands in for a missing attribute.
    if (GetAttribute(name, node, style) == nullptr)
        return std::nullopt;
    return GetFloatAttribute(name, node, style, constants, 0.0f, maximum, prefix);
}

// unsigned and size_t: the low bits of the 64-bit integer, so that a negative result wraps.
template <class T>
std::optional<T> ReadUnsigned(const std::string& name, const rapidxml::xml_node<char>* node,
                              const rapidxml::xml_node<char>* style, const NumericConstants& constants, T maximum,
                              std::string_view prefix)
{
    const auto whole = GetOptionalInt64Attribute(name, node, style, constants, std::to_string(maximum), prefix);
    if (!whole)
        return std::nullopt;
    // -1 as unsigned becomes 4294967295. That passes only if maximum is the same number; with a
    // maximum of 100 it is reported as too big, and the message shows the wrapped number.
    const auto value = static_cast<T>(static_cast<uint64_t>(*whole));
    if (value > maximum)
        ThrowAttributeOutOfRange(prefix, name, true, std::to_string(value), std::to_string(maximum));
    return value;
}

template <>
std::optional<unsigned> ReadNumber<unsigned>(const std::string& name, const rapidxml::xml_node<char>* node,
                                             const rapidxml::xml_node<char>* style,
                                             const NumericConstants& constants, unsigned maximum,
                                             std::string_view prefix)
{
    return ReadUnsigned(name, node, style, constants, maximum, prefix);
}

// A specialisation beside the unsigned one, so size_t must be a different type from unsigned, as
// it is on 64-bit platforms.
template <>
std::optional<size_t> ReadNumber<size_t>(const std::string& name, const rapidxml::xml_node<char>* node,
                                         const rapidxml::xml_node<char>* style, const NumericConstants& constants,
                                         size_t maximum, std::string_view prefix)
{
    return ReadUnsigned(name, node, style, constants, maximum, prefix);
}

} // namespace

template <class T>
T GetAttribute(const std::string& name, const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
               const NumericConstants& constants, T defaultValue, T maximum)
{
    // value_or comes after the range check, which is why the default is never compared with
    // maximum. The empty prefix leaves the range messages without a context.
    return ReadNumber<T>(name, node, style, constants, maximum, {}).value_or(defaultValue);
}

template <class T>
T GetRequiredAttribute(const std::string& name, const rapidxml::xml_node<char>* node,
                       const rapidxml::xml_node<char>* style, const NumericConstants& constants, T maximum,
                       std::string_view context)
{
    // Has to run before the read: it throws on a null attribute, so the optional dereferenced
    // below is set. The ": " is appended even to an empty context.
    ThrowIfAttributeMissing(GetAttribute(name, node, style), __FILE__, __LINE__, name, context);
    return *ReadNumber<T>(name, node, style, constants, maximum, std::string(context) + ": ");
}

// The template bodies live in this .cpp, so other translation units link only against the types
// instantiated here. A further type needs its own ReadNumber specialisation as well as a line
// below.
#define ORVEX_NUMERIC_ATTRIBUTE(T)                                                                               \
    template T GetAttribute<T>(const std::string&, const rapidxml::xml_node<char>*,                              \
                               const rapidxml::xml_node<char>*, const NumericConstants&, T, T);                  \
    template T GetRequiredAttribute<T>(const std::string&, const rapidxml::xml_node<char>*,                      \
                                       const rapidxml::xml_node<char>*, const NumericConstants&, T, std::string_view);
ORVEX_NUMERIC_ATTRIBUTE(int)
ORVEX_NUMERIC_ATTRIBUTE(unsigned)
ORVEX_NUMERIC_ATTRIBUTE(size_t)
ORVEX_NUMERIC_ATTRIBUTE(float)
#undef ORVEX_NUMERIC_ATTRIBUTE

std::vector<rapidxml::xml_node<char>*> GetNamedChildren(const rapidxml::xml_node<char>* node, std::string_view name)
{
    std::vector<rapidxml::xml_node<char>*> children;
    // The pointers collected are nodes of the parsed document and are valid only as long as it is.
    for (AttributeText cursor(node, name); cursor; ++cursor)
        children.push_back(cursor.Get());
    return children;
}

// An empty name is passed on as a null pointer, which rapidxml takes as "any name". The cursor
// keeps its own copy of the name, since the view may be gone by the next increment. node must not
// be null.
AttributeText::AttributeText(const rapidxml::xml_node<char>* node, std::string_view name)
    : mCurrent(node->first_node(name.empty() ? nullptr : name.data(), name.size())), mName(name)
{
    SkipText();
}

AttributeText& AttributeText::operator++()
{
    // Dereferences the current node, so advance only while the cursor converts to true.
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

std::unique_ptr<xml_tools::XmlDocument> LoadXmlDocument(const std::string& path, bool fullParse,
                                                        std::uintmax_t maxBytes)
{
    // An empty buffer is the one sign of failure here, so an empty file and an unreadable one both
    // end as null.
    std::string text = xml_tools::ReadFileToBuffer(path, maxBytes);
    if (text.empty())
        return nullptr;
    try {
        // The text is moved into the document, and rapidxml parses in place, changing its buffer.
        // The handler below therefore has to read the file again to parse it a second time.
        return std::make_unique<xml_tools::XmlDocument>(std::move(text), fullParse, path);
    } catch (const Ondrel::CException&) {
        // The parser's own message passes (the build pass recognises "expected
        // element name"): parse again to get it. Input nested too deep keeps
        // the wrapped error: the parser would overflow the stack on it.
        std::string again = xml_tools::ReadFileToBuffer(path, maxBytes);
        // The parse_error thrown by the second parse leaves this handler in place of the
        // CException. Its where() pointer refers to the local buffer, which is gone once a caller
        // catches it; only what() can be used then.
        if (!again.empty() && xml_tools::FindTooDeepElement(again) == nullptr) {
            // On the heap because an xml_document contains its first memory pool, which would take
            // up a lot of stack.
            auto scratch = std::make_unique<rapidxml::xml_document<char>>();
            if (fullParse)
                scratch->parse<rapidxml::parse_full>(again.data());
            else
                scratch->parse<rapidxml::parse_default>(again.data());
        }
        // Reached when the second read came back empty, the nesting is too deep or the second
        // parse succeeded: the first error goes on unchanged.
        throw;
    }
}

} // namespace XMLUtils
