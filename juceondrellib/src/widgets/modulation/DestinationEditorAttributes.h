#pragma once

#include "xml/XmlForward.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// What a destination editor reads from its element (node, else its style):
// its horizontal offset from the source, the destination names and the
// name of the source editor it shows modulations through.
struct DestinationEditorAttributes {
    // Throws when names are given but fewer than destinationCount.
    DestinationEditorAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                                uint32_t destinationCount);

    int offsetXFromSource = 0;
    std::vector<std::string> destinationNames;
    std::string sourceEditorName;
};

} // namespace Ondrel::JuceOndrelLib
