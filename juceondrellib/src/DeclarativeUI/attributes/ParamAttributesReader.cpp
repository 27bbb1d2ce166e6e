#include "ParamAttributesReader.h"

#include "ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

ParamAttributesWithExpectedNames ReadParamAttributesWithoutRoles(const rapidxml::xml_node<char>* node,
                                                                 const std::string& name, SShared& shared)
{
    const auto record =
        ParametersAttributes::ReadParameterAttributes(const_cast<rapidxml::xml_node<char>*>(node), name, shared, "param");
    return {{}, record.paramNames, record.paramIds, shared.mGenerator};
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
