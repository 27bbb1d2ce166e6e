/*
 * Walks the element children of an XML node and hands them to a callback, resolving control tags
 * on the way. A for or if element is not passed to visit itself: its children are walked by
 * recursion, so these tags may be nested. Steps are counted in the shared context, which bounds
 * the whole walk.
 */
#include "Midi/Controllers/SysexChildWalk.h"

#include "Midi/Controllers/SysexShared.h"
#include "Utils/ForSource.h"
#include "Utils/XMLConstants.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <string_view>

namespace XMLUtils {

namespace {

using Node = rapidxml::xml_node<char>;

bool IfHolds(const Node* condition, Ondrel::WrapperLib::SysexShared& shared)
{
    const auto* constant = condition->first_attribute("constant");
    ThrowIfAttributeMissing(constant, __FILE__, __LINE__, "constant", "if");
    // Truncation comes first: 1.9 becomes 1 and holds, 0.9 becomes 0 and does not, and 2 holds
    // only with the flag set.
    const double value = std::trunc(EvaluateNumber(shared, {constant->value(), constant->value_size()}));
    bool positiveOrNegative = false;
    if (const auto* flag = condition->first_attribute("positive_or_negative"))
        positiveOrNegative = ResolveConstantReference(std::string_view(flag->value(), flag->value_size()),
                                                      "positive_or_negative", "if", shared.mNumericConstants);
    return positiveOrNegative ? value > 0.0 : value == 1.0;
}

} // namespace

void ForEachChild(const Node* node, Ondrel::WrapperLib::SysexShared& shared,
                  const std::function<void(Node*)>& visit)
{
    for (Node* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        shared.CountWalkStep();
        const std::string_view tag(child->name(), child->name_size());
        if (tag == "for") {
            std::vector<ForSource> sources = ReadForNode(child, shared);
            for (;;) {
                bool more = true;
                // The call stands left of && so that every source advances in step even after one
                // has run out; the shortest source ends the loop.
                for (ForSource& source : sources)
                    more = AdvanceForSource(source, shared, true) && more;
                if (!more)
                    break;
                // Counted per iteration as well, so that a loop whose body has no elements still
                // reaches the limit.
                shared.CountWalkStep();
                ForEachChild(child, shared, visit);
            }
        } else if (tag == "if") {
            if (IfHolds(child, shared))
                ForEachChild(child, shared, visit);
        } else {
            visit(child);
        }
    }
}

} // namespace XMLUtils
