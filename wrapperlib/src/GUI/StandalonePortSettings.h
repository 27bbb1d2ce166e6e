#pragma once

#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// The standalone application's MIDI port settings: the controller definitions'
// "standalone" element ("excludedmidiinputs", "excludedmidioutputs",
// "enablemidioutput", "midiinputs", "midioutputs", the open-all flags), copied
// here once the definitions are loaded, and the current controller's port names.
struct StandalonePortSettings {
    std::vector<std::string> excludedInputs;
    std::vector<std::string> excludedOutputs;
    bool enableMidiOutput = false;
    bool openAllInputs = false;
    bool openAllOutputs = false;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    // The current controller's first and second port names (chosen, else its definition's first).
    std::string controllerFirstPort;
    std::string controllerSecondPort;
};

} // namespace Ondrel::WrapperLib
