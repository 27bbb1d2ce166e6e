#include "Utils/ArrayDuplicate.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "text/StringUtils.h"
#include "Utils/XMLConstants.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace XMLUtils {

namespace {

using Ondrel::JuceOndrelLib::BasicShared;
using Node = rapidxml::xml_node<char>;

enum class Mode { Decimal, Lower, Upper };

struct Start {
    long long value = 0;
    Mode mode = Mode::Decimal;
};

std::optional<std::string> Text(const Node* node, const std::string& name)
{
    const auto* attribute = node->first_attribute(name.data(), name.size());
    if (attribute == nullptr)
        return std::nullopt;
    return std::string(attribute->value(), attribute->value_size());
}

std::string RequiredText(const Node* node, const std::string& name)
{
    const auto* attribute = node->first_attribute(name.data(), name.size());
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, {});
    return {attribute->value(), attribute->value_size()};
}

template <class... Parts>
void Notice(const Parts&... parts)
{
    CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kNotice, parts...);
}

bool IsLetter(const std::string& text)
{
    return text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0]));
}

Start LetterStart(char letter)
{
    const bool lower = std::islower(static_cast<unsigned char>(letter)) != 0;
    return {std::tolower(static_cast<unsigned char>(letter)) - 'a', lower ? Mode::Lower : Mode::Upper};
}

long long Evaluate(const std::optional<std::string>& text, const BasicShared& shared)
{
    if (!text)
        return 0;
    const double value = std::trunc(ArithmeticExpression(*text).Evaluate(shared.mNumericConstants));
    if (!(std::fabs(value) < 1e15))
        throw Ondrel::CException("Array range out of bounds: " + *text, __FILE__, __LINE__);
    return static_cast<long long>(value);
}

std::string Format(long long value, Mode mode)
{
    if (mode == Mode::Decimal)
        return std::to_string(value);
    // Letters stay within the alphabet: a further name counting below "a" is refused like one passing "z".
    if (value < 0 || value >= 26)
        throw Ondrel::CException("Can't use letters in array node because it would go outside A to Z.", __FILE__,
                                 __LINE__);
    return std::string(1, static_cast<char>((mode == Mode::Lower ? 'a' : 'A') + value));
}

std::string Numbered(const char* name, int index)
{
    return name + std::to_string(index);
}

// The "src"/"dest" pairs of one item, substituted against the aliases of this index.
void ApplyItem(const Node* item, std::map<std::string, std::string>& aliases, bool braceSyntax)
{
    for (int index = 1;; ++index) {
        const std::string srcName = index == 1 ? "src" : Numbered("src", index);
        const std::string destName = index == 1 ? "dest" : Numbered("dest", index);
        if (index > 1 && !Text(item, srcName))
            return;
        const std::string src = RequiredText(item, srcName);
        const std::string dest = RequiredText(item, destName);
        aliases[src] = SubstituteConstants(dest, aliases, braceSyntax);
    }
}

