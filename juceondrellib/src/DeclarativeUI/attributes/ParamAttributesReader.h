#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "xml/XmlForward.h"

#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

struct SShared;

// The element's "param" attributes as the roles' constructor takes them, with no fixed role names: widgets that
// bind whatever parameters the element lists.
ParamAttributesWithExpectedNames ReadParamAttributesWithoutRoles(const rapidxml::xml_node<char>* node,
                                                                 const std::string& name, SShared& shared);

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
