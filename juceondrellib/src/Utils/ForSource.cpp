/*
 * Turns the attributes of a for node into loop variables and steps them, writing each value as a
 * constant into BasicShared. ReadForNode builds the sources once and checks that their counts
 * agree; AdvanceForSource then moves one source at a time, with the position kept in the ForSource
 * itself. List values are stored up front, while range values are computed from the position when
 * needed. A source clears its own constants only when it runs out, so a loop left early needs
 * RemoveConstants. The substitution functions put a scope's names into the same constant maps and
 * take them out again.
 */
#include "Utils/ForSource.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "DeclarativeUI/builder/UIBuilderSubstitutions.h"
#include "text/StringUtils.h"
#include "Utils/XMLConstants.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace XMLUtils {

namespace {

using Ondrel::JuceOndrelLib::BasicShared;

[[noreturn]] void ThrowFor(const std::string& message)
{
    // The file and line recorded are those of this throw, so the message has to name the attribute
    // concerned.
    throw Ondrel::CException("<for>: " + message, __FILE__, __LINE__);
}

std::string Suffixed(const char* name, int index)
{
    // The first source carries no number: index 1 gives src, index 2 gives src2.
    return index == 1 ? std::string(name) : name + std::to_string(index);
}

// An absent attribute gives nullopt and an empty one an empty string, so callers can tell the two
// apart.
std::optional<std::string> Text(const rapidxml::xml_node<char>* node, const std::string& name)
{
    const auto* attribute = node->first_attribute(name.data(), name.size());
    if (attribute == nullptr)
        return std::nullopt;
    // The size is passed because a rapidxml value need not end in a zero.
    return std::string(attribute->value(), attribute->value_size());
}

// Looks at the characters only, not at the form of the number: -2.5 passes, 1e3 or an item with a
// space does not, and an empty item passes.
bool IsNumericItem(const std::string& item)
{
    for (const char c : item)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            return false;
    return true;
}

bool IsLetter(const std::string& text)
{
    return text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0]));
}

void CheckCount(const std::string& srcName, std::size_t count)
{
    // The limit itself is allowed: 100000 values pass, 100001 throw.
    if (count > kMaxLoopValues)
        ThrowFor(srcName + " gives " + std::to_string(count) + " values, more than " +
                 std::to_string(kMaxLoopValues) + ".");
}

ForSource ReadListSource(const std::string& text, BasicShared& shared)
{
    // Constants are replaced before the split, so commas that come from a constant's text separate
    // items too.
    const std::string substituted =
        shared.ReplaceConstants(SubstituteConstants(text, shared.mStringConstants, shared.mVariableSyntax));
    ForSource source;
    StringUtils::Split(substituted, source.values, ",", false);
    source.count = source.values.size();
    // One item that is not numeric makes the whole list text: 1,2,x defines string constants only.
    // An empty list is not numeric.
    source.numeric = !source.values.empty();
    for (const std::string& item : source.values)
        source.numeric = source.numeric && IsNumericItem(item);
    // A list leaves inclusive at true, so an item equal to the last one never ends the loop early.
    if (!source.values.empty()) {
        source.from = source.values.front();
        source.to = source.values.back();
    }
    return source;
}

ForSource ReadRangeSource(const rapidxml::xml_node<char>* node, const std::string& srcName, const std::string& from,
                          const std::string& to, const std::string& incName, BasicShared& shared)
{
    ForSource source;
    source.inclusive = GetBoolAttribute("inclusive", node, nullptr, true, shared.mNumericConstants);
    const auto step = GetOptionalIntAttribute(incName, node, nullptr, shared.mNumericConstants, kMaxLoopValues);
    // A step of 0 or below would never reach the end of the range.
    if (step && *step <= 0)
        ThrowFor(srcName + " needs a positive '" + incName + "' (" + std::to_string(*step) + ").");
    source.step = step ? static_cast<int>(*step) : 1;
    long long distance = 0;
    // Only two single letters make a letter range. With any other pair both ends are evaluated as
    // arithmetic.
    if (IsLetter(from) && IsLetter(to)) {
        // The end takes the case of the start, so a to E runs a, b, c, d, e and not through the
        // characters between the two cases.
        const bool upper = std::isupper(static_cast<unsigned char>(from[0])) != 0;
        const char last = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(to[0]))
                                                  : std::tolower(static_cast<unsigned char>(to[0])));
        source.letters = true;
        source.from = from;
        source.to = std::string(1, last);
        source.descending = last < from[0];
        distance = std::llabs(static_cast<long long>(last) - from[0]);
    } else {
        const double first = std::trunc(ArithmeticExpression(from).Evaluate(shared.mNumericConstants));
        const double last = std::trunc(ArithmeticExpression(to).Evaluate(shared.mNumericConstants));
        // Written as a negated test so that NaN is refused too. The limit keeps the casts to long
        // long and the distance within range.
        if (!(std::fabs(first) < 1e15 && std::fabs(last) < 1e15))
            ThrowFor(srcName + " has a range out of bounds.");
        source.from = std::to_string(static_cast<long long>(first));
        source.to = std::to_string(static_cast<long long>(last));
        source.descending = first > last;
        source.numeric = true;
        distance = std::llabs(static_cast<long long>(first) - static_cast<long long>(last));
    }
    // The division drops an incomplete last step: 1 to 10 by 4 gives 9 / 4 + 1 = 3 values (1, 5,
    // 9), and 10 to 1 by 3 gives 4 (10, 7, 4, 1). Equal ends give one value.
    const long long count = distance / source.step + 1;
    CheckCount(srcName, static_cast<std::size_t>(count));
    source.count = static_cast<std::size_t>(count);
    return source;
}

