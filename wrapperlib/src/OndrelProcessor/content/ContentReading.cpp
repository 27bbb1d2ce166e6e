/*
 * Gives the contents-file readers access to XML names and values, evaluates expressions over the
 * read's constants, and guards the recursion through includes and nested elements. Names and
 * values come back as views into the parsed document, so they last no longer than it does. The two
 * scope classes keep their state in the shared SPredefinedInfo: the chain of open includes with
 * the current path, and the nesting depth. Both check before they change anything and undo the
 * change on destruction, so scopes must end in the reverse order of their creation.
 */
#include "ContentReading.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "xml/XMLUtils.h"
#include "stlutils/utils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib::ContentReading {
namespace {

// The canonical form of a path, or the path itself when it has none.
std::string CanonicalOrSame(const std::string& path)
{
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists and normalises the rest, so a
    // missing file still gets a comparable name.
    const std::filesystem::path canonical =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    return error ? path : canonical.string();
}

} // namespace

bool IsElement(const Node* node)
{
    return node != nullptr && node->type() == rapidxml::node_element;
}

std::string_view NameOf(const Node* node)
{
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
    // The name needs no terminator, but it must not be empty: rapidxml takes a size of 0 as a
    // request to measure the string itself.
    return node->first_attribute(name.data(), name.size());
}

const Attribute* FindLastAttribute(const Node* node, std::string_view name)
{
    // Walked forward: rapidxml's last_attribute reads an unset pointer on a node without attributes.
    const Attribute* last = nullptr;
    for (const Attribute* found = FindAttribute(node, name); found;
         found = found->next_attribute(name.data(), name.size()))
        last = found;
    return last;
}

const Attribute* RequireAttribute(const Node* node, std::string_view name, std::string_view context)
{
    const Attribute* attribute = FindAttribute(node, name);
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

CurrentFilePathScope::CurrentFilePathScope(ContentLoader::SPredefinedInfo& info, std::string path) : mInfo(info)
{
    std::vector<std::string>& open = info.mOpenIncludes;
    // The file that starts the read is part of the chain too.
    const std::string& start = info.mContentsFilePath.empty() && open.empty() ? info.mCurrentFilePath
                                                                              : info.mContentsFilePath;
    // mCurrentFilePath stands for the starting file only while no include is open; after that it
    // names an include.
    const std::string outermost = start.empty() ? std::string() : CanonicalOrSame(start);
    // Both tests compare plain text, so a path that is not canonical would slip past them.
    if (std::find(open.begin(), open.end(), path) != open.end() || path == outermost) {
        // When start file A includes B and B includes A, the chain reads "A > B > A".
        std::string chain = outermost;
        for (const std::string& file : open)
            chain += (chain.empty() ? "" : " > ") + file;
        throw CException("Include cycle: xml file '" + info.mCurrentFilePath + "' includes '" + path +
                             "', which is already being read (" + chain + " > " + path + ").",
                         __FILE__, __LINE__);
    }
    if (open.size() >= kMaxIncludeDepth)
        throw CException("Included files nested deeper than " + std::to_string(kMaxIncludeDepth) + " at '" + path +
                             "'.",
                         __FILE__, __LINE__);
    // A constructor that throws gets no destructor call, so the entry is added only after both
    // checks. The path is copied here because the next statement moves it away.
    open.push_back(path);
    mPrevious = std::exchange(info.mCurrentFilePath, std::move(path));
}

CurrentFilePathScope::~CurrentFilePathScope()
{
    mInfo.mOpenIncludes.pop_back();
    mInfo.mCurrentFilePath = std::move(mPrevious);
}

NestingScope::NestingScope(ContentLoader::SPredefinedInfo& info, std::string_view elementName) : mInfo(info)
{
    // With a limit of 32, the 33rd scope open at once throws, and the counter stays at 32.
    if (info.mNestingDepth >= kMaxElementNesting)
        throw CException("<" + std::string(elementName) + ">: blocks, conditions and included files nested deeper than " +
                             std::to_string(kMaxElementNesting) + " levels.",
                         __FILE__, __LINE__);
    ++info.mNestingDepth;
}

NestingScope::~NestingScope()
{
    --mInfo.mNestingDepth;
}

} // namespace Ondrel::WrapperLib::ContentReading
