#pragma once

#include "xml/XMLUtils.h"
#include "xml/XmlForward.h"

#include <optional>
#include <string>
#include <string_view>

// Numeric attributes with an upper limit, as doubles: the text (node, else
// fallback) is an arithmetic expression over the numeric constants. Callers
// without a limit pass the largest double; integer callers truncate.
namespace XMLUtils {

// A missing attribute throws "<context>: Attribute (<name>) required not
// defined"; a value above maximum throws "<context>: attribute <name> too big:
// <value> (max <maximum>)" (both without "<context>" when it is empty, the
// second then starting with ": ").
double GetRequiredDoubleAttributeWithMax(const std::string& name, const rapidxml::xml_node<char>* node,
                                         const rapidxml::xml_node<char>* fallback,
                                         const NumericConstants& constants, double maximum,
                                         std::string_view context);

// defaultValue (never compared with maximum) when absent; above maximum it
// throws "attribute <name> too big: <value> (max <maximum>)".
double GetDoubleAttributeWithMax(const std::string& name, const rapidxml::xml_node<char>* node,
                                 const rapidxml::xml_node<char>* fallback, const NumericConstants& constants,
                                 double defaultValue, double maximum);

// The same read as an unsigned integer (truncated); a negative value throws
// "attribute <name> too small: <value> (min 0)".
unsigned GetUnsignedAttributeWithMax(const std::string& name, const rapidxml::xml_node<char>* node,
                                     const rapidxml::xml_node<char>* fallback, const NumericConstants& constants,
                                     unsigned defaultValue, unsigned maximum);

// name (node, else fallback) as a float or an int (truncated), unset when
// absent; above maximum it throws "attribute <name> too big: <value> (max
// <maximum>)", both numbers as std::to_string writes them.
std::optional<float> GetFloatAttributeWithMax(const std::string& name, const rapidxml::xml_node<char>* node,
                                              const rapidxml::xml_node<char>* fallback,
                                              const NumericConstants& constants, float maximum);
std::optional<int> GetOptionalIntAttributeWithMax(const std::string& name, const rapidxml::xml_node<char>* node,
                                                  const rapidxml::xml_node<char>* fallback,
                                                  const NumericConstants& constants, int maximum);

} // namespace XMLUtils