// The value of a range source after `position` steps.
std::string RangeValue(const ForSource& source, std::size_t position)
{
    const long long offset = static_cast<long long>(position) * source.step * (source.descending ? -1 : 1);
    if (source.letters)
        return std::string(1, static_cast<char>(source.from[0] + offset));
    return std::to_string(std::stoll(source.from) + offset);
}

} // namespace

// numericConstants must be what AdvanceForSource was given, or the numeric constant stays behind.
// Erasing an absent name does nothing, so a second call is harmless.
void RemoveConstants(const ForSource& source, BasicShared& shared, bool numericConstants)
{
    shared.mStringConstants.erase(source.name);
    if (source.numeric && numericConstants)
        shared.mNumericConstants.erase(source.name);
}

std::vector<ForSource> ReadForNode(const rapidxml::xml_node<char>* node, BasicShared& shared)
{
    std::vector<ForSource> sources;
    std::optional<std::size_t> previousCount;
    // The numbering may have no gap: reading ends at the first missing name, so src3 without src2
    // is not read.
    for (int index = 1;; ++index) {
        const std::string srcName = Suffixed("src", index);
        const auto name = Text(node, srcName);
        if (!name)
            break;
        const std::string fromName = Suffixed("from", index), toName = Suffixed("to", index),
                          incName = Suffixed("inc", index), inName = Suffixed("in", index);
        const auto in = Text(node, inName), from = Text(node, fromName), to = Text(node, toName);
        ForSource source;
        if (in) {
            if (from || to)
                ThrowFor(srcName + " can't have both '" + inName + "' and '" + fromName + "'/'" + toName +
                         "' for the same src.");
            source = ReadListSource(*in, shared);
            CheckCount(srcName, source.count);
        } else {
            if (!from || !to)
                ThrowFor(srcName + " needs '" + fromName + "' and '" + toName + "', or '" + inName + "'.");
            source = ReadRangeSource(node, srcName, *from, *to, incName, shared);
        }
        source.name = *name;
        // Each source is compared with the one just before it; after an empty list, whose count is
        // 0, any count is accepted.
        if (previousCount && *previousCount >= 1 && *previousCount != source.count)
            ThrowFor("All src must have the same number of values (" + std::to_string(source.count) +
                     " values for " + source.name + " conflicts with " + std::to_string(*previousCount) +
                     " for previous srcs.");
        previousCount = source.count;
        sources.push_back(std::move(source));
    }
    if (sources.empty())
        ThrowFor("requires at least one src.");
    // The index is an ordinary range source that counts from 1 to the count of the last src, so
    // AdvanceForSource needs no special case for it. Its name goes through SubstituteForNumber,
    // while the src names are taken as written.
    if (const auto index = Text(node, "index")) {
        ForSource counter;
        counter.name = SubstituteForNumber(shared, *index);
        counter.count = *previousCount;
        counter.from = "1";
        counter.to = std::to_string(counter.count);
        counter.numeric = true;
        sources.push_back(std::move(counter));
    }
    return sources;
}

bool AdvanceForSource(ForSource& source, BasicShared& shared, bool numericConstants)
{
    // The position is never set back, so a source that has run out keeps returning false.
    if (source.position >= source.count) {
        RemoveConstants(source, shared, numericConstants);
        return false;
    }
    const bool first = source.position == 0;
    // Empty values mean a range here, as an empty list has a count of 0 and has returned above.
    source.current = source.values.empty() ? RangeValue(source, source.position) : source.values[source.position];
    ++source.position;
    const bool setNumber = source.numeric && numericConstants;
    // The first value goes through the Add functions, later ones overwrite the entry. The list
    // 1.5,2.5 thus gives the numbers 1.5 and then 2, while the strings keep their full text.
    if (first) {
        AddStringConstant(shared, source.name, source.current, false);
        if (setNumber)
            AddDoubleConstant(shared, source.name, false, std::strtod(source.current.c_str(), nullptr));
    } else {
        shared.mStringConstants[source.name] = source.current;
        // Later items count by their integer part, as the loop variable always did.
        if (setNumber)
            shared.mNumericConstants[source.name] = static_cast<double>(std::strtoll(source.current.c_str(), nullptr, 10));
    }
    // An exclusive end is recognised by its text after its constants were set, so they are taken
    // back. 1 to 3 gives 1 and 2; 1 to 10 by 4 never meets 10 and keeps all of 1, 5 and 9.
    if (!source.inclusive && source.current == source.to) {
        RemoveConstants(source, shared, numericConstants);
        return false;
    }
    return true;
}

void AddSubstitutions(const Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderSubstitutions& substitutions,
                      BasicShared& shared)
{
    for (const auto& [name, text] : substitutions.mStrings)
        AddStringConstant(shared, name, text, false);
    for (const auto& [name, value] : substitutions.mNumbers) {
        // A number gets two constants: the numeric one keeps the full value, the string one only
        // the integer part, so 2.7 reads as 2 and -2.7 as -2.
        AddDoubleConstant(shared, name, false, value);
        AddStringConstant(shared, name, std::to_string(static_cast<long long>(std::trunc(value))), false);
    }
    for (const auto& [name, colour] : substitutions.mColours)
        AddColourConstant(shared, name, colour, false);
}

// Needs the same substitutions that AddSubstitutions was given; the name of a number leaves both
// the numeric and the string map.
void RemoveSubstitutions(const Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderSubstitutions& substitutions,
                         BasicShared& shared)
{
    for (const auto& entry : substitutions.mStrings)
        shared.mStringConstants.erase(entry.first);
    for (const auto& entry : substitutions.mNumbers) {
        shared.mNumericConstants.erase(entry.first);
        shared.mStringConstants.erase(entry.first);
    }
    for (const auto& entry : substitutions.mColours)
        shared.mColourConstants.erase(entry.first);
}

} // namespace XMLUtils
