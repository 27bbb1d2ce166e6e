#pragma once

#include <cstdint>

// Forward declarations of the rapidxml types, so that headers which only pass
// nodes around by pointer need not pull in the whole parser.
namespace rapidxml {
template <class Ch> class xml_node;
template <class Ch> class xml_attribute;
template <class Ch> class xml_document;
} // namespace rapidxml

namespace xml_tools {
// The bound of an XML file from outside whose kind states none of its own.
inline constexpr std::uintmax_t kMaxXmlFileBytes = std::uintmax_t{64} << 20;
} // namespace xml_tools
