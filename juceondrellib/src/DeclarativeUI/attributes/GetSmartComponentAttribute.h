#pragma once

#include "xml/XmlForward.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;
class SmartComponent;

// Configures a freshly built component from its GUI XML element: place and
// size (formulas over the parent, the previous sibling, centres, "FILL",
// image sizes, "scale"), images, hover and disabled looks, tooltip, mouse
// behaviour, layout mode, clipping, fitting to text, popup position, look and
// feel, the widget's own attributes and the extra "graphics" drawables.
// Attributes are looked up on the element, then on its "predefined-style".
// Every fault throws Ondrel::CException naming the component; what was set
// before the fault stays set. Writes the build's numeric constants "PW",
// "PH", "PXB" to "PYC", "FILL" and (until the end) "THIS_W"/"THIS_H".
void GetSmartComponentAttribute(const rapidxml::xml_node<char>* node, SmartComponent& component, SShared& shared);

// Whether the first set-up of the process saw host kind 2 (false before any).
bool IsSetUpHostKindTwo();

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
