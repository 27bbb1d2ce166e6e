#pragma once

#include "XmlForward.h"

#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;

// The parameter a widget node names.
// TEMPORARY: only the two readers of one parameter attribute; the reading of
// all parameter attributes of a widget comes with the widget readers.
namespace ParametersAttributes {

struct ParameterAttribute {
    std::string name;
    int id = -1;
    bool internal = false;
};

// The attribute's text (constants substituted) resolved to an id; the
// element's "internal" (an integer above 0) marks an internal parameter.
// A null attribute throws "No parameter attribute for node <widgetName>".
ParameterAttribute GetParameterAttribute(const rapidxml::xml_node<char>* element, const std::string& widgetName,
                                         const rapidxml::xml_attribute<char>* attribute, const SShared& shared);

// The shared context's resolver first; an unknown name reads as a decimal
// integer (-1 when it is none), or throws "Param id not found <name>" when
// names must resolve.
int FindParamId(const std::string& widgetName, const SShared& shared, const std::string& name, bool& internal);

} // namespace ParametersAttributes

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
