#pragma once

#include "ParamId.h"
#include "xml/XmlForward.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class IParameterControllerGenerator;
class SShared;

// The parameters a widget node names: "param", "internal", "multi-param"
// with its index range, "multiple_params" children (also in "params" groups
// and in the node's style) and the parameter tooltip options.
namespace ParametersAttributes {

struct ParameterAttribute {
    std::string name;
    int id = -1;
    bool internal = false;
};

// Everything a widget's element says about its parameters. The single
// parameter is not part of the list; the list's first id stands in for it
// only when the element has no "param".
struct SParameterAttribute {
    std::string paramName;
    ParamId paramId = kNoParamId;
    bool internal = false;
    std::vector<ParamId> paramIds;
    // One per listed id while the list is named (multi-param names, then titles).
    std::vector<std::string> paramNames;
    bool tooltip = true;
    int tooltipPopup = 2; // 0 false, 1 true, 2 not given
    bool tooltipDescription = true;
    IParameterControllerGenerator* generator = nullptr;
};

// Writes the constants "PARAM_MIN", "PARAM_MAX" and "PARAM_IDX" of a
// multi-param expansion. attributeName names the single parameter ("param").
SParameterAttribute ReadParameterAttributes(rapidxml::xml_node<char>* element, const std::string& widgetName,
                                            SShared& shared, const std::string& attributeName);

// The ids a widget binds: the listed ones, else the single "param" one; none when neither is given.
std::vector<ParamId> ReadParameterIds(rapidxml::xml_node<char>* element, const std::string& widgetName,
                                      SShared& shared);

// Appends the "multiple_params" children (the style's first, then the
// element's; "params" groups recursively): a titled one replaces the id of
// an earlier one of the same title.
void AddMultipleParameterNodes(rapidxml::xml_node<char>* element, const std::string& widgetName, SShared& shared,
                               std::vector<ParamId>& ids, std::vector<std::string>& names);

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
