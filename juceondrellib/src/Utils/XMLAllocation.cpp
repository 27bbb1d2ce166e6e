/*
 * Builds rapidxml attributes and nodes whose names and values are first copied into the document's
 * memory pool. Both allocators pass each text through one copying helper, which also settles its
 * real length, and then hand the copies to rapidxml, which stores only the pointers. The results
 * live as long as the pool does.
 */
#include "Utils/XMLAllocation.h"

#include <rapidxml/rapidxml.hpp>

#include <cstring>

namespace XMLUtils {

namespace {

// A zero-terminated copy in the pool; length receives the copied length.
char* CopyIntoPool(rapidxml::xml_document<char>& document, const char* text, std::size_t& length)
{
    if (text == nullptr)
        length = 0;
    else if (length == 0)
        length = std::strlen(text);
    // One extra byte holds the terminator, so an empty text still gets a valid one-byte string.
    char* copy = document.allocate_string(nullptr, length + 1);
    // With a null text the length is 0 here, and memcpy must not be given a null source even for
    // no bytes.
    if (length > 0)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

} // namespace

rapidxml::xml_attribute<char>* AllocateAttribute(rapidxml::xml_document<char>& document, const char* name,
                                                 std::size_t nameLength, const char* value, std::size_t valueLength)
{
    // nameLength is passed by reference and comes back as the true length, which the allocation
    // below relies on.
    char* nameCopy = CopyIntoPool(document, name, nameLength);
    char* valueCopy = CopyIntoPool(document, value, valueLength);
    return document.allocate_attribute(nameCopy, valueCopy, nameLength, valueLength);
}

rapidxml::xml_node<char>* AllocateNode(rapidxml::xml_document<char>& document, int type, const char* name,
                                       std::size_t nameLength, const char* value, std::size_t valueLength)
{
    char* nameCopy = CopyIntoPool(document, name, nameLength);
    char* valueCopy = CopyIntoPool(document, value, valueLength);
    return document.allocate_node(static_cast<rapidxml::node_type>(type), nameCopy, valueCopy, nameLength,
                                  valueLength);
}

} // namespace XMLUtils
