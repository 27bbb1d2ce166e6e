#pragma once

#include "XmlForward.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;

// A component template as the child walker uses it: the content to walk and
// the constants an instance defines while it is walked.
// TEMPORARY seam: the template loader fills the template map with its own
// records; until then the map stays empty.
class ComponentTemplate {
public:
    virtual ~ComponentTemplate() = default;

    // The template's content node.
    virtual const rapidxml::xml_node<char>* GetNode() const = 0;
    // Reads the instance's values (its style, then its own attributes) and
    // defines the template's attributes with them as constants.
    virtual void PushConstants(SShared& shared, const rapidxml::xml_node<char>* instance) = 0;
    // Removes what PushConstants defined.
    virtual void PopConstants(SShared& shared) = 0;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
