/*
 * Helpers for reading contents files: access to rapidxml names and values as string views,
 * attribute lookup, and text evaluated or expanded with the constants held in SPredefinedInfo. The
 * views point into the parsed document's text and are valid only as long as that text is.
 */
#include "OndrelProcessor/ContentReading.h"

#include "ArithmeticExpression.h"
#include "CException.h"
#include "XMLUtils.h"
#include "stlutils/utils.h"

#include <rapidxml/rapidxml.hpp>

#include <utility>

namespace Ondrel::WrapperLib::ContentReading {

bool IsElement(const Node* node)
{
    // Accepts null, so it can be used directly on the result of a sibling or child lookup;
    // comments and text nodes give false.
    return node != nullptr && node->type() == rapidxml::node_element;
}

std::string_view NameOf(const Node* node)
{
    // The size is passed along because rapidxml strings need not be zero-terminated.
    return {node->name(), node->name_size()};
}

std::string_view NameOf(const Attribute* attribute)
{
    return {attribute->name(), attribute->name_size()};
}

std::string_view ValueOf(const Attribute* attribute)
{
    return {attribute->value(), attribute->value_size()};
}

const Attribute* FindAttribute(const Node* node, std::string_view name)
{
    return node->first_attribute(name.data(), name.size());
}

const Attribute* FindLastAttribute(const Node* node, std::string_view name)
{
    // Walked forward: rapidxml's last_attribute reads an unset pointer on a node without attributes.
    const Attribute* last = nullptr;
    // With a="1" a="2" the loop ends on the second attribute; with no match it never runs and the
    // result is null.
    for (const Attribute* found = FindAttribute(node, name); found;
         found = found->next_attribute(name.data(), name.size()))
        last = found;
    return last;
}

const Attribute* RequireAttribute(const Node* node, std::string_view name, std::string_view context)
{
    const Attribute* attribute = FindAttribute(node, name);
    // Throws on null, so callers can use the returned pointer without a test.
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, context);
    return attribute;
}

double Evaluate(std::string_view text, const ContentLoader::SPredefinedInfo& info)
{
    return ArithmeticExpression(text).Evaluate(info.mArithmeticConstants);
}

std::string ReplaceStringConstants(std::string_view text, const ContentLoader::SPredefinedInfo& info)
{
    return stlutils::replace_constants(std::string(text), info.mStringConstants);
}

ParameterDescriptors& DescriptorsOf(const ContentLoader::SPredefinedInfo& info)
{
    if (info.mDescriptors == nullptr)
        throw CException("No parameter descriptors to read the lists into.", __FILE__, __LINE__);
    return *info.mDescriptors;
}

// The exchange stores the old path in the same step that sets the new one. Nested scopes unwind in
// reverse order, also when a read throws, and info must outlive the scope.
CurrentFilePathScope::CurrentFilePathScope(ContentLoader::SPredefinedInfo& info, std::string path) :
    mInfo(info), mPrevious(std::exchange(info.mCurrentFilePath, std::move(path)))
{
}

CurrentFilePathScope::~CurrentFilePathScope()
{
    mInfo.mCurrentFilePath = std::move(mPrevious);
}

} // namespace Ondrel::WrapperLib::ContentReading
