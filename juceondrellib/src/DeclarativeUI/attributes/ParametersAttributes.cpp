#include "ParametersAttributes.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLConstants.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib::DeclarativeUI::ParametersAttributes {

namespace {

// Leading blanks and a sign allowed, trailing text ignored; no number gives fallback.
long ReadLeadingInteger(const std::string& text, long fallback)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return fallback;
    return value;
}

// A multi-param range longer than this is refused (a hostile file could ask
// for billions of parameters).
constexpr long kMaxMultiParamCount = 100000;

long ReadIndexAttribute(const rapidxml::xml_node<char>& element, const char* name)
{
    const auto* attribute = element.first_attribute(name);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, "");
    return ReadLeadingInteger({attribute->value(), attribute->value_size()}, 0);
}

// Expands the "multi-param" name template over [PARAM_MIN, PARAM_MAX].
void ReadMultiParam(rapidxml::xml_node<char>& element, const rapidxml::xml_attribute<char>& multiParam,
                    const std::string& widgetName, SShared& shared, SParameterAttribute& result)
{
    const long first = ReadIndexAttribute(element, "param-idx-min");
    shared.mNumericConstants["PARAM_MIN"] = static_cast<double>(first);
    const long last = ReadIndexAttribute(element, "param-idx-max");
    shared.mNumericConstants["PARAM_MAX"] = static_cast<double>(last);
    if (shared.mStringConstants.find("PARAM_IDX") == shared.mStringConstants.end())
        throw Ondrel::CException("PARAM_IDX need to be defined as string when using multi-param", __FILE__, __LINE__);
    const long count = last - first + 1;
    if (count < 0 || count > kMaxMultiParamCount)
        throw Ondrel::CException("Component " + widgetName + " : multi-param range param-idx-min " +
                                     std::to_string(first) + " to param-idx-max " + std::to_string(last) +
                                     " is not valid",
                                 __FILE__, __LINE__);
    result.paramIds.reserve(static_cast<std::size_t>(count));
    for (long index = first; index <= last; ++index) {
        XMLUtils::SetStringConstant("PARAM_IDX", std::to_string(index), shared.mStringConstants,
                                    shared.mVariableSyntax);
        ParameterAttribute parameter = GetParameterAttribute(&element, widgetName, &multiParam, shared);
        result.paramIds.push_back(static_cast<ParamId>(parameter.id));
        result.paramNames.push_back(std::move(parameter.name));
    }
}

void ReadTooltipOptions(const rapidxml::xml_node<char>& element, const std::string& widgetName, SShared& shared,
                        SParameterAttribute& result)
{
    const rapidxml::xml_node<char>* style = UIBuilderUtils::GetStyle(shared, element.first_attribute("predefined-style"));
    if (const auto* tooltip = XMLUtils::GetAttribute("param-tooltip", &element, style))
        result.tooltip = ReadLeadingInteger(shared.ReplaceConstants({tooltip->value(), tooltip->value_size()}), 0) > 0;
    if (const auto* popup = XMLUtils::GetAttribute("param-tooltip-popup", &element, style))
        result.tooltipPopup = XMLUtils::ReadBoolAttribute(popup, widgetName, shared) ? 1 : 0;
    if (const auto* description = XMLUtils::GetAttribute("param-tooltip-desc", &element, style))
        result.tooltipDescription =
            XMLUtils::ResolveConstantReference(std::string_view(description->value(), description->value_size()),
                                               "param-tooltip-desc", widgetName, shared.mNumericConstants);
}

// One "multiple_params" child; elementPass with firstOfPass: the names the
// pass started with (a title repeated inside the pass is refused).
void AddMultipleParameter(rapidxml::xml_node<char>& child, const std::string& widgetName, SShared& shared,
                          std::vector<ParamId>& ids, std::vector<std::string>& names, bool elementPass,
                          std::size_t firstOfPass)
{
    const auto* param = child.first_attribute("param");
    XMLUtils::ThrowIfAttributeMissing(param, __FILE__, __LINE__, "param", "");
    bool internal = false;
    const ParamId id = static_cast<ParamId>(
        FindParamId(widgetName, shared, shared.ReplaceConstants({param->value(), param->value_size()}), internal));
    const auto* titleAttribute = child.first_attribute("title");
    if (titleAttribute == nullptr) {
        ids.push_back(id);
        return;
    }
    if (ids.size() != names.size())
        throw Ondrel::CException("Component " + widgetName +
                                     " : You cannot add multiple_params with a title after multiple_params without "
                                     "title.",
                                 __FILE__, __LINE__);
    const std::string title = shared.ReplaceConstants({titleAttribute->value(), titleAttribute->value_size()});
    const auto found = std::find(names.begin(), names.end(), title);
    if (found == names.end()) {
        names.push_back(title);
        ids.push_back(id);
        return;
    }
    const auto index = static_cast<std::size_t>(found - names.begin());
    if (elementPass && index >= firstOfPass)
        throw Ondrel::CException("Component " + widgetName +
                                     " : There are multiple_params nodes sharing the same title, this seems to be a "
                                     "typo.",
                                 __FILE__, __LINE__);
    ids[index] = id;
}

