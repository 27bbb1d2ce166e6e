/*
 * Collects the "param" attributes of a node through ParametersAttributes and passes on only the
 * names and ids it reads, joined with an empty first member and the generator held by the shared
 * context.
 */
#include "DeclarativeUI/ParamAttributesReader.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

ParamAttributesWithExpectedNames ReadParamAttributesWithoutRoles(const rapidxml::xml_node<char>* node,
                                                                 const std::string& name, SShared& shared)
{
    // The reader takes a mutable node, hence the cast.
    const auto record =
        ParametersAttributes::ReadParameterAttributes(const_cast<rapidxml::xml_node<char>*>(node), name, shared, "param");
    return {{}, record.paramNames, record.paramIds, shared.mGenerator};
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
