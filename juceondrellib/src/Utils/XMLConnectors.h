#pragma once

#include "xml/XmlForward.h"

#include <string>

namespace Ondrel::JuceOndrelLib {
class BasicShared;
namespace DeclarativeUI {
class Signals;
class Slots;
} // namespace DeclarativeUI
} // namespace Ondrel::JuceOndrelLib

// The two ends of a signal-to-slot connection named on one node.
namespace XMLUtils {

// "signal" and "src" (node only, constants substituted): the sender's signal
// table, or null when the node names neither. The out names are filled first.
Ondrel::JuceOndrelLib::DeclarativeUI::Signals* FindConnectorSource(Ondrel::JuceOndrelLib::BasicShared& shared,
                                                                   const rapidxml::xml_node<char>* node,
                                                                   std::string& signalName, std::string& sourceName);

// "slot" and "dest": the receiver's slot table, or null when the node names neither.
Ondrel::JuceOndrelLib::DeclarativeUI::Slots* FindConnectorDestination(Ondrel::JuceOndrelLib::BasicShared& shared,
                                                                      const rapidxml::xml_node<char>* node,
                                                                      std::string& slotName,
                                                                      std::string& destinationName);

} // namespace XMLUtils
