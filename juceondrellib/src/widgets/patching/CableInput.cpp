/*
 * Turns an XML node into an input jack: Create makes the object and passes it to
 * ReadJackAttributes, which resolves the parameter id and then the two item indexes. An index
 * given neither on the node nor in its style keeps kNoIndex (-1), which stays distinct from the 0
 * that unreadable text produces.
 */
#include "widgets/patching/CableInput.h"

#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

namespace {

// A decimal integer as the C library reads it: text that is no number gives 0.
int DecimalOrZero(const rapidxml::xml_attribute<char>* attribute)
{
    // The value is copied by its length into a string, so strtol gets terminated text even if the
    // parser left the value unterminated inside the document.
    const std::string text(attribute->value(), attribute->value_size());
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

CableInput::CableInput(const std::string& name) : SmartComponent(name) {}

std::unique_ptr<CableInput> CableInput::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    auto jack = std::make_unique<CableInput>(name);
    jack->ReadJackAttributes(node, name, shared);
    return jack;
}

void CableInput::ReadJackAttributes(rapidxml::xml_node<char>* node, const std::string& name,
                                    DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    mParamId = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param").paramId;
    if (const auto* none = XMLUtils::GetAttribute("none-index", node, style))
        mNoneIndex = DecimalOrZero(none);
    if (const auto* bypass = XMLUtils::GetAttribute("bypass-index", node, style))
        mBypassIndex = DecimalOrZero(bypass);
}

} // namespace Ondrel::JuceOndrelLib
