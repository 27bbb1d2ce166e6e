/*
 * Finds a node's first matching attribute and steps from there to the next, until the pointer is
 * null. Equality compares that pointer alone, so a finished cursor equals the default-made end()
 * whatever its name.
 */
#include "XMLAttributeCursor.h"

namespace XMLUtils {

AttributeCursor& AttributeCursor::operator++()
{
    // Stepping a cursor that is already at the end leaves it there.
    if (mCurrent == nullptr)
        return *this;
    if (mName.empty())
        mCurrent = mCurrent->parent() != nullptr ? mCurrent->next_attribute() : nullptr;
    else
        mCurrent = mCurrent->next_attribute(mName.data(), mName.size(), true);
    return *this;
}

AttributeCursor FindAttribute(const rapidxml::xml_node<char>& node, const char* name, std::size_t nameLength)
{
    // A null name counts as an empty one, and so selects all attributes whatever nameLength says.
    std::string wanted = nameLength == 0 || name == nullptr ? std::string() : std::string(name, nameLength);
    const rapidxml::xml_attribute<char>* first =
        wanted.empty() ? node.first_attribute() : node.first_attribute(wanted.data(), wanted.size(), true);
    return {first, std::move(wanted)};
}

std::string AttributeName(const rapidxml::xml_attribute<char>& attribute)
{
    return attribute.name() == nullptr ? std::string() : std::string(attribute.name(), attribute.name_size());
}

std::string AttributeValue(const rapidxml::xml_attribute<char>& attribute)
{
    return attribute.value() == nullptr ? std::string() : std::string(attribute.value(), attribute.value_size());
}

} // namespace XMLUtils
