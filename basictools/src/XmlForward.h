#pragma once

// Forward declarations of the rapidxml types, so that headers which only pass
// nodes around by pointer need not pull in the whole parser.
namespace rapidxml {
template <class Ch> class xml_node;
template <class Ch> class xml_attribute;
template <class Ch> class xml_document;
} // namespace rapidxml
