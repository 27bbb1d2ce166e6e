#pragma once

#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class IButton;
class IMidiAssignmentManager;

namespace DeclarativeUI {
class SShared;
}

// The compositions of "ibutton" by their "type".
struct MouseGroupButton {
    static inline const std::string kType = "mousegroup";
};
struct ToggleSwitch {
    static inline const std::string kType = "toggle-switch";
};
struct IconButton {
    static inline const std::string kType = "icon";
};
struct IncrementButton {
    static inline const std::string kType = "increment";
};

// The button an "ibutton" node describes: a plain IButton without "type",
// else the composition of that type (an unknown one throws
// Ondrel::CException); bound to the node's "param" when it names one, its
// MIDI-learn objects bound to the assignment manager. Its XML attributes are
// read later, by SetWidgetAttributes.
std::unique_ptr<IButton> CreateButtonFromXml(rapidxml::xml_node<char>* node, const std::string& name,
                                             IMidiAssignmentManager* midiAssignment, DeclarativeUI::SShared& shared);

} // namespace Ondrel::JuceOndrelLib
