#pragma once

#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <iterator>
#include <string>

namespace XMLUtils {

// Walks the attributes of one node in a range-based loop: all of them in
// document order (empty name), or every occurrence of one name (exact,
// case-sensitive). It keeps its own copy of the name.
class AttributeCursor {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = const rapidxml::xml_attribute<char>;
    using difference_type = std::ptrdiff_t;
    using pointer = const rapidxml::xml_attribute<char>*;
    using reference = const rapidxml::xml_attribute<char>&;

    AttributeCursor() = default;
    AttributeCursor(const rapidxml::xml_attribute<char>* current, std::string name)
        : mCurrent(current), mName(std::move(name))
    {
    }

    reference operator*() const { return *mCurrent; }
    pointer operator->() const { return mCurrent; }
    AttributeCursor& operator++();
    bool operator==(const AttributeCursor& other) const { return mCurrent == other.mCurrent; }
    bool operator!=(const AttributeCursor& other) const { return mCurrent != other.mCurrent; }

    AttributeCursor begin() const { return *this; }
    AttributeCursor end() const { return {}; }

    const std::string& Name() const { return mName; }

private:
    const rapidxml::xml_attribute<char>* mCurrent = nullptr;
    std::string mName;
};

// The cursor on the node's first attribute of that name (its first nameLength
// bytes), or on its first attribute when nameLength is 0.
AttributeCursor FindAttribute(const rapidxml::xml_node<char>& node, const char* name, std::size_t nameLength);

// An attribute's name and value; a missing one counts as "".
std::string AttributeName(const rapidxml::xml_attribute<char>& attribute);
std::string AttributeValue(const rapidxml::xml_attribute<char>& attribute);

} // namespace XMLUtils