void AddReplaceDuplicates(Node* unit, const Node* replace, const BasicShared& shared,
                          std::vector<ArrayDuplicate>& duplicates)
{
    const std::string name = Text(replace, "src").value_or("");
    const auto fromText = Text(replace, "from"), toText = Text(replace, "to");
    Start from, to;
    if (fromText && toText && IsLetter(*fromText) && IsLetter(*toText)) {
        from = LetterStart((*fromText)[0]);
        to = {LetterStart((*toText)[0]).value, from.mode};
    } else {
        from.value = Evaluate(fromText, shared);
        to.value = Evaluate(toText, shared);
    }
    const long long span = to.value - from.value;
    const long long low = std::min(from.value, to.value), high = std::max(from.value, to.value);

    std::map<std::string, Start> further; // name -> offset and mode
    for (int index = 2;; ++index) {
        const auto furtherName = Text(replace, Numbered("src", index));
        if (!furtherName)
            break;
        const auto startText = Text(replace, Numbered("from", index));
        Start start;
        if (startText && startText->size() == 1 && std::isalpha(static_cast<unsigned char>((*startText)[0]))) {
            start = LetterStart((*startText)[0]);
            if (start.value + span >= 26)
                throw Ondrel::CException("Can't use letters in array node because it would go after Z.", __FILE__,
                                         __LINE__);
        } else {
            start.value = Evaluate(startText, shared);
        }
        further[*furtherName] = {start.value - from.value, start.mode};
    }

    std::vector<const Node*> items;
    for (const Node* child = replace->first_node(); child != nullptr; child = child->next_sibling())
        if (XMLUtils::TagOf(child) == "item")
            items.push_back(child);
    const auto perIndex = static_cast<std::size_t>(std::max<std::size_t>(items.size(), 1));
    if (static_cast<unsigned long long>(high - low + 1) * perIndex + duplicates.size() > kMaxArrayDuplicates)
        throw Ondrel::CException("Array node gives more than " + std::to_string(kMaxArrayDuplicates) + " duplicates.",
                                 __FILE__, __LINE__);

    for (long long k = low; k <= high; ++k) {
        std::map<std::string, std::string> aliases;
        if (!name.empty())
            aliases[name] = Format(to.value < from.value ? from.value + to.value - k : k, from.mode);
        for (const auto& [furtherName, start] : further)
            aliases[furtherName] = Format(start.value + k, start.mode);
        if (items.empty()) {
            duplicates.push_back({aliases, unit});
            Notice("[XML] Array - Duplicate node - No item - Add one duplicate. Src = ", name, " Dest = ", k);
            continue;
        }
        for (const Node* item : items) {
            ApplyItem(item, aliases, shared.mVariableSyntax);
            duplicates.push_back({aliases, unit});
            Notice("[XML] Array - Duplicate node - Item - Add one duplicate. Src = ", RequiredText(item, "src"),
                   " Dest = ", RequiredText(item, "dest"));
        }
    }
}

void AddUnitDuplicates(Node* unit, const BasicShared& shared, std::vector<ArrayDuplicate>& duplicates)
{
    bool hasReplace = false;
    for (const Node* child = unit->first_node(); child != nullptr; child = child->next_sibling())
        if (XMLUtils::TagOf(child) == "replace") {
            hasReplace = true;
            AddReplaceDuplicates(unit, child, shared, duplicates);
        }
    if (!hasReplace)
        duplicates.push_back({{}, unit});
}

} // namespace

std::vector<ArrayDuplicate> ReplaceNodeGetListOfAliasMap(Node* node, const BasicShared& shared)
{
    std::vector<Node*> units{node};
    for (Node* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        if (XMLUtils::TagOf(child) == "group")
            units.push_back(child);
        else if (units.size() > 1)
            throw Ondrel::CException("Group failed in " + std::string(XMLUtils::TagOf(node)) +
                                         ": as soon as there is a group, we cant have different children - move it "
                                         "to a group wihtout replace",
                                     "ReplaceNodeGetListOfAliasMap", __LINE__);
    }
    std::vector<ArrayDuplicate> duplicates;
    for (Node* unit : units)
        AddUnitDuplicates(unit, shared, duplicates);
    Notice("[XML] Array - Duplicate node ", duplicates.size(), " times.");
    return duplicates;
}

void ForEachArrayDuplicate(Node* node, BasicShared& shared, std::string_view filter, const NodeConsumer& consumer,
                           bool numericConstants)
{
    for (const ArrayDuplicate& duplicate : ReplaceNodeGetListOfAliasMap(node, shared)) {
        OverrideStringConstants(duplicate.aliases, shared.mStringConstants, shared.mVariableSyntax);
        if (numericConstants)
            for (const auto& [name, value] : duplicate.aliases)
                if (StringUtils::IsFloat(value))
                    shared.mNumericConstants[name] = std::strtod(value.c_str(), nullptr);
        for (Node* child = duplicate.node->first_node(); child != nullptr; child = child->next_sibling()) {
            if (child->type() != rapidxml::node_element || XMLUtils::TagOf(child) == "replace")
                continue;
            if (filter.empty() || XMLUtils::TagOf(child) == filter)
                consumer(child);
        }
    }
}

} // namespace XMLUtils