void AddMultipleParameterPass(rapidxml::xml_node<char>* node, const std::string& widgetName, SShared& shared,
                              std::vector<ParamId>& ids, std::vector<std::string>& names, bool elementPass)
{
    const std::size_t firstOfPass = names.size();
    UIBuilderUtils::ForEachChildNode(
        node, shared, {},
        [&](rapidxml::xml_node<char>* child) {
            const std::string_view tag(child->name(), child->name_size());
            if (tag == "params")
                AddMultipleParameterNodes(child, widgetName, shared, ids, names);
            else if (tag == "multiple_params")
                AddMultipleParameter(*child, widgetName, shared, ids, names, elementPass, firstOfPass);
        },
        0);
}

} // namespace

SParameterAttribute ReadParameterAttributes(rapidxml::xml_node<char>* element, const std::string& widgetName,
                                            SShared& shared, const std::string& attributeName)
{
    SParameterAttribute result;
    result.generator = shared.mGenerator;
    if (const auto* multiParam = element->first_attribute("multi-param"))
        ReadMultiParam(*element, *multiParam, widgetName, shared, result);
    AddMultipleParameterNodes(element, widgetName, shared, result.paramIds, result.paramNames);
    if (const auto* param = element->first_attribute(attributeName.c_str(), attributeName.size())) {
        ParameterAttribute single = GetParameterAttribute(element, widgetName, param, shared);
        result.paramName = std::move(single.name);
        result.paramId = static_cast<ParamId>(single.id);
        result.internal = single.internal;
    } else if (!result.paramIds.empty()) {
        result.paramId = result.paramIds.front();
    }
    ReadTooltipOptions(*element, widgetName, shared, result);
    return result;
}

std::vector<ParamId> ReadParameterIds(rapidxml::xml_node<char>* element, const std::string& widgetName,
                                      SShared& shared)
{
    const SParameterAttribute parameters = ReadParameterAttributes(element, widgetName, shared, "param");
    std::vector<ParamId> ids = parameters.paramIds;
    if (ids.empty() && parameters.paramId != kNoParamId)
        ids.push_back(parameters.paramId);
    return ids;
}

void AddMultipleParameterNodes(rapidxml::xml_node<char>* element, const std::string& widgetName, SShared& shared,
                               std::vector<ParamId>& ids, std::vector<std::string>& names)
{
    if (rapidxml::xml_node<char>* style = UIBuilderUtils::GetStyle(shared, element->first_attribute("predefined-style")))
        AddMultipleParameterPass(style, widgetName, shared, ids, names, false);
    AddMultipleParameterPass(element, widgetName, shared, ids, names, true);
}

ParameterAttribute GetParameterAttribute(const rapidxml::xml_node<char>* element, const std::string& widgetName,
                                         const rapidxml::xml_attribute<char>* attribute, const SShared& shared)
{
    if (attribute == nullptr)
        throw Ondrel::CException("No parameter attribute for node " + widgetName, __FILE__, __LINE__);
    ParameterAttribute result;
    result.name = shared.ReplaceConstants({attribute->value(), attribute->value_size()});
    if (const auto* internal = element->first_attribute("internal"))
        result.internal = ReadLeadingInteger({internal->value(), internal->value_size()}, 0) > 0;
    result.id = FindParamId(widgetName, shared, result.name, result.internal);
    return result;
}

int FindParamId(const std::string& widgetName, const SShared& shared, const std::string& name, bool& internal)
{
    const int id = shared.mParamIdResolver(widgetName, name, internal);
    if (id != -1)
        return id;
    if (shared.mStrictParamNames)
        throw Ondrel::CException("Param id not found " + name, __FILE__, __LINE__);
    return static_cast<int>(ReadLeadingInteger(name, -1));
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI::ParametersAttributes
