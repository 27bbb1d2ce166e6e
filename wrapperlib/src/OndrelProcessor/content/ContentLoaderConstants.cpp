// Numeric and text constants of contents files, and the conditions built on them.
#include "ContentLoader.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "ContentReading.h"
#include "xml/XmlDocument.h"

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Ondrel::WrapperLib {

using namespace ContentReading;

namespace {

// The characters an expression reads as operators or separators (blank first).
constexpr std::string_view kReservedCharacters = " ()*/\\%+-<>=!&|";

// An empty name counts as a bad start too, which keeps name[0] from being read on an empty string
// and lets ParseConstants refuse a constant whose name is "".
bool BeginsLikeANumber(const std::string& name)
{
    return name.empty() || name[0] == '-' || (name[0] >= '0' && name[0] <= '9');
}

// Only the exact text "1" turns skipping on; a missing attribute or a value such as "true" leaves
// the duplicate checks of the two readers in force.
bool SkipsExisting(const ContentLoader::Node* node)
{
    const ContentLoader::Attribute* ignore = FindAttribute(node, "ignore-if-exists");
    return ignore != nullptr && ValueOf(ignore) == "1";
}

void ReadNumericConstant(const ContentLoader::Node* node, const std::string& name, ContentLoader::SPredefinedInfo& info)
{
    // Tested before the value is evaluated, so the expression of a skipped constant is not
    // evaluated at all and the first definition stays.
    if (SkipsExisting(node) && info.mArithmeticConstants.contains(name))
        return;
    const double value = Evaluate(ValueOf(RequireAttribute(node, "value")), info);
    // The name must read as one whole token, otherwise an expression could not refer to it:
    // "Max-Gain" would be cut at the '-'.
    if (ArithmeticExpression::ReadToken(name).second < name.size()) {
        throw CException("Invalid arithmetic constant name \"" + name + "\": contains reserved characters (" +
                             std::string(kReservedCharacters) + ")",
                         __FILE__, __LINE__);
    }
    if (!info.mArithmeticConstants.emplace(name, value).second)
        throw CException("Arithmetic constant \"" + name + "\" already exists !", __FILE__, __LINE__);
}

void ReadTextConstant(const ContentLoader::Node* node, const std::string& name, ContentLoader::SPredefinedInfo& info)
{
    // Must come before the conflict loop below, which would otherwise reject the repeated name
    // instead of skipping it.
    if (SkipsExisting(node) && info.mStringConstants.contains(name))
        return;
    std::string value = ReplaceStringConstants(ValueOf(RequireAttribute(node, "value")), info);
    // Replacement goes name by name: a name inside another would replace part of it.
    for (const auto& [existing, existingValue] : info.mStringConstants) {
        // Equal names also match here, so a plain duplicate is refused as a conflict and the
        // emplace after the loop meets no existing key. With "Osc" and "Osc2", replacing "Osc"
        // first would leave a stray "2" behind.
        if (existing.find(name) != std::string::npos || name.find(existing) != std::string::npos) {
            throw CException("Conflict in constant names (one is a substring of the other): " + name + " vs " +
                                 existing + " ",
                             __FILE__, __LINE__);
        }
    }
    info.mStringConstants.emplace(name, std::move(value));
}

} // namespace

// Returns false only when this file's own constants hold an unsupported element; a file without a
// constants element counts as success. Constants are entered in document order, so a value can use
// those defined before it, included ones among them.
bool ContentLoader::ParseConstants(const Node* root, SPredefinedInfo& info)
{
    const Node* constants = root->first_node("constants");
    if (constants == nullptr)
        return true;
    for (const Node* child = constants->first_node(); child; child = child->next_sibling()) {
        if (!IsElement(child))
            continue;
        const std::string_view tag = NameOf(child);
        if (tag == "xmlfile") {
            std::string canonicalPath;
            const xml_tools::XmlDocument& included = LoadIncludedXmlFile(child->first_attribute(), info, canonicalPath);
            // LoadIncludedXmlFile resolves file names against mCurrentFilePath, so the path has to
            // be the included file's while its own constants, and any further includes in them,
            // are parsed.
            const CurrentFilePathScope scope(info, canonicalPath);
            // An unsupported child ends only the included file's constants.
            ParseConstants(included.Root(), info);
            continue;
        }
        const std::string name(ValueOf(RequireAttribute(child, "name")));
        if (BeginsLikeANumber(name))
            throw CException("Constants can't begin with a '-' or a number: " + name, __FILE__, __LINE__);
        if (tag == "double") {
            ReadNumericConstant(child, name, info);
        } else if (tag == "string") {
            ReadTextConstant(child, name, info);
        } else {
            // Parsing stops at this element, but the constants read before it stay in info.
            OLOG("gui", CLog::kError, "[XML] Constants Node not supported in param xml: ", tag, " title = ", name);
            return false;
        }
    }
    return true;
}

bool ContentLoader::EvaluateIfCondition(const Node* ifNode, const SPredefinedInfo& info)
{
    // Text constants are substituted first, so the evaluated expression may come partly or wholly
    // from one of them.
    const Attribute* constant = RequireAttribute(ifNode, "constant", "if");
    const double value = Evaluate(ReplaceStringConstants(ValueOf(constant), info), info);
    // Truncated toward zero: (-1, 1) is false, [1, 2) is true.
    if (value > -1.0 && value < 1.0)
        return false;
    if (value >= 1.0 && value < 2.0)
        return true;
    // Reached for values such as 2 or -1, and also for NaN, which fails both range tests above.
    throw CException("<if>: constant must evaluate to 0 or 1.", __FILE__, __LINE__);
}

} // namespace Ondrel::WrapperLib
